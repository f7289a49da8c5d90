// The timetable and attendance screens on the demo school, driven through
// their controls: editing, filter, validation, free periods, teacher search
// and copy; the wizard; the class and teacher weeks with printing; teacher
// attendance; the replacement finder; students' daily attendance.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "db/SchemaInstaller.h"
#include "module/TMyData.h"
#include "print/TextPrinter.h"
#include "timetable/logic/TeacherAttendance.h"
#include "timetable/logic/TimetableChecks.h"
#include "timetable/logic/TimetableSize.h"
#include "timetable/logic/TimetableGrid.h"
#include "timetable/logic/TimetableRows.h"
#include "timetable/ui/SlotPanels.h"
#include "timetable/ui/TfrmAttendence.h"
#include "timetable/ui/TfrmDailyAttnd.h"
#include "timetable/ui/TfrmReplace.h"
#include "timetable/ui/TfrmSchWiz.h"
#include "timetable/ui/TfrmWeekPeriods.h"
#include "timetable/ui/TfrmTTable.h"
#include "timetable/ui/WeekScreen.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"
#include "widgets/ReportPane.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace edvora;

namespace {

// Runs the statement and returns the first column of its first row. When the query fails or yields
// no row, the returned value is the driver's last error text instead, so a QCOMPARE against a
// number fails and shows that text rather than passing on a silent zero.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant(query.lastError().text());
}

// Returns only whether the statement ran; the error text is dropped, so callers wrap it in QVERIFY
// and learn no more than success or failure.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// Finds the item whose key matches and returns false when there is none, so a QVERIFY at the call
// fails. setCurrentIndex alone does not emit activated, which Qt raises only for user picks, so
// the signal is emitted by hand to reach the screen's handlers as a real choice would.
bool choose(LookupCombo *combo, const QVariant &key)
{
    const int index = combo->items().indexOfKey(key);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    return true;
}

// Looks up the control by object name anywhere under the screen. On a miss it logs the name and
// returns null, which the callers catch with QVERIFY.
template <typename Widget>
Widget *child(QWidget &screen, const char *name)
{
    auto *widget = screen.findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

// QVERIFY here returns from this helper only: the failure is recorded, but the calling test
// function carries on to its next line.
void click(QWidget &screen, const char *button)
{
    auto *b = child<QPushButton>(screen, button);
    QVERIFY(b);
    b->click();
}

} // namespace

// QtTest runs these slots in declaration order against one database and one settings file. Later
// functions see what earlier ones left behind, such as the wizard's regenerated ttable rows and
// settings, so the order matters.
class TestTimetableScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void editingScreen();
    void wizard();
    void classAndTeacherWeeks();
    void teacherAttendance();
    void replacementFinder();
    void dailyAttendance();
    void adminPrintsAsTheScreens();
    // Last: it trims the demo school's assignments.
    void wizardWithoutClashes();

private:
    // The connection belongs to the data module and is only valid between initTestCase and
    // cleanupTestCase.
    QSqlDatabase db() const { return m_data->myconn(); }
    // Reads back whatever the text printer wrote to the file set as its target.
    QByteArray printed() const;

    // The scratch database that the demo school is installed into.
    TestDatabase m_db;
    // Working folder during the tests: the settings file and the printer output file both live
    // here.
    QTemporaryDir m_dir;
    // The folder that was current before initTestCase, restored in cleanupTestCase.
    QString m_previousFolder;
    std::unique_ptr<TMyData> m_data;
    // Pins the program's notion of today for every test function until it is destroyed.
    std::unique_ptr<ScopedClock> m_clock;
};

// Creates the database, installs the demo school, then opens the data module from inside the
// temporary folder.
void TestTimetableScreens::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("timetablescreens"), &error), qPrintable(error));
    QVERIFY2(SchemaInstaller(m_db.connection()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
    // The program keeps its settings file, printer setting included, in the working folder.
    m_previousFolder = QDir::currentPath();
    // The folder must be changed before TMyData is built, because the settings file name is
    // resolved against the working folder.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    m_data = std::make_unique<TMyData>(AppSettings::defaultFileName());
    QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    // Pointing the printer at a file lets printed() compare the exact bytes each screen prints.
    QVERIFY(m_data->mfile().setText(SettingKeys::TextPrinterTarget, m_dir.filePath(QStringLiteral("printer.prn"))));
    // A Wednesday.
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 9));
}

// Drops the data module and its connection, then returns to the earlier folder; QTemporaryDir
// removes m_dir when the test object itself is destroyed.
void TestTimetableScreens::cleanupTestCase()
{
    m_data.reset();
    QDir::setCurrent(m_previousFolder);
}

