// The fee registers, statements, the voucher file and the page reports of
// the other-reports tree on a small school whose every figure is known.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "fees/logic/reports/FeeRegisters.h"
#include "fees/logic/reports/FeeStatements.h"
#include "fees/logic/reports/FeeTerm.h"
#include "fees/logic/reports/OtherReports.h"
#include "fees/logic/reports/TextReportCatalogue.h"
#include "fees/logic/reports/VoucherFile.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

namespace {

// The clock's date for the whole run; the two receipt days fall just before it.
const QDate kToday(2026, 12, 5);
const QDate kDay1(2026, 12, 1);
const QDate kDay2(2026, 12, 2);

// Formats a date as the reports do, so expected headings follow whatever date format is in use.
QString d(const QDate &date)
{
    return LocaleFormats::formatDate(date);
}

// Three heads, two classes, three students, three receipts over two days:
//   R-001  1 Dec  Asha (Class V A)   Tuition 1200 + Bus & Transport 500, cheque 445566
//   R-002  1 Dec  Ravi (Lower KG B)  Tuition 1200 only (no bus line), cash, late fee 50
//   R-003  2 Dec  Meera (Class V B)  two Tuition lines 500 and 300, cash
const QStringList kFixture{
    "INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY, AC_CODE) VALUES "
    "(1, 'Tuition Fee', 'T', 1, 'TF'), (2, 'Bus & Transport', 'T', 0, 'BUS'), (3, 'Late Fee', 'O', 0, 'LATE')",
    "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (1, 'LKG', 'Lower KG'), (2, 'STD-V', 'Class V')",
    "INSERT INTO catgrmast (CATCODE, DESCR) VALUES (1, 'Regular'), (2, 'Free ship')",
    "INSERT INTO bmast (BCODE, DESCR) VALUES (1, 'Bank & Trust')",
    "INSERT INTO brmast (BCODE, DESCR) VALUES (1, 'Mall Road')",
    "INSERT INTO fee_prof (code, descr) VALUES (1, 'General')",
    "INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (1, 1, 1200)",
    // Ravi has paid 6 terms: in December (term 8) he is two months behind.
    "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, ROLLNO, SECTION, DOB, GNAME, FNAME, LADDR, CATCODE, DOA, "
    "NOTERMS, BYBUS, FEE_PROF_CODE) VALUES "
    "(101, 'A-101', 'Asha Verma', 2, 4, 'A', '2015-01-01', 'R Verma', 'Ramesh', 'Arera', 1, '2026-12-01', 8, 1, 1), "
    "(102, 'A-102', 'Ravi Kumar', 1, 7, 'B', '2021-06-01', 'S Kumar', 'Suresh', 'Kolar', 2, '2026-04-10', 6, 0, 1), "
    "(103, 'A-103', 'Meera Das', 2, 2, 'B', '2015-03-01', 'P Das', 'Prakash', 'MP Nagar', 1, '2025-04-02', 8, 0, 1)",
    "INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, LATE_FEE, CASH, CHQ_NO, CHQ_AMT, DRAWN_ON, "
    "BRANCH, BILLNO, ADHOC) VALUES "
    "('R-001', '2026-12-01', 101, 1, 9, 1700, 0, 0, '445566', 1700, 1, 1, 11, 0), "
    "('R-002', '2026-12-01', 102, 1, 9, 1200, 50, 1, NULL, NULL, NULL, NULL, 12, 0), "
    "('R-003', '2026-12-02', 103, 1, 9, 800, 0, 1, NULL, NULL, NULL, NULL, 13, 0)",
    "INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES "
    "('R-001', 1, 1200, 1200), ('R-001', 2, 500, 500), ('R-002', 1, 1200, 1200), "
    "('R-003', 1, 500, 500), ('R-003', 1, 300, 300)",
    "INSERT INTO tcdata (SLNO, ADMNO, TCNO, TCDATE, DTLEFT) VALUES (1, '102', 5, '2026-12-02', '2026-11-30'), "
    "(2, '103', 6, '2026-10-02', '2026-09-30')",
    "INSERT INTO empmast (EmpNo, Name, AccNo, PFAcNo, PayScale, Basic) VALUES "
    "(1, 'Anita Rao', 'SB0001', 'PF01', '4000-100-6000', 4500), (2, 'Bala Iyer', 'SB0002', 'PF02', '3000-100-5000', 4000)",
    "INSERT INTO trnsmst (EmpNo, MnthSal, `Date`) VALUES (1, 7505, '2026-11-30'), (2, 6496, '2026-11-30'), "
    "(1, 7505, '2026-10-31')",
};

// A report's lines without its first "Report printed on" line, which
// carries the time of printing.
bool exec(QSqlDatabase db, const char *sql)
{
    // Runs one statement and returns whether it succeeded; the voucher test uses it to alter data
    // and put it back.
    QSqlQuery query(db);
    return query.exec(QString::fromUtf8(sql));
}

QStringList body(const TextReport &report)
{
    // A line starting with this exact prefix, three spaces included, is replaced by "<printed>" so
    // the whole report can be compared line for line.
    QStringList lines = report.lines;
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("Report printed on :   ")))
            line = QStringLiteral("<printed>");
    return lines;
}

} // namespace

