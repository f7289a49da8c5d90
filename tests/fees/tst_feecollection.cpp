// Fee collection on the real database: the automatic fill, the save of a
// receipt with its counter, number, cheque carry-over and ad-hoc marks, and
// cancelling and deleting receipts.

#include "AuditRows.h"
#include "TestDatabase.h"

#include "core/Clock.h"
#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/FeeInquiries.h"
#include "fees/logic/ReceiptCleanup.h"
#include "fees/logic/ReceiptDocument.h"
#include "fees/logic/ReceiptRemoval.h"
#include "fees/logic/ReceiptTables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

namespace {

// Heads of the fixture school. Head 5 has no amount for any profile, so it
// is never charged although it is compulsory.
const char *const fixture[] = {
    "INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY, AC_CODE) VALUES"
    " (1, 'Tuition Fee', 'T', 1, 'TUITION'), (2, 'Admission Fee', 'I', 1, 'ADM'),"
    " (3, 'Caution Money', 'I', 1, 'CAUTION'), (4, 'Annual Charges', 'A', 1, 'ANNUAL'),"
    " (5, 'Computer Fee', 'T', 1, 'COMP'), (12, 'Bus Fee', 'T', 0, 'BUS'), (13, 'Late Fee', 'T', 0, 'LATEFEE'),"
    " (14, 'Fine', 'T', 0, 'LATE'), (15, 'Excursion', 'A', 0, 'EXC')",
    // Profile 1: the regular amounts; 2: the same with a fine of 100 per
    // overdue term; 3 and 4: one term head only (2000 and 1500).
    "INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES"
    " (1, 1, 1000), (2, 1, 2000), (3, 1, 500), (4, 1, 3000), (12, 1, 700), (13, 1, 50),"
    " (1, 2, 1000), (14, 2, 100),"
    " (1, 3, 2000), (1, 4, 1500)",
    "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (5, 'STD.V', 'Class V'), (14, 'XI', 'Class XI'),"
    " (15, 'XII', 'Class XII'), (16, 'XIII', 'Class XIII')",
    "INSERT INTO bmast (BCODE, DESCR) VALUES (1, 'State Bank of India'), (2, 'Canara Bank')",
    "INSERT INTO brmast (BCODE, DESCR) VALUES (1, 'Main Branch'), (2, 'M.P. Nagar')",
    "INSERT INTO qorra_fee (yr, cdep, adep) VALUES (2014, 300, 500)",
    // Students: 1 regular, 2 by bus, 3 class XII and 4 class XIII admitted
    // in 2014, 5 with a fine, 6 to 8 three children paying by one cheque,
    // 9 for ad-hoc charges.
    "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, CATCODE, DOA, NOTERMS, FEE_PROF_CODE, BYBUS) VALUES"
    " (1, 'A1', 'Asha Verma', 5, 'A', 1, '2026-03-20', -1, 1, 0),"
    " (2, 'A2', 'Bus Rider', 5, 'A', 1, '2026-03-20', 3, 1, 1),"
    " (3, 'A3', 'Senior Twelve', 15, 'A', 1, '2014-04-02', -1, 1, 0),"
    " (4, 'A4', 'Senior Thirteen', 16, 'A', 1, '2014-04-02', -1, 1, 0),"
    " (5, 'A5', 'Late Payer', 5, 'B', 1, '2026-03-20', 3, 2, 0),"
    " (6, 'A6', 'First Child', 5, 'A', 1, '2026-03-20', 3, 3, 0),"
    " (7, 'A7', 'Second Child', 5, 'A', 1, '2026-03-20', 3, 3, 0),"
    " (8, 'A8', 'Third Child', 5, 'A', 1, '2026-03-20', 3, 4, 0),"
    " (9, 'A9', 'Trip Goer', 5, 'B', 1, '2026-03-20', 3, 1, 0)",
};

// Runs the statements in order and stops at the first failure, returning that statement followed
// by the server's message; an empty result means every statement ran, which callers test with
// isEmpty.
QString execAll(QSqlDatabase db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &sql : statements)
        if (!query.exec(sql))
            return sql + QStringLiteral(": ") + query.lastError().text();
    return {};
}

// Returns the first column of the first row, or an invalid QVariant when the query fails or
// returns no row, so an isNull() check accepts both a missing row and an SQL NULL.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

// The lines on screen as "head:paid", in the order they are shown.
QStringList shownLines(Dataset &lines)
{
    // Amounts are printed with no decimals, so a paid value of 1000.00 reads '1000' in '1:1000'.
    QStringList out;
    for (int row = 0; row < lines.recordCount(); ++row)
        out << QStringLiteral("%1:%2").arg(lines.valueAt(row, QStringLiteral("AC_NO")).toInt())
                   .arg(lines.valueAt(row, QStringLiteral("AC_AMTPAID")).toDouble(), 0, 'f', 0);
    return out;
}

} // namespace