// Gives an empty array when the file is missing, for example after a QFile::remove with nothing
// printed since.
QByteArray TestTimetableScreens::printed() const
{
    QFile file(m_dir.filePath(QStringLiteral("printer.prn")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Drives TfrmTTable through panel editing, filtering, validation, free periods, teacher search and
// the day-1 copy, and restores the data it changes.
void TestTimetableScreens::editingScreen()
{
    // Records each message as "kind: text" in shown and answers confirm and ask prompts from its
    // scripted lists, as the comparisons below rely on.
    ScriptedPrompter prompter;
    TfrmTTable screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Sample Time Table"));
    auto *grid = child<DataGrid>(screen, "grdTimeTable");
    auto *panels = child<SlotPanels>(screen, "pnlSlots");
    auto *classEdit = child<QLineEdit>(screen, "edtClass");
    auto *teacherEdit = child<QLineEdit>(screen, "edtTeacher");
    auto *report = child<ReportPane>(screen, "memReport");
    auto *copy = child<QPushButton>(screen, "btnCopy");
    QVERIFY(grid && panels && classEdit && teacherEdit && report && copy);
    QCOMPARE(copy->toolTip(), QStringLiteral("Copy Day 1 for remaining days"));
    // With no filter the grid holds every row of ttable; this total is compared again after
    // validation and after the copy.
    const int all = scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt();
    QCOMPARE(grid->model()->rowCount(), all);
    QVERIFY(!copy->isEnabled()); // "copied" unless the wizard says otherwise

    // The first panel shows the first row; choosing a teacher there saves it.
    Dataset &rows = screen.rows()->rows();
    // Panel labels follow dataset row order: the suffix of lblDayN or lblSubjectN is the row index
    // shown in that panel.
    QCOMPARE(child<QLabel>(screen, "lblDay0")->text(), rows.valueAt(0, QStringLiteral("dname")).toString());
    QCOMPARE(child<QLabel>(screen, "lblSubject1")->text(), rows.valueAt(1, QStringLiteral("subdesc")).toString());
    // Row 2's key and teacher are kept so the change made through the panel can be undone directly
    // in SQL further down.
    const QVariant slno = rows.valueAt(2, QStringLiteral("SLNO"));
    const QVariant teacherBefore = rows.valueAt(2, QStringLiteral("TEACHER"));
    // Picking in the third panel makes row 2 current and is written straight to the database,
    // which the query below checks rather than the dataset.
    QVERIFY(choose(child<LookupCombo>(screen, "cmbTeacher2"), 17));
    QCOMPARE(rows.currentRow(), 2);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT TEACHER FROM ttable WHERE SLNO = %1").arg(slno.toInt())).toInt(), 17);

    // Teacher 17 now teaches twice in one period: the validation says so once.
    teacherEdit->setText(QStringLiteral("17"));
    // Filtering by teacher 17 must match a direct count of that teacher's rows, including the one
    // just added.
    click(screen, "btnFilter");
    QCOMPARE(grid->model()->rowCount(),
             scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable WHERE TEACHER = 17")).toInt());
    // Set before validating so the check covers teacher code 17. The expected clash line is built
    // from row 2's day and period, where teacher 17 was just placed next to an existing lesson.
    QVERIFY(m_data->mfile().setInteger(SettingKeys::TimetableTeachers, 17));
    click(screen, "btnValidate");
    const QString clash = QStringLiteral("Duplicate for Teacher=17 and day=%1 and period=%2")
                              .arg(rows.valueAt(2, QStringLiteral("DAY")).toInt())
                              .arg(rows.valueAt(2, QStringLiteral("PERIOD")).toInt());
    // Splitting into lines makes the check match a whole report line, not a fragment of a longer
    // one.
    QVERIFY(report->toPlainText().split(QLatin1Char('\n')).contains(clash));
    QCOMPARE(grid->model()->rowCount(), all); // every row again
    // Puts the original teacher back so the other tests see the demo timetable unchanged.
    QVERIFY(exec(db(), QStringLiteral("UPDATE ttable SET TEACHER = %1 WHERE SLNO = %2").arg(teacherBefore.toInt()).arg(slno.toInt())));

    // Bad filter text keeps the rows; free periods need a teacher.
    teacherEdit->setText(QStringLiteral("4"));
    click(screen, "btnFilter");
    // Row count under a valid teacher-4 filter, used to show that the rejected class text leaves
    // it untouched.
    const int fours = grid->model()->rowCount();
    // "1;" is not an integer: one error is shown and the previous filter result stays on the grid.
    classEdit->setText(QStringLiteral("1;"));
    click(screen, "btnFilter");
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: '1;' is not a valid integer value")});
    QCOMPARE(grid->model()->rowCount(), fours);
    // Free periods refuse an empty teacher code with an error message instead of producing a
    // report.
    teacherEdit->clear();
    click(screen, "btnFreePeriods");
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Invalid Teacher Code"));
    teacherEdit->setText(QStringLiteral("99"));
    click(screen, "btnFreePeriods");
    // The report for teacher code 99 is checked by its line count.
    QCOMPARE(report->toPlainText().split(QLatin1Char('\n')).size(), 36);

    // Who teaches the first row's subject to its class: its own teacher at least.
    rows.first();
    // The class code is taken from the first row, so that row's own teacher has to be among those
    // found for its subject.
    classEdit->setText(rows.value(QStringLiteral("CCODE")).toString());
    click(screen, "btnSearchTeacher");
    // QVERIFY2 prints the whole report on failure to show what the search produced.
    QVERIFY2(report->toPlainText().startsWith(QStringLiteral("Start")), qPrintable(report->toPlainText()));
    QVERIFY(report->toPlainText().contains(QStringLiteral("Teacher found")));

    // The copy is offered once after the wizard; it never adds rows to a full week.
    screen.reject();
    // Setting "not copied" is what enables the copy button the next time the screen is shown, as
    // the wizard leaves it after generating.
    QVERIFY(m_data->mfile().setText(SettingKeys::TimetableCopied, QStringLiteral("not copied")));
    screen.show();
    QVERIFY(copy->isEnabled());
    classEdit->clear();
    teacherEdit->clear();
    // Both filters are cleared so the copy sees the whole timetable.
    copy->click();
    // A single use is allowed: the button turns off and the setting goes back to "copied".
    QVERIFY(!copy->isEnabled());
    QCOMPARE(m_data->mfile().text(SettingKeys::TimetableCopied), QStringLiteral("copied"));
    // The week is already full, so copying overwrites existing rows and the row count stays the
    // same.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt(), all);
    // Every later day's lesson must equal day 1's for the same class and period. <=> is MySQL's
    // null-safe equality, so two NULL teachers or subjects count as equal.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable a JOIN ttable b ON b.CCODE = a.CCODE "
                                         "AND b.PERIOD = a.PERIOD AND b.DAY = 1 WHERE a.DAY > 1 "
                                         "AND NOT (a.TEACHER <=> b.TEACHER AND a.SID <=> b.SID)")).toInt(),
             0);
    screen.reject();
    // After reject the screen has released its dataset, and rows() returns null.
    QVERIFY(!screen.rows());
}

// Walks the generation wizard's steps, including input checks, back and forward, both answers to
// the finish prompt, and cancelling.
void TestTimetableScreens::wizard()
{
    ScriptedPrompter prompter;
    // The days setting seeds the first answer, as the check of "5" below shows.
    QVERIFY(m_data->mfile().setInteger(SettingKeys::DaysPerWeek, 5));
    TfrmSchWiz screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Time Table Generation Wizard"));
    auto *question = child<QLabel>(screen, "lblQuestion");
    auto *answer = child<QLineEdit>(screen, "edtAnswer");
    auto *back = child<QPushButton>(screen, "btnBack");
    auto *next = child<QPushButton>(screen, "btnNext");
    auto *progress = child<QProgressBar>(screen, "pbGenerate");
    QVERIFY(question && answer && back && next && progress);
    QCOMPARE(answer->text(), QStringLiteral("5"));
    // On the first step there is nothing to go back to and no generation running yet.
    QVERIFY(!back->isEnabled() && progress->isHidden());

    answer->setText(QStringLiteral("x"));
    next->click();
    // A non-integer keeps the wizard on the first question after a single error message.
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: 'x' is not a valid integer value")});
    QCOMPARE(question->text(), QStringLiteral("Number of working  days  in week ?"));

    child<QToolButton>(screen, "btnUp")->click(); // the up-down starts at 6
    QCOMPARE(answer->text(), QStringLiteral("6"));
    child<QToolButton>(screen, "btnUp")->click();
    QCOMPARE(answer->text(), QStringLiteral("7"));
    // Back down to 6, which is then accepted as the days answer.
    child<QToolButton>(screen, "btnDown")->click();
    next->click();
    answer->setText(QStringLiteral("12"));
    next->click();
    // Back returns to the previous step with its earlier answer, 12, still filled in.
    back->click();
    QCOMPARE(answer->text(), QStringLiteral("12"));
    next->click();
    answer->setText(QStringLiteral("8"));
    next->click();
    QCOMPARE(next->text(), QStringLiteral("&Finish"));
    // The answers so far are 6, 12 and 8, and 3 goes into this final step.
    answer->setText(QStringLiteral("3"));

    // No: the timetable is made and the wizard stays on its last step.
    prompter.shown.clear();
    // No at the exit prompt: the timetable is still generated and the dialog stays open on its
    // last step.
    prompter.confirmAnswers = {false};
    next->click();
    QCOMPARE(prompter.shown,
             QStringList{QStringLiteral("confirm: Wizard successfully completed, Do you want to Exit")});
    QVERIFY(screen.isVisible() && !progress->isHidden());
    QCOMPARE(progress->value(), 100);
    QCOMPARE(child<QLabel>(screen, "lblPercent")->text(), QStringLiteral("100% complete"));
    // The row count is the product of the first, third and fourth answers: 6 * 8 * 3 = 144.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt(), 6 * 8 * 3);
    QCOMPARE(m_data->mfile().text(SettingKeys::TimetableCopied), QStringLiteral("copied"));

    // Yes: made again from scratch, the copy is offered, the wizard closes.
    prompter.confirmAnswers = {true};
    next->click();
    QVERIFY(!screen.isVisible());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt(), 6 * 8 * 3);
    // The Yes path leaves "not copied", which enables the copy button on the timetable screen, and
    // stores the class count from the last answer.
    QCOMPARE(m_data->mfile().text(SettingKeys::TimetableCopied), QStringLiteral("not copied"));
    QCOMPARE(m_data->mfile().integer(SettingKeys::TimetableClasses), std::optional<int>(3));

    // Cancel asks first.
    screen.show();
    // Reopening starts again at the first step, now showing 6, the days answered in the finished
    // run, and no longer the 5 set earlier.
    QCOMPARE(answer->text(), QStringLiteral("6"));
    prompter.shown.clear();
    // The first Cancel is refused with No and the dialog stays; the second is accepted and the
    // dialog closes.
    prompter.confirmAnswers = {false, true};
    child<QPushButton>(screen, "btnCancel")->click();
    QVERIFY(screen.isVisible());
    child<QPushButton>(screen, "btnCancel")->click();
    QVERIFY(!screen.isVisible());
    QCOMPARE(prompter.shown.constLast(), QStringLiteral("confirm: Are you sure you want to Exit the wizard"));
}

