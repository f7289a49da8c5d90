// The timetable's rules on a small school of three classes, twelve teachers
// and five subjects: the wizard's rotation and its all-or-nothing replace,
// validation and free periods, the filter, the class and teacher weeks, the
// copy of day 1, teacher attendance with the search for free teachers, the
// replacement finder and students' daily attendance.

#include "TestDatabase.h"

#include "settings/AppSettings.h"
#include "timetable/logic/DailyAttendance.h"
#include "timetable/logic/ReplacementFinder.h"
#include "timetable/logic/TeacherAttendance.h"
#include "timetable/logic/TimetableChecks.h"
#include "timetable/logic/TimetableGrid.h"
#include "timetable/logic/TimetableRows.h"
#include "timetable/logic/TimetableSize.h"
#include "timetable/logic/TimetableStore.h"
#include "timetable/logic/TimetableWizard.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

namespace {

// Runs the statements in order on one query and stops at the first failure. It returns "statement:
// error", or an empty string when all succeed, so a QCOMPARE against QString() prints the failing
// statement.
QString execAll(QSqlDatabase db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &sql : statements)
        if (!query.exec(sql))
            return sql + QStringLiteral(": ") + query.lastError().text();
    return {};
}

// Returns the first column of the first row. On failure, or when no row comes back, it returns the
// last error's text, which is empty in the no-row case. toInt() on that text gives 0.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant(query.lastError().text());
}

// "teacher/subject" of one slot.
QString slot(QSqlDatabase db, int classCode, int day, int period)
{
    // If there is no such slot the result is empty. If the slot holds several rows, the first row
    // returned is used.
    return scalar(db, QStringLiteral("SELECT CONCAT(TEACHER, '/', SID) FROM ttable WHERE CCODE = %1 AND DAY = %2 "
                                     "AND PERIOD = %3")
                          .arg(classCode)
                          .arg(day)
                          .arg(period))
        .toString();
}

// Rows of the timetable as "class:day:period:teacher:subject", in key order.
QString timetable(QSqlDatabase db)
{
    // The whole table as one string, used to show that a refused operation left it exactly as
    // before.
    return scalar(db, QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', CCODE, DAY, PERIOD, TEACHER, SID) "
                                     "ORDER BY CCODE, DAY, PERIOD, SLNO SEPARATOR ' ') FROM ttable"))
        .toString();
}

} // namespace

// The suite shares one database. init() clears the tables that the tests fill, before each test.
class TestTimetableLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs before each test, while initTestCase() runs once.
    void init();

    void wizardQuestionsAndAnswers();
    void wizardRotationFillsTheWeek();
    void wizardCapsTeachersAndRefusesBadSizes();
    void replaceIsAllOrNothing();
    void validationListsEachClashOnce();
    void idlePeriodsAndTeacherSearch();
    void filterBindsNumbersAndKeepsRowsOnBadText();
    // Supplies the periods, rule length and last header cell for each run of classAndTeacherGrids.
    void classAndTeacherGrids_data();
    void classAndTeacherGrids();
    void gridLayoutExactly();
    void copyReplacesDaysTwoOnwardOnce();
    void attendanceFindsFreeTeachers();
    void replacementFinder();
    void dailyAttendance();

private:
    QSqlDatabase db() const { return m_db.connection(); }

    TestDatabase m_db;
    // Each test gets a fresh settings file in this directory, so the wizard finds only the answers
    // that the test itself saved.
    QTemporaryDir m_dir;
    std::unique_ptr<AppSettings> m_settings;
};

