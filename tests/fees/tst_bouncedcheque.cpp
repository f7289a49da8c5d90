// A returned cheque cancels every receipt it paid and puts the students'
// counters back.

#include "AuditRows.h"
#include "TestDatabase.h"

#include "audit/AuditTrail.h"

#include "fees/logic/BouncedCheque.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

namespace {

// Receipts 10 to 12 were paid by one cheque 777 on bank 1, 6000 in all (2000 + 1750 + 2250);
// receipt 13 carries the same cheque number on bank 2. Receipt 11 also collected the excursion
// charge, so cancelling it must mark the charge unpaid again.
const char *const fixture[] = {
    "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (5, 'STD.V', 'Class V')",
    "INSERT INTO bmast (BCODE, DESCR) VALUES (1, 'State Bank of India'), (2, 'Canara Bank')",
    // Three children of one family paid by cheque 777 of the State Bank; a
    // fourth student's cheque of the same number is from another bank.
    "INSERT INTO studmast (STUDID, ADMNO, NAME, FNAME, CLCODE, SECTION, CATCODE, NOTERMS, M_PHONE) VALUES"
    " (1, '1001', 'Anu Rao', 'Ravi Rao', 5, 'A', 1, 5, '9800000001'),"
    " (2, '1002', 'Binu Rao', 'Ravi Rao', 5, 'B', 1, 4, '9800000001'),"
    " (3, '1003', 'Chinu Rao', 'Ravi Rao', 5, 'A', 1, 6, '9800000001'),"
    " (4, '1004', 'Other Child', 'Someone', 5, 'A', 1, 2, NULL)",
    "INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, CASH, CHQ_NO, CHQ_AMT, DRAWN_ON, BRANCH, ADHOC) VALUES"
    " ('2026-27/000010', '2026-12-01', 1, 2, 5, 2000, 0, '777', 6000, 1, 1, 0),"
    " ('2026-27/000011', '2026-12-01', 2, 1, 4, 1750, 0, '777', 6000, 1, 1, 0),"
    " ('2026-27/000012', '2026-12-01', 3, 3, 6, 2250, 0, '777', 6000, 1, 1, 0),"
    " ('2026-27/000013', '2026-12-01', 4, 2, 2, 3000, 0, '777', 3000, 2, 1, 0)",
    "INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES"
    " ('2026-27/000010', 1, 2000, 2000), ('2026-27/000011', 1, 1000, 1000), ('2026-27/000011', 15, 750, 750),"
    " ('2026-27/000012', 1, 2250, 2250), ('2026-27/000013', 1, 3000, 3000)",
    "INSERT INTO adhocfee (studid, ac_no, amount, dt, paid, mr_no) VALUES (2, 15, 750, '2026-11-20', 1, '2026-27/000011')",
};

// Returns STUDID:NOTERMS/ADHOC for each receipt joined to its student, in student order, or the
// SQL error text when no row comes back; for example '1:5/0' is student 1 with counter 5 and an
// uncancelled receipt.
QString state(QSqlDatabase db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(s.STUDID, ':', s.NOTERMS, '/', f.ADHOC) ORDER BY s.STUDID) "
                              "FROM studmast s JOIN fee f ON f.STUDID = s.STUDID"));
    return query.next() ? query.value(0).toString() : query.lastError().text();
}

} // namespace

class TestBouncedCheque : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cancelsTheFamilysReceiptsOnce();
    void refusesWhenALaterReceiptExists();
    void cancelsNothingWhenTheTrailCannotBeWritten();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    TestDatabase m_db;
};

void TestBouncedCheque::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("bouncedcheque"), &error), qPrintable(error));
    QSqlQuery query(db());
    for (const char *sql : fixture)
        QVERIFY2(query.exec(QString::fromUtf8(sql)), qPrintable(query.lastError().text()));
}

