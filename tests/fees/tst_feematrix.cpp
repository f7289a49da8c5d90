// The fee matrix screen's tables: profiles with their amounts and classes.

#include "AuditRows.h"
#include "TestDatabase.h"

#include "audit/AuditTrail.h"

#include "fees/logic/FeeMatrixTables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

// Each slot builds and fills its own database, so neither depends on what the other left behind.
class TestFeeMatrix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void detailsFollowTheProfile();
    void amountAndCounterChangesGoOnTheTrail();
};

void TestFeeMatrix::detailsFollowTheProfile()
{
    // Seeds two heads, two classes and two profiles. Profile 1 gets two amounts and both classes;
    // profile 2 gets one amount and no class.
    TestDatabase database;
    QString error;
    QVERIFY2(database.create(QStringLiteral("feematrix"), &error), qPrintable(error));
    QSqlDatabase db = database.connection();
    QSqlQuery query(db);
    for (const char *sql : {
             "INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY) VALUES (1, 'Tuition Fee', 'T', 1),"
             " (4, 'Annual Charges', 'A', 1)",
             "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (1, 'NUR', 'Nursery'), (2, 'LKG', 'Lower KG')",
             "INSERT INTO fee_prof (code, descr) VALUES (1, 'Pre-Primary'), (2, 'Staff ward')",
             "INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (4, 1, 3000), (1, 1, 1500), (1, 2, 900)",
             "INSERT INTO fee_prof_det (fee_prof_code, clcode) VALUES (1, 1), (1, 2)"})
        QVERIFY2(query.exec(QString::fromLatin1(sql)), qPrintable(query.lastError().text()));

    // Opening starts on the first profile. Its amounts come with Tuition Fee first and Annual
    // Charges' 3000 second, and its class rows carry the caption from clmast.
    FeeMatrixTables tables(db);
    QVERIFY2(tables.open(&error), qPrintable(error));
    Dataset &matrix = tables.tbfeematrix1();
    QCOMPARE(matrix.recordCount(), 2);
    QCOMPARE(matrix.valueAt(0, QStringLiteral("AC_NAME")).toString(), QStringLiteral("Tuition Fee"));
    QCOMPARE(matrix.valueAt(1, QStringLiteral("FEE")).toDouble(), 3000.0);
    QCOMPARE(tables.fee_prof_det().valueAt(1, QStringLiteral("CLCAPTION")).toString(), QStringLiteral("LKG"));

    // The second profile lists no classes; a new amount takes its code.
    QVERIFY(tables.tbFeeProf().next());
    QCOMPARE(tables.fee_prof_det().recordCount(), 0);
    QCOMPARE(matrix.recordCount(), 1);
    // FEE_PROF_CODE is never set; the saved row must still carry 2, the current profile.
    QVERIFY(matrix.insert());
    QVERIFY(matrix.setValue(QStringLiteral("AC_NO"), 4));
    QVERIFY(matrix.setValue(QStringLiteral("FEE"), 2000));
    QVERIFY2(matrix.post(), qPrintable(matrix.lastError()));
    QVERIFY(query.exec(QStringLiteral("SELECT FEE FROM fee_matrix WHERE AC_NO = 4 AND FEE_PROF_CODE = 2")) && query.next());
    QCOMPARE(query.value(0).toDouble(), 2000.0);
    // Closing the tables also closes the matrix dataset.
    tables.close();
    QVERIFY(!matrix.isActive());
}