// Checks that the class and teacher week screens show and print the same text TimetableGrid
// builds, and how they handle a printer error and bad input.
void TestTimetableScreens::classAndTeacherWeeks()
{
    ScriptedPrompter prompter;
    // These settings match the 6 days and 8 periods passed to TimetableGrid below, so screen and
    // expectation agree.
    QVERIFY(m_data->mfile().setInteger(SettingKeys::DaysPerWeek, 6));
    QVERIFY(m_data->mfile().setInteger(SettingKeys::PeriodsPerDay, 8));
    TfrmClTable classes(*m_data);
    classes.show();
    QCOMPARE(classes.windowTitle(), QStringLiteral("Class Time Table"));
    QVERIFY(choose(child<LookupCombo>(classes, "cmbClass"), 2));
    click(classes, "btnGenerate");
    TimetableGrid::Week week;
    QString error;
    // The expected week is built directly by the grid logic for class 2 with the name shown in the
    // combo.
    QVERIFY(TimetableGrid::forClass(db(), 2, QStringLiteral("Lower KG"), 6, 8, &week, &error));
    QCOMPARE(classes.pane()->toPlainText(), week.lines.join(QLatin1Char('\n')));
    QCOMPARE(week.lines[4].size(), 15 * 9);

    // Removed first so printed() holds only this print job.
    QFile::remove(m_dir.filePath(QStringLiteral("printer.prn")));
    click(classes, "btnPrint");
    QVERIFY(prompter.shown.isEmpty());
    // Printer output ends every line, including the last, with CR LF and is encoded as Latin-1.
    QCOMPARE(printed(), (week.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    // A target inside a folder that does not exist makes printing fail with a single error
    // message.
    QVERIFY(m_data->mfile().setText(SettingKeys::TextPrinterTarget, m_dir.filePath(QStringLiteral("gone/printer.prn"))));
    click(classes, "btnPrint");
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: Printer not Responding")});
    // The working target is restored for later printing tests.
    QVERIFY(m_data->mfile().setText(SettingKeys::TextPrinterTarget, m_dir.filePath(QStringLiteral("printer.prn"))));
    classes.reject();

    TfrmTchTable teachers(*m_data);
    teachers.show();
    QCOMPARE(teachers.windowTitle(), QStringLiteral("Teacher's Time Table"));
    auto *code = child<QLineEdit>(teachers, "edtTeacher");
    code->setText(QStringLiteral("3"));
    click(teachers, "btnGenerate");
    QVERIFY(TimetableGrid::forTeacher(db(), 3, 6, 8, &week, &error));
    QCOMPARE(teachers.pane()->toPlainText(), week.lines.join(QLatin1Char('\n')));
    QCOMPARE(child<QLabel>(teachers, "lblTeacherName")->text(),
             scalar(db(), QStringLiteral("SELECT DESCR FROM teacher WHERE TID = 3")).toString());
    // Rejected as not an integer; the pane keeps the week generated for teacher 3.
    code->setText(QStringLiteral("3 or 1"));
    prompter.shown.clear();
    click(teachers, "btnGenerate");
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: '3 or 1' is not a valid integer value")});
    QCOMPARE(teachers.pane()->toPlainText(), week.lines.join(QLatin1Char('\n')));
}

// Covers recording a teacher absent, marking attendance, listing substitutes, printing and
// resetting.
void TestTimetableScreens::teacherAttendance()
{
    ScriptedPrompter prompter;
    // Starts with no absence rows and every teacher present, so the first search has nobody to
    // cover.
    QVERIFY(exec(db(), QStringLiteral("DELETE FROM tabsent")));
    QVERIFY(exec(db(), QStringLiteral("UPDATE teacher SET ABS = 'P'")));
    TfrmAttendence screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Attendence"));
    auto *grid = child<DataGrid>(screen, "grdAbsent");
    auto *navigator = child<RecordNavigator>(screen, "navAbsent");
    auto *pane = child<ReportPane>(screen, "memAvailable");
    QVERIFY(grid && navigator && pane);

    // With nobody absent nobody needs a substitute.
    click(screen, "btnSearch");
    QCOMPARE(pane->toPlainText(), QStringLiteral("No teacher is Free"));

    // A teacher of today's timetable is reported absent (a new row takes today's date).
    const int away = scalar(db(), QStringLiteral("SELECT TEACHER FROM ttable WHERE DAY = 3 ORDER BY SLNO LIMIT 1")).toInt();
    QVERIFY(away > 0);
    // Insert, set the teacher, then Post: the new row takes today's date and the teacher's name
    // from the screen itself.
    navigator->trigger(RecordNavigator::Insert);
    Dataset &absent = screen.attendance()->absent();
    QVERIFY(absent.setValue(QStringLiteral("TID"), away));
    navigator->trigger(RecordNavigator::Post);
    // An empty prompter means the post raised no error; otherwise the messages are printed.
    QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT DTE FROM tabsent WHERE TID = %1").arg(away)).toDate(), QDate(2026, 12, 9));
    QCOMPARE(absent.value(QStringLiteral("tname")).toString(),
             scalar(db(), QStringLiteral("SELECT DESCR FROM teacher WHERE TID = %1").arg(away)).toString());

    // Making attendance turns the absent teacher's ABS flag to 'A', and only after that does the
    // search list substitutes.
    click(screen, "btnMakeAttendence");
    QCOMPARE(scalar(db(), QStringLiteral("SELECT ABS FROM teacher WHERE TID = %1").arg(away)).toString(), QStringLiteral("A"));
    click(screen, "btnSearch");
    const QStringList lines = pane->toPlainText().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 2 && lines[0].startsWith(QStringLiteral("Name of the Teacher     : "))
                 && lines[1].startsWith(QStringLiteral("Period     : ")),
             qPrintable(pane->toPlainText()));

    QFile::remove(m_dir.filePath(QStringLiteral("printer.prn")));
    click(screen, "btnPrint");
    // This screen prints as UTF-8 with CR LF line ends, each line terminated.
    QCOMPARE(printed(), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    // Reset sets every teacher's flag back so that no 'A' remains.
    click(screen, "btnReset");
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM teacher WHERE ABS = 'A'")).toInt(), 0);
    screen.reject();
}

// Checks the replacement finder for today's lessons: printing with no result, a search, and a
// non-integer class code.
void TestTimetableScreens::replacementFinder()
{
    ScriptedPrompter prompter;
    TfrmReplace screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Replacement"));
    auto *period = child<QLineEdit>(screen, "edtPeriod");
    auto *classCode = child<QLineEdit>(screen, "edtClass");
    auto *result = child<ReportPane>(screen, "memResult");
    QVERIFY(period && classCode && result && period->text().isEmpty());

    // Before any search the result pane is empty, and printing only reports that.
    click(screen, "btnPrint");
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("information: Nothing to print")});

    // Period 2 of class 1 on today's day 3; the expected name is the teacher of the first such
    // ttable row.
    period->setText(QStringLiteral("2"));
    classCode->setText(QStringLiteral("1"));
    click(screen, "btnSearch");
    const QString slotTeacher = scalar(db(), QStringLiteral("SELECT tc.DESCR FROM ttable t JOIN teacher tc ON tc.TID = t.TEACHER "
                                                            "WHERE t.DAY = 3 AND t.PERIOD = 2 AND t.CCODE = 1 ORDER BY t.SLNO LIMIT 1"))
                                    .toString();
    QVERIFY(result->toPlainText().startsWith(QStringLiteral("Replacement Found for   :\n")));
    QVERIFY(result->toPlainText().contains(QStringLiteral("Name of the teacher     : ") + slotTeacher));

    // A non-integer class brings up a conversion error.
    classCode->setText(QStringLiteral("one"));
    click(screen, "btnSearch");
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: 'one' is not a valid integer value"));
}