void TestBouncedCheque::cancelsTheFamilysReceiptsOnce()
{
    // The login id is stored on each trail row and is checked below as CLERK.
    AuditTrail::setLoginId(QStringLiteral("CLERK"));
    BouncedCheque bounced(db());
    QString error;
    // Lists only receipts of cheque 777 drawn on bank 1: three, not four.
    QVERIFY2(bounced.search(QStringLiteral("777"), 1, &error), qPrintable(error));
    Dataset &found = bounced.receipts();
    QCOMPARE(found.recordCount(), 3);
    // The first row listed is the highest receipt number, 000012, with its student's name and bank
    // description looked up.
    QCOMPARE(found.valueAt(0, QStringLiteral("MR_NO")).toString(), QStringLiteral("2026-27/000012"));
    QCOMPARE(found.valueAt(0, QStringLiteral("NAME")).toString(), QStringLiteral("Chinu Rao"));
    QCOMPARE(found.valueAt(0, QStringLiteral("bank")).toString(), QStringLiteral("State Bank of India"));
    // Lastfee reads true on the third row; each of these receipts is its student's only one.
    QVERIFY(found.valueAt(2, QStringLiteral("Lastfee")).toBool());

    QStringList asked;
    // A declining callback cancels nothing; the question is asked once, and its exact text is
    // checked next.
    QCOMPARE(bounced.cancelFees([&](const QString &q) { asked << q; return false; }, &error),
             BouncedCheque::Outcome::NotConfirmed);
    QCOMPARE(asked, QStringList{"Want to cancel all fees ?"});
    const QString before = QStringLiteral("1:5/0,2:4/0,3:6/0,4:2/0");
    QCOMPARE(state(db()), before);

    QCOMPARE(bounced.cancelFees([](const QString &) { return true; }, &error), BouncedCheque::Outcome::Cancelled);
    // Each counter drops by its own receipt's terms; the other bank's
    // cheque of the same number is untouched.
    const QString after = QStringLiteral("1:3/2,2:3/2,3:3/2,4:2/0");
    // Worked: 5 - 2 = 3, 4 - 1 = 3 and 6 - 3 = 3 from each receipt's NOTERM; ADHOC 2 marks a
    // cancelled receipt, while student 4 keeps 2/0.
    QCOMPARE(state(db()), after);
    // One trail row per cancelled receipt, with who and the receipt as it was.
    const QVector<AuditRow> trail = auditRows(db());
    QCOMPARE(trail.size(), 3);
    QCOMPARE(trail.at(0).kind, QStringLiteral("cheque-bounce"));
    QCOMPARE(trail.at(0).subject, QStringLiteral("2026-27/000012"));
    QCOMPARE(trail.at(0).loginId, QStringLiteral("CLERK"));
    QVERIFY(!trail.at(0).computer.isEmpty());
    // before holds the receipt's values as read; after holds its ADHOC once cancelled.
    QCOMPARE(trail.at(0).before.value(QStringLiteral("ADHOC")).toInt(), 0);
    QCOMPARE(trail.at(0).before.value(QStringLiteral("FEE_AMT")).toDouble(), 2250.0);
    QCOMPARE(trail.at(0).after.value(QStringLiteral("ADHOC")).toInt(), 2);
    QVERIFY(trail.at(0).note.contains(QStringLiteral("777")));
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM fee_detail")) && query.next());
    // Lines are kept: all five fee_detail rows remain after cancelling.
    QCOMPARE(query.value(0).toInt(), 5);
    // The excursion the cheque was to pay for is owed again.
    QVERIFY(query.exec(QStringLiteral("SELECT CONCAT(paid, '/', IFNULL(mr_no, '-')) FROM adhocfee")) && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("0/-"));

    // The same cheque again: found, but no counter moves twice.
    QVERIFY(bounced.search(QStringLiteral("777"), 1, &error));
    QCOMPARE(found.recordCount(), 3);
    // A second cancel reports Cancelled again, but receipts already at ADHOC 2 are not counted
    // back, so the counters and the trail's three rows stay.
    QCOMPARE(bounced.cancelFees([](const QString &) { return true; }, &error), BouncedCheque::Outcome::Cancelled);
    QCOMPARE(state(db()), after);
    QCOMPARE(auditRows(db()).size(), 3);

    // A null bank matches no receipt.
    QVERIFY(bounced.search(QStringLiteral("777"), QVariant(), &error));
    QCOMPARE(found.recordCount(), 0);
}

