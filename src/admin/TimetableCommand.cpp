/*
 * Prints the timetables or the clash report from the command line, or replaces the timetable with
 * a generated one. run requires exactly one of five mode options and sends --generate to generate.
 * generate reads the optional time limit, opens the database and answers a TimetableWizard's day
 * and period steps before it generates with a ClashFreeGenerator. The printing modes share one
 * path: the week size comes from the settings file, and a teacher grid, the duplicates check or
 * classWeeks fills a list of lines. Those lines are joined with newlines and written to the
 * --output file or to standard output. classWeeks runs one clmast query and appends one class grid
 * for each row.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "settings/AppSettings.h"
#include "timetable/logic/ClashFreeGenerator.h"
#include "timetable/logic/NumberInput.h"
#include "timetable/logic/TimetableChecks.h"
#include "timetable/logic/TimetableGrid.h"
#include "timetable/logic/TimetableSize.h"
#include "timetable/logic/TimetableWizard.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// The class and teacher timetables and the validation report as text, line
// for line what the timetable screens show, with the week's size from the
// working folder's settings file. --all-classes prints every current class,
// each after a form feed so that each starts a new page on the printer.
// --generate makes a new timetable without clashes, as the wizard's
// "Without clashes" does, for the days and periods of the settings file.
class TimetableCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("timetable"); }
    QString usage() const override
    {
        return QStringLiteral("--class CAPTION | --all-classes | --teacher ID | --validate [--output FILE] | "
                              "--generate [--time-limit SECONDS]");
    }
    QString summary() const override
    {
        return QStringLiteral("print a class's or a teacher's timetable, every class's, or the validation report, "
                              "as the timetable screens show them (--output: into a file); or replace the "
                              "timetable with one without clashes (--generate), saying why when none exists");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const QString classOption = QStringLiteral("class");
        const QString teacherOption = QStringLiteral("teacher");
        const QString allOption = QStringLiteral("all-classes");
        const QString validateOption = QStringLiteral("validate");
        const QString generateOption = QStringLiteral("generate");
        const QString timeLimitOption = QStringLiteral("time-limit");
        const AdminOptions options(args, {classOption, teacherOption, QStringLiteral("output"), timeLimitOption},
                                   {allOption, validateOption, generateOption});
        if (!options.ok())
            return context.usageError(options.error());
        int chosen = 0;
        // Only the five modes are counted, not --output or --time-limit, so "--class 5A
        // --validate" counts 2 and is rejected.
        for (const QString &option : {classOption, teacherOption, allOption, validateOption, generateOption})
            chosen += options.has(option) ? 1 : 0;
        if (chosen != 1 || !options.positional().isEmpty())
            return context.usageError(
                QStringLiteral("timetable takes one of --class, --all-classes, --teacher, --validate and --generate"));
        // An absent --time-limit is passed as a null QString, which generate tells apart with
        // isNull.
        if (options.has(generateOption))
            return generate(options.has(timeLimitOption) ? options.value(timeLimitOption) : QString(), context);
        // Outside --generate a time limit has no use and is refused.
        if (options.has(timeLimitOption))
            return context.usageError(QStringLiteral("--time-limit goes with --generate"));

        std::optional<int> teacher;
        if (options.has(teacherOption)) {
            QString error;
            // NumberInput::parse gives an empty optional and fills error when the text is not a
            // number.
            teacher = NumberInput::parse(options.value(teacherOption), &error);
            if (!teacher)
                return context.usageError(error);
        }

        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        const TimetableSize size = TimetableSize::fromSettings(context.settings());
        QStringList lines;
        QString error;
        bool ok = true;
        if (teacher) {
            TimetableGrid::Week week;
            ok = TimetableGrid::forTeacher(db, *teacher, size.days, size.periods, &week, &error);
            lines = week.lines;
        } else if (options.has(validateOption)) {
            ok = TimetableChecks(db).duplicates(size.days, size.periods, size.teachers, &lines, &error);
        } else {
            // --all-classes is passed on as an empty caption, which classWeeks reads as every
            // class.
            ok = classWeeks(db, size, options.has(allOption) ? QString() : options.value(classOption), &lines, &error);
        }
        if (!ok)
            return context.fail(error);

        // No lines give an empty text; otherwise the text ends with a newline after the last line.
        const QString text = lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        if (options.has(QStringLiteral("output"))) {
            QFile file(options.value(QStringLiteral("output")));
            // Truncate replaces any older contents; a negative write count is taken as failure,
            // and on success nothing is printed to standard output.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
                return context.fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
            return 0;
        }
        context.out() << text;
        context.out().flush();
        return 0;
    }

private:
    static int generate(const QString &timeLimit, AdminContext &context)
    {
        ClashFreeSolver::Options solver;
        // Without a limit the solver keeps its default; with one, "2.5" is accepted but "0", "-1"
        // and "abc" are rejected.
        if (!timeLimit.isNull()) {
            bool ok = false;
            solver.timeLimitSeconds = timeLimit.toDouble(&ok);
            if (!ok || solver.timeLimitSeconds <= 0)
                return context.usageError(QStringLiteral("--time-limit takes a number of seconds above 0"));
        }
        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        const TimetableSize size = TimetableSize::fromSettings(context.settings());
        TimetableWizard wizard(context.settings());
        wizard.setMethod(TimetableWizard::Method::WithoutClashes);
        QString error;
        TimetableWizard::Outcome outcome;
        // The wizard's steps take the days and then the periods as text, in that order; generation
        // runs only when both answers were accepted.
        if (!wizard.next(QString::number(size.days), &error) || !wizard.next(QString::number(size.periods), &error)
            || !wizard.generate(db, ClashFreeGenerator(solver), {}, &outcome, &error))
            return context.fail(error);
        // outcome.rows is reported as the number of lessons placed.
        context.out() << QStringLiteral("The timetable was replaced: %1 lessons in %2 days of %3 periods, no teacher "
                                        "in two classes at once.\n")
                             .arg(outcome.rows)
                             .arg(size.days)
                             .arg(size.periods);
        if (!outcome.notice.isEmpty())
            context.out() << outcome.notice << '\n';
        context.out().flush();
        return 0;
    }

    // One class by its caption, or every current class when the caption is empty.
    static bool classWeeks(QSqlDatabase db, const TimetableSize &size, const QString &caption, QStringList *lines,
                           QString *error)
    {
        QSqlQuery query(db);
        // Each row is read once, so a forward-only query is enough.
        query.setForwardOnly(true);
        if (caption.isEmpty()) {
            // Without a caption, every class with a code below 90 is printed, in code order.
            query.prepare(QStringLiteral("SELECT CLCODE, DESCR FROM clmast WHERE CLCODE < 90 ORDER BY CLCODE"));
        } else {
            // LIMIT 1 keeps a repeated caption to a single class.
            query.prepare(QStringLiteral("SELECT CLCODE, DESCR FROM clmast WHERE CLCAPTION = ? ORDER BY CLCODE LIMIT 1"));
            query.addBindValue(caption);
        }
        if (!query.exec()) {
            *error = query.lastError().databaseText();
            return false;
        }
        bool any = false;
        while (query.next()) {
            TimetableGrid::Week week;
            if (!TimetableGrid::forClass(db, query.value(0).toInt(), query.value(1).toString(), size.days,
                                         size.periods, &week, error))
                return false;
            // A form-feed line goes only between grids: three classes give two "\f" lines and none
            // before the first.
            if (any)
                lines->append(QStringLiteral("\f"));
            lines->append(week.lines);
            any = true;
        }
        // A named class that is missing is an error, but an empty list of all classes only prints
        // nothing.
        if (!any && !caption.isEmpty()) {
            *error = QStringLiteral("there is no class with the caption \"%1\"").arg(caption);
            return false;
        }
        return true;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeTimetableCommand()
{
    return std::make_unique<TimetableCommand>();
}

} // namespace edvora