// Covers finding a student by class, section and roll number and marking absences on two dates.
void TestTimetableScreens::dailyAttendance()
{
    ScriptedPrompter prompter;
    // Clears every attendance row so the grid counts below start from zero.
    QVERIFY(exec(db(), QStringLiteral("DELETE FROM studattend")));
    QSqlQuery query(db());
    // The first student in section A with a roll number; the same query row supplies class, roll,
    // id and name.
    QVERIFY(query.exec(QStringLiteral("SELECT STUDID, NAME, CLCODE, SECTION, ROLLNO FROM studmast WHERE ROLLNO > 0 "
                                      "AND SECTION = 'A' ORDER BY STUDID LIMIT 1"))
            && query.next());
    const qlonglong studId = query.value(0).toLongLong();
    const QString name = query.value(1).toString();

    TfrmDailyAttnd screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Daily attendance for students"));
    auto *date = child<QDateEdit>(screen, "dtpDate");
    auto *section = child<QComboBox>(screen, "cmbSection");
    auto *roll = child<QLineEdit>(screen, "edtRollNo");
    auto *label = child<QLabel>(screen, "lblName");
    auto *mark = child<QPushButton>(screen, "btnMarkAbsent");
    auto *grid = child<DataGrid>(screen, "grdAbsentees");
    QVERIFY(date && section && roll && label && mark && grid);
    // The date starts at the fixed clock's today, and marking stays off until a student is found.
    QCOMPARE(date->date(), QDate(2026, 12, 9));
    QCOMPARE(label->text(), QStringLiteral("..."));
    QVERIFY(!mark->isEnabled());

    QVERIFY(choose(child<LookupCombo>(screen, "cmbClass"), query.value(2)));
    // Section F does not match the student, so the find reports an invalid selection and marking
    // stays off.
    section->setCurrentText(QStringLiteral("F"));
    roll->setText(query.value(4).toString());
    click(screen, "btnFind");
    QCOMPARE(label->text(), QStringLiteral("Invalid selection "));
    QVERIFY(!mark->isEnabled());
    section->setCurrentText(QStringLiteral("A"));
    click(screen, "btnFind");
    QCOMPARE(label->text(), name);
    QVERIFY(mark->isEnabled());

    // Marking adds the student to today's list; the first grid column holds the student id.
    mark->click();
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toLongLong(), studId);
    // A second mark for the same date is refused with one error naming the student.
    mark->click();
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.shown.first().startsWith(QStringLiteral("error: ") + name + QStringLiteral(" is already marked absent")));

    // Another date: its own list; the found student can be marked for it.
    date->setDate(QDate(2026, 12, 10));
    // Changing the date reloads the list for that date, which starts empty.
    QCOMPARE(grid->model()->rowCount(), 0);
    mark->click();
    QCOMPARE(grid->model()->rowCount(), 1);
    // One row per date, two in total for this student.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM studattend WHERE studid = %1").arg(studId)).toInt(), 2);
}