// Each test gets a fresh clock, session, tables and error list from init. cleanup empties the
// receipts, the trail and the number counter and resets the counters to the fixture's values, so
// no test depends on another's receipts.
class TestFeeCollection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Declared first, so QtTest runs it before the others.
    void temporaryNumbersOfTwoSchoolsDoNotShareALock();
    void autoFillChoosesHeads_data();
    void autoFillChoosesHeads();
    void autoFillTwiceGivesTheSameLines();
    void autoFillNeedsAStudent();
    void firstReceiptSetsCounterTermAndNumber();
    void adhocChargeIsASecondLineAndMarkedOnSave();
    void chequeBalanceIsCarriedToTheNextReceipts();
    void additionalCollectionKeepsTheCounter();
    void linesSetTheReceiptAmount();
    void deletingAReceiptPutsEverythingBack();
    void failedSaveLeavesNothingBehind_data();
    void failedSaveLeavesNothingBehind();
    void cancelAndAbandonedLinesAreRemoved();
    void browsesEveryReceipt();
    void numberTakesTheSchoolYearOfTheReceiptsDate();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    // A new receipt for the student, filled by "&Auto"; QVERIFY-style checks
    // are left to the caller through the returned error.
    QString newFilledReceipt(int studId, int noterm = 1, const QDate &date = {});
    // Posts the receipt on screen; a failure reaches m_errors through the onError handler set in
    // init.
    bool save();

    TestDatabase m_db;
    // Held by pointer so that init can pin the date afresh and cleanup can release it after the
    // rows are deleted.
    std::unique_ptr<ScopedClock> m_clock;
    // Shared by reference with m_tables; it carries the cheque balance bal_fee and the pending
    // ad-hoc charges adhocfee_arr from one receipt to the next.
    std::unique_ptr<FeeSession> m_session;
    std::unique_ptr<ReceiptTables> m_tables;
    // Messages reported by the receipt table, cleared for each test; failedSaveLeavesNothingBehind
    // expects exactly one.
    QStringList m_errors;
};

void TestFeeCollection::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("feecollection"), &error), qPrintable(error));
    QStringList statements;
    for (const char *sql : fixture)
        statements << QString::fromUtf8(sql);
    // The server's date (fines, the school year of a receipt number) and
    // the program's date agree: 5 December 2026.
    statements << QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-12-05 10:00:00')");
    const QString failed = execAll(db(), statements);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestFeeCollection::init()
{
    // The program's date is pinned to 5 December 2026, the same day as the server timestamp set in
    // initTestCase.
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
    // cleanup has already reset the tables, so replacing the session here leaves no table
    // referring to the old one.
    m_session = std::make_unique<FeeSession>();
    m_tables = std::make_unique<ReceiptTables>(db(), *m_session, 14);
    m_errors.clear();
    // Installed before open, so messages from the receipt table during this test land in m_errors.
    m_tables->tbfee().onError = [this](const QString &message) { m_errors << message; };
    QString error;
    QVERIFY2(m_tables->open(&error), qPrintable(error));
}

void TestFeeCollection::cleanup()
{
    // The tables are closed and dropped before the rows under them are deleted.
    m_tables->close();
    m_tables.reset();
    // NOTERMS goes back to -1 for students 1, 3 and 4 and to 3 for the rest, as in the fixture;
    // emptying edvora_mrno_counter makes each test's first number 000001.
    const QString failed = execAll(db(), {QStringLiteral("DELETE FROM fee"), QStringLiteral("DELETE FROM fee_detail"),
                                          QStringLiteral("DELETE FROM adhocfee"), QStringLiteral("TRUNCATE TABLE edvora_audit"),
                                          QStringLiteral("DELETE FROM edvora_mrno_counter"),
                                          QStringLiteral("UPDATE studmast SET NOTERMS = 3 WHERE STUDID <> 1 AND STUDID <> 3 AND STUDID <> 4"),
                                          QStringLiteral("UPDATE studmast SET NOTERMS = -1 WHERE STUDID IN (1, 3, 4)")});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_clock.reset();
}

// Returns early only if the insert is refused; the setValue results are not checked, and MR_DATE
// keeps its default unless a valid date is given. Returns the fill's error, which is empty on
// success.
QString TestFeeCollection::newFilledReceipt(int studId, int noterm, const QDate &date)
{
    ReceiptTable &fee = m_tables->tbfee();
    if (!fee.insert())
        return fee.lastError();
    fee.setValue(QStringLiteral("STUDID"), studId);
    fee.setValue(QStringLiteral("NOTERM"), noterm);
    if (date.isValid())
        fee.setValue(QStringLiteral("MR_DATE"), date);
    QString error;
    FeeAutoFill(*m_tables).run(&error);
    return error;
}

bool TestFeeCollection::save()
{
    return m_tables->tbfee().post();
}