void TestTimetableLogic::initTestCase()
{
    QString error;
    // The masters below stay for the whole suite. There are classes 1 to 3, teachers 1 to 12, all
    // present with 'P', and subjects 101 to 105 of CID 1.
    QVERIFY2(m_db.create(QStringLiteral("timetablelogic"), &error), qPrintable(error));
    QStringList teachers;
    // Teacher 1 becomes "(1, 'Teacher 1', 'T1', 'P')".
    for (int t = 1; t <= 12; ++t)
        teachers << QStringLiteral("(%1, 'Teacher %1', 'T%1', 'P')").arg(t);
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES "
                                           "(1, 'STD. I', 'Class I'), (2, 'STD.II', 'Class II'), (3, 'STD.III', 'Class III')"),
                            QStringLiteral("INSERT INTO teacher (TID, DESCR, ABNAME, ABS) VALUES ") + teachers.join(QLatin1Char(',')),
                            QStringLiteral("INSERT INTO submast (SID, CID, DESCR) VALUES (103, 1, 'Maths'), "
                                           "(101, 1, 'English'), (102, 1, 'Hindi'), (104, 1, 'Science'), "
                                           "(105, 1, 'Social Studies.')")}),
             QString());
}

void TestTimetableLogic::init()
{
    // Student tables are not cleared here, so dailyAttendance clears its own.
    QCOMPARE(execAll(db(), {QStringLiteral("DELETE FROM ttable"), QStringLiteral("DELETE FROM tabsent"),
                            QStringLiteral("DELETE FROM subdet"), QStringLiteral("DELETE FROM classdet"),
                            QStringLiteral("UPDATE teacher SET ABS = 'P'")}),
             QString());
    // The file is removed before AppSettings opens it, so no answer saved by an earlier test is
    // read back.
    QFile::remove(m_dir.filePath(QStringLiteral("edvora.ini")));
    m_settings = std::make_unique<AppSettings>(m_dir.filePath(QStringLiteral("edvora.ini")));
}

void TestTimetableLogic::wizardQuestionsAndAnswers()
{
    m_settings->setInteger(SettingKeys::DaysPerWeek, 5);
    m_settings->setInteger(SettingKeys::PeriodsPerDay, 8);
    TimetableWizard wizard(*m_settings);
    // Steps 1 and 3 show the saved days (5) and periods (8). The teachers step has no setting to
    // show yet.
    QCOMPARE(wizard.step(), 1);
    QCOMPARE(wizard.question(), QStringLiteral("Number of working  days  in week ?"));
    QCOMPARE(wizard.answerText(), QStringLiteral("5"));
    QVERIFY(!wizard.canGoBack());
    QCOMPARE(wizard.nextCaption(), QStringLiteral("&Next >"));

    QString error;
    // Text that is not a number is refused, and the wizard stays on the same step.
    QVERIFY(!wizard.next(QStringLiteral("six"), &error));
    QCOMPARE(error, QStringLiteral("'six' is not a valid integer value"));
    QCOMPARE(wizard.step(), 1);

    QVERIFY(wizard.next(QStringLiteral("6"), &error));
    QCOMPARE(wizard.question(), QStringLiteral("How many teachers are available  ?"));
    QCOMPARE(wizard.answerText(), QString()); // no setting yet
    QVERIFY(wizard.next(QStringLiteral("10"), &error));
    QCOMPARE(wizard.question(), QStringLiteral("Number of periods available ?"));
    QCOMPARE(wizard.answerText(), QStringLiteral("8"));
    QVERIFY(wizard.next(QStringLiteral("6"), &error));
    QCOMPARE(wizard.question(), QStringLiteral("Total number of classes  ?"));
    QCOMPARE(wizard.nextCaption(), QStringLiteral("&Finish"));
    // Two steps back from step 4 land on step 2, which shows the answer given there (10). That
    // step can go back.
    wizard.back();
    wizard.back();
    QCOMPARE(wizard.step(), 2);
    QCOMPARE(wizard.answerText(), QStringLiteral("10"));
    QVERIFY(wizard.canGoBack());
}