// The database is filled once from kFixture, and the clock is held at 5 Dec 2026 for every slot.
// voucherFile changes two values and restores them, so the later slots see the fixture as written.
class TestFeeReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void currentTerm_data();
    void currentTerm();
    void feeCollectionRegister();
    void headSeparationRegister();
    void classIsAValueNeverSql();
    void studentRegistersCount();
    void emptyAndOneDayRanges();
    void statements();
    void payroll();
    void voucherFile();
    void voucherFileOfAnEmptyDay();
    void pageReportEntries();
    void adminCommands();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    // 1 to 2 December, the range that holds all three receipts.
    DateRange twoDays() const { return {kDay1, kDay2}; }

    TestDatabase m_db;
    std::unique_ptr<ScopedClock> m_clock;
};

void TestFeeReports::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("feereports"), &error), qPrintable(error));
    QSqlQuery query(db());
    // Runs the fixture statements in order; a failure reports the statement along with the
    // server's error.
    for (const QString &sql : kFixture)
        QVERIFY2(query.exec(sql), qPrintable(sql + ": " + query.lastError().text()));
    m_clock = std::make_unique<ScopedClock>(kToday);
}

// Session is the starting month as text and perTerm the months in a term. lastDay is the day after
// which the next term counts, and term is the expected answer. With session 4 and one month a
// term, May gives 1, March 11 and April 12. With three months, 28 August gives 1, or 2 once a last
// day of 25 is passed.
void TestFeeReports::currentTerm_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("perTerm");
    QTest::addColumn<int>("lastDay"); // 0: no last-date step
    QTest::addColumn<int>("term");    // -1: refused

    QTest::newRow("April: the whole past year") << QDate(2026, 4, 10) << "4" << "1" << 0 << 12;
    QTest::newRow("May") << QDate(2026, 5, 10) << "4" << "1" << 0 << 1;
    QTest::newRow("March") << QDate(2027, 3, 10) << "4" << "1" << 0 << 11;
    QTest::newRow("August, 3 months a term") << QDate(2026, 8, 10) << "4" << "3" << 0 << 1;
    QTest::newRow("28 August, reports screen") << QDate(2026, 8, 28) << "4" << "3" << 0 << 1;
    QTest::newRow("28 August past the last date") << QDate(2026, 8, 28) << "4" << "3" << 25 << 2;
    QTest::newRow("on the last date itself") << QDate(2026, 8, 25) << "4" << "3" << 25 << 1;
    QTest::newRow("months per term 0") << QDate(2026, 8, 10) << "4" << "0" << 0 << -1;
    QTest::newRow("months per term empty") << QDate(2026, 8, 10) << "4" << "" << 0 << -1;
    QTest::newRow("session not a month") << QDate(2026, 8, 10) << "April" << "1" << 0 << -1;
}

void TestFeeReports::currentTerm()
{
    QFETCH(QDate, today);
    QFETCH(QString, session);
    QFETCH(QString, perTerm);
    QFETCH(int, lastDay);
    QFETCH(int, term);
    // A lastDay of 0 stands for no last-date step.
    FeeTermRule rule{session, perTerm, lastDay ? std::optional<int>(lastDay) : std::nullopt};
    QString error;
    const std::optional<int> found = currentFeeTerm(today, rule, &error);
    if (term < 0) {
        QVERIFY(!found);
        // A refusal must name what was wrong: months per term when that is empty or 0, otherwise
        // the session start.
        QVERIFY2(error.contains(perTerm.isEmpty() || perTerm == "0" ? "Months per term" : "Session Start"),
                 qPrintable(error));
    } else {
        QVERIFY2(found, qPrintable(error));
        QCOMPARE(*found, term);
    }
}