// Runs the separate admin executable in its own folder with its own settings file and compares its
// output with what the screens' logic produces.
void TestTimetableScreens::adminPrintsAsTheScreens()
{
    QTemporaryDir folder;
    QFile ini(QDir(folder.path()).filePath(QStringLiteral("edvora.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The settings file gives the connection to the test database and a 6 x 8 week with 12
    // teachers, the same values passed to TimetableChecks below.
    ini.write("[Connection]\nHost=localhost\nDatabase=t_timetablescreens\nPrivateServer="
              + TestDatabase::serverDir().toUtf8() + "\n[General]\nNo of days=6\nNo of Periods=8\nNo of teachers=12\n");
    ini.close();
    // Returns stdout only when the exit code is the expected one; otherwise it warns with stderr
    // and returns "<failed>", so the QCOMPARE fails visibly.
    const auto admin = [&](const QStringList &args, int expectedExit) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(EDVORA_ADMIN_PATH), QStringList{QStringLiteral("timetable")} + args);
        if (!process.waitForFinished(60000) || process.exitCode() != expectedExit)
            qWarning() << args << process.exitCode() << process.readAllStandardError();
        return process.exitCode() == expectedExit ? QString::fromUtf8(process.readAllStandardOutput())
                                                  : QStringLiteral("<failed>");
    };
    // Admin output ends each line with a newline, the last one included.
    const auto text = [](const QStringList &lines) { return lines.join(QLatin1Char('\n')) + QLatin1Char('\n'); };

    TimetableGrid::Week week;
    QString error;
    QVERIFY(TimetableGrid::forClass(db(), 2, QStringLiteral("Lower KG"), 6, 8, &week, &error));
    // "LKG" has to select the same class, code 2, that the class screen shows as Lower KG.
    QCOMPARE(admin({QStringLiteral("--class"), QStringLiteral("LKG")}, 0), text(week.lines));

    QVERIFY(TimetableGrid::forTeacher(db(), 3, 6, 8, &week, &error));
    const QString file = folder.filePath(QStringLiteral("teacher3.txt"));
    // With --output the week goes to the file and nothing is written to stdout.
    QCOMPARE(admin({QStringLiteral("--teacher"), QStringLiteral("3"), QStringLiteral("--output"), file}, 0), QString());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), text(week.lines));

    QStringList clashes;
    QVERIFY(TimetableChecks(db()).duplicates(6, 8, 12, &clashes, &error));
    QVERIFY(clashes.contains(QStringLiteral("Duplicate for Teacher=1 and day=1 and period=1"))); // the wizard's rotation
    // The validate output lists the same clash lines as TimetableChecks, in the same order.
    QCOMPARE(admin({QStringLiteral("--validate")}, 0), text(clashes));

    // Every current class, one page each.
    const QString all = admin({QStringLiteral("--all-classes")}, 0);
    // Pages are split by form feeds, so there is one fewer than the number of classes with code
    // below 90.
    QCOMPARE(int(all.count(QLatin1Char('\f'))),
             scalar(db(), QStringLiteral("SELECT COUNT(*) FROM clmast WHERE CLCODE < 90")).toInt() - 1);
    QVERIFY(all.contains(QStringLiteral("Time Table for Class XII Sci.")));

    // Exit 1 for an unknown class and exit 2 for a bad number or conflicting options, with empty
    // stdout each time.
    QCOMPARE(admin({QStringLiteral("--class"), QStringLiteral("STD. XX")}, 1), QString());
    QCOMPARE(admin({QStringLiteral("--teacher"), QStringLiteral("3;")}, 2), QString());
    QCOMPARE(admin({QStringLiteral("--validate"), QStringLiteral("--teacher"), QStringLiteral("3")}, 2), QString());
}