void TestTimetableLogic::wizardRotationFillsTheWeek()
{
    // A stray row for class 9 that the generated timetable must replace.
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES (1, 1, 9, 9, 9)")}),
             QString());
    TimetableWizard wizard(*m_settings);
    QString error;
    for (const char *answer : {"6", "10", "6", "2"})
        QVERIFY(wizard.next(QString::fromLatin1(answer), &error));
    QVERIFY(wizard.isLastStep());

    QList<int> progress;
    TimetableWizard::Outcome outcome;
    QVERIFY2(wizard.generate(db(), RotationGenerator(), [&](int percent) { progress << percent; return true; },
                             &outcome, &error),
             qPrintable(error));
    QCOMPARE(outcome.rows, 72);
    QCOMPARE(outcome.notice, QString());
    QCOMPARE(progress.constLast(), 100);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt(), 72);
    // The class 9 row is gone, so generate() replaced the whole table.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable WHERE CCODE = 9")).toInt(), 0);

    // The expected slots fit slot n, counted by class, then day, then period, getting teacher
    // (n−1) mod 10 + 1 and subject 101 + (n−1) mod 5. Slot 37 gives 36 mod 10 + 1 = 7 and 101 + 36
    // mod 5 = 102.
    QCOMPARE(slot(db(), 1, 1, 1), QStringLiteral("1/101"));
    QCOMPARE(slot(db(), 1, 2, 5), QStringLiteral("1/101")); // the 11th slot
    QCOMPARE(slot(db(), 2, 1, 1), QStringLiteral("7/102")); // the 37th slot
    QCOMPARE(slot(db(), 1, 1, 2), QStringLiteral("2/102"));
    // Only the first ten teachers in id order, and classes 1 and 2.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT CONCAT(MIN(TEACHER), '-', MAX(TEACHER), ' ', MIN(CCODE), '-', MAX(CCODE)) "
                                         "FROM ttable")).toString(),
             QStringLiteral("1-10 1-2"));

    // The answers are kept for the other screens.
    const TimetableSize size = TimetableSize::fromSettings(*m_settings);
    // TimetableSize reads the wizard's saved answers back from the settings.
    QCOMPARE(size.days, 6);
    QCOMPARE(size.teachers, 10);
    QCOMPARE(size.periods, 6);
    QCOMPARE(size.classes, std::optional<int>(2));
}

void TestTimetableLogic::wizardCapsTeachersAndRefusesBadSizes()
{
    QString error;
    TimetableWizard wizard(*m_settings);
    // The answers are 1 day, 20 teachers, 2 periods and 1 class. There are only 12 teachers on
    // file, so the count is cut to 12 and saved, and 1 × 2 × 1 = 2 rows result.
    for (const char *answer : {"1", "20", "2", "1"})
        QVERIFY(wizard.next(QString::fromLatin1(answer), &error));
    TimetableWizard::Outcome outcome;
    QVERIFY2(wizard.generate(db(), RotationGenerator(), {}, &outcome, &error), qPrintable(error));
    QCOMPARE(outcome.notice, QStringLiteral("Only 12 teachers are on file; the timetable is made with those 12."));
    QCOMPARE(m_settings->integer(SettingKeys::TimetableTeachers, 0), 12);
    QCOMPARE(outcome.rows, 2);

    // Eight days, or no periods, leave the timetable alone.
    const QString before = timetable(db());
    TimetableWizard bad(*m_settings);
    for (const char *answer : {"8", "10", "6", "2"})
        QVERIFY(bad.next(QString::fromLatin1(answer), &error));
    // The refused run leaves both the table and the saved days (still 1 from the run above) as
    // they were.
    QVERIFY(!bad.generate(db(), RotationGenerator(), {}, &outcome, &error));
    QCOMPARE(error, QStringLiteral("The number of working days must be from 1 to 7."));
    QCOMPARE(timetable(db()), before);
    QCOMPARE(m_settings->integer(SettingKeys::DaysPerWeek, 0), 1);
}