void TestFeeCollection::autoFillChoosesHeads_data()
{
    QTest::addColumn<int>("studId");
    QTest::addColumn<int>("counter");
    QTest::addColumn<int>("noterm");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("lines");

    // counter is the NOTERMS set before the fill, noterm the terms paid on this receipt, and lines
    // the expected 'head:paid' pairs in shown order.
    const QDate today(2026, 12, 5);
    // Counter -1 charges every head that has an amount in profile 1; heads 2, 3 and 4 appear once,
    // and only head 1 is multiplied by the terms.
    QTest::newRow("newly admitted: every head") << 1 << -1 << 1 << today
                                                 << QStringList{"1:1000", "2:2000", "3:500", "4:3000"};
    QTest::newRow("upgraded: all but admission heads") << 1 << 0 << 1 << today << QStringList{"1:1000", "4:3000"};
    QTest::newRow("paying: term heads only") << 1 << 3 << 1 << today << QStringList{"1:1000"};
    QTest::newRow("three terms multiply term heads only")
        << 1 << -1 << 3 << today << QStringList{"1:3000", "2:2000", "3:500", "4:3000"};
    // Bus fee 700 x 3 terms = 2100; tuition 1000 x 3 = 3000.
    QTest::newRow("bus fee times the terms") << 2 << 3 << 3 << today << QStringList{"1:3000", "12:2100"};
    QTest::newRow("on the 25th no late fee") << 1 << 3 << 3 << QDate(2026, 12, 25) << QStringList{"1:3000"};
    // Late fee head 13 is 50 per term, so 50 x 3 = 150 from the 26th; the 25th adds none.
    QTest::newRow("on the 26th late fee times the terms")
        << 1 << 3 << 3 << QDate(2026, 12, 26) << QStringList{"1:3000", "13:150"};
    // The qorra_fee row for 2014 takes adep 500 off the admission fee and cdep 300 off the caution
    // money: 2000 - 500 = 1500 and 500 - 300 = 200. Class 16 gets no deduction.
    QTest::newRow("class 15 admitted 2014: deposits deducted")
        << 3 << -1 << 1 << today << QStringList{"1:1000", "2:1500", "3:200", "4:3000"};
    QTest::newRow("class 16 admitted 2014: full amounts")
        << 4 << -1 << 1 << today << QStringList{"1:1000", "2:2000", "3:500", "4:3000"};
    // Jul, Aug and Sep are overdue on 5 December: the fine head gets 3 x 100.
    QTest::newRow("fine on the fine head") << 5 << 3 << 3 << today << QStringList{"1:3000", "14:300"};
    // An id with no student row gives no lines, and the fill still reports no error.
    QTest::newRow("unknown student: nothing to charge") << 999 << 0 << 1 << today << QStringList{};
}

void TestFeeCollection::autoFillChoosesHeads()
{
    QFETCH(int, studId);
    QFETCH(int, counter);
    QFETCH(int, noterm);
    QFETCH(QDate, date);
    QFETCH(QStringList, lines);

    QSqlQuery query(db());
    // The counter is set for each row; cleanup puts it back afterwards.
    QVERIFY(query.exec(QStringLiteral("UPDATE studmast SET NOTERMS = %1 WHERE STUDID = %2").arg(counter).arg(studId)));
    const QString error = newFilledReceipt(studId, noterm, date);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(shownLines(m_tables->tbfeeDetail()), lines);
    double sum = 0;
    for (const QString &line : lines)
        sum += line.section(QLatin1Char(':'), 1).toDouble();
    ReceiptTable &fee = m_tables->tbfee();
    // FEE_AMT is the sum of the expected paid amounts; for the bus rider, 3000 + 2100 = 5100.
    QCOMPARE(fee.value(QStringLiteral("FEE_AMT")).toDouble(), sum);
    // Without a carried cheque the cheque amount is the receipt's total.
    QCOMPARE(fee.value(QStringLiteral("CHQ_AMT")).toDouble(), sum);
    // The fill does not save, so the receipt is still new.
    QVERIFY(fee.isNew());
}

void TestFeeCollection::autoFillTwiceGivesTheSameLines()
{
    // A second fill replaces the lines instead of adding to them.
    QVERIFY(newFilledReceipt(1).isEmpty());
    const QStringList first = shownLines(m_tables->tbfeeDetail());
    QString error;
    QVERIFY2(FeeAutoFill(*m_tables).run(&error), qPrintable(error));
    QCOMPARE(shownLines(m_tables->tbfeeDetail()), first);
    const QString number = m_tables->tbfee().value(QStringLiteral("MR_NO")).toString();
    // The lines already sit in fee_detail under the unsaved receipt's number, and their count
    // there equals the count shown, so nothing was stored twice.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = '%1'").arg(number)).toInt(),
             first.size());
}