void TestFeeReports::feeCollectionRegister()
{
    // The whole register is compared. Rows come Class V before Lower KG, not in receipt order, and
    // the total is 1700 + 800 + 1200 = 3700.
    const TextReport report = FeeRegisters(db()).feeCollection(twoDays());
    QVERIFY2(report.ok(), qPrintable(report.error));
    QCOMPARE(body(report), QStringList({
        "Fee Collection Register for" + d(kDay1) + " to " + d(kDay2),
        "<printed>",
        "",
        "",
        "Sl. AdmNo  StudentName             Class     Section  Fee Amount Receipt No  Book No ",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "  1 A-101  Asha Verma              Class V   A             1700 R-001          11 ",
        "  2 A-103  Meera Das               Class V   B              800 R-003          13 ",
        "  3 A-102  Ravi Kumar              Lower KG  B             1200 R-002          12 ",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        // The fee amount's total, right-aligned in 55.
        "Total : " + QString(51, ' ') + "3700 ",
    }));
}

void TestFeeReports::headSeparationRegister()
{
    const TextReport report = FeeRegisters(db()).headSeparation(twoDays());
    QVERIFY2(report.ok(), qPrintable(report.error));
    const QStringList lines = report.lines;
    // Nine lines: heading, rule, caption, rule, three rows, a closing rule and the totals.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QChar(14) + QString(8, ' ') + "Head Separation register");
    QCOMPARE(lines[1], QString(50, '-'));
    // Each head takes 12 columns, headed by its code: TF, BUS and LATE.
    QCOMPARE(lines[2], "Cls           Sec ADMNo   " + QString("%1%2%3").arg("TF", 12).arg("BUS", 12).arg("LATE", 12)
                           + "      RowTotal");
    // Three heads: rules of (3 + 2) x 15 characters.
    QCOMPARE(lines[3], QString(75, '='));
    const QString blank(12, ' ');
    QCOMPARE(lines[4], "Class V         A A-101        1200.00      500.00" + blank + "     1700.00");
    // No bus line on Ravi's receipt: that head's cell stays blank.
    QCOMPARE(lines[5], "Lower KG        B A-102        1200.00" + blank + blank + "     1200.00");
    // Two tuition lines on one receipt: the cell shows the last, the totals both.
    QCOMPARE(lines[6], "Class V         B A-103         300.00" + blank + blank + "      800.00");
    QCOMPARE(lines[7], QString(75, '-'));
    // Tuition totals 1200 + 1200 + 500 + 300 = 3200. LATE stays 0.00 because Ravi's 50 is on the
    // receipt, not on a detail line. The row total is 3700.
    QCOMPARE(lines[8], "  Total          :        " + QString("     3200.00      500.00        0.00     3700.00"));
}

// A class name is looked up as a value among the known classes. Class V alone gives 1700 + 800 =
// 2500, and Lower KG's class summary gives 1200.
void TestFeeReports::classIsAValueNeverSql()
{
    const FeeRegisters registers(db());
    const TextReport classV = registers.feeCollection(twoDays(), QStringLiteral("Class V"));
    QVERIFY2(classV.ok(), qPrintable(classV.error));
    QCOMPARE(classV.lines.filter("Lower KG").size(), 0);
    QCOMPARE(classV.lines.last(), "Total : " + QString(51, ' ') + "2500 ");

    const TextReport perClass = registers.classCollection(twoDays(), QStringLiteral("Lower KG"));
    QVERIFY2(perClass.ok(), qPrintable(perClass.error));
    QCOMPARE(perClass.lines.mid(4), QStringList({"Sl. Class" + QString(29, ' ') + "Amount ",
                                                 QString(44, '~'),
                                                 "  1 Lower KG" + QString(25, ' ') + "1200.00 ",
                                                 QString(44, '~'),
                                                 "Total : " + QString(33, ' ') + "1200.00 "}));

    // A name with quotes and an OR, and a name no class has, are both refused with the same
    // sentence and no lines, by both reports.
    for (const QString &typed : {QStringLiteral("Class V' OR '1'='1"), QStringLiteral("Class Z")}) {
        const TextReport refused = registers.feeCollection(twoDays(), typed);
        QCOMPARE(refused.error, "There is no class \"" + typed + "\".");
        QVERIFY(refused.lines.isEmpty());
        QCOMPARE(registers.classCollection(twoDays(), typed).error, refused.error);
    }
}