void TestTimetableLogic::replaceIsAllOrNothing()
{
    // Two existing rows that any failed replace must leave in place.
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(1, 1, 1, 1, 101), (1, 2, 1, 2, 102)")}),
             QString());
    const QString before = timetable(db());

    // 1,000 slots go in three batches, the progress moving after each.
    QVector<TimetableSlot> slots;
    for (int i = 0; i < 1000; ++i)
        slots.append({1 + i % 6, 1 + i % 8, 1 + i / 48, 1 + i % 12, 101 + i % 5});
    TimetableStore store(db());
    QList<int> progress;
    QString error;

    // Interrupted after the first batch: nothing changed.
    QVERIFY(!store.replace(slots, [&](int percent) { progress << percent; return false; }, &error));
    QCOMPARE(error, QString::fromLatin1(TimetableStore::InterruptedMessage));
    QCOMPARE(timetable(db()), before);

    // A value the table refuses in the last batch: nothing changed either.
    QVector<TimetableSlot> broken = slots;
    // Only the last row is bad, so the rows of the earlier batches would have to vanish as well.
    broken.last().day = 100000;
    QVERIFY(!store.replace(broken, {}, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(timetable(db()), before);

    progress.clear();
    QVERIFY2(store.replace(slots, [&](int percent) { progress << percent; return true; }, &error), qPrintable(error));
    // Progress of 40, 80, 100 out of 1,000 rows fits batches of 400, 400 and 200.
    QCOMPARE(progress, (QList<int>{40, 80, 100}));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt(), 1000);
    // Only i = 0 has i mod 6 = 0, i mod 8 = 0, i < 48 and i mod 5 = 0, so exactly one row matches.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable WHERE SID = 101 AND CCODE = 1 AND DAY = 1 "
                                         "AND PERIOD = 1")).toInt(), 1);
}

void TestTimetableLogic::validationListsEachClashOnce()
{
    // D = 6, P = 6, T = 10: 360 combinations. Teacher 3 is booked three times
    // on day 2 period 5 and teacher 10 twice on day 6 period 6; the clashes of
    // teacher 11 (beyond T), of day 7 and of period 7 are out of range.
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(2, 5, 1, 3, 101), (2, 5, 2, 3, 101), (2, 5, 3, 3, 101), "
                                           "(6, 6, 1, 10, 101), (6, 6, 2, 10, 102), (1, 1, 1, 10, 101), "
                                           "(1, 1, 1, 11, 101), (1, 1, 2, 11, 101), (7, 1, 1, 1, 101), "
                                           "(7, 1, 2, 1, 101), (1, 7, 1, 2, 101), (1, 7, 2, 2, 101), "
                                           "(1, 1, 2, 1, 101)")}),
             QString());
    QStringList lines;
    QString error;
    // A teacher booked once in a slot, such as teacher 1 on day 1 period 1, is no clash. Three
    // bookings of teacher 3 still give a single line.
    QVERIFY2(TimetableChecks(db()).duplicates(6, 6, 10, &lines, &error), qPrintable(error));
    QCOMPARE(lines, (QStringList{QStringLiteral("Duplicate for Teacher=3 and day=2 and period=5"),
                                 QStringLiteral("Duplicate for Teacher=10 and day=6 and period=6")}));
}

void TestTimetableLogic::idlePeriodsAndTeacherSearch()
{
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(1, 1, 1, 4, 101), (1, 2, 1, 4, 101), (2, 6, 2, 4, 102)"),
                            // English: teacher 2 in classes 1 and 2, teacher 5 in class 3, teacher 7 twice.
                            QStringLiteral("INSERT INTO subdet (SLNO, TID, SID) VALUES (1, 2, 101), (2, 5, 101), "
                                           "(3, 5, 102), (4, 7, 101), (5, 7, 101)"),
                            QStringLiteral("INSERT INTO classdet (SLNO, CID) VALUES (1, 1), (1, 2), (2, 3), (3, 2), (5, 2)")}),
             QString());
    TimetableChecks checks(db());
    QStringList lines;
    QString error;
    // Teacher 9 has no rows, so all 6 × 6 = 36 periods are idle, listed by day and then period.
    QVERIFY(checks.idlePeriods(9, 6, 6, &lines, &error));
    QCOMPARE(lines.size(), 36);
    QCOMPARE(lines.first(), QStringLiteral("Idle for day 1 Period 1"));
    QCOMPARE(lines.last(), QStringLiteral("Idle for day 6 Period 6"));
    lines.clear();
    // Teacher 4 teaches day 1 periods 1 and 2 and day 2 period 6, so 36 − 3 = 33 periods are idle,
    // the first on day 1 period 3.
    QVERIFY(checks.idlePeriods(4, 6, 6, &lines, &error));
    QCOMPARE(lines.size(), 33);
    QCOMPARE(lines.first(), QStringLiteral("Idle for day 1 Period 3"));
    QVERIFY(!lines.contains(QStringLiteral("Idle for day 2 Period 6")));

    // Teacher 7's first English row (SLNO 4) has no class; his second is not looked at.
    lines.clear();
    QVERIFY(checks.teachersFor(101, QStringLiteral("English"), 2, &lines, &error));
    // The report lines are compared exactly and in order.
    QCOMPARE(lines, (QStringList{QStringLiteral("Start5"), QStringLiteral("SubjectEnglish"),
                                 QStringLiteral("Teacher foundTeacher 2For the subjectEnglish"),
                                 QStringLiteral("SubjectEnglish"), QStringLiteral("SubjectEnglish")}));
}

