// Saves whose connection drops at COMMIT: the server may have committed
// without the program hearing so. A save that landed is reported as saved
// (never entered twice); one that did not is reported failed and leaves
// nothing behind.

#include "DroppingProxy.h"
#include "TestDatabase.h"

#include "core/Clock.h"
#include "fees/logic/BouncedCheque.h"
#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/ReceiptRemoval.h"
#include "fees/logic/ReceiptTables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

namespace {

// The rows are loaded once for the whole case. They give one compulsory tuition head of 1000 on
// fee profile 1, one class, one bank, and student 1 on that profile with NOTERMS 3. cleanup
// removes only receipts and the number counter, and puts NOTERMS back to 3, so these rows serve
// every test.
const char *const fixture[] = {
    "INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY, AC_CODE) VALUES (1, 'Tuition Fee', 'T', 1, 'TUITION')",
    "INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (1, 1, 1000)",
    "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (5, 'STD.V', 'Class V')",
    "INSERT INTO bmast (BCODE, DESCR) VALUES (1, 'State Bank of India')",
    "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, CATCODE, DOA, NOTERMS, FEE_PROF_CODE, BYBUS) VALUES"
    " (1, 'A1', 'Asha Verma', 5, 'A', 1, '2026-03-20', 3, 1, 0)",
};

// Returns the first column of the first row. If the query fails or finds no row, it returns the
// error text in place of the value, so a failed comparison shows the server's message.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return query.lastError().text();
    return query.value(0);
}

} // namespace

// Each test drives the fee code over the connection named "proxied", which goes through m_proxy.
// The test then reads the outcome over m_db's own connection, which does not, so the checks see
// what the server actually holds.
class TestInDoubtSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void receiptSave_data();
    void receiptSave();
    void receiptDeleteThatLandedIsReportedDone();
    void bouncedChequeThatLandedIsReportedDone();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    QString newFilledReceipt();

    TestDatabase m_db;
    // Created once in initTestCase and kept for all tests, so its drop counter keeps growing
    // across tests; receiptSave therefore compares against a count taken just before the save.
    std::unique_ptr<DroppingProxy> m_proxy;
    std::unique_ptr<ScopedClock> m_clock;
    std::unique_ptr<FeeSession> m_session;
    std::unique_ptr<ReceiptTables> m_tables;
    // Messages that tbfee reports through onError; init empties the list before each test.
    QStringList m_errors;
};

void TestInDoubtSave::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("indoubtsave"), &error), qPrintable(error));
    QSqlQuery query(db());
    for (const char *sql : fixture)
        QVERIFY2(query.exec(QString::fromUtf8(sql)), qPrintable(query.lastError().text()));
    // The proxy forwards to the test server's own socket; init points each new connection at the
    // proxy's socket in its place.
    m_proxy = std::make_unique<DroppingProxy>(m_db.params().socket);
    QVERIFY2(m_proxy->listen(&error), qPrintable(error));
}

void TestInDoubtSave::init()
{
    // A fresh connection is opened for every test, because a test may leave the previous one
    // dropped by the proxy.
    ConnectionParams params = m_db.params();
    params.socket = m_proxy->socketPath();
    QString error;
    QSqlDatabase proxied = openConnection(params, QStringLiteral("proxied"), &error);
    QVERIFY2(proxied.isOpen(), qPrintable(error));
    // Pins the program's date to 5 December 2026 for as long as m_clock lives; cleanup releases
    // it.
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
    m_session = std::make_unique<FeeSession>();
    // ReceiptTables works on the proxied connection, so every save and delete it makes passes
    // through the proxy.
    m_tables = std::make_unique<ReceiptTables>(proxied, *m_session, 0);
    m_errors.clear();
    m_tables->tbfee().onError = [this](const QString &message) { m_errors << message; };
    QVERIFY2(m_tables->open(&error), qPrintable(error));
}

