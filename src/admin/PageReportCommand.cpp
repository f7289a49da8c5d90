/*
 * Turns one command line into a page report written as a PDF file. run checks the options, then
 * resolves the single positional word either to the defaulter summary or to an entry of
 * OtherReports. It then gathers today's date, the date range, the defaulter and class choices, the
 * preferences and the bank account setting into an OtherReportOptions value before it opens the
 * school database. The summary is filled through fillDefaulterSummary with the --class value, and
 * an entry through fill with the gathered options; both fill the same PageReport, which takes its
 * templates from the current directory. Every failure returns early, so exportPdf runs only on a
 * report that filled.
 */
#include "AdminCommand.h"
#include "Commands.h"
#include "ReportDates.h"

#include "core/Clock.h"
#include "fees/logic/reports/OtherReports.h"
#include "reports/logic/PageReport.h"
#include "settings/Preferences.h"

#include <QDir>

namespace edvora {

namespace {

// Renders an entry of the other-reports tree, or the defaulter summary of
// the fee reports screen, to a PDF file, from the templates of the working
// folder.
class PageReportCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("page-report"); }
    QString usage() const override
    {
        return QStringLiteral("ENTRY --from DATE [--to DATE] --pdf FILE [--months N [--show-all|--greater]] "
                              "[--category CATCODE] [--from-class CAPTION --to-class CAPTION] [--class CLASS]");
    }
    QString summary() const override
    {
        QStringList names;
        // The entry names are read from OtherReports::entries() each time the help is built, so
        // the list always matches the entries that find can resolve.
        for (const OtherReports::Entry &entry : OtherReports::entries())
            names << entry.name;
        return QStringLiteral("render a page report of the other-reports dialog to PDF; ENTRY is its number or one "
                              "of ")
               + names.join(QStringLiteral(", "))
               + QStringLiteral(", or defaulter-summary (with --class: one class, as the registers print it)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args,
                                   {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("pdf"),
                                    QStringLiteral("months"), QStringLiteral("category"), QStringLiteral("from-class"),
                                    QStringLiteral("to-class"), QStringLiteral("class")},
                                   {QStringLiteral("show-all"), QStringLiteral("greater")});
        if (!options.ok())
            return context.usageError(options.error());
        if (options.positional().size() != 1)
            return context.usageError(QStringLiteral("page-report takes one report entry"));
        const QString wanted = options.positional().constFirst();
        // The summary word is tested before any lookup, so entry is null only in the summary case;
        // *entry is dereferenced only on the non-summary side of the fill below.
        const bool summary = wanted == QLatin1String("defaulter-summary");
        const OtherReports::Entry *entry = summary ? nullptr : OtherReports::find(wanted);
        if (!summary && !entry)
            return context.usageError(QStringLiteral("there is no report entry \"%1\"").arg(wanted));
        const QString pdf = options.value(QStringLiteral("pdf"));
        if (pdf.isEmpty())
            return context.usageError(QStringLiteral("--pdf FILE is needed"));

        const Preferences preferences;
        OtherReportOptions chosen;
        chosen.today = Clock::current().today();
        int exitCode = 0;
        // The summary needs no dates, so --from and --to are checked only for an entry; range has
        // already reported the problem and set exitCode when it returns false.
        if (!summary && !reportdates::range(options, context, &chosen.range.from, &chosen.range.to, &exitCode))
            return exitCode;
        bool ok = true;
        // --months defaults to "0" and must lie from 0 to 12, so "13" or "two" is a usage error
        // even for an entry that may not use it.
        chosen.defaulterMonths = options.value(QStringLiteral("months"), QStringLiteral("0")).toInt(&ok);
        if (!ok || chosen.defaulterMonths < 0 || chosen.defaulterMonths > 12)
            return context.usageError(QStringLiteral("--months is a number from 0 to 12"));
        if (options.has(QStringLiteral("show-all")))
            chosen.defaulterOption = OtherReportOptions::DefaulterOption::ShowAll;
        // Both flags may be given together; --greater is tested last, so it wins over --show-all.
        if (options.has(QStringLiteral("greater")))
            chosen.defaulterOption = OtherReportOptions::DefaulterOption::Greater;
        // Without --category, chosen.category keeps the default that OtherReportOptions gives it.
        if (options.has(QStringLiteral("category"))) {
            const int category = options.value(QStringLiteral("category")).toInt(&ok);
            if (!ok)
                return context.usageError(QStringLiteral("--category is a category code"));
            chosen.category = category;
        }
        chosen.fromClass = options.value(QStringLiteral("from-class"), QString::fromLatin1(OtherReports::DefaultFromClass));
        chosen.toClass = options.value(QStringLiteral("to-class"), QString::fromLatin1(OtherReports::DefaultToClass));
        // Entries use the other-reports term rule, while the defaulter summary below is given
        // FeeTermRule::forReports instead.
        chosen.termRule = FeeTermRule::forOtherReports(preferences);
        chosen.schoolName = preferences.schoolName();
        chosen.bankAccount = context.settings().text(SettingKeys::SchoolBankAccount);

        // The database is opened only after every option has been checked, so a mistyped option
        // fails without a connection; on failure this returns 1 without printing another message
        // here.
        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        PageReport report;
        report.setWorkingFolder(QDir::currentPath());
        QString error;
        const bool filled = summary ? OtherReports::fillDefaulterSummary(db, chosen.today,
                                                                         FeeTermRule::forReports(preferences),
                                                                         options.value(QStringLiteral("class")),
                                                                         report, &error)
                                    : OtherReports::fill(db, *entry, chosen, report, nullptr, &error);
        if (!filled)
            return context.fail(error);
        if (!report.exportPdf(pdf))
            return context.fail(report.error());
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makePageReportCommand()
{
    return std::make_unique<PageReportCommand>();
}

} // namespace edvora