void TestTimetableLogic::filterBindsNumbersAndKeepsRowsOnBadText()
{
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(1, 1, 1, 4, 101), (2, 1, 1, 4, 101), (1, 2, 2, 5, 102), (4, 3, 2, 4, 103), "
                                           "(0, 1, 3, 6, 104), (8, 1, 3, 6, 105)")}),
             QString());
    TimetableRows rows(db());
    QString error;
    // There are six rows. Days 0 and 8 have no day name, and the joins fill in the teacher, class
    // and subject names.
    QVERIFY(rows.showAll(&error));
    Dataset &ds = rows.rows();
    QCOMPARE(ds.recordCount(), 6);
    QCOMPARE(ds.valueAt(3, QStringLiteral("dname")).toString(), QStringLiteral("Thrusday"));
    QCOMPARE(ds.valueAt(4, QStringLiteral("dname")).toString(), QString());
    QCOMPARE(ds.valueAt(5, QStringLiteral("dname")).toString(), QString());
    QCOMPARE(ds.valueAt(2, QStringLiteral("tchname")).toString(), QStringLiteral("Teacher 5"));
    QCOMPARE(ds.valueAt(2, QStringLiteral("cldesc")).toString(), QStringLiteral("Class II"));
    QCOMPARE(ds.valueAt(3, QStringLiteral("subdesc")).toString(), QStringLiteral("Maths"));

    // Teacher 4 has three rows.
    QVERIFY(rows.applyFilter({}, {}, QStringLiteral("4"), &error));
    QCOMPARE(ds.recordCount(), 3);
    // The two "1"s, spaces trimmed, leave only the row (1, 1, 1, 4).
    QVERIFY(rows.applyFilter(QStringLiteral("1"), QStringLiteral(" 1 "), QStringLiteral("4"), &error));
    QCOMPARE(ds.recordCount(), 1);
    // Text that is no number, or that would change the statement, is refused.
    for (const QString &bad : {QStringLiteral("x"), QStringLiteral("1 or 1=1"), QStringLiteral("1)")}) {
        // A refused filter keeps the rows of the last good filter, here the one row.
        QVERIFY(!rows.applyFilter(bad, {}, {}, &error));
        QCOMPARE(error, QStringLiteral("'%1' is not a valid integer value").arg(bad));
        QCOMPARE(ds.recordCount(), 1);
    }
    // Empty filters show all six rows again.
    QVERIFY(rows.applyFilter({}, {}, {}, &error));
    QCOMPARE(ds.recordCount(), 6);
}

void TestTimetableLogic::classAndTeacherGrids_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("ruleLength");
    QTest::addColumn<QString>("lastHeaderCell");
    // The rule is 15 characters per column, including the day column. Six periods give 15 × 7 =
    // 105 and ten give 15 × 11 = 165.
    QTest::newRow("6 periods") << 6 << 105 << QStringLiteral("Period 6       ");
    QTest::newRow("10 periods") << 10 << 165 << QStringLiteral("Period 10      ");
}