void TestInDoubtSave::cleanup()
{
    // The tables are closed and destroyed before the connection is closed and removed.
    // QSqlDatabase::removeDatabase expects no query or table still to be using the connection.
    m_tables->close();
    m_tables.reset();
    QSqlDatabase::database(QStringLiteral("proxied"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("proxied"));
    QSqlQuery query(db());
    // Clearing these three tables and restoring NOTERMS to 3 lets the next test start from the
    // fixture alone, with the receipt numbering started over.
    for (const char *sql : {"DELETE FROM fee", "DELETE FROM fee_detail", "DELETE FROM edvora_mrno_counter",
                            "UPDATE studmast SET NOTERMS = 3"})
        QVERIFY(query.exec(QString::fromLatin1(sql)));
    m_clock.reset();
}

// Starts a new receipt for student 1 paying one term and lets FeeAutoFill fill in the rest.
// Returns an empty string on success, otherwise the error from the insert or from the fill.
QString TestInDoubtSave::newFilledReceipt()
{
    ReceiptTable &fee = m_tables->tbfee();
    if (!fee.insert())
        return fee.lastError();
    fee.setValue(QStringLiteral("STUDID"), 1);
    fee.setValue(QStringLiteral("NOTERM"), 1);
    QString error;
    FeeAutoFill(*m_tables).run(&error);
    return error;
}

// The "landed" column is true for the row where the connection drops after the server committed,
// and false for the row where it drops before the commit arrived.
void TestInDoubtSave::receiptSave_data()
{
    QTest::addColumn<int>("drop");
    QTest::addColumn<bool>("landed");
    QTest::newRow("after the server committed") << int(DroppingProxy::Drop::AfterCommit) << true;
    QTest::newRow("before the commit arrived") << int(DroppingProxy::Drop::InsteadOfCommit) << false;
}

void TestInDoubtSave::receiptSave()
{
    QFETCH(int, drop);
    QFETCH(bool, landed);
    QVERIFY(newFilledReceipt().isEmpty());
    ReceiptTable &fee = m_tables->tbfee();
    // Arms the proxy with the row's kind of drop; the count taken next lets the check after post
    // confirm that exactly one drop happened during the save.
    m_proxy->arm(DroppingProxy::Drop(drop));
    const int droppedBefore = m_proxy->dropped();

    const bool saved = fee.post();
    QVERIFY2(saved == landed, qPrintable(m_errors.join('\n') + fee.lastError() + m_tables->tbfeeDetail().lastError()));
    QCOMPARE(m_proxy->dropped(), droppedBefore + 1);
    // Checked on the direct connection: when the save landed, there is one receipt and student 1's
    // NOTERMS has gone from 3 to 4 for the one term paid; otherwise there is no receipt and
    // NOTERMS is still 3.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM fee").toInt(), landed ? 1 : 0);
    QCOMPARE(scalar(db(), "SELECT NOTERMS FROM studmast WHERE STUDID = 1").toInt(), landed ? 4 : 3);
    if (landed) {
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
        // A save that landed leaves the record out of insert state, showing the same MR_NO the
        // server stored, and with no detail row still numbered with a TMP prefix.
        QVERIFY(!fee.isNew());
        QCOMPARE(fee.value("MR_NO"), scalar(db(), "SELECT MR_NO FROM fee"));
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM fee_detail WHERE MR_NO LIKE 'TMP%'").toInt(), 0);
        return;
    }
    // A save that did not land gives exactly one error, and that error mentions the connection.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.constFirst().contains("connection", Qt::CaseInsensitive), qPrintable(m_errors.constFirst()));
    // The connection is back: the same receipt, filled again, saves once.
    QVERIFY(newFilledReceipt().isEmpty());
    QVERIFY2(fee.post(), qPrintable(m_errors.join('\n')));
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM fee").toInt(), 1);
    QCOMPARE(scalar(db(), "SELECT NOTERMS FROM studmast WHERE STUDID = 1").toInt(), 4);
}

// The receipt is first saved without a drop; then the delete's connection is dropped after commit.
// The delete must still report success, the receipt must be gone, and NOTERMS must go back from 4
// to 3.
void TestInDoubtSave::receiptDeleteThatLandedIsReportedDone()
{
    QVERIFY(newFilledReceipt().isEmpty());
    QVERIFY2(m_tables->tbfee().post(), qPrintable(m_errors.join('\n') + m_tables->tbfee().lastError()
                                                  + m_tables->tbfeeDetail().lastError()));
    m_proxy->arm(DroppingProxy::Drop::AfterCommit);
    QString error;
    QVERIFY2(ReceiptRemoval(*m_tables).deleteReceipt(&error), qPrintable(error));
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM fee").toInt(), 0);
    QCOMPARE(scalar(db(), "SELECT NOTERMS FROM studmast WHERE STUDID = 1").toInt(), 3);
}

void TestInDoubtSave::bouncedChequeThatLandedIsReportedDone()
{
    QSqlQuery query(db());
    // Written straight to the server: cheque 777 for 2000 covers 2 terms ending at term 3 for
    // student 1, whose NOTERMS is 3 from the fixture.
    QVERIFY(query.exec("INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, CASH, CHQ_NO, CHQ_AMT, "
                       "DRAWN_ON, BRANCH, ADHOC) VALUES ('2026-27/000010', '2026-12-01', 1, 2, 3, 2000, 0, '777', "
                       "2000, 1, 1, 0)"));
    // BouncedCheque gets the proxied connection by name; false asks Qt not to open it again.
    BouncedCheque bounce(QSqlDatabase::database(QStringLiteral("proxied"), false));
    QString error;
    QVERIFY2(bounce.search("777", 1, &error), qPrintable(error));
    m_proxy->arm(DroppingProxy::Drop::AfterCommit);
    // The confirmation callback always answers yes, so cancelFees goes through to the commit that
    // the proxy then drops.
    QCOMPARE(bounce.cancelFees([](const QString &) { return true; }, &error), BouncedCheque::Outcome::Cancelled);
    // "1/2" is NOTERMS 3 less the receipt's 2 terms, then "/", then the ADHOC value the cancelled
    // receipt is left with.
    QCOMPARE(scalar(db(), "SELECT CONCAT(NOTERMS, '/', ADHOC) FROM studmast JOIN fee USING (STUDID)").toString(),
             QStringLiteral("1/2"));
}

QTEST_GUILESS_MAIN(TestInDoubtSave)
#include "tst_indoubtsave.moc"
