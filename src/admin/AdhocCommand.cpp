/*
 * Implements the adhoc subcommand. It pulls every --param value out of the arguments in order and
 * leaves the rest to AdminOptions, which knows only --xlsx. It then fetches the stored SQL for the
 * title or number and checks that the number of values matches the report's parameters. Finally it
 * runs the query and writes the rows with xlsxexport. Usage errors exit with 2 and failures with
 * 1.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "reports/logic/adhoc/AdhocQuery.h"
#include "reports/logic/adhoc/XlsxExport.h"

namespace edvora {

namespace {

// Runs a stored ad-hoc report with its parameter values given in order and
// writes the result as the export screen does.
class AdhocCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("adhoc"); }
    QString usage() const override { return QStringLiteral("TITLE|NUMBER [--param VALUE ...] --xlsx FILE"); }
    QString summary() const override
    {
        return QStringLiteral("run a stored ad-hoc report (values for its :_ parameters in order) into a "
                              "spreadsheet file, as the ad-hoc export screen writes it");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        // --param may repeat, so it is taken here before the other options.
        QStringList rest, answers;
        // For "Fees --param 7 --xlsx out --param B", answers becomes ["7", "B"] and rest becomes
        // ["Fees", "--xlsx", "out"]. The word after --param is always taken as its value, even one
        // starting with --.
        for (int i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--param")) {
                if (i + 1 >= args.size())
                    return context.usageError(QStringLiteral("--param needs a value"));
                answers << args[++i];
            } else {
                rest << args[i];
            }
        }
        const AdminOptions options(rest, {QStringLiteral("xlsx")});
        if (!options.ok())
            return context.usageError(options.error());
        // Exactly one positional word, the report's title or number, is accepted.
        if (options.positional().size() != 1 || !options.has(QStringLiteral("xlsx")))
            return context.usageError(QStringLiteral("adhoc takes one report title or number and --xlsx FILE"));

        QSqlDatabase db = context.openSchoolDatabase();
        // openSchoolDatabase has already written the reason to stderr, so only the exit code is
        // returned.
        if (!db.isOpen())
            return 1;
        QString sql, error;
        if (!adhocreports::storedSql(db, options.positional().constFirst(), &sql, &error))
            return context.fail(error);
        const int wanted = AdhocQuery::parameterCount(sql);
        // A wrong count is a usage error with exit code 2 and both numbers shown, e.g. "the report
        // asks for 2 value(s), 1 given".
        if (answers.size() != wanted)
            return context.usageError(QStringLiteral("the report asks for %1 value(s), %2 given")
                                          .arg(wanted)
                                          .arg(answers.size()));
        RowListData rows;
        if (!AdhocQuery::run(db, sql, answers, &rows, &error))
            return context.fail(error);
        if (!xlsxexport::write(options.value(QStringLiteral("xlsx")), rows, rows.fields(), &error))
            return context.fail(error);
        // The path shown is the one xlsxexport::withExtension gives, not the raw --xlsx text.
        context.progress(QStringLiteral("%1 row(s) written to %2")
                             .arg(rows.rowCount())
                             .arg(xlsxexport::withExtension(options.value(QStringLiteral("xlsx")))));
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeAdhocCommand() { return std::make_unique<AdhocCommand>(); }

} // namespace edvora
