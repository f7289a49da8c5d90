/*
 * Exercises the class upgradation run against a real test database. Before each test, loadSchool
 * reloads a chain of classes linked by UPCLASS and eight students, each covering one case. Each
 * test calls ClassUpgrade::run over a caption range on a fixed day and checks the Result fields,
 * the progress callback's lines, every student's class/remark/year mark/terms through
 * studentState, and the audit trail through auditRows. Students already carrying the run's year
 * mark are expected to be skipped, which is what lets a repeated or interrupted run finish without
 * moving anyone twice. The last test drives the same run through the admin command-line program as
 * a child process.
 */
#include "AuditRows.h"
#include "TestDatabase.h"

#include "students/logic/upgrade/ClassUpgrade.h"

#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QtTest>

using namespace edvora;

namespace {

// Prints the statement and the driver's error on failure, so a failed QVERIFY around it shows why;
// returns only whether the statement ran.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// A student as the run leaves him: class, remark (CR shown as |), year mark, terms.
QString studentState(QSqlDatabase db, int studentId)
{
    QSqlQuery query(db);
    // IFNULL turns NULL into the text 'null' so a NULL remark differs from an empty one, and
    // REPLACE turns each CHAR(13) into '|' so the carriage-return separator shows in one
    // comparable string, e.g. "5/|26 :- Promoted to Third/26/-1".
    query.prepare(QStringLiteral("SELECT IFNULL(CLCODE, 'null'), IFNULL(REPLACE(REMARK, CHAR(13), '|'), 'null'), "
                                 "IFNULL(UPGRDYR, 'null'), IFNULL(NOTERMS, 'null') FROM studmast WHERE STUDID = ?"));
    query.addBindValue(studentId);
    // An unknown student or a failed query gives "<missing>", so a comparison fails with a
    // readable value.
    if (!query.exec() || !query.next())
        return QStringLiteral("<missing>");
    return QStringLiteral("%1/%2/%3/%4").arg(query.value(0).toString(), query.value(1).toString(),
                                            query.value(2).toString(), query.value(3).toString());
}

// A fixed day keeps the year mark the same in every test. The admin test cannot pass a day, so it
// builds its expectation from yearMark(QDate::currentDate()) instead.
const QDate runDay(2026, 3, 31); // year mark 26

} // namespace