void TestFeeReports::studentRegistersCount()
{
    const FeeRegisters registers(db());
    // Only Asha has BYBUS set, so the bus list has one student.
    const TextReport bus = registers.byBus();
    QVERIFY2(bus.ok(), qPrintable(bus.error));
    QCOMPARE(bus.lines.first(), QChar(14) + QString(7, ' ') + "Students travelling by Bus");
    // Stud Id, Name, then the class code and the roll number; guardian and
    // address left out.
    QCOMPARE(bus.lines.mid(5), QStringList({"Sl. Stud Id   Name           " + QString(11, ' ') + "Class Roll",
                                            QString(48, '~'),
                                            "  1 101       Asha Verma     " + QString(15, ' ') + "2 4  ",
                                            QString(48, '~'),
                                            "Total Student travelling by bus :1"}));

    const TextReport free = registers.freeship();
    // Ravi is the one student in category 2, and his row shows class and section run together,
    // roll 7, guardian and address.
    QCOMPARE(free.lines.mid(7), QStringList({"  1 Lower KGB       Ravi Kumar          7        S Kumar         Kolar     ",
                                             QString(75, '~'),
                                             "Total Number of Freeship Student :1"}));

    // Of the two certificates, only the one dated 2 December falls in the range.
    const TextReport tc = registers.tcIssued(twoDays());
    QCOMPARE(tc.lines.first(), "Total Number of TC issued" + d(kDay1) + " to " + d(kDay2));
    // A numbered data line starts with two spaces, a digit and a space.
    QCOMPARE(tc.lines.filter(QRegularExpression("^  \\d ")).size(), 1);
    QVERIFY(tc.lines.filter("Ravi Kumar").size() == 1);

    // 1 April to 1 December takes Ravi's and Asha's admissions, the latter on the last day itself.
    // Meera's 2025 admission is left out.
    const TextReport admitted = registers.admissions({QDate(2026, 4, 1), kDay1});
    QCOMPARE(admitted.lines.filter(QRegularExpression("^  \\d ")).size(), 2);
    QCOMPARE(admitted.lines.last(), QStringLiteral("Total Number of Student :2"));
}

void TestFeeReports::emptyAndOneDayRanges()
{
    const FeeRegisters registers(db());
    // A one-day range names a single date in the heading; 2 December holds only Meera's 800.
    const TextReport oneDay = registers.feeCollection({kDay2, kDay2});
    QCOMPARE(oneDay.lines.first(), "Fee Collection Register for" + d(kDay2));
    QCOMPARE(oneDay.lines.last(), "Total :                                                     800 ");

    // No receipts: heading, caption, two rules and a total of nothing.
    const QDate quiet(2026, 11, 1);
    const TextReport empty = registers.feeCollection({quiet, quiet});
    QCOMPARE(empty.lines.size(), 8);
    QCOMPARE(empty.lines[5], empty.lines[6]);
    QCOMPARE(empty.lines.last(), "Total :                                                       0 ");
    const TextReport heads = registers.headSeparation({quiet, quiet});
    QCOMPARE(heads.lines.size(), 6);
    // Four zero cells: one for each of the three heads and one for the row total.
    QCOMPARE(heads.lines.last(), "  Total          :        " + QString("        0.00").repeated(4));
}

void TestFeeReports::statements()
{
    // The school name is passed in and printed as each statement's heading.
    const FeeStatements statements(db(), QStringLiteral("ST. MARY'S SCHOOL"));
    const TextReport income = statements.income(twoDays());
    QVERIFY2(income.ok(), qPrintable(income.error));
    QCOMPARE(income.lines.mid(0, 4), QStringList({QChar(14) + QString(11, ' ') + "ST. MARY'S SCHOOL", "",
                                                  "Income for " + d(kDay1) + " to " + d(kDay2), ""}));
    QCOMPARE(income.lines.mid(5), QStringList({
        "",
        // Receipt numbers are wider than their 4 columns and run into the
        // bill number, as on the printed statement.
        "Sl. RecNoBill no   Date        Name                              Amount   Late_Fee ",
        QString(80, '~'),
        "  1 R-00111        " + d(kDay1).leftJustified(12) + "Asha Verma                          1700       0.00 ",
        "  2 R-00212        " + d(kDay1).leftJustified(12) + "Ravi Kumar                          1200      50.00 ",
        "  3 R-00313        " + d(kDay2).leftJustified(12) + "Meera Das                            800       0.00 ",
        QString(80, '~'),
        "  Total : " + QString(22, ' ') + "3700 " + QString(25, ' ') + "50.00 ",
    }));

    // 1 December alone: Bus 500, and Tuition 1200 + 1200 = 2400, for a total of 2900; Meera's 2
    // December lines are left out.
    const TextReport oneDay = statements.items({kDay1, kDay1});
    QCOMPARE(oneDay.lines[2], "Item Report for " + d(kDay1));
    QCOMPARE(oneDay.lines.mid(8), QStringList({"  1 Bus & Transport                    500.00 ",
                                               "  2 Tuition Fee                       2400.00 ",
                                               QString(45, '~'),
                                               "  Total : " + QString(28, ' ') + "2900.00 "}));

    // Only cheques; the cash receipts are not in the bank statement.
    const TextReport bank = statements.bank(twoDays());
    QCOMPARE(bank.lines[2], "Bank Statment for " + d(kDay1) + " to " + d(kDay2));
    QCOMPARE(bank.lines.filter(QRegularExpression("^  \\d ")),
             QStringList({"  1 445566         Bank & Trust                  Mall Road                    1700.00 "}));

    // One row per student, ordered by class, with each student's amount for the range and a total
    // of 3700.
    const TextReport perStudent = statements.feeStatement(twoDays());
    QCOMPARE(perStudent.lines.filter(QRegularExpression("^  \\d ")),
             QStringList({"  1 Class V        A   101   Asha Verma                   1700.00 ",
                          "  2 Class V        B   103   Meera Das                     800.00 ",
                          "  3 Lower KG       B   102   Ravi Kumar                   1200.00 "}));
    QCOMPARE(perStudent.lines.last(), "  Total : " + QString(28, ' ') + "3700.00 ");

    // An empty day still gives the heading, the caption, the rules and a zero total: ten lines.
    const TextReport quiet = statements.income({QDate(2026, 11, 1), QDate(2026, 11, 1)});
    QCOMPARE(quiet.lines[2], "Income for " + d(QDate(2026, 11, 1)));
    QCOMPARE(quiet.lines.size(), 10);
}