void TestFeeCollection::autoFillNeedsAStudent()
{
    ReceiptTable &fee = m_tables->tbfee();
    QVERIFY(fee.insert());
    QString error;
    QVERIFY(!FeeAutoFill(*m_tables).run(&error));
    QCOMPARE(error, QStringLiteral("Student ID not selected"));
    QCOMPARE(m_tables->tbfeeDetail().recordCount(), 0);
}

void TestFeeCollection::firstReceiptSetsCounterTermAndNumber()
{
    // Student 1 starts at -1 and pays 2 terms: 2 x 1000 tuition plus 2000, 500 and 3000 gives
    // 7500.
    QVERIFY(newFilledReceipt(1, 2).isEmpty());
    ReceiptTable &fee = m_tables->tbfee();
    const QString temporary = fee.value(QStringLiteral("MR_NO")).toString();
    // Until it is saved, the receipt carries a temporary number beginning TMP.
    QVERIFY(temporary.startsWith(QLatin1String("TMP")));
    // Preview before saving prints what is on screen.
    ReceiptDocument document;
    QString error;
    // The document is read from the unsaved row, so the preview shows the temporary number.
    QVERIFY2(ReceiptDocument::fromRow(db(), fee, &document, &error), qPrintable(error));
    QCOMPARE(document.mrNo, temporary);
    QCOMPARE(document.studName, QStringLiteral("Asha Verma"));
    QCOMPARE(document.lines.size(), 4);
    QCOMPARE(document.total(), 7500.0);
    QVERIFY2(save(), qPrintable(m_errors.join(QLatin1Char('\n'))));

    const QString number = fee.value(QStringLiteral("MR_NO")).toString();
    // Saving replaces the TMP number with the school year and the next serial, 000001, because
    // cleanup emptied the counter.
    QCOMPARE(number, QStringLiteral("2026-27/000001"));
    QVERIFY(!fee.isNew());
    // -1 becomes the terms paid, not -1 + 2.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = 1")).toInt(), 2);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT TERM FROM fee WHERE MR_NO = '%1'").arg(number)).toInt(), 2);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT FEE_AMT FROM fee WHERE MR_NO = '%1'").arg(number)).toDouble(), 7500.0);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = '%1'").arg(number)).toInt(), 4);
    // The lines were moved to the real number: none remain under any TMP number.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO LIKE 'TMP%'")).toInt(), 0);
    QCOMPARE(shownLines(m_tables->tbfeeDetail()), (QStringList{"1:2000", "2:2000", "3:500", "4:3000"}));
    // IS_USED_LOCK gives NULL when no session holds the lock, so the save released the temporary
    // number's lock; lockNameSql is given a quoted SQL literal.
    QVERIFY(scalar(db(), QStringLiteral("SELECT IS_USED_LOCK(%1)").arg(ReceiptCleanup::lockNameSql("'" + temporary + "'"))).isNull());

    // The next receipt counts on from 2 and takes the next number.
    QVERIFY(newFilledReceipt(1, 1).isEmpty());
    QVERIFY(save());
    QCOMPARE(fee.value(QStringLiteral("MR_NO")).toString(), QStringLiteral("2026-27/000002"));
    QCOMPARE(fee.value(QStringLiteral("TERM")).toInt(), 3);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = 1")).toInt(), 3);
}

void TestFeeCollection::adhocChargeIsASecondLineAndMarkedOnSave()
{
    QSqlQuery query(db());
    // The tuition head is also charged regularly; the excursion only ad hoc.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO adhocfee (studid, ac_no, amount, dt, paid) VALUES"
                                      " (9, 1, 400, '2026-11-30', 0), (9, 15, 750, '2026-12-01', 0)")));
    QVERIFY(newFilledReceipt(9).isEmpty());
    // The regular tuition line comes first, then the two ad-hoc charges as inserted.
    QCOMPARE(shownLines(m_tables->tbfeeDetail()), (QStringList{"1:1000", "1:400", "15:750"}));
    // Both pending charges are kept in the session until the save marks them.
    QCOMPARE(m_session->adhocfee_arr.size(), 2);
    QVERIFY(save());

    const QString number = m_tables->tbfee().value(QStringLiteral("MR_NO")).toString();
    // 1000 + 400 + 750 = 2150.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT FEE_AMT FROM fee WHERE MR_NO = '%1'").arg(number)).toDouble(), 2150.0);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(paid, ' ', mr_no) ORDER BY slno) FROM adhocfee"))
                 .toString(),
             QStringLiteral("1 %1,1 %1").arg(number));
    // The save empties the session's list once the charges are marked.
    QVERIFY(m_session->adhocfee_arr.isEmpty());

    // Collected charges are not charged again.
    QVERIFY(newFilledReceipt(9).isEmpty());
    QCOMPARE(shownLines(m_tables->tbfeeDetail()), QStringList{"1:1000"});
}

