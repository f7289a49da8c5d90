// Times the report cards: the text cards and the page cards (to a PDF file)
// of a class of 60 students over 4 examinations and 10 subjects, the text
// cards of the whole school, and next to each the same statements sent
// bare to the server.
//
//   bench_exams [students]
//
// Starts a throw-away database server in a temporary folder, installs the
// schema and generates a school on it: 5,000 students by default in classes
// of 60 (14 classes, sections A to F), 10 exam subjects a class (two of them
// graded), 4 selected examinations and a marks-entry sheet per examination,
// class, section and subject with every student's mark.

#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"
#include "exams/logic/ReportCardData.h"
#include "exams/logic/ReportCardPages.h"
#include "exams/logic/ReportCardText.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchSupport.h"

using namespace edvora;
using namespace benchsupport;

namespace {

// Class c (1 to 14), section A..F: students are numbered so that each class
// section holds 60 of them, in roll order.
QStringList generation(int students)
{
    // The statements run in this order because each later one reads tables filled by an earlier
    // one: subjects need classes, sheets need exams, subjects and the class sections present in
    // studmast, and marks need sheets and students. The first statement raises the session's
    // recursion limit so that the recursive counting tables can reach a million rows.
    return {
        QStringLiteral("SET SESSION max_recursive_iterations = 1000000"),
        QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) "
                       "WITH RECURSIVE c (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 14) "
                       "SELECT n, CONCAT('CL', n), CONCAT('Class ', n) FROM c"),
        QStringLiteral("INSERT INTO exsubgroup (SUBGRPID, SUBGROUP, GRDMSG) VALUES "
                       "(1, 'Scholastic Areas', 'Marks out of full marks'), "
                       "(2, 'Co-Scholastic Areas', 'A+ Outstanding A Excellent B+ Very Good')"),
        QStringLiteral("INSERT INTO exsubmast (SUBJID, CLCODE, SUBJDESC, FMARKS, PMARKS, CONT, SUBGRPID) "
                       "WITH RECURSIVE k (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < 139) "
                       "SELECT n + 1, n DIV 10 + 1, CONCAT('Subject ', n MOD 10 + 1), IF(n MOD 10 < 8, 100, NULL), "
                       "IF(n MOD 10 < 8, 33, NULL), 1, IF(n MOD 10 < 8, 1, 2) FROM k"),
        QStringLiteral("INSERT INTO exmmast (EXMID, EXMDESC, EXMDATE, SLCT) VALUES "
                       "(1, 'Unit 1', '2026-06-20', 1), (2, 'Half Yrly', '2026-09-21', 1), "
                       "(3, 'Unit 2', '2026-12-10', 1), (4, 'Annual', '2027-03-05', 1)"),
        QStringLiteral("INSERT INTO excldet (EXID, CLID) SELECT e.EXMID, c.CLCODE FROM exmmast e JOIN clmast c"),
        QStringLiteral("INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, ROLLNO, DOB, CATCODE) "
                       "WITH RECURSIVE s (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < %1 - 1) "
                       "SELECT n + 1, CONCAT('A', n + 1), CONCAT('Student ', n + 1), (n DIV 360) MOD 14 + 1, "
                       "ELT((n DIV 60) MOD 6 + 1, 'A', 'B', 'C', 'D', 'E', 'F'), n MOD 60 + 1, "
                       "DATE '2012-01-01' + INTERVAL (n MOD 1500) DAY, 1 FROM s")
            .arg(students),
        QStringLiteral("INSERT INTO sheet (CLCODE, EXMID, SUBID, SECTION, locked) "
                       "SELECT x.CLCODE, e.EXMID, x.SUBJID, sec.SECTION, 0 FROM exmmast e "
                       "JOIN exsubmast x JOIN (SELECT DISTINCT CLCODE, SECTION FROM studmast) sec "
                       "ON sec.CLCODE = x.CLCODE"),
        QStringLiteral("INSERT INTO sheetdet (SHEETID, STUDID, MARKS, ADMNO, RLNO) "
                       "SELECT h.SHEETID, s.STUDID, "
                       "CASE WHEN CRC32(CONCAT(s.STUDID, '-', h.SHEETID)) MOD 50 = 0 THEN NULL "
                       "WHEN x.FMARKS IS NULL THEN -1 - CAST(CRC32(CONCAT(s.STUDID, 'g', h.SHEETID)) MOD 6 AS SIGNED) "
                       "ELSE 30 + CRC32(CONCAT(s.STUDID, 'm', h.SHEETID)) MOD 70 END, s.ADMNO, s.ROLLNO "
                       "FROM sheet h JOIN exsubmast x ON x.SUBJID = h.SUBID "
                       "JOIN studmast s ON s.CLCODE = h.CLCODE AND s.SECTION = h.SECTION"),
    };
}

} // namespace

