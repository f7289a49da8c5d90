// The fee collection on the demo school: "&Auto" charges what the school's
// own receipts charged, and a new receipt continues its numbering.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "db/SchemaInstaller.h"
#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/ReceiptRemoval.h"
#include "fees/logic/ReceiptTables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

namespace {

// Reads a receipt's detail lines back from fee_detail as "head:amount" strings. It sorts by head
// and then by amount, so two receipts with the same heads and amounts give equal lists whatever
// order the lines were written in. A number with no lines, or a query that fails, gives an empty
// list.
QStringList lines(QSqlDatabase db, const QString &mrNo)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT AC_NO, AC_AMTPAID FROM fee_detail WHERE MR_NO = ? ORDER BY AC_NO, AC_AMTPAID"));
    query.addBindValue(mrNo);
    query.exec();
    QStringList out;
    while (query.next())
        out << QStringLiteral("%1:%2").arg(query.value(0).toInt()).arg(query.value(1).toDouble(), 0, 'f', 2);
    return out;
}

// Sets the server session's timestamp to 10:00 on the given day, so NOW() and CURDATE() on this
// connection answer with that day. Returns whether the statement ran.
bool setDate(QSqlDatabase db, const QDate &date)
{
    QSqlQuery query(db);
    // For 5 Dec 2026 this runs SET timestamp = UNIX_TIMESTAMP('2026-12-05 10:00:00').
    return query.exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1 10:00:00')").arg(date.toString(Qt::ISODate)));
}

} // namespace

// Both slots share one demo database, created once in initTestCase. The replay slot puts every
// counter back and cancels every receipt it starts, so the second slot sees the demo data as
// installed.
class TestFeeDemo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void autoFillChargesWhatTheSchoolCharged();
    void newReceiptContinuesTheNumbers();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    TestDatabase m_db;
    // The ac_no of the head whose AC_CODE is LATE; each ReceiptTables below is built with it.
    int m_lateFee = 0;
};

// Creates the "feedemo" database and runs the demo folder's scripts into it. It then looks up the
// late-fee head, and fails if the demo has no head coded LATE.
void TestFeeDemo::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("feedemo"), &error), qPrintable(error));
    QVERIFY2(SchemaInstaller(db()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("select ac_no from ac_master where AC_CODE='LATE'")) && query.next());
    m_lateFee = query.value(0).toInt();
}

// Replays a sample of the demo's own receipts through the auto-fill and requires identical lines.
// For each one it sets the date, rewinds the student's counter and starts a new receipt with the
// same student and term count. It then runs FeeAutoFill, compares, cancels the receipt and
// restores the counter.
void TestFeeDemo::autoFillChargesWhatTheSchoolCharged()
{
    // Regular receipts that collected no ad-hoc charge, of students with no
    // charge waiting now, with the counter each student had before each of
    // them.
    QSqlQuery query(db());
    // The last column is the counter before the receipt. A receipt with TERM 9 and NOTERM 1 gives
    // 8. One with TERM equal to NOTERM gives 0, or -1 when the student's DOA is on or after
    // 2026-01-01.
    QVERIFY(query.exec(QStringLiteral(
        "SELECT f.MR_NO, f.STUDID, f.NOTERM, f.MR_DATE, s.NOTERMS, "
        "IF(f.TERM = f.NOTERM, IF(s.DOA >= '2026-01-01', -1, 0), f.TERM - f.NOTERM) "
        "FROM fee f JOIN studmast s ON s.STUDID = f.STUDID "
        "WHERE f.ADHOC = 0 AND NOT EXISTS (SELECT 1 FROM adhocfee a WHERE a.mr_no = f.MR_NO) "
        "AND NOT EXISTS (SELECT 1 FROM adhocfee a WHERE a.studid = f.STUDID AND a.paid = 0) "
        "ORDER BY f.MR_NO")));
    // counterNow is the student's NOTERMS as the demo holds it today, and counterBefore is the
    // computed column above; the loop moves between the two.
    struct Sample {
        QString mrNo;
        int studId, noterm;
        QDate date;
        int counterNow, counterBefore;
    };
    QVector<Sample> samples;
    for (int row = 0; query.next(); ++row) {
        // Only rows 0, 9, 18 and so on are kept, so 200 matching receipts would give 23 samples.
        if (row % 9 == 0)
            samples.append({query.value(0).toString(), query.value(1).toInt(), query.value(2).toInt(),
                            query.value(3).toDate(), query.value(4).toInt(), query.value(5).toInt()});
    }
    // More than 20 samples needs at least 181 matching receipts, since the 21st sample is row 180.
    QVERIFY(samples.size() > 20);

    FeeSession session;
    // One set of tables is opened for the whole loop; each pass ends with cancelNew, so the next
    // insert starts on a clean receipt.
    ReceiptTables tables(db(), session, m_lateFee);
    QString error;
    QVERIFY(tables.open(&error));
    for (const Sample &s : std::as_const(samples)) {
        // The application clock and the server's session date are both moved to the original
        // receipt's day, so date-based choices on either side see that day.
        ScopedClock clock(s.date);
        QVERIFY(setDate(db(), s.date));
        // Rewinding NOTERMS lets the auto-fill see the student as they stood just before the
        // original receipt was taken.
        QVERIFY(query.exec(QStringLiteral("UPDATE studmast SET NOTERMS = %1 WHERE STUDID = %2").arg(s.counterBefore).arg(s.studId)));
        ReceiptTable &fee = tables.tbfee();
        QVERIFY(fee.insert());
        fee.setValue(QStringLiteral("STUDID"), s.studId);
        fee.setValue(QStringLiteral("NOTERM"), s.noterm);
        QVERIFY2(FeeAutoFill(tables).run(&error), qPrintable(error));
        // The number the auto-fill gave the new, unposted receipt. lines() reads fee_detail by
        // this number, so the filled lines must already be in the table.
        const QString filled = fee.value(QStringLiteral("MR_NO")).toString();
        QVERIFY2(lines(db(), filled) == lines(db(), s.mrNo),
                 qPrintable(s.mrNo + QStringLiteral(": ") + lines(db(), filled).join(QLatin1Char(' '))
                            + QStringLiteral(" vs ") + lines(db(), s.mrNo).join(QLatin1Char(' '))));
        // Discards the unsaved receipt. The next line puts the counter back to its present value,
        // leaving the student as the demo has them.
        ReceiptRemoval(tables).cancelNew();
        QVERIFY(query.exec(QStringLiteral("UPDATE studmast SET NOTERMS = %1 WHERE STUDID = %2").arg(s.counterNow).arg(s.studId)));
    }
}

