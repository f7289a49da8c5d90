/*
 * Produces the class list of the class-list dialog from the command line: dot-matrix text to
 * stdout or a file, or a page form as a PDF. Options are checked first. The class caption is then
 * turned into a class code by a lookup, and ClassList::check validates the whole request. Optional
 * roll-number allocation runs before the rows are read, so the list shows the new numbers. The
 * same rows then go either to a PageReport for the PDF or to ClassList::textLines for the text,
 * together with a page header taken from a file in the current directory.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "reports/logic/PageReport.h"
#include "reports/logic/classlists/ClassList.h"
#include "settings/AppSettings.h"

#include <QFile>
#include <QSqlQuery>

namespace edvora {

namespace {

// The class list of the class-list dialog without the program: the text
// list as the text preview shows it (to stdout or --output), or a page form
// as a PDF file. Roll numbers are allocated first with --allocate.
class ClassListCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("class-list"); }
    QString usage() const override
    {
        return QStringLiteral("--class CAPTION [--section S] [--form general|teachers|extended|nso|idcard] "
                              "[--gender ALL|MALE|FEMALE] [--caste C] [--category C] [--allocate] "
                              "[--pdf FILE | --output FILE]");
    }
    QString summary() const override
    {
        return QStringLiteral("the class list of the class-list dialog: the dot-matrix text (stdout or --output) "
                              "or a page form as PDF (--pdf); --allocate numbers the students by name first");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args,
                                   {QStringLiteral("class"), QStringLiteral("section"), QStringLiteral("form"),
                                    QStringLiteral("gender"), QStringLiteral("caste"), QStringLiteral("category"),
                                    QStringLiteral("pdf"), QStringLiteral("output")},
                                   {QStringLiteral("allocate")});
        if (!options.ok())
            return context.usageError(options.error());
        if (!options.positional().isEmpty())
            return context.usageError(QStringLiteral("class-list takes options only"));
        static const QStringList forms{QStringLiteral("general"), QStringLiteral("teachers"),
                                       QStringLiteral("extended"), QStringLiteral("nso"), QStringLiteral("idcard")};
        // --form defaults to general and is lowercased, so GENERAL also matches. The cast below
        // uses the index directly, which ties this list's order to ClassListRequest::Form.
        const int form = int(forms.indexOf(options.value(QStringLiteral("form"), forms.first()).toLower()));
        if (form < 0)
            return context.usageError(QStringLiteral("--form is one of ") + forms.join(QLatin1Char('|')));
        // The two outputs exclude each other; with neither given, the text goes to stdout.
        if (options.has(QStringLiteral("pdf")) && options.has(QStringLiteral("output")))
            return context.usageError(QStringLiteral("give either --pdf or --output"));

        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        ClassListRequest request;
        request.form = ClassListRequest::Form(form);
        // PDF output uses the InkJet layout and text output uses the DotMatrix layout.
        request.printer = options.has(QStringLiteral("pdf")) ? ClassListRequest::Printer::InkJet
                                                              : ClassListRequest::Printer::DotMatrix;
        // The section is trimmed and uppercased, and the gender is uppercased, so male matches
        // MALE. Caste and category default to ALL and are passed as given.
        request.section = options.value(QStringLiteral("section")).trimmed().toUpper();
        request.gender = options.value(QStringLiteral("gender"), QStringLiteral("ALL")).toUpper();
        request.caste = options.value(QStringLiteral("caste"), QStringLiteral("ALL"));
        request.category = options.value(QStringLiteral("category"), QStringLiteral("ALL"));
        request.allocateRollNumbers = options.has(QStringLiteral("allocate"));
        if (!ClassListRequest::genders().contains(request.gender))
            return context.usageError(QStringLiteral("--gender is ALL, MALE or FEMALE"));
        // Without --class, the request keeps its default class fields, and ClassList::check below
        // judges them.
        if (options.has(QStringLiteral("class"))) {
            QSqlQuery query(db);
            // The caption must match exactly after trimming, and only classes with a code above
            // zero are found.
            query.prepare(QStringLiteral("SELECT CLCODE, CLCAPTION FROM clmast WHERE CLCAPTION = ? AND CLCODE > 0"));
            query.addBindValue(options.value(QStringLiteral("class")).trimmed());
            if (!query.exec() || !query.next())
                return context.fail(QStringLiteral("There is no class \"%1\".").arg(options.value(QStringLiteral("class"))));
            request.classCode = query.value(0).toInt();
            request.classCaption = query.value(1).toString();
        }

        QString error;
        if (!ClassList::check(request, &error))
            return context.fail(error.replace(QLatin1Char('\r'), QLatin1Char(' ')));
        int numbered = 0;
        // Allocation runs before the read below, so the list shows the roll numbers just assigned.
        if (request.allocateRollNumbers && !ClassList::allocateRollNumbers(db, request, &numbered, &error))
            return context.fail(error);
        if (request.allocateRollNumbers)
            context.progress(QStringLiteral("Roll numbers 1 to %1 allocated.").arg(numbered));
        auto rows = std::make_shared<RowListData>();
        if (!ClassList::read(db, request, rows.get(), &error))
            return context.fail(error);

        if (options.has(QStringLiteral("pdf"))) {
            PageReport report;
            if (!ClassList::setUpReport(report, request, rows, context.settings().text(SettingKeys::SchoolName), &error))
                return context.fail(error);
            if (!report.exportPdf(options.value(QStringLiteral("pdf"))))
                return context.fail(report.error());
            return 0;
        }
        // The text page header is the trimmed first line of edvoraHeader.txt in the current
        // directory; a file that cannot be opened gives an empty header.
        QFile header(QStringLiteral("edvoraHeader.txt"));
        const QString pageHeader = header.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(header.readAll()).section(QLatin1Char('\n'), 0, 0).trimmed()
            : QString();
        // The lines are joined with newlines and end with one, so the output finishes on a full
        // line.
        const QString text = ClassList::textLines(request, *rows, context.settings(), pageHeader).join(QLatin1Char('\n'))
            + QLatin1Char('\n');
        if (options.has(QStringLiteral("output"))) {
            QFile file(options.value(QStringLiteral("output")));
            // Truncate makes sure a shorter list leaves no tail of an older file.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
                return context.fail(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
            return 0;
        }
        context.out() << text;
        context.out().flush();
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeClassListCommand() { return std::make_unique<ClassListCommand>(); }

} // namespace edvora