// Every change of an amount, made through the grid, leaves one trail row
// with the amount before and after; a change the server refuses leaves none.
// A receipt counter moved by anything but the receipt routine is recorded.
void TestFeeMatrix::amountAndCounterChangesGoOnTheTrail()
{
    TestDatabase database;
    QString error;
    QVERIFY2(database.create(QStringLiteral("feematrixaudit"), &error), qPrintable(error));
    QSqlDatabase db = database.connection();
    QSqlQuery query(db);
    // Seeds one profile with two amounts and a receipt counter at 41 for 2026. It empties the
    // trail so that only this slot's rows are counted.
    for (const char *sql : {"INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY) VALUES (1, 'Tuition Fee', 'T', 1),"
                            " (4, 'Annual Charges', 'A', 1)",
                            "INSERT INTO fee_prof (code, descr) VALUES (1, 'Pre-Primary')",
                            "INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (1, 1, 1500), (4, 1, 3000)",
                            "INSERT INTO edvora_mrno_counter (acyear, last_no) VALUES (2026, 41)",
                            "TRUNCATE TABLE edvora_audit"})
        QVERIFY2(query.exec(QString::fromLatin1(sql)), qPrintable(query.lastError().text()));

    // Each trail row written from here on must carry ACCTS as its login.
    AuditTrail::setLoginId(QStringLiteral("ACCTS"));
    FeeMatrixTables tables(db);
    QVERIFY2(tables.open(&error), qPrintable(error));
    Dataset &matrix = tables.tbfeematrix1();
    // The first matrix row is head 1 at 1500; raising it to 1750 gives the first trail row.
    QVERIFY(matrix.setValue(QStringLiteral("FEE"), 1750));
    QVERIFY2(matrix.post(), qPrintable(matrix.lastError()));
    // Head 4 is taken in this profile: refused, and not on the trail.
    QVERIFY(matrix.setValue(QStringLiteral("AC_NO"), 4));
    QVERIFY(!matrix.post());
    matrix.cancel();
    QVERIFY(matrix.last());
    // Deleting head 4's row gives a trail row with the old 3000 and an empty after.
    QVERIFY2(matrix.remove(), qPrintable(matrix.lastError()));

    // The step from 41 to 42 leaves no trail row; the jump to 10 leaves one with 42 before and 10
    // after.
    QVERIFY(query.exec(QStringLiteral("UPDATE edvora_mrno_counter SET last_no = last_no + 1"))); // a receipt
    QVERIFY(query.exec(QStringLiteral("UPDATE edvora_mrno_counter SET last_no = 10")));          // by hand

    const QVector<AuditRow> trail = auditRows(db);
    // Three rows in order: the edit, the delete and the counter; the refused post left none.
    QCOMPARE(trail.size(), 3);
    QCOMPARE(trail.at(0).kind, QStringLiteral("fee-matrix"));
    QCOMPARE(trail.at(0).loginId, QStringLiteral("ACCTS"));
    QCOMPARE(trail.at(0).subject, QStringLiteral("profile 1 head 1"));
    QCOMPARE(trail.at(0).before.value(QStringLiteral("FEE")).toDouble(), 1500.0);
    QCOMPARE(trail.at(0).after.value(QStringLiteral("FEE")).toDouble(), 1750.0);
    QCOMPARE(trail.at(1).subject, QStringLiteral("profile 1 head 4"));
    QCOMPARE(trail.at(1).before.value(QStringLiteral("FEE")).toDouble(), 3000.0);
    QVERIFY(trail.at(1).after.isEmpty());
    QCOMPARE(trail.at(2).kind, QStringLiteral("receipt-counter"));
    QCOMPARE(trail.at(2).before.value(QStringLiteral("last_no")).toInt(), 42);
    QCOMPARE(trail.at(2).after.value(QStringLiteral("last_no")).toInt(), 10);
    // Written, never rewritten.
    QVERIFY(!query.exec(QStringLiteral("UPDATE edvora_audit SET login_id = 'X'")));
    QVERIFY(!query.exec(QStringLiteral("DELETE FROM edvora_audit")));
    QCOMPARE(auditRows(db).size(), 3);
    tables.close();
    // Clears the login so it is not stamped on anything done later in the run.
    AuditTrail::setLoginId({});
}

QTEST_GUILESS_MAIN(TestFeeMatrix)
#include "tst_feematrix.moc"