void TestFeeCollection::chequeBalanceIsCarriedToTheNextReceipts()
{
    ReceiptTable &fee = m_tables->tbfee();
    // First child: 2000 paid with a cheque of 5000.
    QVERIFY(newFilledReceipt(6).isEmpty());
    // With no carried cheque, CHQ_AMT starts at the receipt's 2000; it is raised to 5000 below.
    QCOMPARE(fee.value(QStringLiteral("CHQ_AMT")).toDouble(), 2000.0);
    fee.setValue(QStringLiteral("CHQ_NO"), QStringLiteral("123456"));
    fee.setValue(QStringLiteral("DRAWN_ON"), 1);
    fee.setValue(QStringLiteral("BRANCH"), 2);
    fee.setValue(QStringLiteral("CHQ_AMT"), 5000);
    QVERIFY(save());
    // 5000 - 2000 = 3000 is left on the cheque.
    QCOMPARE(m_session->bal_fee, 3000.0);

    struct Step {
        int studId;
        double balance;
    };
    // Student 7 pays 2000, leaving 3000 - 2000 = 1000; student 8's profile 4 charges 1500, so 1000
    // - 1500 = -500.
    for (const Step step : {Step{7, 1000}, Step{8, -500}}) {
        QVERIFY(newFilledReceipt(step.studId).isEmpty());
        // The next receipt starts with the cheque; the fill leaves its amount.
        QCOMPARE(fee.value(QStringLiteral("CHQ_NO")).toString(), QStringLiteral("123456"));
        QCOMPARE(fee.value(QStringLiteral("CHQ_AMT")).toDouble(), 5000.0);
        QCOMPARE(fee.value(QStringLiteral("DRAWN_ON")).toInt(), 1);
        QCOMPARE(fee.value(QStringLiteral("BRANCH")).toInt(), 2);
        QVERIFY(save());
        QCOMPARE(m_session->bal_fee, step.balance);
    }

    // The cheque is used up: the next receipt starts without it.
    QVERIFY(newFilledReceipt(6).isEmpty());
    // Once the balance has gone to -500, the cheque is not carried: CHQ_NO is null and CHQ_AMT is
    // the receipt's own 2000.
    QVERIFY(fee.value(QStringLiteral("CHQ_NO")).isNull());
    QCOMPARE(fee.value(QStringLiteral("CHQ_AMT")).toDouble(), 2000.0);
    // The unsaved receipt is cancelled so that it does not count in the cheque totals below.
    ReceiptRemoval(*m_tables).cancelNew();

    QString status, error;
    QVERIFY2(FeeInquiries::chequeTotal(db(), QStringLiteral("123456"), 1, QStringLiteral("State Bank of India"), &status,
                                       &error),
             qPrintable(error));
    // The three saved receipts on bank 1: 2000 + 2000 + 1500 = 5500.00.
    QCOMPARE(status, QStringLiteral("Chq no.: 123456 Bank : State Bank of India Total amount : 5500.00"));
    QVERIFY2(FeeInquiries::chequeTotal(db(), QStringLiteral("123456"), 2, QStringLiteral("Canara Bank"), &status, &error),
             qPrintable(error));
    // The same cheque number on bank 2 has no receipts, so the total is 0.00.
    QVERIFY(status.endsWith(QLatin1String("Total amount : 0.00")));
    // A null bank makes the inquiry fail.
    QVERIFY(!FeeInquiries::chequeTotal(db(), QStringLiteral("123456"), QVariant(), QString(), &status, &error));
}

void TestFeeCollection::additionalCollectionKeepsTheCounter()
{
    ReceiptTable &fee = m_tables->tbfee();
    QVERIFY(fee.insert());
    fee.setValue(QStringLiteral("STUDID"), 9);
    // Additional collection sets ADHOC 1 and CASH and turns off the automatic fill.
    m_tables->setAdditionalCollection(true);
    QCOMPARE(fee.value(QStringLiteral("ADHOC")).toInt(), 1);
    QVERIFY(fee.value(QStringLiteral("CASH")).toBool());
    QVERIFY(!m_tables->autoFillAllowed());

    Dataset &lines = m_tables->tbfeeDetail();
    QVERIFY(lines.insert());
    lines.setValue(QStringLiteral("AC_NO"), 15);
    lines.setValue(QStringLiteral("AC_AMTPAID"), 750);
    QVERIFY(lines.post());
    // Posting a line updates the receipt's FEE_AMT, here 750 from its one line.
    QCOMPARE(fee.value(QStringLiteral("FEE_AMT")).toDouble(), 750.0);
    QVERIFY2(save(), qPrintable(m_errors.join(QLatin1Char('\n'))));

    const QString number = fee.value(QStringLiteral("MR_NO")).toString();
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = 9")).toInt(), 3);
    // The counter stays at 3 and TERM is left null: an additional receipt pays no terms.
    QVERIFY(scalar(db(), QStringLiteral("SELECT TERM FROM fee WHERE MR_NO = '%1'").arg(number)).isNull());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT FEE_AMT FROM fee WHERE MR_NO = '%1'").arg(number)).toDouble(), 750.0);

    QString error;
    QVERIFY2(ReceiptRemoval(*m_tables).deleteReceipt(&error), qPrintable(error));
    // Deleting it gives back no terms, so the counter is still 3.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = 9")).toInt(), 3);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail")).toInt(), 0);
    // The trail keeps the deleted receipt as it was, what its lines collected.
    const QVector<AuditRow> trail = auditRows(db(), QStringLiteral("receipt-delete"));
    QCOMPARE(trail.size(), 1);
    QCOMPARE(trail.at(0).subject, number);
    QCOMPARE(trail.at(0).before.value(QStringLiteral("FEE_AMT")).toDouble(), 750.0);
    QCOMPARE(trail.at(0).before.value(QStringLiteral("LINES_PAID")).toDouble(), 750.0);
    QVERIFY(trail.at(0).after.isEmpty());

    // Clearing the box makes a regular receipt again.
    QVERIFY(fee.insert());
    m_tables->setAdditionalCollection(true);
    // Switching on and then off restores a regular receipt: ADHOC 0, no CASH and the automatic
    // fill allowed.
    m_tables->setAdditionalCollection(false);
    QCOMPARE(fee.value(QStringLiteral("ADHOC")).toInt(), 0);
    QVERIFY(!fee.value(QStringLiteral("CASH")).toBool());
    QVERIFY(m_tables->autoFillAllowed());
}