// Runs last because it deletes classdet rows and rewrites ttable, ttperiods and ttunavail.
void TestTimetableScreens::wizardWithoutClashes()
{
    // A fingerprint of every lesson in SLNO order; equal strings show that a refused or cancelled
    // run left the timetable untouched.
    const auto timetable = [this] {
        return scalar(db(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', CCODE, DAY, PERIOD, TEACHER, SID) "
                                           "ORDER BY SLNO SEPARATOR ' ') FROM ttable"))
            .toString();
    };
    const QString before = timetable();
    QVERIFY(!before.isEmpty());

    ScriptedPrompter prompter;
    TfrmSchWiz screen(*m_data);
    // Caps the solver at 30 seconds with only a short polish, so the test stays quick.
    ClashFreeSolver::Options options;
    options.timeLimitSeconds = 30;
    options.minPolishSeconds = 0.2;
    screen.setSolverOptions(options);
    screen.show();
    auto *question = child<QLabel>(screen, "lblQuestion");
    auto *answer = child<QLineEdit>(screen, "edtAnswer");
    auto *next = child<QPushButton>(screen, "btnNext");
    auto *weekly = child<QPushButton>(screen, "btnWeeklyPeriods");
    // The weekly periods button is enabled only in the clash-free mode.
    QVERIFY(question && answer && next && weekly && !weekly->isEnabled());
    child<QRadioButton>(screen, "rbWithoutClashes")->click();
    QVERIFY(weekly->isEnabled());
    answer->setText(QStringLiteral("6"));
    next->click();
    // In this mode the wizard has two questions only, and the second, the periods, already ends
    // it.
    QCOMPARE(question->text(), QStringLiteral("Number of periods available ?"));
    QCOMPARE(next->text(), QStringLiteral("&Finish"));
    answer->setText(QStringLiteral("6"));

    // The demo school's even shares overload its EVS and G.K. teacher.
    next->click();
    // With the demo school's full assignments one teacher exceeds the 36-period week, so the run
    // is refused with one message and nothing replaced.
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY2(prompter.shown[0].contains(QStringLiteral("Mrs. Meena Iyer is assigned 50 periods but the week has 36")),
             qPrintable(prompter.shown[0]));
    QCOMPARE(timetable(), before);

    // Only the two senior classes; their teachers all away in the first
    // period of Monday, so no timetable exists: Cancel stops the search.
    QVERIFY(exec(db(), QStringLiteral("DELETE FROM classdet WHERE CID < 14")));
    // Each teacher of the remaining class 14 is marked away on day 1, period 1, which the solver
    // cannot satisfy for that slot.
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO ttunavail (TID, DAY, PERIOD) SELECT DISTINCT s.TID, 1, 1 FROM subdet s "
                                      "JOIN classdet c ON c.SLNO = s.SLNO WHERE c.CID = 14")));
    prompter.shown.clear();
    QElapsedTimer waited;
    waited.start();
    // The event loop still runs during the search, so Cancel fires after 300 ms; the elapsed check
    // shows it stopped well before the 30-second limit.
    QTimer::singleShot(300, &screen, [&] { child<QPushButton>(screen, "btnCancel")->click(); });
    next->click();
    QVERIFY(waited.elapsed() < 10000);
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: The timetable was not replaced; the old one is kept.")});
    QCOMPARE(timetable(), before);
    // After a cancel the old timetable stays and the wizard remains open for another try.
    QVERIFY(screen.isVisible());

    // Free again: a week without clashes replaces the old one.
    QVERIFY(exec(db(), QStringLiteral("DELETE FROM ttunavail")));
    prompter.shown.clear();
    prompter.confirmAnswers = {true};
    next->click();
    QVERIFY2(!screen.isVisible(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    QCOMPARE(child<QProgressBar>(screen, "pbGenerate")->value(), 100);
    // Two classes, each filling all 36 periods of the 6 x 6 week.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt(), 2 * 36);
    const TimetableSize size = TimetableSize::fromSettings(m_data->mfile());
    QCOMPARE(size.classes, std::optional<int>(2));
    QStringList clashes;
    QString error;
    // The validation's own duplicate check finds no clashes in the new week.
    QVERIFY(TimetableChecks(db()).duplicates(size.days, size.periods, size.teachers, &clashes, &error));
    QCOMPARE(clashes, QStringList());

    // The weekly periods of a class: an even share until saved.
    TfrmWeekPeriods periods(*m_data);
    periods.show();
    auto *classes = child<QComboBox>(periods, "cmbClass");
    auto *grid = child<QTableWidget>(periods, "grdPeriods");
    QVERIFY(classes && grid);
    QCOMPARE(classes->count(), 2);
    // Only the two remaining classes are listed; the first is selected and shows an even share
    // that is not saved yet.
    QCOMPARE(classes->currentText(), QStringLiteral("Class XI Sci."));
    QCOMPARE(child<QLabel>(periods, "lblState")->text(), QStringLiteral("Even share (not saved)"));
    QCOMPARE(child<QLabel>(periods, "lblTotal")->text(), QStringLiteral("Total 36 of the week's 36 periods"));
    auto *first = qobject_cast<QSpinBox *>(grid->cellWidget(0, 1));
    QVERIFY(first);
    // Taking 2 from the first subject drops the total to 34 and shows the 2 free periods.
    first->setValue(first->value() - 2);
    QCOMPARE(child<QLabel>(periods, "lblTotal")->text(), QStringLiteral("Total 34 of the week's 36 periods (2 free)"));
    // A teacher away on Tuesday's third period.
    auto *teacher = child<QComboBox>(periods, "cmbTeacher");
    auto *away = child<QTableWidget>(periods, "grdAway");
    QVERIFY(teacher && away);
    // activated is emitted by hand, since setCurrentIndex alone does not load the teacher's away
    // grid.
    teacher->setCurrentIndex(teacher->findData(15));
    Q_EMIT teacher->activated(teacher->currentIndex());
    QCOMPARE(away->rowCount(), 6);
    QCOMPARE(away->verticalHeaderItem(1)->text(), QStringLiteral("Tuesday"));
    // Rows are days and columns are periods, both from zero, so cell (1, 2) is saved as day 2,
    // period 3.
    away->item(1, 2)->setCheckState(Qt::Checked);
    // Closing asks about both; Yes saves both.
    prompter.shown.clear();
    // One Yes answers a single question covering both unsaved changes, and the dialog then closes.
    prompter.askAnswers = {Prompter::Answer::Yes};
    click(periods, "btnClose");
    QVERIFY(!periods.isVisible());
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("ask: Save the weekly periods of Class XI Sci. and the periods "
                                                        "Dr. Ramesh Kulkarni is not free?")});
    QCOMPARE(scalar(db(), QStringLiteral("SELECT SUM(PERIODS) FROM ttperiods WHERE CCODE = 14")).toInt(), 34);
    // Only the newly checked slot remains in ttunavail, which was emptied earlier.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(TID, ':', DAY, ':', PERIOD)) FROM ttunavail")).toString(),
             QStringLiteral("15:2:3"));

    // The admin tool, with the week of its own settings file (6 x 8).
    QTemporaryDir folder;
    QFile ini(QDir(folder.path()).filePath(QStringLiteral("edvora.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // This settings file has no teacher count; the week is 6 x 8, larger than the wizard's 6 x 6.
    ini.write("[Connection]\nHost=localhost\nDatabase=t_timetablescreens\nPrivateServer="
              + TestDatabase::serverDir().toUtf8() + "\n[General]\nNo of days=6\nNo of Periods=8\n");
    ini.close();
    // Unlike the earlier helper, this one returns the exit code with stdout and hands stderr back
    // through errors.
    const auto admin = [&](const QStringList &args, QString *errors) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(EDVORA_ADMIN_PATH), QStringList{QStringLiteral("timetable")} + args);
        process.waitForFinished(60000);
        *errors = QString::fromUtf8(process.readAllStandardError());
        return qMakePair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()));
    };
    QString errors;
    // A non-numeric time limit, and a time limit with --validate, both end with exit 2.
    QCOMPARE(admin({QStringLiteral("--generate"), QStringLiteral("--time-limit"), QStringLiteral("soon")}, &errors).first, 2);
    QCOMPARE(admin({QStringLiteral("--validate"), QStringLiteral("--time-limit"), QStringLiteral("5")}, &errors).first, 2);
    const auto generated = admin({QStringLiteral("--generate"), QStringLiteral("--time-limit"), QStringLiteral("20")}, &errors);
    QCOMPARE(generated.first, 0);
    // 82 lessons are class 14's saved 34 plus 48 for the other class, the whole 6 x 8 week.
    QVERIFY2(generated.second.startsWith(QStringLiteral("The timetable was replaced: 82 lessons in 6 days of 8 periods, "
                                                        "no teacher in two classes at once.\n")),
             qPrintable(generated.second + errors));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable WHERE CCODE = 14")).toInt(), 34);
    // The generator keeps teacher 15 out of the slot marked as not free.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable WHERE TEACHER = 15 AND DAY = 2 AND PERIOD = 3")).toInt(), 0);

    // A class needing more than the week: explained, exit 1, nothing changed.
    const QString kept = timetable();
    // Each weekly count of class 14 is raised to 20, so the class needs more than the week holds.
    QVERIFY(exec(db(), QStringLiteral("UPDATE ttperiods SET PERIODS = 20 WHERE CCODE = 14")));
    const auto refused = admin({QStringLiteral("--generate")}, &errors);
    // The refusal gives exit 1, names the class in stderr and leaves the fingerprint unchanged.
    QCOMPARE(refused.first, 1);
    QVERIFY2(errors.contains(QStringLiteral("Class XI Sci. needs ")), qPrintable(errors));
    QCOMPARE(timetable(), kept);
}

// Builds the application object the screens need and runs the slots above in their declared order.
QTEST_MAIN(TestTimetableScreens)
#include "tst_timetablescreens.moc"