void TestFeeReports::payroll()
{
    const FeeStatements statements(db(), QStringLiteral("ST. MARY'S SCHOOL"));
    // Only November's two salary rows count; Anita's October row is left out, so 7505 + 6496 =
    // 14001.
    const TextReport salary = statements.salary({QDate(2026, 11, 1), QDate(2026, 11, 30)});
    QVERIFY2(salary.ok(), qPrintable(salary.error));
    QCOMPARE(salary.lines[2], "Salary Statment for " + d(QDate(2026, 11, 1)) + " to " + d(QDate(2026, 11, 30)));
    QCOMPARE(salary.lines.filter(QRegularExpression("^  \\d ")),
             QStringList({"  1 Anita Rao                     SB0001            7505.00 ",
                          "  2 Bala Iyer                     SB0002            6496.00 "}));
    QCOMPARE(salary.lines.last(), "  Total : " + QString(27, ' ') + "14001.00 ");

    // Basic 4500: DA 2025, gross 6725, PF 780 (6525 is above 6500), net 7505;
    // basic 4000: DA 1800, gross 6000, PF 12 % of 5800 = 696, net 6696.
    const TextReport yearly = statements.yearlyPayroll();
    QVERIFY2(yearly.ok(), qPrintable(yearly.error));
    // The yearly statement has ten lines, and its heading does not use the dated "Statment" form.
    QCOMPARE(yearly.lines.size(), 10);
    QVERIFY(!yearly.lines.join('\n').contains("Statment"));
    const QStringList rows = yearly.lines.filter(QRegularExpression("^  \\d "));
    QCOMPARE(rows, QStringList({
        "  1 Anita Rao                     SB0001  PF01    4000-100-6000       4500.00   2025.00   200   6725.00     780.00  7505.00       ",
        "  2 Bala Iyer                     SB0002  PF02    3000-100-5000       4000.00   1800.00   200   6000.00     696.00  6696.00       ",
    }));
    // HRA is totalled in its own form, the rest as whole rupees; the cells
    // after the first are left-aligned in their given widths.
    QCOMPARE(yearly.lines.last(), "  Total : " + QString(60, ' ') + "8500.00 3825.00    400   12725.00    1476.00 "
                                                                       "14201.00      ");
}