void TestFeeCollection::linesSetTheReceiptAmount()
{
    QVERIFY(newFilledReceipt(9).isEmpty());
    QVERIFY(save());
    ReceiptTable &fee = m_tables->tbfee();
    const QString number = fee.value(QStringLiteral("MR_NO")).toString();
    Dataset &lines = m_tables->tbfeeDetail();
    // Student 9, with counter 3 and 1 term, has tuition only, 1000.
    QCOMPARE(lines.recordCount(), 1);

    // A changed charge is paid in full; "Paid" may then be lowered. The
    // stored receipt follows at once.
    QVERIFY(lines.setValue(QStringLiteral("AC_AMT"), 1200));
    // Changing AC_AMT sets AC_AMTPAID to the same 1200.
    QCOMPARE(lines.value(QStringLiteral("AC_AMTPAID")).toDouble(), 1200.0);
    QVERIFY(lines.post());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT FEE_AMT FROM fee WHERE MR_NO = '%1'").arg(number)).toDouble(), 1200.0);
    QVERIFY(lines.setValue(QStringLiteral("AC_AMTPAID"), 900));
    QVERIFY(lines.post());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT FEE_AMT FROM fee WHERE MR_NO = '%1'").arg(number)).toDouble(), 900.0);
    // The stored FEE_AMT follows each posted line without putting the receipt into edit, so it
    // stays in Browse.
    QCOMPARE(fee.state(), DatasetState::Browse);
    QVERIFY(lines.remove());
    // Removing the only line leaves FEE_AMT at 0.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT FEE_AMT FROM fee WHERE MR_NO = '%1'").arg(number)).toDouble(), 0.0);

    // "&Auto" on a stored receipt recomputes its lines and stores the amount.
    QString error;
    QVERIFY2(FeeAutoFill(*m_tables).run(&error), qPrintable(error));
    // The fill rebuilds the tuition line and stores 1000.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT FEE_AMT FROM fee WHERE MR_NO = '%1'").arg(number)).toDouble(), 1000.0);
    QCOMPARE(fee.state(), DatasetState::Browse);
}

void TestFeeCollection::deletingAReceiptPutsEverythingBack()
{
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO adhocfee (studid, ac_no, amount, dt) VALUES (9, 15, 750, '2026-12-01')")));
    QVERIFY(newFilledReceipt(9, 2).isEmpty());
    QVERIFY(save());
    // Counter 3 plus 2 terms gives 5.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = 9")).toInt(), 5);

    QString error;
    QVERIFY2(ReceiptRemoval(*m_tables).deleteReceipt(&error), qPrintable(error));
    // Deleting gives the 2 terms back: 5 - 2 = 3.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = 9")).toInt(), 3);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee")).toInt(), 0);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail")).toInt(), 0);
    // The excursion is owed again.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT CONCAT(paid, '/', IFNULL(mr_no, '-')) FROM adhocfee")).toString(),
             QStringLiteral("0/-"));
    // The deleted receipt also leaves the dataset, which holds no other receipt.
    QCOMPARE(m_tables->tbfee().recordCount(), 0);
}

void TestFeeCollection::failedSaveLeavesNothingBehind_data()
{
    // sabotage runs between the fill and the save, message is part of the one error expected, and
    // repair undoes the sabotage.
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("repair");

    // Another computer collects the charge between the fill and the save.
    QTest::newRow("charge collected meanwhile")
        << "UPDATE adhocfee SET paid = 1, mr_no = 'ELSEWHERE'"
        << "collected by another receipt"
        << "UPDATE adhocfee SET paid = 0, mr_no = NULL";
    // The receipt row itself is refused, after the counter, the number and
    // the marks were done.
    QTest::newRow("receipt row refused")
        << "CREATE TRIGGER refuse_receipt BEFORE INSERT ON fee FOR EACH ROW "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'receipts are closed'"
        << "receipts are closed"
        << "DROP TRIGGER refuse_receipt";
}