void TestTimetableLogic::classAndTeacherGrids()
{
    QFETCH(int, periods);
    QFETCH(int, ruleLength);
    QFETCH(QString, lastHeaderCell);
    // Class 1 has periods 1 and 3 on Monday; period 1 was written twice (the
    // first row counts); teacher 4 teaches class 1 and class 2.
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(1, 1, 1, 4, 103), (1, 1, 1, 5, 102), (1, 3, 1, 2, 105), (2, 2, 2, 4, 101)")}),
             QString());
    TimetableGrid::Week week;
    QString error;
    QVERIFY2(TimetableGrid::forClass(db(), 1, QStringLiteral("Class I"), 6, periods, &week, &error), qPrintable(error));
    const QStringList &lines = week.lines;
    QCOMPARE(lines.size(), 7 + 6 * 4);
    QCOMPARE(lines[1], QStringLiteral("Time Table for Class I"));
    for (int i : {4, 6, 10, 30})
        QCOMPARE(lines[i], QString(ruleLength, QLatin1Char('-')));
    QVERIFY(lines[5].endsWith(lastHeaderCell));
    QCOMPARE(lines[5].size(), ruleLength);
    const QString blank(15, QLatin1Char(' '));
    // Monday's top line has teachers in 15-character cells after a blank day column: T4 in period
    // 1 and T2 in period 3.
    QCOMPARE(lines[7].left(60), blank + QStringLiteral("T4             ") + blank + QStringLiteral("T2             "));
    // The day line fills 15 dots per period after the day name.
    QCOMPARE(lines[8], QStringLiteral("Monday         ") + QString(15 * periods, QLatin1Char('.')));
    QCOMPARE(lines[9].left(60), blank + QStringLiteral("Maths          ") + blank + QStringLiteral("Social Studies."));
    // Class 1 has no Tuesday rows, so Tuesday's top line is all spaces.
    QCOMPARE(lines[11], QString(ruleLength, QLatin1Char(' ')));
    QCOMPARE(lines[12].left(15), QStringLiteral("Tuesday        "));

    QVERIFY(TimetableGrid::forTeacher(db(), 4, 6, periods, &week, &error));
    QCOMPARE(week.name, QStringLiteral("Teacher 4"));
    QCOMPARE(week.lines[7].left(30), blank + QStringLiteral("Class I        "));
    QCOMPARE(week.lines[11].left(45), blank + blank + QStringLiteral("Class II       "));

    // A teacher without rows: no name, a week of blanks.
    QVERIFY(TimetableGrid::forTeacher(db(), 12, 6, periods, &week, &error));
    QCOMPARE(week.name, QString());
    QCOMPARE(week.lines[1], QStringLiteral("Time Table for "));
    QCOMPARE(week.lines[7], QString(ruleLength, QLatin1Char(' ')));
}

void TestTimetableLogic::gridLayoutExactly()
{
    // A subject longer than its cell is printed whole and pushes the next one on.
    const QStringList lines = TimetableGrid::lines(QStringLiteral("Class I"), 1, 2,
                                                   {{{1, 2}, {QStringLiteral("ANS"), QStringLiteral("English")}},
                                                    {{1, 1}, {QString(), QStringLiteral("Physical Education")}}});
    // The subject line is 15 + 18 + 15 = 48 characters, three more than the 45-character rule.
    const QString expected = QStringLiteral(
        "\n"
        "Time Table for Class I\n"
        "\n"
        "\n"
        "---------------------------------------------\n"
        "               Period 1       Period 2       \n"
        "---------------------------------------------\n"
        "                              ANS            \n"
        "Monday         ..............................\n"
        "               Physical EducationEnglish        \n"
        "---------------------------------------------");
    QCOMPARE(lines.join(QLatin1Char('\n')), expected);
}

void TestTimetableLogic::copyReplacesDaysTwoOnwardOnce()
{
    // As the wizard leaves it: every day filled, class 3 only on day 3.
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(1, 1, 1, 1, 101), (1, 2, 1, 2, 102), (2, 1, 1, 3, 103), (2, 2, 1, 4, 104), "
                                           "(3, 1, 1, 5, 105), (3, 2, 1, 6, 101), (3, 1, 3, 7, 101)")}),
             QString());
    TimetableStore store(db());
    int written = 0;
    QString error;
    // Class 1's day 1 replaces its days 2 and 3, so 2 periods × 2 days = 4 rows are written. Class
    // 3 has no day 1 rows, so its day 3 row is kept.
    QVERIFY2(store.copyFirstDay(3, &written, &error), qPrintable(error));
    QCOMPARE(written, 4);
    QCOMPARE(timetable(db()), QStringLiteral("1:1:1:1:101 1:1:2:2:102 1:2:1:1:101 1:2:2:2:102 1:3:1:1:101 1:3:2:2:102 "
                                             "3:3:1:7:101"));
    // A second copy changes nothing.
    QVERIFY(store.copyFirstDay(3, &written, &error));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt(), 7);
}