void TestFeeReports::voucherFile()
{
    QStringList lines;
    QString error;
    int references = 0;
    // The reference generator counts its calls, so the first voucher gets GUID-1 and the second
    // GUID-2.
    QVERIFY2(VoucherFile::build(db(), kDay1, QStringLiteral("School Bank, Main Branch"), &lines, &error,
                                [&references] { return QStringLiteral("GUID-%1").arg(++references); }),
             qPrintable(error));
    // The envelope head and end, plus four lines for each of the two receipts dated 1 December.
    QCOMPARE(lines.size(), 2 + 2 * 4);
    QCOMPARE(lines.first(), VoucherFile::envelopeHead());
    QVERIFY(lines.first().startsWith("<ENVELOPE> <HEADER>\t\t<VERSION>1</VERSION>\t\t<TALLYREQUEST>"));
    QCOMPARE(lines.last(), QStringLiteral("    </TALLYMESSAGE>   </REQUESTDATA>  </IMPORTDATA> </BODY></ENVELOPE>"));

    const QString bankHead = QStringLiteral(
        "      <ALLLEDGERENTRIES.LIST>       <LEDGERNAME>School Bank, Main Branch</LEDGERNAME>       "
        "<ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>       <ISPARTYLEDGER>Yes</ISPARTYLEDGER>       "
        "<ISLASTDEEMEDPOSITIVE>Yes</ISLASTDEEMEDPOSITIVE>       <AMOUNT>%1</AMOUNT>       <BANKALLOCATIONS.LIST>        "
        "<DATE>20261201</DATE>        <INSTRUMENTDATE>20261201</INSTRUMENTDATE>        <NAME>%2</NAME>        "
        "<TRANSACTIONTYPE>Cheque/DD</TRANSACTIONTYPE>        <BANKNAME>%3</BANKNAME>         "
        "<PAYMENTMODE>Transacted</PAYMENTMODE>        <PAYMENTFAVOURING>Tuition Fee</PAYMENTFAVOURING>        "
        "<INSTRUMENTNUMBER>%4</INSTRUMENTNUMBER>        <STATUS>No</STATUS>        <AMOUNT>%5</AMOUNT>"
        "</BANKALLOCATIONS.LIST>");
    // One ledger line per fee head, holding the amount as a whole number with no sign.
    auto head = [](const QString &name, const QString &amount) {
        return QStringLiteral("      <ALLLEDGERENTRIES.LIST>       <LEDGERNAME>%1</LEDGERNAME>       "
                              "<ISDEEMEDPOSITIVE>No</ISDEEMEDPOSITIVE>       <AMOUNT>%2</AMOUNT>      "
                              "</ALLLEDGERENTRIES.LIST>")
            .arg(name, amount);
    };
    const QString closing = QStringLiteral("      </ALLLEDGERENTRIES.LIST>     </VOUCHER>");
    // Voucher numbers are the date followed by a three-digit sequence: 20261201001, then
    // 20261201002. The bank entry carries the receipt total as a negative figure with two
    // decimals.
    QCOMPARE(lines.mid(1, 8), QStringList({
        "<VOUCHER>      <DATE>20261201</DATE>      <NARRATION>A-101 Asha Verma Class V A</NARRATION>      "
        "<VOUCHERTYPENAME>Receipt</VOUCHERTYPENAME>      <VOUCHERNUMBER>20261201001</VOUCHERNUMBER>      "
        "<EFFECTIVEDATE>20261201</EFFECTIVEDATE>",
        head("Tuition Fee", "1200") + head("Bus &amp; Transport", "500"),
        bankHead.arg("  -1700.00", "GUID-1", "Bank &amp; Trust", "445566", "  -1700.00"),
        closing,
        "<VOUCHER>      <DATE>20261201</DATE>      <NARRATION>A-102 Ravi Kumar Lower KG B</NARRATION>      "
        "<VOUCHERTYPENAME>Receipt</VOUCHERTYPENAME>      <VOUCHERNUMBER>20261201002</VOUCHERNUMBER>      "
        "<EFFECTIVEDATE>20261201</EFFECTIVEDATE>",
        head("Tuition Fee", "1200"),
        // Cash still gets the bank entry, with no bank and no instrument.
        bankHead.arg("  -1200.00", "GUID-2", "", "", "  -1200.00"),
        closing,
    }));

    // Whatever the office typed stays valid XML: names and cheque numbers are escaped.
    QVERIFY(exec(db(), "UPDATE studmast SET NAME = 'Asha & <Verma>' WHERE NAME = 'Asha Verma'"));
    // The cheque number gets an ampersand too; both values are put back below, so the later slots
    // see the fixture again.
    QVERIFY(exec(db(), "UPDATE fee SET CHQ_NO = '4455&6' WHERE CHQ_NO = '445566'"));
    // Built without a generator, so the default reference is used.
    QVERIFY2(VoucherFile::build(db(), kDay1, QStringLiteral("School Bank, Main Branch"), &lines, &error),
             qPrintable(error));
    QVERIFY(lines.at(1).contains("<NARRATION>A-101 Asha &amp; &lt;Verma&gt; Class V A</NARRATION>"));
    QVERIFY(lines.at(3).contains("<INSTRUMENTNUMBER>4455&amp;6</INSTRUMENTNUMBER>"));
    QVERIFY(exec(db(), "UPDATE studmast SET NAME = 'Asha Verma' WHERE NAME = 'Asha & <Verma>'"));
    QVERIFY(exec(db(), "UPDATE fee SET CHQ_NO = '445566' WHERE CHQ_NO = '4455&6'"));

    // The real reference: a GUID in capitals followed by 38.
    QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}38$")
                .match(VoucherFile::newReference())
                .hasMatch());

    // The file: CR LF after every line, the Windows code page.
    QTemporaryDir folder;
    const QString path = folder.filePath("vouchers.xml");
    // "a é" and "b" must come out as a, space, byte E9, CR LF, b, CR LF: é is written as a single
    // byte, not in UTF-8.
    QVERIFY2(VoucherFile::write(path, {"a \u00e9", "b"}, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("a \xe9\r\nb\r\n"));
}

