/*
 * Builds one test database, loads the demo data set into it once, and then checks that data with
 * SQL. Each consistency row is a query that counts the rows breaking one rule. The other slots
 * check the register's variety, the class captions, the late-fee head and the demo logins.
 * loadDemo wraps SchemaInstaller::runFolder in one transaction. rowCounts takes a snapshot of
 * every base table so the rollback test can compare a fresh database before and after a load that
 * is rolled back. Apart from that separate database, the slots only read the loaded one.
 */
#include "TestDatabase.h"

#include "db/SchemaInstaller.h"
#include "format/TextFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using edvora::SchemaInstaller;

namespace {

// Loads the demo school the way "edvora-admin seed-demo" does: every file in
// one transaction. With commit false the transaction is rolled back.
bool loadDemo(QSqlDatabase db, bool commit, QString *error)
{
    // A transaction that cannot start is reported with the driver's text before any file runs.
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // runFolder fills error itself; the rollback undoes whatever files had already run.
    if (!SchemaInstaller(db).runFolder(QStringLiteral("demo"), error)) {
        db.rollback();
        return false;
    }
    // With commit false the result is rollback's own, so a failed rollback also fails the load.
    if (!commit)
        return db.rollback();
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// Returns the first value of the first row, or an invalid QVariant and a warning when the query
// fails or yields nothing; callers test isValid to tell that apart from a zero.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next()) {
        qWarning() << sql << query.lastError().text();
        return {};
    }
    return query.value(0);
}

// Exact row count of every table of the database.
QMap<QString, qlonglong> rowCounts(QSqlDatabase db)
{
    // Only base tables of the current schema are listed, so views are not counted.
    QStringList tables;
    QSqlQuery query(db);
    if (!query.exec("SELECT table_name FROM information_schema.tables "
                    "WHERE table_schema = DATABASE() AND table_type = 'BASE TABLE'"))
        qWarning() << query.lastError().text();
    while (query.next())
        tables << query.value(0).toString().toLower();
    QMap<QString, qlonglong> counts;
    for (const QString &table : tables)
        counts[table] = scalar(db, "SELECT COUNT(*) FROM `" + table + "`").toLongLong();
    return counts;
}

} // namespace