// Builds and times everything on one connection named "bench". The school's size comes from the
// first argument (5,000 students if absent), and each figure except the whole school's is the
// median of seven runs.
int main(int argc, char *argv[])
{
    // Set before the QGuiApplication exists, so the page cards can be drawn and written to PDF
    // with no display attached.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int students = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int runs = 7;

    QTemporaryDir folder; // templates and the files written
    BenchServer server;
    QString error;
    if (!server.start(QStringLiteral("bench_exams"), &error)) {
        say(error);
        return 1;
    }
    const ConnectionParams params = server.params();
    QSqlDatabase db = openConnection(params, QStringLiteral("bench"), &error);
    if (!db.isOpen()) {
        say(error);
        return 1;
    }
    // Times schema install, generation and template install together; the total is printed as
    // "generated in" below.
    QElapsedTimer timer;
    timer.start();
    const SchemaInstaller installer(db);
    if (!installer.install(&error)) {
        say(error);
        return 1;
    }
    // Any failing statement stops the program with its error. A rerun therefore needs a fresh
    // server, since the earlier inserts stay.
    for (const QString &sql : generation(students)) {
        if (!run(db, sql, &error)) {
            say(error);
            return 1;
        }
    }
    // The templates go into the temporary folder, which the page cards later use as their working
    // folder.
    QStringList installed;
    if (!installTemplates(folder.path(), &installed, &error)) {
        say(error);
        return 1;
    }
    say(QStringLiteral("school: %1 students, %2 sheets, %3 marks, generated in %4 s")
            .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM studmast")).toInt())
            .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM sheet")).toInt())
            .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM sheetdet")).toInt())
            .arg(timer.elapsed() / 1000.0, 0, 'f', 1));

    // Class 1, section A: 60 students, 4 exams, 10 subjects.
    const ReportCardScope scope{1, QStringLiteral("A"), {}};
    // Set inside each run from the loaded students. The label shows the count of the last run, 60
    // for class 1 section A with the default 5,000 students.
    int cards = 0;
    // Loads the run for the scope and builds the text. Errors from load are not checked here, so a
    // failed load shows up only as a count of zero cards.
    const double text = median(runs, [&] {
        ReportCardRun cardRun;
        ReportCardRun::load(db, scope, 4, &cardRun, &error);
        cards = int(cardRun.students.size());
        ReportCardText::build(cardRun, {});
    });
    // The statements the text cards send, bare.
    const QString lines = QStringLiteral(
        " FROM sheetdet d INNER JOIN sheet sh ON sh.SHEETID = d.SHEETID"
        " INNER JOIN exmmast x ON x.EXMID = sh.EXMID AND x.SLCT <> 0"
        " INNER JOIN studmast s ON s.STUDID = d.STUDID WHERE 1 = 1 AND sh.CLCODE = ? AND s.CLCODE = ? AND s.SECTION = ?");
    // The same four reads the text cards make: the selected exams, the class's subjects with their
    // group, each student's roll number and every mark. The `lines` tail is shared by the last
    // two, with class 1 bound twice and section A once.
    const double textBare = median(runs, [&] {
        fetchAll(db, QStringLiteral("SELECT EXMID, EXMDESC, EXMDATE FROM exmmast WHERE SLCT <> 0 ORDER BY EXMID"));
        fetchAll(db, QStringLiteral("SELECT s.SUBJID, s.SUBJDESC, s.FMARKS, g.SUBGROUP FROM exsubmast s INNER JOIN "
                                    "exsubgroup g ON g.SUBGRPID = s.SUBGRPID WHERE s.CLCODE = ? ORDER BY s.SUBJID"),
                 {1});
        // MIN(d.RLNO) picks one roll number per student out of the many mark rows of that student.
        fetchAll(db, QStringLiteral("SELECT d.STUDID, MIN(d.RLNO)") + lines + QStringLiteral(" GROUP BY d.STUDID"),
                 {1, 1, QStringLiteral("A")});
        fetchAll(db, QStringLiteral("SELECT d.STUDID, sh.SUBID, sh.EXMID, d.MARKS") + lines, {1, 1, QStringLiteral("A")});
    });
    report(QStringLiteral("exams: text cards, class of %1").arg(cards), text, textBare);

    // Every run writes the same file, so only the last run's PDF remains in the folder.
    const QString pdf = folder.filePath(QStringLiteral("cards.pdf"));
    const double pages = median(runs, [&] {
        PageReport report;
        report.setWorkingFolder(folder.path());
        // fillCards may fail without setting `error`, so the message falls back to the report's
        // own error text.
        if (!ReportCardPages::fillCards(report, db, 1, QStringLiteral("A"), &error) || !report.exportPdf(pdf))
            say(QStringLiteral("page cards failed: ") + (error.isEmpty() ? report.error() : error));
    });
    // The bound values are class, section and class again, the last for the subject subquery. For
    // example, values {1, "A", 1} feed all three placeholders, and `values.mid(0, 2)` passes only
    // {1, "A"} to the statements without the subquery.
    const QString roll = QStringLiteral(" s ON s.STUDID = m.STUDID WHERE s.CATCODE <> 0 AND s.CLCODE = ? AND s.SECTION = ?"
                                        " AND m.SUBID IN (SELECT SUBJID FROM exsubmast WHERE CLCODE = ?)");
    const double pagesBare = median(runs, [&] {
        const QVariantList values{1, QStringLiteral("A"), 1};
        fetchAll(db, QStringLiteral("SELECT s.NAME, s.ADMNO, c.CLCAPTION, s.SECTION, s.STUDID, s.ROLLNO, s.DOB FROM "
                                    "studmast s INNER JOIN clmast c ON c.CLCODE = s.CLCODE WHERE s.CATCODE <> 0 AND "
                                    "s.CLCODE = ? AND s.SECTION = ?"),
                 values.mid(0, 2));
        // The second read joins v_subgrp on the class, giving one row per student and group row of
        // that class.
        fetchAll(db, QStringLiteral("SELECT s.STUDID, v.* FROM studmast s INNER JOIN v_subgrp v ON v.clcode = s.CLCODE "
                                    "WHERE s.CATCODE <> 0 AND s.CLCODE = ? AND s.SECTION = ?"),
                 values.mid(0, 2));
        fetchAll(db, QStringLiteral("SELECT m.* FROM studmrks m INNER JOIN studmast") + roll,
                 values);
        fetchAll(db, QStringLiteral("SELECT m.* FROM studmrksgrd m INNER JOIN studmast") + roll,
                 values);
    });
    report(QStringLiteral("exams: page cards to PDF, class of %1").arg(cards), pages, pagesBare);
    // Adds the two medians to check the combined cost of one class against the 500 ms goal.
    say(QStringLiteral("text and page cards of the class together: %1 ms (goal: under 500 ms)")
            .arg(text + pages, 0, 'f', 1));

    // The whole school, class by class, as one run of the admin command per class.
    int schoolCards = 0;
    // A single run, because it covers all 14 classes. `schoolCards` adds up each class's students,
    // which gives the school total only because the body runs once.
    const double school = median(1, [&] {
        for (int cl = 1; cl <= 14; ++cl) {
            ReportCardRun cardRun;
            // An empty section loads every section of the class. The bare counterpart drops the
            // section condition to match.
            ReportCardRun::load(db, {cl, QString(), {}}, 4, &cardRun, &error);
            schoolCards += int(cardRun.students.size());
            ReportCardText::build(cardRun, {});
        }
    });
    const double schoolBare = median(1, [&] {
        for (int cl = 1; cl <= 14; ++cl)
            fetchAll(db, QStringLiteral("SELECT d.STUDID, sh.SUBID, sh.EXMID, d.MARKS") + QString(lines).remove(QStringLiteral(" AND s.SECTION = ?")),
                     {cl, cl});
    });
    report(QStringLiteral("exams: text cards, whole school (%1 cards)").arg(schoolCards), school, schoolBare);
    return 0;
}