void TestFeeCollection::failedSaveLeavesNothingBehind()
{
    QFETCH(QString, sabotage);
    QFETCH(QString, message);
    QFETCH(QString, repair);

    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO adhocfee (studid, ac_no, amount, dt) VALUES (9, 15, 750, '2026-12-01')")));
    QVERIFY(newFilledReceipt(9, 2).isEmpty());
    ReceiptTable &fee = m_tables->tbfee();
    const QString temporary = fee.value(QStringLiteral("MR_NO")).toString();
    QVERIFY2(query.exec(sabotage), qPrintable(query.lastError().text()));

    QVERIFY(!save());
    // Exactly one message is reported, and it names the cause.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.constFirst().contains(message), qPrintable(m_errors.constFirst()));
    // Nothing of the save remains; the receipt is still on screen as it was.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = 9")).toInt(), 3);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee")).toInt(), 0);
    // No counter row exists, so scalar's invalid QVariant reads as null: no number was taken.
    QVERIFY(scalar(db(), QStringLiteral("SELECT last_no FROM edvora_mrno_counter")).isNull());
    // No ad-hoc charge carries a real receipt number.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM adhocfee WHERE mr_no LIKE '2026%'")).toInt(), 0);
    QVERIFY(fee.isNew());
    QCOMPARE(fee.value(QStringLiteral("MR_NO")).toString(), temporary);
    QVERIFY(fee.value(QStringLiteral("TERM")).isNull());
    // The two lines, tuition and the excursion, stay under the temporary number for the next try.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = '%1'").arg(temporary)).toInt(), 2);

    // Once the cause is gone the same receipt saves with the first number.
    QVERIFY(query.exec(repair));
    QVERIFY2(save(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    // The first number is still given, so the failed save used none.
    QCOMPARE(fee.value(QStringLiteral("MR_NO")).toString(), QStringLiteral("2026-27/000001"));
    // 3 + 2 terms = 5 once saved.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = 9")).toInt(), 5);
}

void TestFeeCollection::cancelAndAbandonedLinesAreRemoved()
{
    // A receipt cancelled on this computer takes its lines with it.
    QVERIFY(newFilledReceipt(1).isEmpty());
    const QString cancelled = m_tables->tbfee().value(QStringLiteral("MR_NO")).toString();
    // Cancelling the unsaved receipt also deletes its lines from fee_detail.
    ReceiptRemoval(*m_tables).cancelNew();
    QCOMPARE(m_tables->tbfee().recordCount(), 0);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = '%1'").arg(cancelled)).toInt(), 0);

    // Two other computers are entering receipts (a number, its lock, lines
    // under it); one of them crashes.
    QString error;
    const QStringList names{QStringLiteral("crashed"), QStringLiteral("working")};
    QStringList numbers;
    for (const QString &name : names) {
        // Each name gets its own connection, standing for another computer.
        QSqlDatabase other = m_db.newConnection(name, &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QSqlQuery query(other);
        // get_tmp_mrno hands out a temporary number on the server; the connection then holds that
        // number's lock and stores two lines under it.
        QVERIFY(query.exec(QStringLiteral("SELECT get_tmp_mrno()")) && query.next());
        numbers << query.value(0).toString();
        QVERIFY(ReceiptCleanup::holdTemporaryNumber(other, numbers.constLast(), &error));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES "
                                          "('%1', 1, 1000, 1000), ('%1', 12, 700, 700)").arg(numbers.constLast())));
    }
    // Closing the 'crashed' connection is the only thing that releases its lock.
    QSqlDatabase::database(names[0], false).close();
    QSqlDatabase::removeDatabase(names[0]);
    // The server lets go of the closed connection's lock on its own time.
    QTRY_VERIFY(scalar(db(), QStringLiteral("SELECT IS_USED_LOCK(%1)").arg(ReceiptCleanup::lockNameSql("'" + numbers[0] + "'"))).isNull());

    m_tables->close();
    // Reopening the tables deletes lines under temporary numbers whose lock is free; lines under a
    // held lock stay.
    QVERIFY(m_tables->open(&error));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = '%1'").arg(numbers[0])).toInt(), 0);
    // The working computer still holds its lock, so its two lines survive.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = '%1'").arg(numbers[1])).toInt(), 2);
    QSqlDatabase::database(names[1], false).close();
    QSqlDatabase::removeDatabase(names[1]);
}