// Runs after the first test on the same database; its receipts belong to students 5 and 6, which
// this test adds itself, so the first test's rows are not touched.
void TestBouncedCheque::refusesWhenALaterReceiptExists()
{
    QSqlQuery query(db());
    // Cheque 888 paid students 5 and 6; student 6 also has a later cash receipt, 000022, and that
    // receipt blocks the automatic cancel.
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, CASH, CHQ_NO, CHQ_AMT, DRAWN_ON, ADHOC) VALUES"
        " ('2026-27/000020', '2026-12-02', 5, 1, 1, 500, 0, '888', 900, 1, 0),"
        " ('2026-27/000021', '2026-12-02', 6, 1, 1, 400, 0, '888', 900, 1, 0),"
        " ('2026-27/000022', '2026-12-09', 6, 1, 2, 400, 1, NULL, NULL, NULL, 0)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, NOTERMS) VALUES"
                                      " (5, 'Five', 5, 1, 1), (6, 'Six', 5, 1, 2)")));
    BouncedCheque bounced(db());
    QString error;
    QVERIFY(bounced.search(QStringLiteral("888"), 1, &error));
    QCOMPARE(bounced.receipts().recordCount(), 2);
    bool asked = false;
    QCOMPARE(bounced.cancelFees([&](const QString &) { asked = true; return true; }, &error),
             BouncedCheque::Outcome::NotPossible);
    // NotPossible is decided before asking, so the callback is never called.
    QVERIFY(!asked);
    QCOMPARE(QString::fromLatin1(BouncedCheque::NotPossibleMessage),
             QStringLiteral("Auto cancellation not possible. Cancel Manually ."));
    QVERIFY(query.exec(QStringLiteral("SELECT SUM(NOTERMS), SUM(ADHOC) FROM studmast s JOIN fee f ON f.STUDID = s.STUDID "
                                      "WHERE s.STUDID IN (5, 6)")) && query.next());
    // The join repeats student 6's counter once for each of its two receipts: 1 + 2 + 2 = 5,
    // unchanged.
    QCOMPARE(query.value(0).toInt(), 1 + 2 + 2);
    QCOMPARE(query.value(1).toInt(), 0);
}

// A cancellation the trail cannot record is not made: the change and its
// trail row land together or not at all.
void TestBouncedCheque::cancelsNothingWhenTheTrailCannotBeWritten()
{
    QSqlQuery query(db());
    // Emptying the trail first lets the final check expect zero rows rather than the three left by
    // the first test.
    QVERIFY(query.exec(QStringLiteral("TRUNCATE TABLE edvora_audit")));
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, CASH, CHQ_NO, CHQ_AMT, DRAWN_ON, ADHOC) VALUES"
        " ('2026-27/000030', '2026-12-03', 7, 1, 1, 500, 0, '999', 500, 1, 0)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, NOTERMS) VALUES"
                                      " (7, 'Seven', 5, 1, 1)")));
    // The trigger makes every trail insert fail with the message 'trail refused'.
    QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER audit_refused BEFORE INSERT ON edvora_audit FOR EACH ROW "
                                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'trail refused'")));
    BouncedCheque bounced(db());
    QString error;
    QVERIFY(bounced.search(QStringLiteral("999"), 1, &error));
    QCOMPARE(bounced.cancelFees([](const QString &) { return true; }, &error), BouncedCheque::Outcome::Failed);
    // Dropped before the checks, so a failing comparison does not leave the trigger in place for
    // later tests.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER audit_refused")));
    QCOMPARE(error, QStringLiteral("trail refused"));
    QVERIFY(query.exec(QStringLiteral("SELECT s.NOTERMS, f.ADHOC FROM studmast s JOIN fee f ON f.STUDID = s.STUDID "
                                      "WHERE s.STUDID = 7")) && query.next());
    // Counter 1 and ADHOC 0 show that the cancellation was not kept once its trail row failed.
    QCOMPARE(query.value(0).toInt(), 1);
    QCOMPARE(query.value(1).toInt(), 0);
    QCOMPARE(auditRows(db()).size(), 0);
}

QTEST_GUILESS_MAIN(TestBouncedCheque)
#include "tst_bouncedcheque.moc"