// Collects two terms, in cash, for a newly admitted student. It checks that the pending ad-hoc
// charge is filled in, and that the saved receipt takes the next number in the 2026-27 series. It
// also checks that the student's counter and the ad-hoc row are updated.
void TestFeeDemo::newReceiptContinuesTheNumbers()
{
    ScopedClock clock(QDate(2026, 12, 5));
    QVERIFY(setDate(db(), QDate(2026, 12, 5)));
    QSqlQuery query(db());
    // A student admitted in November: nothing paid yet, the diary and
    // identity card waiting as an ad-hoc charge.
    QVERIFY(query.exec(QStringLiteral("SELECT s.STUDID, (SELECT COUNT(*) FROM fee WHERE MR_NO LIKE '2026-27/%') "
                                      "FROM studmast s JOIN adhocfee a ON a.studid = s.STUDID AND a.paid = 0 AND a.ac_no = 16 "
                                      "WHERE s.NOTERMS = -1 AND s.CATCODE <> 0 ORDER BY s.STUDID LIMIT 1"))
            && query.next());
    const int studId = query.value(0).toInt();
    // The count of receipts already numbered in the 2026-27 series; with 41 of them, the new
    // receipt must be 2026-27/000042.
    const int saved = query.value(1).toInt();

    FeeSession session;
    ReceiptTables tables(db(), session, m_lateFee);
    QString error;
    QVERIFY(tables.open(&error));
    ReceiptTable &fee = tables.tbfee();
    QVERIFY(fee.insert());
    fee.setValue(QStringLiteral("STUDID"), studId);
    fee.setValue(QStringLiteral("NOTERM"), 2);
    // Marked as cash, so the receipt needs no cheque details to post.
    fee.setValue(QStringLiteral("CASH"), 1);
    QVERIFY2(FeeAutoFill(tables).run(&error), qPrintable(error));
    // The ad-hoc head 16 charge of 250 must be among the filled lines before the receipt is saved.
    QVERIFY(lines(db(), fee.value(QStringLiteral("MR_NO")).toString()).contains(QStringLiteral("16:250.00")));
    QVERIFY2(fee.post(), qPrintable(fee.lastError()));
    const QString number = fee.value(QStringLiteral("MR_NO")).toString();
    // saved + 1 is zero-padded to six digits in base 10.
    QCOMPARE(number, QStringLiteral("2026-27/%1").arg(saved + 1, 6, 10, QLatin1Char('0')));
    // After posting, the counter reads 2, the ad-hoc row is marked paid, and it carries the new
    // receipt's number.
    QVERIFY(query.exec(QStringLiteral("SELECT s.NOTERMS, a.paid, a.mr_no FROM studmast s JOIN adhocfee a "
                                      "ON a.studid = s.STUDID AND a.ac_no = 16 WHERE s.STUDID = %1").arg(studId))
            && query.next());
    QCOMPARE(query.value(0).toInt(), 2);
    QCOMPARE(query.value(1).toInt(), 1);
    QCOMPARE(query.value(2).toString(), number);
}

// Runs the tests with a core application only; no widgets are used here.
QTEST_GUILESS_MAIN(TestFeeDemo)
#include "tst_feedemo.moc"