void TestTimetableLogic::attendanceFindsFreeTeachers()
{
    // Wednesday (3): teacher 1 teaches periods 1 and 2, teacher 2 period 1,
    // teacher 3 period 2; teachers 4 to 12 are marked absent on file but
    // only 1 is reported; a report names a teacher who does not exist.
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(3, 2, 1, 1, 101), (3, 1, 2, 1, 101), (3, 1, 1, 2, 102), (3, 2, 2, 3, 103), "
                                           "(4, 1, 1, 3, 101)"),
                            QStringLiteral("UPDATE teacher SET ABS = 'A' WHERE TID > 3"),
                            QStringLiteral("INSERT INTO tabsent (DTE, TID) VALUES ('2026-12-08', 1), (CURRENT_DATE, 99)")}),
             QString());
    TeacherAttendance attendance(db());
    QString error;
    QStringList lines;
    // Afterwards only teacher 1 of the first three is absent, which the string "APP" shows for
    // teachers 1 to 3.
    QVERIFY(attendance.markAbsent(&error));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT GROUP_CONCAT(ABS ORDER BY TID SEPARATOR '') FROM teacher WHERE TID <= 3")).toString(),
             QStringLiteral("APP"));
    QVERIFY(attendance.freeTeachers(3, &lines, &error));
    // Teacher 1's period 2 row first: teacher 2 is free then; in period 1 teacher 3.
    QCOMPARE(lines, (QStringList{QStringLiteral("Name of the Teacher     : Teacher 2"), QStringLiteral("Period     : 2"),
                                 QStringLiteral("Name of the Teacher     : Teacher 3"), QStringLiteral("Period     : 1")}));

    // Sunday has no timetable; after the reset nobody is absent.
    lines.clear();
    // Day 7 has no rows, so the only line is the message.
    QVERIFY(attendance.freeTeachers(7, &lines, &error));
    QCOMPARE(lines, QStringList{QStringLiteral("No teacher is Free")});
    // resetAll() marks every teacher present again. With no one absent, Wednesday gives only the
    // message.
    QVERIFY(attendance.resetAll(&error));
    lines.clear();
    QVERIFY(attendance.freeTeachers(3, &lines, &error));
    QCOMPARE(lines, QStringList{QStringLiteral("No teacher is Free")});
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM teacher WHERE ABS <> 'P'")).toInt(), 0);
}

void TestTimetableLogic::replacementFinder()
{
    // Wednesday period 2, class 1: teacher 1 teaches English. English in
    // class 1 is also taught by 2 (free), 3 (busy in period 2) and 5 (free);
    // teacher 4 has English only for class 2.
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(3, 2, 1, 1, 101), (3, 2, 2, 3, 101), (3, 3, 1, 2, 102)"),
                            QStringLiteral("INSERT INTO subdet (SLNO, TID, SID) VALUES (1, 1, 101), (2, 2, 101), "
                                           "(3, 3, 101), (4, 4, 101), (5, 5, 101), (6, 6, 102)"),
                            QStringLiteral("INSERT INTO classdet (SLNO, CID) VALUES (1, 1), (2, 1), (3, 1), (4, 2), (5, 1), (5, 2), (6, 2)")}),
             QString());
    ReplacementFinder finder(db());
    QStringList lines;
    QString error;
    // The teachers who replace teacher 1 are teachers 2 and 5, who have English for class 1 and no
    // row in period 2. Teacher 3 has English for class 1 but teaches class 2 then.
    QVERIFY2(finder.search(3, 2, 1, &lines, &error), qPrintable(error));
    const QStringList heading{QStringLiteral("Replacement Found for   :"), QStringLiteral("------------------------"),
                              QString(), QStringLiteral("Name of the teacher     : Teacher 1"),
                              QStringLiteral("Class Description       : Class I"),
                              QStringLiteral("Period                  : 2"), QString(),
                              QStringLiteral("Details of Replacements :"), QStringLiteral("-----------------------------"),
                              QString()};
    const QStringList found{QStringLiteral("Name of the Teacher     : Teacher 2"),
                            QStringLiteral("Subject                 : English"), QString(),
                            QStringLiteral("Name of the Teacher     : Teacher 5"),
                            QStringLiteral("Subject                 : English"), QString()};
    QCOMPARE(lines, heading + found);

    // Nobody else has Hindi for class 1 in period 3; Sunday has no slot.
    lines.clear();
    QVERIFY(finder.search(3, 3, 1, &lines, &error));
    QCOMPARE(lines.last(), QStringLiteral("No teacher is free"));
    // A slot with no one free gives the heading plus one message line.
    QCOMPARE(lines.size(), heading.size() + 1);
    lines.clear();
    QVERIFY(finder.search(7, 2, 1, &lines, &error));
    // With no slot at all, the message comes without the heading.
    QCOMPARE(lines, QStringList{QStringLiteral("No teacher is free")});
}

