/*
 * Implements the admit-cards subcommand. It needs exactly one of --xi or --class, together with
 * --pdf. For --class it looks up the class code by caption; for --xi the code stays 0. AdmitCards
 * then fills a PageReport with the stored schedule, the given or default venue and that code, and
 * the report is exported as a PDF file.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "reports/logic/PageReport.h"
#include "settings/AppSettings.h"
#include "students/logic/admission/AdmitCards.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// The admit cards of the two admit-card dialogs written to a PDF file, with
// the examination date and times the dialogs last used (settings file,
// section AdmitCard) and the same templates from the working folder.
class AdmitCardsCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("admit-cards"); }
    QString usage() const override
    {
        return QStringLiteral("--xi | --class CAPTION  --pdf FILE [--venue TEXT]");
    }
    QString summary() const override
    {
        return QStringLiteral("write the admit cards of the class XI register, or of one class of the general "
                              "register, to a PDF file as the admit-card dialogs print them");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("class"), QStringLiteral("pdf"), QStringLiteral("venue")},
                                   {QStringLiteral("xi")});
        if (!options.ok())
            return context.usageError(options.error());
        const bool xi = options.has(QStringLiteral("xi"));
        // xi == has("class") is true when both or neither are given, so this single test rejects
        // both cases.
        if (!options.positional().isEmpty() || xi == options.has(QStringLiteral("class"))
            || !options.has(QStringLiteral("pdf")))
            return context.usageError(QStringLiteral("admit-cards needs --xi or --class CAPTION, and --pdf FILE"));

        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        int classCode = 0;
        if (!xi) {
            QSqlQuery query(db);
            // Both sides are trimmed, so " IX " matches "IX". Only the first row is read, so when
            // two classes share a caption the lowest CLCODE wins.
            query.prepare(QStringLiteral("SELECT CLCODE FROM clmast WHERE TRIM(CLCAPTION) = TRIM(?) ORDER BY CLCODE"));
            query.addBindValue(options.value(QStringLiteral("class")));
            if (!query.exec())
                return context.fail(query.lastError().text());
            if (!query.next())
                return context.fail(QStringLiteral("No class has the caption \"%1\"")
                                        .arg(options.value(QStringLiteral("class"))));
            classCode = query.value(0).toInt();
        }

        AdmitCards cards(db, xi ? RegisterKind::ClassXI : RegisterKind::General, context.settings().path());
        PageReport report;
        QString error;
        // storedSchedule supplies the examination date and times. Without --venue,
        // AdmitCards::defaultVenue is used.
        if (!cards.setUp(report, cards.storedSchedule(),
                         options.value(QStringLiteral("venue"), AdmitCards::defaultVenue()), classCode, &error))
            return context.fail(error);
        const QString pdf = options.value(QStringLiteral("pdf"));
        if (!report.exportPdf(pdf))
            return context.fail(report.error());
        // The success line goes through out() and is flushed before the exit code 0 is returned.
        context.out() << "written " << pdf << '\n';
        context.out().flush();
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeAdmitCardsCommand()
{
    return std::make_unique<AdmitCardsCommand>();
}

} // namespace edvora