// A day with no receipts gives only the envelope head and end.
void TestFeeReports::voucherFileOfAnEmptyDay()
{
    QStringList lines;
    QString error;
    QVERIFY2(VoucherFile::build(db(), QDate(2026, 11, 1), QStringLiteral("X"), &lines, &error), qPrintable(error));
    QCOMPARE(lines, QStringList({VoucherFile::envelopeHead(), VoucherFile::envelopeEnd()}));
}

void TestFeeReports::pageReportEntries()
{
    QTemporaryDir folder;
    QString error;
    // Installs the report templates in a temporary folder; every PageReport below works from
    // there.
    QVERIFY2(installTemplates(folder.path(), nullptr, &error), qPrintable(error));

    OtherReportOptions options;
    options.range = twoDays();
    options.today = kToday;
    // Session starting in month 4, one month a term, and 25 as the last day; LKG to LKG limits the
    // group-of-classes report.
    options.termRule = {QStringLiteral("4"), QStringLiteral("1"), 25};
    options.schoolName = QStringLiteral("ST. MARY'S SCHOOL");
    options.bankAccount = QStringLiteral("1234567890");
    options.fromClass = QStringLiteral("LKG");
    options.toClass = QStringLiteral("LKG");

    const QString range = " ( " + d(kDay1) + "-" + d(kDay2) + " )";
    // For each entry number, the first text is the title fill() must return, and every text must
    // appear in the printed PDF. The 2400.00 for Ravi is two terms of profile 1's 1200 tuition.
    // Class V's 2500 is 1200 + 500 + 800.
    const QHash<int, QStringList> expected{
        {1, {"Cast wise count"}},
        {2, {"Religion wise count"}},
        {3, {"Age wise count"}},
        {4, {"Category report"}},
        {5, {"Fee All Heads" + range, "Tuition Fee", "Bus & Transport"}},
        {6, {"Defaulter list as on 05/12/2026", "Ravi Kumar", "2400.00"}},
        {7, {"Advance fees as on 05/12/2026"}},
        {8, {"Fee Head Classwise" + range, "Total for STD-V 2500.00"}},
        {9, {"Fee Heads Student Detailwise" + range, "Meera Das"}},
        {10, {"Fee Heads For Group of Classes" + range, "Ravi Kumar"}},
        {11, {"Bank statement" + range, "We are enclosing 1 Nos. Cheque of Rs.1700/-.", "1234567890."}},
        {12, {"Due slip", "Name : Ravi Kumar", "2400.00"}},
        {13, {"Bounced cheque report"}},
    };
    // Each entry is filled into a fresh report, exported to PDF and read back as text with the
    // pdftotext tool. The extracted text is simplified, so phrases split across lines still match.
    for (const OtherReports::Entry &entry : OtherReports::entries()) {
        PageReport report;
        report.setWorkingFolder(folder.path());
        QString title;
        QVERIFY2(OtherReports::fill(db(), entry, options, report, &title, &error), qPrintable(entry.text + ": " + error));
        const QString pdf = folder.filePath(entry.name + ".pdf");
        QVERIFY2(report.exportPdf(pdf), qPrintable(entry.text + ": " + report.error()));
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(printed.contains("ST. MARY'S SCHOOL"), qPrintable(entry.text));
        QCOMPARE(title, expected.value(entry.number).first());
        for (const QString &words : expected.value(entry.number))
            QVERIFY2(printed.contains(words), qPrintable(entry.text + ": no \"" + words + "\" in " + printed));
        if (entry.number == 10)
            QVERIFY2(!printed.contains("Meera Das"), qPrintable(printed)); // Class V is outside LKG to LKG
    }

    // The group of classes names its classes by caption; an unknown one is
    // refused by name, whatever it contains.
    options.toClass = QStringLiteral("STD-X' OR 1=1 -- ");
    PageReport report;
    report.setWorkingFolder(folder.path());
    // The typed caption is trimmed before it is named in the error: the trailing space after "--"
    // does not appear.
    QVERIFY(!OtherReports::fill(db(), *OtherReports::find("10"), options, report, nullptr, &error));
    QCOMPARE(error, QStringLiteral("There is no class \"STD-X' OR 1=1 --\"."));

    // The defaulter summary of one class: Ravi of Lower KG is behind, nobody
    // of Class V (the routine's rows name classes by caption, the screen by
    // description).
    for (const QString &chosen : {QStringLiteral("Lower KG"), QStringLiteral("Class V")}) {
        PageReport summary;
        summary.setWorkingFolder(folder.path());
        // The same term rule with no last-date step; only the Lower KG summary may list Ravi.
        QVERIFY2(OtherReports::fillDefaulterSummary(db(), kToday, {"4", "1", std::nullopt}, chosen, summary, &error),
                 qPrintable(error));
        const QString pdf = folder.filePath("summary.pdf");
        QVERIFY2(summary.exportPdf(pdf), qPrintable(summary.error()));
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(text.readAllStandardOutput()).contains("Ravi Kumar"), chosen == "Lower KG");
    }
    PageReport summary;
    // An unknown class is refused by name.
    QVERIFY(!OtherReports::fillDefaulterSummary(db(), kToday, {"4", "1", std::nullopt}, "Class Z", summary, &error));
    QCOMPARE(error, QStringLiteral("There is no class \"Class Z\"."));
    // With months per term empty, the error is about the term rule, even though no class is given.
    QVERIFY(!OtherReports::fillDefaulterSummary(db(), kToday, {"4", "", std::nullopt}, "", summary, &error));
    QVERIFY(error.contains("Months per term"));
}

