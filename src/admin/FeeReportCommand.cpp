/*
 * Runs one named fee text report from TextReportCatalogue and prints its lines to stdout, or
 * writes them to a file. The name must be in the catalogue, and --class is taken only by reports
 * that accept a class. Three undated reports skip the date range. A report that fails after
 * producing some lines still outputs them, then returns failure with its error.
 */
#include "AdminCommand.h"
#include "Commands.h"
#include "ReportDates.h"

#include "fees/logic/reports/TextReportCatalogue.h"
#include "settings/Preferences.h"

#include <QSaveFile>

namespace edvora {

namespace {

// Prints a fee register or statement as the report screens show it, for
// mailing the day's collection from a schedule.
class FeeReportCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("report"); }
    QString usage() const override
    {
        return QStringLiteral("NAME --from DATE [--to DATE] [--class CLASS] [--output FILE]");
    }
    QString summary() const override
    {
        return QStringLiteral("print a fee register or statement as its screen shows it; NAME is one of ")
               + TextReportCatalogue::names().join(QStringLiteral(", "))
               + QStringLiteral(" (dates YYYY-MM-DD; --class: a class as the registers print it, for "
                                "fee-collection and class-collection)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("class"),
                                          QStringLiteral("output")});
        if (!options.ok())
            return context.usageError(options.error());
        if (options.positional().size() != 1 || !TextReportCatalogue::exists(options.positional().constFirst()))
            return context.usageError(QStringLiteral("report takes one of: ")
                                      + TextReportCatalogue::names().join(QStringLiteral(", ")));
        const QString report = options.positional().constFirst();
        if (options.has(QStringLiteral("class")) && !TextReportCatalogue::takesClass(report))
            return context.usageError(QStringLiteral("--class is for fee-collection and class-collection"));

        TextReportCatalogue::Request request;
        // These three reports take no date range. All others get theirs from reportdates::range,
        // which sets the exit code to return when it fails.
        const bool undated = report == QLatin1String("by-bus") || report == QLatin1String("freeship")
                             || report == QLatin1String("yearly-payroll");
        int exitCode = 0;
        if (!undated && !reportdates::range(options, context, &request.range.from, &request.range.to, &exitCode))
            return exitCode;
        request.classDescr = options.value(QStringLiteral("class")).trimmed();
        // The school name comes from a default-constructed Preferences.
        request.schoolName = Preferences().schoolName();

        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        const TextReport text = TextReportCatalogue::run(db, report, request);
        // Only a failure with no lines stops here; a partial report still goes to the output.
        if (!text.ok() && text.lines.isEmpty())
            return context.fail(text.error);

        const QString output = options.value(QStringLiteral("output"));
        if (output.isEmpty()) {
            for (const QString &line : text.lines)
                context.out() << line << '\n';
            context.out().flush();
        } else {
            // QSaveFile replaces the target only on commit, so a failed write leaves an existing
            // file as it was.
            QSaveFile file(output);
            const QByteArray bytes = (text.lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
            // A short write counts as a failure, the same as a failed open or commit.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                return context.fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
        }
        // A report that stopped half-way is printed as far as it got, and
        // the reason goes to the error output.
        return text.ok() ? 0 : context.fail(text.error);
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeFeeReportCommand()
{
    return std::make_unique<FeeReportCommand>();
}

} // namespace edvora