class TestClassUpgrade : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase; every test shares its connection.
    TestDatabase m_db;
    QSqlDatabase db() const { return m_db.connection(); }

    // Classes: Pre (10) -> Nursery (1) -> KG (2) -> I (3) -> II (4) -> III (5) -> 99 (no class).
    void loadSchool()
    {
        // Every test starts from identical rows. The audit table is emptied as well, because the
        // tests count its rows.
        QVERIFY(exec(db(), "DELETE FROM studmast"));
        QVERIFY(exec(db(), "DELETE FROM stud_det"));
        QVERIFY(exec(db(), "TRUNCATE TABLE edvora_audit"));
        QVERIFY(exec(db(), "DELETE FROM clmast"));
        // Class III's successor 99 has no clmast row; students in III are expected to end in 99
        // with the remark "Passed out. ".
        QVERIFY(exec(db(), "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR, UPCLASS) VALUES "
                           "(10, 'PRE', 'Pre-nursery', 1), (1, 'NUR', 'Nursery', 2), (2, 'KG', 'Kindergarten', 3), "
                           "(3, 'I', 'First', 4), (4, 'II', 'Second', 5), (5, 'III', 'Third', 99)"));
        QVERIFY(exec(db(), "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, CATCODE, REMARK, UPGRDYR, NOTERMS) VALUES "
                           "(1, 'A1', 'Promoted', 3, 1, NULL, NULL, 7), "
                           "(2, 'A2', 'Second remark', 4, 1, 'Came in 2024', '25', 12), "
                           "(3, 'A3', 'Empty remark', 4, 1, '', NULL, -1), "
                           "(4, 'a4', 'Detained', 3, 1, NULL, NULL, 3), "
                           "(5, 'A5', 'Final class', 5, 1, NULL, NULL, 0), "
                           "(6, 'A6', 'Left school', 3, 0, NULL, NULL, 5), "
                           "(7, 'A7', 'Out of range', 2, 1, NULL, NULL, 4), "
                           "(8, 'A8', 'Pre-nursery', 10, 1, NULL, NULL, 2)"));
        // The detention row's 'A4 ' differs from student 4's 'a4' in case and a trailing blank,
        // yet student 4 is expected to be detained, so the match must not depend on either.
        QVERIFY(exec(db(), "INSERT INTO stud_det (ADMNO) VALUES ('A4 ')"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The year mark comes from the default locale's short date, so the locale is fixed here.
        // unusableYearMarkAndEmptyRanges swaps it and restores it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("students_classupgrade"), &error), qPrintable(error));
    }

    void init() { loadSchool(); }

    // One run over I to III: every current student in the range moves once
    // (a student moved from I to II is not moved on to III), with the right
    // outcome, remark, year mark and terms; the second run touches nobody.
    void upgradesRangeOnceAndNotAgain()
    {
        ClassUpgrade upgrade(db());
        const ClassUpgrade::Range range{3, 5, QStringLiteral("I"), QStringLiteral("III")};
        QStringList log;
        int lastDone = 0, lastTotal = 0;
        // The callback gets each log line with the running count and the total; only the last
        // call's numbers are kept and checked.
        const ClassUpgrade::Result result = upgrade.run(range, runDay, [&](const QString &line, int done, int total) {
            log << line;
            lastDone = done;
            lastTotal = total;
        });
        QVERIFY2(result.ok, qPrintable(result.error));
        // Five moves: students 1 to 5. Student 1 reaches II but is not moved again when II is
        // processed. Students 6 and 7 are not counted.
        QCOMPARE(result.upgraded, 5);
        QCOMPARE(result.message, QStringLiteral("Classes Upgraded Successfully..."));
        QCOMPARE(lastDone, 5);
        QCOMPARE(lastTotal, 5);
        // Sorted because the order of the lines is not asserted. A detained student's line ends in
        // "--done" without the two dots.
        log.sort();
        QCOMPARE(log, (QStringList{"A1--done..", "A2--done..", "A3--done..", "A5--done..", "a4--done"}));

        // A promoted student gets the mark and outcome as his remark, UPGRDYR set to the mark, and
        // NOTERMS reset to 0.
        QCOMPARE(studentState(db(), 1), QStringLiteral("4/26 :- Promoted to Second/26/0"));
        QCOMPARE(studentState(db(), 2), QStringLiteral("5/Came in 2024|26 :- Promoted to Third/26/0"));
        QCOMPARE(studentState(db(), 3), QStringLiteral("5/|26 :- Promoted to Third/26/-1"));
        // A detained student keeps class 3 but still gets the mark, the remark and terms 0, so a
        // rerun skips him too.
        QCOMPARE(studentState(db(), 4), QStringLiteral("3/26 :- Detained in First/26/0"));
        QCOMPARE(studentState(db(), 5), QStringLiteral("99/26 :- Passed out. /26/0"));
        QCOMPARE(studentState(db(), 6), QStringLiteral("3/null/null/5"));  // off the roll
        QCOMPARE(studentState(db(), 7), QStringLiteral("2/null/null/4"));  // outside the range

        // One trail row per student moved, with his class and terms before and after.
        const QVector<AuditRow> trail = auditRows(db());
        // One "upgradation" row per moved student. subject is the STUDID as text, before/after
        // hold CLCODE and NOTERMS, and note is "ADMNO :- outcome".
        QCOMPARE(trail.size(), 5);
        for (const AuditRow &row : trail)
            QCOMPARE(row.kind, QStringLiteral("upgradation"));
        const auto first = std::find_if(trail.begin(), trail.end(), [](const AuditRow &row) {
            return row.subject == QLatin1String("1");
        });
        QVERIFY(first != trail.end());
        QCOMPARE(first->before.value(QStringLiteral("CLCODE")).toInt(), 3);
        QCOMPARE(first->before.value(QStringLiteral("NOTERMS")).toInt(), 7);
        QCOMPARE(first->after.value(QStringLiteral("CLCODE")).toInt(), 4);
        QCOMPARE(first->after.value(QStringLiteral("NOTERMS")).toInt(), 0);
        QCOMPARE(first->note, QStringLiteral("A1 :- Promoted to Second"));

        // The remark separator is a carriage return alone.
        QSqlQuery query(db());
        QVERIFY(query.exec("SELECT HEX(REMARK) FROM studmast WHERE STUDID = 3") && query.next());
        // Hex 0D followed by the digits of the mark proves a lone CR, with no line feed, leads the
        // remark even when the old remark was empty.
        QVERIFY(query.value(0).toString().startsWith(QStringLiteral("0D3236")));

        // Run without a callback. Everyone in range already carries mark 26, so nobody moves and
        // no audit row is added. The message names the range by caption, in the singular "Class
        // II" when from and to are the same.
        const ClassUpgrade::Result again = upgrade.run(range, runDay);
        QVERIFY(again.ok);
        QCOMPARE(again.upgraded, 0);
        QCOMPARE(again.message, QStringLiteral("Classes I to III had been upgraded earlier."));
        QCOMPARE(auditRows(db()).size(), 5);
        QCOMPARE(studentState(db(), 1), QStringLiteral("4/26 :- Promoted to Second/26/0"));
        const ClassUpgrade::Result oneClass = upgrade.run({4, 4, QStringLiteral("II"), QStringLiteral("II")}, runDay);
        QCOMPARE(oneClass.message, QStringLiteral("Class II had been upgraded earlier."));
    }

    // A run that stopped part-way: the students already written carry the
    // year mark, so running again finishes exactly the others.
    void rerunFinishesInterruptedRun()
    {
        QVERIFY(exec(db(), "UPDATE studmast SET CLCODE = 4, UPGRDYR = '26', REMARK = 'done before' WHERE STUDID = 1"));
        const ClassUpgrade::Result result =
            ClassUpgrade(db()).run({3, 3, QStringLiteral("I"), QStringLiteral("I")}, runDay);
        QVERIFY(result.ok);
        QCOMPARE(result.upgraded, 1); // only the detained A4 was left in class I
        QCOMPARE(studentState(db(), 1), QStringLiteral("4/done before/26/7"));
    }

    // A class larger than a batch: every batch lands with its trail rows,
    // and a student another computer upgraded between two batches (or took
    // off the roll) is left as the other computer left him.
    void largeClassMovesInBatchesAndSparesStudentsChangedMeanwhile()
    {
        QVERIFY(exec(db(), "DELETE FROM studmast"));
        // Students 100 to 229 (130) in class I. NOTERMS is -1 for multiples of 10, otherwise i mod
        // 12: 229 gives 1, which the trail's before-value checks; 201 gives 9.
        QVERIFY(exec(db(), "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, CATCODE, NOTERMS) "
                           "WITH RECURSIVE n (i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 229) "
                           "SELECT i, CONCAT('B', i), CONCAT('Pupil ', i), 3, 1, IF(i MOD 10 = 0, -1, i MOD 12) FROM n"));
        QStringList log;
        bool changedMeanwhile = false;
        ClassUpgrade::Result result;
        {
            QString error;
            // A second connection stands for another computer. It is opened inside a block so its
            // handle is gone before removeDatabase, which Qt needs to drop the connection cleanly.
            QSqlDatabase other = m_db.newConnection(QStringLiteral("other computer"), &error);
            QVERIFY2(other.isOpen(), qPrintable(error));
            result = ClassUpgrade(db()).run({3, 3, QStringLiteral("I"), QStringLiteral("I")}, runDay,
                                   [&](const QString &line, int done, int) {
                                       log << line;
                                       // On the first progress call, student 200 gets this year's
                                       // mark and student 201 goes off the roll, both before their
                                       // batch is read.
                                       if (done == 1) {
                                           // The first batch is committed; the later ones are not read yet.
                                           changedMeanwhile =
                                               exec(other, "UPDATE studmast SET UPGRDYR = '26', REMARK = 'elsewhere' "
                                                           "WHERE STUDID = 200")
                                               && exec(other, "UPDATE studmast SET CATCODE = 0 WHERE STUDID = 201");
                                       }
                                   });
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other computer"));
        QVERIFY(changedMeanwhile);
        QVERIFY2(result.ok, qPrintable(result.error));
        // Both changed students still count as candidates and still get a log line, the bare
        // admission number without "--done..", but they are not upgraded: 130 - 2 = 128.
        QCOMPARE(result.candidates, 130);
        QCOMPARE(result.upgraded, 128);
        QCOMPARE(log.size(), 130);
        QCOMPARE(log.count(QStringLiteral("B200")), 1);
        QCOMPARE(log.count(QStringLiteral("B201")), 1);
        QCOMPARE(log.filter(QStringLiteral("--done..")).size(), 128);

        // Student 100 keeps NOTERMS -1 as student 3 did; student 229 (terms 1) is reset to 0.
        QCOMPARE(studentState(db(), 100), QStringLiteral("4/26 :- Promoted to Second/26/-1"));
        QCOMPARE(studentState(db(), 229), QStringLiteral("4/26 :- Promoted to Second/26/0"));
        // Student 200 keeps the other computer's remark and mark in class 3, and student 201 keeps
        // everything, terms 9 included.
        QCOMPARE(studentState(db(), 200), QStringLiteral("3/elsewhere/26/-1"));
        QCOMPARE(studentState(db(), 201), QStringLiteral("3/null/null/9"));

        const QVector<AuditRow> trail = auditRows(db());
        QCOMPARE(trail.size(), 128);
        const auto last = std::find_if(trail.begin(), trail.end(), [](const AuditRow &row) {
            return row.subject == QLatin1String("229");
        });
        QVERIFY(last != trail.end());
        QCOMPARE(last->before.value(QStringLiteral("NOTERMS")).toInt(), 1);
        QCOMPARE(last->after.value(QStringLiteral("CLCODE")).toInt(), 4);
        QCOMPARE(last->note, QStringLiteral("B229 :- Promoted to Second"));
        QVERIFY(std::none_of(trail.begin(), trail.end(), [](const AuditRow &row) {
            return row.subject == QLatin1String("200") || row.subject == QLatin1String("201");
        }));
    }

    // Pre's successor has code 1, and the expected remark reads "Admitted to Nursery" rather than
    // "Promoted".
    void successorCodeOneIsAdmission()
    {
        const ClassUpgrade::Result result =
            ClassUpgrade(db()).run({10, 10, QStringLiteral("PRE"), QStringLiteral("PRE")}, runDay);
        QVERIFY(result.ok);
        QCOMPARE(studentState(db(), 8), QStringLiteral("1/26 :- Admitted to Nursery/26/0"));
    }

    // Students are matched by admission number: two current students sharing
    // one stop the run before anything changes.
    void duplicateAdmissionNumbersStopTheRun()
    {
        // Student 7 lies outside the range but still clashes with student 1, so the check covers
        // every current student. Student 6 is off the roll and is ignored.
        QVERIFY(exec(db(), "UPDATE studmast SET ADMNO = 'A1' WHERE STUDID = 7"));
        QVERIFY(exec(db(), "UPDATE studmast SET ADMNO = 'A2' WHERE STUDID = 6")); // off the roll: no clash
        const ClassUpgrade::Result result =
            ClassUpgrade(db()).run({3, 5, QStringLiteral("I"), QStringLiteral("III")}, runDay);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("A1: student no. 1, 7")), qPrintable(result.error));
        QVERIFY(!result.error.contains(QStringLiteral("A2:")));
        // Student 1 is unchanged: the clash stopped the run before any write.
        QCOMPARE(studentState(db(), 1), QStringLiteral("3/null/null/7"));
    }

    // A short date format that does not end in digits gives no year mark:
    // refused before any change. A reversed range finds nobody.
    void unusableYearMarkAndEmptyRanges()
    {
        // This format ends in a dot, so its last part does not parse as a number. The locale is
        // restored before any QVERIFY, so a failure cannot leave it set for later tests.
        QLocale::setDefault(QLocale(QLocale::Hungarian)); // "2026. 03. 31."
        const ClassUpgrade::Result refused =
            ClassUpgrade(db()).run({3, 5, QStringLiteral("I"), QStringLiteral("III")}, runDay);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains(QStringLiteral("not a valid integer")), qPrintable(refused.error));
        QCOMPARE(studentState(db(), 1), QStringLiteral("3/null/null/7"));

        // From above to gives no students and is still ok, with the "earlier" message built from
        // the captions as given.
        const ClassUpgrade::Result reversed =
            ClassUpgrade(db()).run({5, 3, QStringLiteral("III"), QStringLiteral("I")}, runDay);
        QVERIFY(reversed.ok);
        QCOMPARE(reversed.message, QStringLiteral("Classes III to I had been upgraded earlier."));
    }

    // The headless twin: the same run from a script, printing the log lines
    // and the end message; it does nothing without --yes.
    void adminCommandRunsTheUpgradation()
    {
        // The program reads edvora.ini from its working directory, so a temporary folder holds one
        // that names the test database and server folder.
        QTemporaryDir folder;
        QFile ini(QDir(folder.path()).filePath(QStringLiteral("edvora.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Connection]\nHost=localhost\nDatabase=t_students_classupgrade\nPrivateServer="
                  + TestDatabase::serverDir().toUtf8() + "\n");
        ini.close();
        // Runs the admin program's upgrade command with the given arguments under an Indian
        // English locale, so its year mark has the format the test expects. It gives -1 if the
        // program does not finish within 60 seconds.
        auto admin = [&](const QStringList &args, QString *out, QString *err) {
            QProcess process;
            process.setWorkingDirectory(folder.path());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_IN.UTF-8"));
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(EDVORA_ADMIN_PATH), QStringList{QStringLiteral("upgrade")} + args);
            if (!process.waitForFinished(60000))
                return -1;
            *out = QString::fromUtf8(process.readAllStandardOutput());
            *err = QString::fromUtf8(process.readAllStandardError());
            return process.exitCode();
        };
        QString out, err;
        // Without --yes the program exits non-zero, mentions --yes on stderr, and leaves student 1
        // as loaded.
        QVERIFY(admin({"--from", "I", "--to", "I"}, &out, &err) != 0);
        QVERIFY2(err.contains(QStringLiteral("--yes")), qPrintable(err));
        QCOMPARE(studentState(db(), 1), QStringLiteral("3/null/null/7"));

        QCOMPARE(admin({"--from", "I", "--to", "I", "--yes"}, &out, &err), 0);
        QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        // The end message is the last line of stdout; every earlier line is a log line.
        QCOMPARE(lines.takeLast(), QStringLiteral("Classes Upgraded Successfully..."));
        lines.sort();
        QCOMPARE(lines, (QStringList{"A1--done..", "a4--done"}));
        const QString mark = ClassUpgrade::yearMark(QDate::currentDate());
        QCOMPARE(studentState(db(), 1), QStringLiteral("4/%1 :- Promoted to Second/%1/0").arg(mark));

        QCOMPARE(admin({"--from", "I", "--to", "I", "--yes"}, &out, &err), 0);
        // A repeat prints only the end message, with no log lines.
        QCOMPARE(out, QStringLiteral("Class I had been upgraded earlier.\n"));
        QVERIFY(admin({"--from", "IX", "--to", "I", "--yes"}, &out, &err) != 0);
        QVERIFY2(err.contains(QStringLiteral("No class has the caption \"IX\"")), qPrintable(err));
    }
};

// The tests need no widgets, so the application object is created without a GUI; the moc include
// is needed because the QObject is declared in this file.
QTEST_GUILESS_MAIN(TestClassUpgrade)
#include "tst_classupgrade.moc"