void TestTimetableLogic::dailyAttendance()
{
    // All three students are in class 2. Asha and Bala share roll 7 in sections A and B, and
    // Chetan is roll 8 in A with CATCODE 0.
    QCOMPARE(execAll(db(), {QStringLiteral("DELETE FROM studattend"), QStringLiteral("DELETE FROM studmast"),
                            QStringLiteral("INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, ROLLNO, CATCODE) VALUES "
                                           "(11, 'A11', 'Asha', 2, 'A', 7, 1), (12, 'A12', 'Bala', 2, 'B', 7, 1), "
                                           "(13, 'A13', 'Chetan', 2, 'A', 8, 0)")}),
             QString());
    DailyAttendance attendance(db());
    const QDate monday(2026, 12, 7);
    QString error;
    QVERIFY(attendance.setDate(monday, &error));
    // No absences are on file, so the day's list starts empty.
    QCOMPARE(attendance.absentees().recordCount(), 0);

    std::optional<DailyAttendance::Student> found;
    QVERIFY(attendance.find(2, QStringLiteral("B"), QStringLiteral("7"), &found, &error));
    QCOMPARE(found->name, QStringLiteral("Bala"));
    // An unknown section still succeeds but leaves found empty.
    QVERIFY(attendance.find(2, QStringLiteral("C"), QStringLiteral("7"), &found, &error));
    QVERIFY(!found);
    // A student who has left is found too.
    QVERIFY(attendance.find(2, QStringLiteral("A"), QStringLiteral("8"), &found, &error));
    QCOMPARE(found->id, 13);
    // The roll number must be an integer, so quoted text is refused before any lookup.
    QVERIFY(!attendance.find(2, QStringLiteral("A"), QStringLiteral("7\" or \"1"), &found, &error));
    QCOMPARE(error, QStringLiteral("'7\" or \"1' is not a valid integer value"));

    QVERIFY2(attendance.markAbsent(13, monday, &error), qPrintable(error));
    QCOMPARE(attendance.absentees().recordCount(), 1);
    // The class column shows the caption from clmast, not the code 2.
    QCOMPARE(attendance.absentees().value(QStringLiteral("class")).toString(), QStringLiteral("STD.II"));
    // A second mark for the same student and day is refused, and the list keeps its one row.
    QVERIFY(!attendance.markAbsent(13, monday, &error));
    QCOMPARE(error, DailyAttendance::alreadyAbsentMessage(QStringLiteral("Chetan"), monday));
    QCOMPARE(attendance.absentees().recordCount(), 1);

    // Another day has its own list.
    QVERIFY(attendance.setDate(monday.addDays(1), &error));
    QCOMPARE(attendance.absentees().recordCount(), 0);
    QVERIFY(attendance.markAbsent(13, monday.addDays(1), &error));
    QCOMPARE(attendance.absentees().recordCount(), 1);
}

// Runs the suite with no GUI application object. The moc output is included because the test class
// with Q_OBJECT is declared in this file.
QTEST_GUILESS_MAIN(TestTimetableLogic)
#include "tst_timetablelogic.moc"
