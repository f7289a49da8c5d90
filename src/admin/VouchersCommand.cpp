/*
 * Registers the admin command "vouchers". It checks --date and --output, then opens the school
 * database and has VoucherFile build the day's lines, using the bank ledger named in the settings,
 * and write them to the output path. Building and writing are chained, so nothing is written when
 * building fails, and either error ends the command through the context's failure path.
 */
#include "AdminCommand.h"
#include "Commands.h"
#include "ReportDates.h"

#include "fees/logic/reports/VoucherFile.h"
#include "settings/AppSettings.h"

namespace edvora {

namespace {

// Writes one day's receipts as the accounting package's voucher import
// file, byte for byte what "&Export" of the other-reports dialog saves.
class VouchersCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("vouchers"); }
    QString usage() const override { return QStringLiteral("--date DATE --output FILE"); }
    QString summary() const override
    {
        return QStringLiteral("write the day's fee receipts as the accounting voucher file, as \"Export\" saves it "
                              "(date YYYY-MM-DD; the bank ledger is Accounts/BankLedger of edvora.ini)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("date"), QStringLiteral("output")});
        if (!options.ok())
            return context.usageError(options.error());
        if (!options.positional().isEmpty())
            return context.usageError(QStringLiteral("vouchers takes only --date and --output"));
        QDate date;
        if (!reportdates::parse(options.value(QStringLiteral("date")), &date))
            return context.usageError(QStringLiteral("--date DATE is needed, written YYYY-MM-DD"));
        const QString output = options.value(QStringLiteral("output"));
        if (output.isEmpty())
            return context.usageError(QStringLiteral("--output FILE is needed"));

        QSqlDatabase db = context.openSchoolDatabase();
        // An unopened database ends the command with exit code 1 and no message from this command.
        if (!db.isOpen())
            return 1;
        QStringList lines;
        QString error;
        if (!VoucherFile::build(db, date, VoucherFile::bankLedger(context.settings()), &lines, &error)
            || !VoucherFile::write(output, lines, &error))
            return context.fail(error);
        // The count printed is the line count less two, divided by four: 14 lines report 3
        // vouchers.
        context.out() << (lines.size() - 2) / 4 << " vouchers written to " << output << Qt::endl;
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeVouchersCommand()
{
    return std::make_unique<VouchersCommand>();
}

} // namespace edvora
