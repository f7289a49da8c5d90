// The audit trail list: its filters by day, user and kind, all bound.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "module/TMyData.h"
#include "reports/logic/audit/AuditTrailList.h"
#include "reports/ui/adhoc/ExportGrid.h"
#include "reports/ui/audit/TfrmAuditTrail.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

// Checks audittrail::load's filters on four seeded rows, and the TfrmAuditTrail screen opened on a
// TMyData connection to the same scratch database.
class TestAuditList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void filters_data();
    void filters();
    void screenShowsTheLastWeekThenFilters();

private:
    TestDatabase m_db;
};

void TestAuditList::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("auditlist"), &error), qPrintable(error));
    QSqlQuery query(m_db.connection());
    // The rows straddle midnight between 1 and 2 December, and one falls on 5 December, so the
    // day, user and kind filters each split them differently.
    QVERIFY2(query.exec(QStringLiteral(
                 "INSERT INTO edvora_audit (at_time, login_id, computer, kind, subject, before_value, after_value) VALUES"
                 " ('2026-12-01 09:00:00', 'ANITA', 'OFFICE1', 'receipt-delete', 'R1', '{\"FEE_AMT\":500}', NULL),"
                 " ('2026-12-01 23:59:59', 'BALA', 'OFFICE2', 'cheque-bounce', 'R2', NULL, NULL),"
                 " ('2026-12-02 00:00:00', 'ANITA', 'OFFICE1', 'fee-matrix', 'F1', NULL, NULL),"
                 " ('2026-12-05 10:00:00', 'BALA', 'OFFICE2', 'receipt-delete', 'R3', NULL, NULL)")),
             qPrintable(query.lastError().text()));
}

void TestAuditList::filters_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("subjects");
    // An invalid date or an empty string leaves that filter off. Subjects are expected in the
    // order the rows were inserted.
    QTest::newRow("everything") << QDate() << QDate() << "" << "" << QStringList{"R1", "R2", "F1", "R3"};
    // The last day counts up to its last second, not a second beyond.
    QTest::newRow("one whole day") << QDate(2026, 12, 1) << QDate(2026, 12, 1) << "" << ""
                                   << QStringList{"R1", "R2"};
    // A from-day of 2 December includes the row at exactly 00:00:00.
    QTest::newRow("from a day on") << QDate(2026, 12, 2) << QDate() << "" << "" << QStringList{"F1", "R3"};
    QTest::newRow("one user") << QDate() << QDate() << "BALA" << "" << QStringList{"R2", "R3"};
    QTest::newRow("one kind") << QDate() << QDate() << "" << "receipt-delete" << QStringList{"R1", "R3"};
    // The filters hold together: R3 is also a receipt-delete but belongs to BALA, so only R1 is
    // left.
    QTest::newRow("all three") << QDate(2026, 12, 1) << QDate(2026, 12, 31) << "ANITA" << "receipt-delete"
                               << QStringList{"R1"};
    // A typed value is a value, never part of the statement.
    QTest::newRow("quote in the user") << QDate() << QDate() << "x' OR '1'='1" << "" << QStringList{};
}

void TestAuditList::filters()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, login);
    QFETCH(QString, kind);
    QFETCH(QStringList, subjects);
    RowListData rows;
    QString error;
    // The filter is built from its fields in the order from, to, login, kind.
    QVERIFY2(audittrail::load(m_db.connection(), {from, to, login, kind}, &rows, &error), qPrintable(error));
    QCOMPARE(rows.fields(), audittrail::fields());
    QStringList found;
    for (int row = 0; row < rows.rowCount(); ++row)
        found << rows.value(row, QStringLiteral("Subject")).toString();
    QCOMPARE(found, subjects);
    // When the result starts with R1, its When column must read as the stored timestamp text, and
    // its Before column must keep the stored JSON unchanged.
    if (!subjects.isEmpty() && subjects.first() == QLatin1String("R1")) {
        QCOMPARE(rows.value(0, QStringLiteral("When")).toString(), QStringLiteral("2026-12-01 09:00:00"));
        QCOMPARE(rows.value(0, QStringLiteral("Before")).toString(), QStringLiteral("{\"FEE_AMT\":500}"));
    }
}

void TestAuditList::screenShowsTheLastWeekThenFilters()
{
    QTemporaryDir folder;
    TMyData data(folder.filePath(QStringLiteral("edvora.ini")));
    QString error;
    QVERIFY2(data.connectTo(m_db.params(), &error), qPrintable(error));
    // With today pinned to 5 December, the screen's default from-date is a week back, 28 November,
    // which covers all four rows.
    ScopedClock clock(QDate(2026, 12, 5));
    TfrmAuditTrail screen(data);
    screen.show();
    QCOMPARE(screen.findChild<QDateEdit *>(QStringLiteral("dtpFrom"))->date(), QDate(2026, 11, 28));
    QCOMPARE(screen.grid()->view()->model()->rowCount(), 4);

    screen.findChild<QLineEdit *>(QStringLiteral("edtLogin"))->setText(QStringLiteral("BALA"));
    auto *kind = screen.findChild<QComboBox *>(QStringLiteral("cmbKind"));
    kind->setCurrentIndex(kind->findData(QStringLiteral("receipt-delete")));
    // The new filters take effect on the click. BALA with receipt-delete leaves only R3.
    screen.findChild<QPushButton *>(QStringLiteral("btnShow"))->click();
    QCOMPARE(screen.grid()->view()->model()->rowCount(), 1);
    const QAbstractItemModel *model = screen.grid()->view()->model();
    // Subject is the fifth column, at index 4.
    QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Subject"));
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("R3"));
    // When EDVORA_SHOT is set, a picture of the screen is saved to the path it holds.
    if (!qEnvironmentVariableIsEmpty("EDVORA_SHOT"))
        screen.grab().save(qEnvironmentVariable("EDVORA_SHOT"));
    screen.reject();
}

QTEST_MAIN(TestAuditList)
#include "tst_auditlist.moc"