// The server's date is 5 December 2026 (school year 2026-27); a receipt
// dated in the next school year -- typed, or from a computer whose clock is
// ahead -- carries that year's number, never a number and date of two years.
void TestFeeCollection::numberTakesTheSchoolYearOfTheReceiptsDate()
{
    QVERIFY(newFilledReceipt(1, 1, QDate(2027, 4, 2)).isEmpty());
    QVERIFY2(save(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    ReceiptTable &fee = m_tables->tbfee();
    // 2 April 2027 falls in school year 2027-28, whose numbering starts at 000001, although the
    // server's date is in 2026-27.
    QCOMPARE(fee.value(QStringLiteral("MR_NO")).toString(), QStringLiteral("2027-28/000001"));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT MR_DATE FROM fee WHERE MR_NO = '2027-28/000001'")).toDate(),
             QDate(2027, 4, 2));
    QVERIFY(newFilledReceipt(1, 1, QDate(2027, 3, 31)).isEmpty());
    QVERIFY(save());
    // 31 March 2027 still belongs to 2026-27; that year has its own counter, which also gives
    // 000001.
    QCOMPARE(fee.value(QStringLiteral("MR_NO")).toString(), QStringLiteral("2026-27/000001"));
}

void TestFeeCollection::browsesEveryReceipt()
{
    // An old receipt and a new one: the screen opens on the newest, First
    // reaches the oldest and the find panel shows any receipt.
    QVERIFY(newFilledReceipt(9).isEmpty());
    // Dating the receipt in 2021 after the fill makes it the oldest; its number is not checked.
    m_tables->tbfee().setValue(QStringLiteral("MR_DATE"), QDate(2021, 4, 10));
    QVERIFY(save());
    const QString old = m_tables->tbfee().value(QStringLiteral("MR_NO")).toString();
    QVERIFY(newFilledReceipt(2).isEmpty());
    QVERIFY(save());
    const QString recent = m_tables->tbfee().value(QStringLiteral("MR_NO")).toString();

    m_tables->close();
    QString error;
    QVERIFY(m_tables->open(&error));
    ReceiptTable &fee = m_tables->tbfee();
    // Reopening shows the newest receipt.
    QCOMPARE(fee.value(QStringLiteral("MR_NO")).toString(), recent);
    QVERIFY(fee.first());
    QCOMPARE(fee.value(QStringLiteral("MR_NO")).toString(), old);
    // Student 9 paid tuition only: '1:1000'.
    QCOMPARE(shownLines(m_tables->tbfeeDetail()), QStringList{"1:1000"});
    QVERIFY(fee.last());
    // showReceipt jumps to a receipt by its number and returns false for one that does not exist.
    QVERIFY(m_tables->showReceipt(old));
    QCOMPARE(fee.value(QStringLiteral("MR_NO")).toString(), old);
    QVERIFY(!m_tables->showReceipt(QStringLiteral("2026-27/999999")));

    QSqlQuery find(db());
    // The find statement names its column through a {column} placeholder and takes the pattern as
    // :find.
    QVERIFY(find.prepare(FeeInquiries::findStatement().replace(QStringLiteral("{column}"), QStringLiteral("Name"))));
    find.bindValue(QStringLiteral(":find"), QStringLiteral("%TRIP%"));
    QVERIFY2(find.exec(), qPrintable(find.lastError().text()));
    QVERIFY(find.next());
    // '%TRIP%' in capitals finds 'Trip Goer', whose only receipt is the old one.
    QCOMPARE(find.value(0).toString(), old);
}

QTEST_GUILESS_MAIN(TestFeeCollection)
// Two school databases on one server both count temporary numbers from 1;
// each holds its own receipt's lock, so neither computer's lines look
// abandoned to the other's clean-up.
void TestFeeCollection::temporaryNumbersOfTwoSchoolsDoNotShareALock()
{
    TestDatabase other;
    QString error;
    QVERIFY2(other.create(QStringLiteral("feecollection_other"), &error), qPrintable(error));
    QSqlDatabase here = m_db.newConnection(QStringLiteral("school-a"), &error);
    QSqlDatabase there = other.newConnection(QStringLiteral("school-b"), &error);
    // The same temporary number can be held on both databases at once, so the lock name is not the
    // number alone.
    QVERIFY(ReceiptCleanup::holdTemporaryNumber(here, QStringLiteral("TMP00000000001")));
    QVERIFY(ReceiptCleanup::holdTemporaryNumber(there, QStringLiteral("TMP00000000001")));
    ReceiptCleanup::releaseTemporaryNumber(here, QStringLiteral("TMP00000000001"));
    ReceiptCleanup::releaseTemporaryNumber(there, QStringLiteral("TMP00000000001"));
    here.close();
    there.close();
    // Both handles are cleared before removeDatabase, which expects no copies of the connection
    // still in use.
    here = QSqlDatabase();
    there = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("school-a"));
    QSqlDatabase::removeDatabase(QStringLiteral("school-b"));
}

#include "tst_feecollection.moc"