class TestDemo : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;

    QSqlDatabase db() const { return m_db.connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("demo", &error), qPrintable(error));
        // Every slot below except the rollback test reads this one loaded database.
        QVERIFY2(loadDemo(db(), true, &error), qPrintable(error));
    }

    // The loader relies on this: a load that fails half-way must leave the
    // database as it was, so no demo statement may end the transaction.
    void loadRollsBackAsAWhole()
    {
        TestDatabase other;
        QString error;
        QVERIFY2(other.create("demo_rollback", &error), qPrintable(error));
        // A fresh database gives the baseline; after a rolled-back load every table must hold the
        // same number of rows.
        const QMap<QString, qlonglong> before = rowCounts(other.connection());
        QVERIFY2(loadDemo(other.connection(), false, &error), qPrintable(error));
        QCOMPARE(rowCounts(other.connection()), before);
    }

    // Each query counts the rows that break one rule the program relies on;
    // none may find any.
    void consistent_data()
    {
        // Each query must return 0; in these rules, classes below code 90 are the current ones.
        QTest::addColumn<QString>("violations");

        // classes
        QTest::newRow("class promoted to a missing class")
            << "SELECT COUNT(*) FROM clmast c LEFT JOIN clmast u ON u.CLCODE = c.UPCLASS WHERE u.CLCODE IS NULL";
        // A NULL UPCLASS makes NOT (UPCLASS > CLCODE) unknown, so it is not counted here; the
        // missing-class query counts it instead, because its LEFT JOIN finds no class.
        QTest::newRow("current class not promoted upwards")
            << "SELECT COUNT(*) FROM clmast WHERE CLCODE < 90 AND NOT (UPCLASS > CLCODE)";
        // The highest current class must promote to a code of 90 or more.
        QTest::newRow("last class not passing out")
            << "SELECT COUNT(*) FROM clmast WHERE CLCODE = (SELECT MAX(CLCODE) FROM clmast WHERE CLCODE < 90) "
               "AND UPCLASS < 90";

        // students
        QTest::newRow("current student without class, category, fee profile or mobile")
            << "SELECT COUNT(*) FROM studmast s LEFT JOIN clmast c ON c.CLCODE = s.CLCODE "
               "LEFT JOIN catgrmast g ON g.CATCODE = s.CATCODE LEFT JOIN fee_prof p ON p.code = s.FEE_PROF_CODE "
               "WHERE s.CATCODE <> 0 AND s.NSO = 0 AND s.tc_status = 0 AND s.CLCODE < 90 "
               "AND (c.CLCODE IS NULL OR g.CATCODE IS NULL OR p.code IS NULL "
               "OR IFNULL(s.M_PHONE, '') NOT REGEXP '^[0-9]{10}$')";
        // Sums two comparisons, each 1 when false: ids 1, 2 and 4 give MIN 1 but MAX 4 against a
        // count of 3, so the result is 1.
        QTest::newRow("student numbers not 1 to N")
            << "SELECT (MIN(STUDID) <> 1) + (MAX(STUDID) <> COUNT(*)) FROM studmast";
        QTest::newRow("admission number used twice")
            << "SELECT COUNT(*) FROM (SELECT ADMNO FROM studmast GROUP BY ADMNO HAVING COUNT(*) > 1) d";
        // A section passes only when its rolls run from 1 to its size with no repeat: rolls 1, 2,
        // 2 fail on both MAX and DISTINCT.
        QTest::newRow("roll numbers not 1 to n in a section")
            << "SELECT COUNT(*) FROM (SELECT CLCODE, SECTION FROM studmast GROUP BY CLCODE, SECTION "
               "HAVING MIN(ROLLNO) <> 1 OR MAX(ROLLNO) <> COUNT(*) OR COUNT(DISTINCT ROLLNO) <> COUNT(*)) d";
        // Age is counted in whole years up to a fixed day and compared with the class's age
        // column.
        QTest::newRow("born after admission or too old for the class")
            << "SELECT COUNT(*) FROM studmast s JOIN clmast c ON c.CLCODE = s.CLCODE "
               "WHERE s.DOB >= s.DOA OR TIMESTAMPDIFF(YEAR, s.DOB, '2026-04-01') > c.age";

        // fees
        QTest::newRow("profile without a monthly amount")
            << "SELECT COUNT(*) FROM fee_prof p WHERE NOT EXISTS (SELECT 1 FROM fee_matrix m "
               "JOIN ac_master a ON a.AC_NO = m.AC_NO WHERE m.FEE_PROF_CODE = p.code "
               "AND a.AC_MANDATORY <> 0 AND a.AC_MODE = 'T' AND m.FEE > 0)";
        // A matrix row must name an existing head and an existing profile; the query before it
        // requires each profile to have a positive amount on a compulsory head of mode 'T'.
        QTest::newRow("matrix amount for an unknown head or profile")
            << "SELECT COUNT(*) FROM fee_matrix m LEFT JOIN ac_master a ON a.AC_NO = m.AC_NO "
               "LEFT JOIN fee_prof p ON p.code = m.FEE_PROF_CODE WHERE a.AC_NO IS NULL OR p.code IS NULL";
        // The automatic fill charges every compulsory head; bus, late fee and
        // fine have rules of their own and would be charged to everybody.
        QTest::newRow("bus, late fee or fine head compulsory or missing")
            << "SELECT 3 - COUNT(*) + SUM(AC_MANDATORY <> 0) FROM ac_master "
               "WHERE AC_NO IN (12, 13) OR AC_CODE = 'LATE'";
        // A NOTERMS of -1 counts as 0 terms through GREATEST; only non-ad-hoc receipts are summed,
        // and none may cover a term beyond NOTERMS.
        QTest::newRow("terms paid disagree with the receipts")
            << "SELECT COUNT(*) FROM studmast s WHERE GREATEST(s.NOTERMS, 0) <> "
               "(SELECT IFNULL(SUM(f.NOTERM), 0) FROM fee f WHERE f.STUDID = s.STUDID AND f.ADHOC = 0) "
               "OR EXISTS (SELECT 1 FROM fee f WHERE f.STUDID = s.STUDID AND f.ADHOC = 0 AND f.TERM > s.NOTERMS)";
        // A receipt with no lines is compared with -1 through IFNULL, so it counts as a mismatch.
        QTest::newRow("receipt amount differs from its lines")
            << "SELECT COUNT(*) FROM fee f WHERE f.FEE_AMT <> "
               "(SELECT IFNULL(SUM(d.AC_AMTPAID), -1) FROM fee_detail d WHERE d.MR_NO = f.MR_NO)";
        QTest::newRow("receipt line without its receipt")
            << "SELECT COUNT(*) FROM fee_detail d LEFT JOIN fee f ON f.MR_NO = d.MR_NO WHERE f.MR_NO IS NULL";
        // The year is the first four characters and the serial starts at the ninth, which the
        // counter check relies on: a serial of 120 with a counter of 119 for that year is counted
        // there.
        QTest::newRow("receipt without a final number")
            << "SELECT COUNT(*) FROM fee WHERE MR_NO NOT REGEXP '^[0-9]{4}-[0-9]{2}/[0-9]{6}$'";
        // Otherwise the next receipt saved would be handed a number in use.
        QTest::newRow("receipt counter behind the receipts")
            << "SELECT COUNT(*) FROM fee f WHERE CAST(SUBSTRING(f.MR_NO, 9) AS UNSIGNED) > "
               "IFNULL((SELECT c.last_no FROM edvora_mrno_counter c "
               "WHERE c.acyear = CAST(LEFT(f.MR_NO, 4) AS UNSIGNED)), 0)";
        // A paid charge must appear on its receipt with the same head and the same amount.
        QTest::newRow("collected ad-hoc charge not on its receipt")
            << "SELECT COUNT(*) FROM adhocfee h WHERE h.paid <> 0 AND NOT EXISTS (SELECT 1 FROM fee_detail d "
               "WHERE d.MR_NO = h.mr_no AND d.AC_NO = h.ac_no AND d.AC_AMT = h.amount)";

        // timetable
        QTest::newRow("teacher in two places at once")
            << "SELECT COUNT(*) FROM (SELECT TEACHER, DAY, PERIOD FROM ttable "
               "GROUP BY TEACHER, DAY, PERIOD HAVING COUNT(*) > 1) d";
        // Expects 6 days by 6 periods for each current class; with 15 classes that is 540 distinct
        // slots. A single missing slot adds 1 through the first term, a single doubled slot adds 1
        // through the second, and a single out-of-range day, period or class adds 1 through the
        // SUM.
        QTest::newRow("class slot empty, doubled or outside the week")
            << "SELECT (SELECT COUNT(*) FROM clmast WHERE CLCODE < 90) * 36 - COUNT(DISTINCT t.CCODE, t.DAY, t.PERIOD) "
               "+ COUNT(*) - COUNT(DISTINCT t.CCODE, t.DAY, t.PERIOD) "
               "+ SUM(t.DAY NOT BETWEEN 1 AND 6 OR t.PERIOD NOT BETWEEN 1 AND 6 OR c.CLCODE IS NULL OR c.CLCODE >= 90) "
               "FROM ttable t LEFT JOIN clmast c ON c.CLCODE = t.CCODE";
        // The subject must belong to the slot's class, and the teacher must be linked to the
        // subject through subdet and to the class through classdet.
        QTest::newRow("lesson not taught by that teacher in that class")
            << "SELECT COUNT(*) FROM ttable t LEFT JOIN submast s ON s.SID = t.SID "
               "WHERE s.CID IS NULL OR s.CID <> t.CCODE OR NOT EXISTS (SELECT 1 FROM subdet d "
               "JOIN classdet c ON c.SLNO = d.SLNO WHERE d.TID = t.TEACHER AND d.SID = t.SID AND c.CID = t.CCODE)";

        // examinations
        QTest::newRow("class without marks in an exam")
            << "SELECT 2 - COUNT(DISTINCT e.EXMID) + SUM(NOT EXISTS (SELECT 1 FROM sheet h "
               "JOIN sheetdet d ON d.SHEETID = h.SHEETID WHERE h.EXMID = e.EXMID AND h.CLCODE = x.CLID "
               "AND d.MARKS IS NOT NULL)) FROM exmmast e JOIN excldet x ON x.EXID = e.EXMID";
        // Marks must be whole numbers; a subject with no FMARKS takes codes from -14 to -1, and
        // any other subject takes 0 up to FMARKS.
        QTest::newRow("mark outside its coding")
            << "SELECT COUNT(*) FROM sheetdet d JOIN sheet h ON h.SHEETID = d.SHEETID "
               "JOIN exsubmast x ON x.SUBJID = h.SUBID WHERE d.MARKS IS NOT NULL AND "
               "(d.MARKS <> FLOOR(d.MARKS) OR IF(x.FMARKS IS NULL, d.MARKS NOT BETWEEN -14 AND -1, "
               "d.MARKS NOT BETWEEN 0 AND x.FMARKS))";
        // The first part counts sheet lines that disagree with the student's class, section,
        // admission number or roll, or that name a student with CATCODE 0. The second counts
        // students on the roll of a sheet's class and section who have no line on that sheet.
        QTest::newRow("sheet roll differs from the class roll")
            << "SELECT (SELECT COUNT(*) FROM sheetdet d JOIN sheet h ON h.SHEETID = d.SHEETID "
               "JOIN studmast s ON s.STUDID = d.STUDID WHERE s.CLCODE <> h.CLCODE OR s.SECTION <> h.SECTION "
               "OR s.CATCODE = 0 OR d.ADMNO <> s.ADMNO OR d.RLNO <> s.ROLLNO) "
               "+ (SELECT COUNT(*) FROM sheet h JOIN studmast s ON s.CLCODE = h.CLCODE AND s.SECTION = h.SECTION "
               "AND s.CATCODE <> 0 WHERE NOT EXISTS (SELECT 1 FROM sheetdet d "
               "WHERE d.SHEETID = h.SHEETID AND d.STUDID = s.STUDID))";
    }

    void consistent()
    {
        QFETCH(QString, violations);
        const QVariant found = scalar(db(), violations);
        // An invalid result means the query failed, which must not pass as zero violations.
        QVERIFY2(found.isValid(), "query failed");
        QCOMPARE(found.toLongLong(), 0);
    }

    // The register is worth demonstrating: about 200 students, some newly
    // admitted, one or two who have left, most with terms paid.
    void registerIsVaried()
    {
        // NOTERMS -1 marks students with no terms yet and CATCODE 0 those who have left; one or
        // two must have left.
        QVERIFY(scalar(db(), "SELECT COUNT(*) FROM studmast").toInt() >= 180);
        QVERIFY(scalar(db(), "SELECT COUNT(*) FROM studmast WHERE NOTERMS = -1").toInt() > 0);
        QVERIFY(scalar(db(), "SELECT COUNT(*) FROM studmast WHERE NOTERMS > 0").toInt() > 100);
        const int left = scalar(db(), "SELECT COUNT(*) FROM studmast WHERE CATCODE = 0").toInt();
        QVERIFY(left >= 1 && left <= 2);
        QVERIFY(scalar(db(), "SELECT COUNT(*) FROM studmast WHERE CATCODE = 2").toInt() > 0);
        QVERIFY(scalar(db(), "SELECT COUNT(*) FROM studmast WHERE BYBUS <> 0").toInt() > 0);
    }

    // Certificates print the class in words; every class on the roll must
    // have a caption the class-word service knows.
    void classCaptionsHaveWords()
    {
        QSqlQuery query(db());
        // Only current classes are checked, and there must be exactly 15 of them.
        QVERIFY(query.exec("SELECT CLCAPTION FROM clmast WHERE CLCODE < 90"));
        int classes = 0;
        while (query.next()) {
            ++classes;
            // An empty string from ClassInWords means it has no words for that caption.
            QVERIFY2(!edvora::ClassInWords(query.value(0).toString()).isEmpty(),
                     qPrintable(query.value(0).toString()));
        }
        QCOMPARE(classes, 15);
    }

    void lateFeeLookupFindsOneHead()
    {
        QSqlQuery query(db());
        // Exactly one head may carry the LATE code, and its number must be positive.
        QVERIFY(query.exec("select ac_no from ac_master where AC_CODE='LATE'"));
        QVERIFY(query.next());
        QVERIFY(query.value(0).toInt() > 0);
        QVERIFY(!query.next());
    }

    void login_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("stat"); // -1: refused
        // The STAT column is expected to be 1 for ADMIN and 0 for CLERK.
        QTest::newRow("super user") << "ADMIN" << "admin" << 1;
        QTest::newRow("normal user") << "CLERK" << "clerk" << 0;
        QTest::newRow("wrong password") << "ADMIN" << "clerk" << -1;
        QTest::newRow("password in capitals") << "CLERK" << "CLERK" << -1;
    }

    void login()
    {
        QFETCH(QString, uid);
        QFETCH(QString, password);
        QFETCH(int, stat);
        QSqlQuery query(db());
        // The server hashes the typed password with MD5 and compares the result with passwd, so
        // case matters: 'CLERK' is refused where 'clerk' succeeds.
        QVERIFY(query.exec(QStringLiteral("select * from usertb where uid='%1' and passwd=md5('%2')")
                               .arg(uid, password)));
        // A refused login is a query that runs but finds no row.
        if (stat < 0) {
            QVERIFY(!query.next());
            return;
        }
        QVERIFY(query.next());
        QCOMPARE(query.value("STAT").toInt(), stat);
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
