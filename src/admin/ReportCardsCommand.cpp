/*
 * Produces a class's report cards from the command line, either as text on standard output or as a
 * PDF. run first checks the layout options (lines per page, spacing and dot matrix), then opens
 * the school database and turns the --class caption into a class code through clmast. It forms a
 * ReportCardScope from that code, the optional section and the optional student. With --pdf, only
 * the class code and the section go to ReportCardPages, which fills a PageReport with the cards or
 * the master sheet. Without --pdf, ReportCardRun loads the cards for the whole scope and the
 * session's start month, and ReportCardText lays them out using the layout options.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "exams/logic/ReportCardData.h"
#include "exams/logic/ReportCardPages.h"
#include "exams/logic/ReportCardText.h"
#include "reports/logic/PageReport.h"
#include "settings/AppSettings.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// The report cards of a class (or section, or one student) without the
// program: the text cards exactly as the report screen's pane holds them,
// or the page cards or the class master sheet as a PDF file. A school
// prints a whole year's cards with one run per class.
class ReportCardsCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("report-cards"); }
    QString usage() const override
    {
        return QStringLiteral("--class CAPTION [--section S] [--student ID] [--dot-matrix] [--lines N] "
                              "[--spacing single|double|1.5] [--pdf FILE [--master-sheet]]");
    }
    QString summary() const override
    {
        return QStringLiteral("print the text report cards of the selected examinations as the report screen shows "
                              "them; with --pdf write the page report cards (or the master sheet) to FILE");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args,
                                   {QStringLiteral("class"), QStringLiteral("section"), QStringLiteral("student"),
                                    QStringLiteral("lines"), QStringLiteral("spacing"), QStringLiteral("pdf")},
                                   {QStringLiteral("dot-matrix"), QStringLiteral("master-sheet")});
        if (!options.ok())
            return context.usageError(options.error());
        // A positional word is rejected as well as a missing --class, so a caption given without
        // the option name fails here.
        if (!options.positional().isEmpty() || !options.has(QStringLiteral("class")))
            return context.usageError(QStringLiteral("report-cards needs --class CAPTION"));

        ReportCardOptions layout;
        layout.dotMatrix = options.has(QStringLiteral("dot-matrix"));
        bool ok = true;
        // Defaults to 36 lines; "0" and "128" are both rejected by the 1 to 127 range.
        layout.linesPerPage = options.value(QStringLiteral("lines"), QStringLiteral("36")).toInt(&ok);
        if (!ok || layout.linesPerPage < 1 || layout.linesPerPage > 127)
            return context.usageError(QStringLiteral("--lines takes a number of lines from 1 to 127"));
        // Lower-cased first, so "Double" and "SINGLE" are accepted; "1.5" must be written exactly.
        const QString spacing = options.value(QStringLiteral("spacing"), QStringLiteral("single")).toLower();
        if (spacing == QLatin1String("single"))
            layout.spacing = ReportCardOptions::Single;
        else if (spacing == QLatin1String("double"))
            layout.spacing = ReportCardOptions::Double;
        else if (spacing == QLatin1String("1.5"))
            layout.spacing = ReportCardOptions::OneAndHalf;
        else
            return context.usageError(QStringLiteral("--spacing is single, double or 1.5"));

        // Layout errors are reported before the database is opened.
        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        ReportCardScope scope;
        // Trimmed and upper-cased, so " b " selects section "B"; an empty section is left as it is
        // when the option is absent.
        scope.section = options.value(QStringLiteral("section")).trimmed().toUpper();
        const QString caption = options.value(QStringLiteral("class"));
        QSqlQuery query(db);
        // The caption must match exactly; only the first matching row is read.
        query.prepare(QStringLiteral("SELECT CLCODE FROM clmast WHERE CLCAPTION = ?"));
        query.addBindValue(caption);
        if (!query.exec())
            return context.fail(query.lastError().text());
        if (!query.next())
            return context.fail(QStringLiteral("There is no class \"%1\"").arg(caption));
        scope.classCode = query.value(0).toInt();
        // The student id is parsed only after the class lookup, so an unknown class is reported
        // before a malformed id.
        if (options.has(QStringLiteral("student"))) {
            const int student = options.value(QStringLiteral("student")).toInt(&ok);
            if (!ok)
                return context.usageError(QStringLiteral("--student takes a student id"));
            scope.studentId = student;
        }

        QString error;
        if (options.has(QStringLiteral("pdf"))) {
            PageReport report;
            const bool master = options.has(QStringLiteral("master-sheet"));
            // This path passes only the class code and section; the student and the layout options
            // take no part in the PDF.
            const bool filled = master ? ReportCardPages::fillMasterSheet(report, db, scope.classCode, scope.section, &error)
                                       : ReportCardPages::fillCards(report, db, scope.classCode, scope.section, &error);
            if (!filled)
                return context.fail(error);
            const QString file = options.value(QStringLiteral("pdf"));
            if (!report.exportPdf(file))
                return context.fail(report.error());
            context.progress(QStringLiteral("Wrote %1").arg(file));
            return 0;
        }
        // --master-sheet without --pdf is caught only here, after the class has been looked up.
        if (options.has(QStringLiteral("master-sheet")))
            return context.usageError(QStringLiteral("--master-sheet is written with --pdf FILE"));

        ReportCardRun cards;
        // The month is stored as text; a value that is not a number gives 0 from toInt.
        const int sessionStart = context.settings().text(SettingKeys::SessionStartMonth).toInt();
        if (!ReportCardRun::load(db, scope, sessionStart, &cards, &error))
            return context.fail(error);
        QString text = ReportCardText::build(cards, layout);
        // Line ends are made "\n" so that the printed text has plain newlines whatever
        // ReportCardText produced.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        context.out() << text;
        context.out().flush();
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeReportCardsCommand()
{
    return std::make_unique<ReportCardsCommand>();
}

} // namespace edvora