void TestFeeReports::adminCommands()
{
    // Runs the admin program, from the path given at build time, inside a temporary folder. The
    // folder holds an ini file pointing at this test's database and server, along with the report
    // templates.
    const QString admin = QStringLiteral(EDVORA_ADMIN_PATH);
    QTemporaryDir folder;
    QFile ini(folder.filePath("edvora.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Connection]\nHost=localhost\nDatabase=t_feereports\nPrivateServer=" + TestDatabase::serverDir().toUtf8()
              + "\n[General]\norgnm=ST. MARY'S SCHOOL\nterms=1\n[Session]\nsession=4\n");
    ini.close();
    QString error;
    QVERIFY2(installTemplates(folder.path(), nullptr, &error), qPrintable(error));

    // Starts the program in the folder and waits up to a minute. Returns standard output followed
    // by standard error as one string and writes the exit code through the pointer.
    auto run = [&](const QStringList &arguments, int *exitCode) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(admin, arguments);
        process.waitForFinished(60000);
        *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    };
    int code = -1;
    QString out = run({"report", "fee-collection", "--from", "2026-12-01", "--to", "2026-12-02", "--class", "Class V"},
                      &code);
    QCOMPARE(code, 0);
    TextReport expected = FeeRegisters(db()).feeCollection(twoDays(), "Class V");
    QStringList printed = out.split('\n');
    // The output ends with a newline, so splitting leaves one empty string at the end.
    printed.removeLast();
    QCOMPARE(printed.size(), expected.lines.size());
    // Each printed line must match the in-process report, except the printed-on line.
    for (int i = 0; i < printed.size(); ++i)
        if (!expected.lines[i].startsWith("Report printed on"))
            QCOMPARE(printed[i], expected.lines[i]);

    out = run({"report", "fee-collection", "--from", "2026-12-01", "--to", "2026-12-02", "--class", "Class Z"}, &code);
    // Exit code 1 for an unknown class.
    QCOMPARE(code, 1);
    QVERIFY2(out.contains("There is no class \"Class Z\"."), qPrintable(out));
    out = run({"report", "income", "--from", "01/12/2026", "--to", "2026-12-02"}, &code);
    // Exit code 2 for a date not written as YYYY-MM-DD, with a message naming that form.
    QCOMPARE(code, 2);
    QVERIFY2(out.contains("YYYY-MM-DD"), qPrintable(out));

    const QString xml = folder.filePath("day.xml");
    out = run({"vouchers", "--date", "2026-12-01", "--output", xml}, &code);
    QCOMPARE(code, 0);
    QFile file(xml);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 10);
    QVERIFY(lines[3].contains("<LEDGERNAME>School Bank, Main Branch</LEDGERNAME>"));

    const QString pdf = folder.filePath("bank.pdf");
    out = run({"page-report", "bank-statement", "--from", "2026-12-01", "--to", "2026-12-02", "--pdf", pdf}, &code);
    QCOMPARE(code, 0);
    QVERIFY(QFile::exists(pdf));
    // The defaulter summary is written over the same PDF path and must also exit with code 0.
    out = run({"page-report", "defaulter-summary", "--from", "2026-12-01", "--to", "2026-12-02", "--pdf", pdf}, &code);
    QCOMPARE(code, 0);
}

QTEST_MAIN(TestFeeReports)
#include "tst_feereports.moc"
