// The fee matrix screen's tables: profiles with their amounts and classes.

#include "TestDatabase.h"

#include "fees/logic/FeeMatrixTables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

class TestFeeMatrix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void detailsFollowTheProfile();
};

void TestFeeMatrix::detailsFollowTheProfile()
{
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
    QVERIFY(matrix.insert());
    QVERIFY(matrix.setValue(QStringLiteral("AC_NO"), 4));
    QVERIFY(matrix.setValue(QStringLiteral("FEE"), 2000));
    QVERIFY2(matrix.post(), qPrintable(matrix.lastError()));
    QVERIFY(query.exec(QStringLiteral("SELECT FEE FROM fee_matrix WHERE AC_NO = 4 AND FEE_PROF_CODE = 2")) && query.next());
    QCOMPARE(query.value(0).toDouble(), 2000.0);
    tables.close();
    QVERIFY(!matrix.isActive());
}

QTEST_GUILESS_MAIN(TestFeeMatrix)
#include "tst_feematrix.moc"
