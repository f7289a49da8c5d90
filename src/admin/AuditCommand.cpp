/*
 * Lists the audit trail of money operations, filtered by optional dates, login and kind, either as
 * tab-separated text or as a spreadsheet file. Every option is parsed and checked before the
 * school database is opened, so a bad argument fails without touching the database. The rows come
 * from one call to audittrail::load and feed both outputs. The spreadsheet branch returns early,
 * so text is printed only when --xlsx is absent. Outside code reaches the class only through the
 * factory at the end.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "reports/logic/adhoc/XlsxExport.h"
#include "reports/logic/audit/AuditTrailList.h"

namespace edvora {

namespace {

// The audit trail, filtered as on the list screen: printed one row a line,
// or written as the screen's spreadsheet export.
class AuditCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("audit"); }
    QString usage() const override
    {
        return QStringLiteral("[--from YYYY-MM-DD] [--to YYYY-MM-DD] [--user LOGIN] [--kind KIND] [--xlsx FILE]");
    }
    QString summary() const override
    {
        return QStringLiteral("list the audit trail of money operations (deleted and cancelled receipts, fee matrix, "
                              "users, transfer certificates, upgradations), or write it to a spreadsheet");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        // These are the options that take a value; any other option makes options.ok() false and
        // ends in a usage error.
        const AdminOptions options(args, {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("user"),
                                          QStringLiteral("kind"), QStringLiteral("xlsx")});
        if (!options.ok())
            return context.usageError(options.error());
        if (!options.positional().isEmpty())
            return context.usageError(QStringLiteral("audit takes options only"));
        AuditFilter filter;
        // One loop serves both date options by pairing each name with a pointer to its filter
        // field. An absent option leaves that field a default QDate. A text that fails ISO
        // parsing, such as a month of 13, gives an invalid date and stops the command with a usage
        // error.
        for (const auto &[option, date] : {std::pair{QStringLiteral("from"), &filter.from},
                                           std::pair{QStringLiteral("to"), &filter.to}}) {
            if (!options.has(option))
                continue;
            *date = QDate::fromString(options.value(option), Qt::ISODate);
            if (!date->isValid())
                return context.usageError(QStringLiteral("--%1 needs a date as YYYY-MM-DD").arg(option));
        }
        // An absent --user or --kind gives an empty string, and an empty kind skips the membership
        // check below.
        filter.loginId = options.value(QStringLiteral("user"));
        filter.kind = options.value(QStringLiteral("kind"));
        if (!filter.kind.isEmpty() && !audittrail::kinds().contains(filter.kind))
            return context.usageError(QStringLiteral("--kind is one of: %1").arg(audittrail::kinds().join(u", ")));

        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        RowListData rows;
        QString error;
        if (!audittrail::load(db, filter, &rows, &error))
            return context.fail(error);
        // The spreadsheet gets the same rows and field order that the text output would print.
        if (options.has(QStringLiteral("xlsx"))) {
            if (!xlsxexport::write(options.value(QStringLiteral("xlsx")), rows, rows.fields(), &error))
                return context.fail(error);
            context.progress(QStringLiteral("%1 row(s) written to %2")
                                 .arg(rows.rowCount())
                                 .arg(xlsxexport::withExtension(options.value(QStringLiteral("xlsx")))));
            return 0;
        }
        // The text output is one header line of field names, then one line per row with every
        // field turned into text, all separated by tabs.
        context.out() << rows.fields().join(QLatin1Char('\t')) << '\n';
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList line;
            for (int field = 0; field < rows.fields().size(); ++field)
                line << rows.value(row, field).toString();
            context.out() << line.join(QLatin1Char('\t')) << '\n';
        }
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeAuditCommand() { return std::make_unique<AuditCommand>(); }

} // namespace edvora
