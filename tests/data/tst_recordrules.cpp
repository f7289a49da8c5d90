/*
 * Tests the record rules installed on the student, subject, timetable, pay and current-student
 * datasets against one scratch database made in initTestCase, and against settings files in a
 * temporary directory wherever counters are kept. The age helpers are checked as plain functions
 * with a fixed today. Each dataset test opens a Dataset on a table or query, installs the rules,
 * then inserts, edits and posts rows and reads back computed fields and counters. All slots share
 * the database, so rows one test inserts stay for later tests unless deleted.
 */
#include "TestDatabase.h"

#include "core/Clock.h"
#include "dataset/Dataset.h"
#include "rules/RecordRules.h"
#include "settings/AppSettings.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

namespace {
// Fixed date used as today by the age helpers and, through ScopedClock, by the rules, so the
// expected age texts do not depend on the real date.
const QDate Today(2026, 12, 13);

// Runs one statement and fails the current test with the statement as message; QVERIFY2 returns
// only from this helper, so the calling slot carries on after a failure.
void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    QVERIFY2(query.exec(sql), qPrintable(sql));
}
} // namespace

class TestRecordRules : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase; tables and rows persist from one slot to the next.
    TestDatabase m_db;
    // Holds the settings files; each test names its own file, so its counters start unset.
    QTemporaryDir m_dir;
    QSqlDatabase db() const { return m_db.connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("recordrules", &error), qPrintable(error));
    }

    // Each row gives an age in days before Today, the expected text and the expected rounded
    // years, where an empty QVariant means roundedAge has no value. The texts agree with 365-day
    // years and 30-day months: 560 = 365 + 6 × 30 + 15, and 380 = 365 + 15. Born today or later
    // gives empty text and no age.
    void ageTexts_data()
    {
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("rounded");
        QTest::newRow("365 days") << 365 << "1 Yrs 0 Mn 0 Days" << QVariant(1);
        QTest::newRow("380 days") << 380 << "1 Yrs 0 Mn 15 Days" << QVariant(1);
        QTest::newRow("560 days") << 560 << "1 Yrs 6 Mn 15 Days" << QVariant(2);
        QTest::newRow("born today") << 0 << "" << QVariant();
        QTest::newRow("not yet born") << -3 << "" << QVariant();
        QTest::newRow("a century") << 36500 << "" << QVariant(100);
    }
    // Counts back from Today to get the birth date, then checks both helpers; the optional from
    // roundedAge becomes an invalid QVariant when empty, so it compares with the data column.
    void ageTexts()
    {
        QFETCH(int, daysOld);
        QFETCH(QString, text);
        QFETCH(QVariant, rounded);
        const QDate born = Today.addDays(-daysOld);
        QCOMPARE(ageText(born, Today), text);
        const std::optional<int> age = roundedAge(born, Today);
        QCOMPARE(age ? QVariant(*age) : QVariant(), rounded);
    }

    // The rules propose STUDID from a counter in the settings file, move it only when an insert is
    // posted, refuse a birth date after today and fill the computed age.
    void newStudentsTakeTheComputersCounter()
    {
        // Pins the clock, so the future-date check and the cage text both use Today.
        const ScopedClock clock(Today);
        const AppSettings settings(m_dir.filePath("students.ini"));
        Dataset students(db());
        students.setTable("studmast");
        students.setDeferredFields({"PHOTO"});
        RecordRules::installStudentRules(students, settings);
        QStringList errors;
        // Collects the rules' messages, so the refused date below can be checked by its text.
        students.onError = [&](const QString &message) { errors << message; };
        QVERIFY(students.open());

        // Cancelling a new student leaves the counter alone.
        QVERIFY(students.insert());
        // With an unset counter the first proposal is 1.
        QCOMPARE(students.value("STUDID").toInt(), 1);
        students.cancel();
        // After cancelling, the settings file holds no laststid value at all.
        QVERIFY(!settings.file().value("General", "laststid"));

        QVERIFY(students.insert());
        QCOMPARE(students.value("STUDID").toInt(), 1);
        students.setValue("NAME", "Asha");
        students.setValue("CLCODE", 5);
        students.setValue("NOTERMS", 5);
        // One day after Today is refused: setValue returns false, one message arrives and DOB
        // stays null.
        QVERIFY(!students.setValue("DOB", Today.addDays(1)));
        QCOMPARE(errors, QStringList{"Invalid Value for date"});
        QVERIFY(students.value("DOB").isNull());
        QVERIFY(students.setValue("DOB", Today.addDays(-560)));
        // 560 days back gives the same text as the 560-day row of the age table.
        QCOMPARE(students.value("cage").toString(), QStringLiteral("1 Yrs 6 Mn 15 Days"));
        QVERIFY2(students.post(), qPrintable(students.lastError()));
        // The posted insert used STUDID 1, so the counter now holds 2, the next number to propose.
        QCOMPARE(settings.integer(SettingKeys::LastStudentId), 2);
        // NOTERMS typed as 5 is stored as -1 on a new student, the value the routines fixture uses
        // for newly admitted students.
        QCOMPARE(students.value("NOTERMS").toInt(), -1);

        // Editing an existing student neither moves the counter nor resets terms.
        students.setValue("NOTERMS", 3);
        QVERIFY(students.post());
        QCOMPARE(settings.integer(SettingKeys::LastStudentId), 2);
        QSqlQuery query(db());
        // Reads the row with plain SQL, so the check does not rest on values the dataset holds.
        QVERIFY(query.exec("SELECT NOTERMS FROM studmast WHERE STUDID = 1") && query.next());
        QCOMPARE(query.value(0).toInt(), 3);

        // A counter behind the register (another computer's, or one that
        // could not be saved): the proposed number is taken, so the student
        // gets the register's next free one and the counter moves past it.
        QVERIFY(query.exec("INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE) VALUES (2, 'Ravi', 5, 1), (7, 'Mira', 5, 1)"));
        // The counter still says 2, so 2 is proposed although the register now has a student 2.
        QVERIFY(students.insert());
        QCOMPARE(students.value("STUDID").toInt(), 2);
        students.setValue("NAME", "Kiran");
        students.setValue("CLCODE", 5);
        QVERIFY2(students.post(), qPrintable(students.lastError()));
        // The register holds 1, 2 and 7, so the student gets 7 + 1 = 8, not the gap at 3, and the
        // counter moves to 9.
        QCOMPARE(students.value("STUDID").toInt(), 8);
        QCOMPARE(settings.integer(SettingKeys::LastStudentId), 9);
        // Removes this test's extra rows but keeps STUDID 1, which a later test updates.
        QVERIFY(query.exec("DELETE FROM studmast WHERE STUDID IN (2, 7, 8)"));
    }

    // Subjects propose 0 while their counter is unset; a SID typed over the proposal still moves
    // the counter past it, and a later edit leaves it alone.
    void newSubjectsTakeTheSubjectCounter()
    {
        const AppSettings settings(m_dir.filePath("subjects.ini"));
        Dataset subjects(db());
        subjects.setTable("submast");
        RecordRules::installSubjectRules(subjects, settings);
        QVERIFY(subjects.open());
        QVERIFY(subjects.insert());
        QCOMPARE(subjects.value("SID").toInt(), 0);
        subjects.setValue("SID", 40); // typed over the proposal
        subjects.setValue("DESCR", "Science");
        QVERIFY(subjects.post());
        // Posted SID 40 gives a counter of 41.
        QCOMPARE(settings.integer(SettingKeys::LastSubjectId), 41);
        subjects.setValue("DESCR", "General Science");
        QVERIFY(subjects.post());
        QCOMPARE(settings.integer(SettingKeys::LastSubjectId), 41);
    }

    // Three rows with DAY 4, 0 and 8, ordered by SLNO as the expectations assume insert order;
    // only DAY 4 gets a name, while 0 and 8 give empty text.
    void dayNames()
    {
        exec(db(), "INSERT INTO ttable (PERIOD, DAY, CCODE, TEACHER) VALUES (1, 4, 1, 1), (1, 0, 1, 1), (1, 8, 1, 1)");
        Dataset timetable(db());
        timetable.setTable("ttable");
        timetable.setOrderBy("SLNO");
        RecordRules::addDayNameField(timetable);
        QVERIFY(timetable.open());
        QCOMPARE(timetable.valueAt(0, "dname").toString(), QStringLiteral("Thrusday"));
        QCOMPARE(timetable.valueAt(1, "dname").toString(), QString());
        QCOMPARE(timetable.valueAt(2, "dname").toString(), QString());
    }

    void yearlyPay()
    {
        exec(db(), "INSERT INTO empmast (EmpNo, Name, Basic) VALUES (1, 'High', 5000), (2, 'Low', 4000)");
        Dataset pay(db());
        pay.setQuery(RecordRules::yearlyPaySql());
        RecordRules::addPayFields(pay);
        QVERIFY2(pay.open(), qPrintable(pay.lastError()));
        QCOMPARE(pay.recordCount(), 2);
        // Both rows give DA as 45% of Basic: 5000 gives 2250 and 4000 gives 1800; the lower row's
        // PF of 696 is 12% of 4000 + 1800.
        QCOMPARE(pay.valueAt(0, "DA").toDouble(), 2250.0);
        QCOMPARE(pay.valueAt(0, "PF").toDouble(), 780.0);
        QCOMPARE(pay.valueAt(0, "NetAmt").toDouble(), pay.valueAt(0, "gross").toDouble() + 780.0);
        QCOMPARE(pay.valueAt(1, "DA").toDouble(), 1800.0);
        QCOMPARE(pay.valueAt(1, "PF").toDouble(), 696.0);
    }

    // Of the rows present, only 101 remains: 102 has category 0, 103 is in class 95, and STUDID 1
    // from the student test is moved to category 0 below. Born 2015-06-01, on Today the student is
    // 11 years and about 6 months old, so rage rounds to 12 while cage begins with 11 Yrs.
    void currentStudentsLeaveOutThoseOffTheRoll()
    {
        const ScopedClock clock(Today);
        exec(db(), "INSERT INTO catgrmast (CATCODE, DESCR) VALUES (1, 'General')");
        exec(db(), "INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, DOB) VALUES "
                   "(101, 'Current', 5, 1, '2015-06-01'), (102, 'Left', 5, 0, '2015-06-01'), "
                   "(103, 'Passed', 95, 1, '2008-06-01')");
        // Takes the student posted by the student test off the roll, so it does not count here.
        exec(db(), "UPDATE studmast SET CATCODE = 0 WHERE STUDID = 1");
        Dataset current(db());
        current.setQuery(RecordRules::currentStudentsSql());
        RecordRules::addAgeFields(current, true);
        QVERIFY2(current.open(), qPrintable(current.lastError()));
        QCOMPARE(current.recordCount(), 1);
        QCOMPARE(current.value("NAME").toString(), QStringLiteral("Current"));
        QCOMPARE(current.value("catdesc").toString(), QStringLiteral("General"));
        QCOMPARE(current.value("rage").toInt(), 12);
        QVERIFY(current.value("cage").toString().startsWith("11 Yrs"));
    }
};

QTEST_GUILESS_MAIN(TestRecordRules)
#include "tst_recordrules.moc"
