// The printed forms of a receipt: the text receipt line by line, the page
// receipt's data, the cheque details and payment history, and the admin
// tool's reprint.

#include "TestDatabase.h"

#include "fees/logic/FeeInquiries.h"
#include "fees/logic/FeeText.h"
#include "fees/logic/PageReceipt.h"
#include "fees/logic/ReceiptDocument.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"
#include "../reports/ReportTestSupport.h"
#include "fees/logic/ReceiptText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

namespace {

// Builds n spaces. The expected lines below add several sp() calls together so that each column's
// padding and its separating space can be read apart.
QString sp(int n) { return QString(n, QLatin1Char(' ')); }
// A one-character string with code 14. The text receipt puts it before the centred heading lines
// and before the footer.
const QString dw = QString(QChar(14));
// The full-width rules: 60 dashes in the text receipt, 52 in the cheque and history inquiries.
const QString rule60 = QString(60, QLatin1Char('-'));
const QString rule52 = QString(52, QLatin1Char('-'));

// Receipt 000123 has detail rows whose amounts add up to its fee: 750.50 + 3000 + 2100 = 5850.50.
// Diya's 000124 for 3149.50 is on the same cheque, 123456, so the two fees make up the cheque's
// 9000.
const char *const fixture[] = {
    "INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY) VALUES"
    " (1, 'Tuition Fee', 'T', 1), (12, 'Bus Fee', 'T', 0), (15, 'Excursion Charges', 'A', 0)",
    "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (8, 'STD.V', 'Class V')",
    "INSERT INTO bmast (BCODE, DESCR) VALUES (1, 'State Bank of India')",
    "INSERT INTO brmast (BCODE, DESCR) VALUES (3, 'Arera Colony')",
    "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, CATCODE, NOTERMS, FEE_PROF_CODE) VALUES"
    " (17, '1017', 'Aarav Sharma', 8, 'A', 1, 9, 2), (18, '1018', 'Diya Sharma', 8, 'B', 1, 8, 2)",
    // October to December by cheque; a cash receipt of April; a receipt of
    // the sister on the same cheque; a cancelled one.
    "INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, LATE_FEE, CASH, CHQ_NO, CHQ_AMT, DRAWN_ON, BRANCH, ADHOC) VALUES"
    " ('2026-27/000123', '2026-12-05', 17, 3, 9, 5850.50, 0, 0, '123456', 9000, 1, 3, 0),"
    " ('2026-27/000007', '2026-04-03', 17, 6, 6, 6000, 0, 1, NULL, NULL, NULL, NULL, 0),"
    " ('2026-27/000124', '2026-12-05', 18, 2, 8, 3149.50, 0, 0, '123456', 9000, 1, 3, 0),"
    " ('2026-27/000050', '2026-08-01', 17, 1, 7, 1000, 0, 0, '998877', 1000, 1, 3, 2)",
    "INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES"
    " ('2026-27/000123', 15, 750.50, 750.50), ('2026-27/000123', 1, 3000, 3000),"
    " ('2026-27/000123', 12, 2100, 2100)",
};

// The heading that the admin tool builds from its settings file and header and footer files in
// adminReprintsAsThePreview; the two must stay in step.
ReceiptText::Heading heading()
{
    ReceiptText::Heading h;
    h.schoolName = QStringLiteral("ST. MARY'S SCHOOL");
    h.pageHeader = QStringLiteral("Arera Colony\nBhopal");
    h.pageFooter = QStringLiteral("Thank you");
    return h;
}

// The receipt 2026-27/000123 as the preview shows it, after its heading.
QStringList body()
{
    // The detail rows were inserted as heads 15, 1 and 12, but the lines list them as 1, 12, 15,
    // so the receipt orders its lines by head number. "OCT-DEC" comes from TERM 9 with NOTERM 3.
    // The total is grouped in the Indian way set in initTestCase and then written out in words.
    return {
        QStringLiteral("Date :05/12/2026") + sp(70),
        QStringLiteral("Rec No.: 2026-27/000123 for the month of OCT-DEC"),
        QString(),
        QStringLiteral("Stud Id") + sp(1) + sp(6) + QStringLiteral("Stud Name") + sp(1) + sp(7)
            + QStringLiteral("Standard") + sp(1) + sp(8) + QStringLiteral("Section"),
        sp(3) + QStringLiteral("17") + sp(1) + sp(3) + QStringLiteral("Aarav Sharma") + sp(1) + sp(8)
            + QStringLiteral("Class V") + sp(1) + sp(14) + QStringLiteral("A"),
        rule60,
        sp(3) + QStringLiteral("Sl No.") + sp(1) + QStringLiteral("Description") + sp(14) + sp(1) + sp(9)
            + QStringLiteral("Amount"),
        rule60,
        sp(8) + QStringLiteral("1 Tuition Fee") + sp(14) + sp(1) + sp(8) + QStringLiteral("3000.00"),
        sp(8) + QStringLiteral("2 Bus Fee") + sp(18) + sp(1) + sp(8) + QStringLiteral("2100.00"),
        sp(8) + QStringLiteral("3 Excursion Charges") + sp(8) + sp(1) + sp(9) + QStringLiteral("750.50"),
        rule60,
        QStringLiteral("Total Amount :Rs.5,850.50  Cheque no. : 123456/State Bank of India"),
        QStringLiteral("Five Thousand Eight Hundred Fifty and Fifty Paise Only"),
        QString(),
        dw + sp(11) + QStringLiteral("Thank you"),
    };
}

} // namespace

class TestReceiptText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void monthText_data();
    void monthText();
    void textReceiptLineByLine();
    void textReceiptWithoutHeadingAndInCash();
    void pageReceiptData();
    void pageReceiptRenders();
    void chequeDetailsAndPaymentHistory();
    void adminReprintsAsThePreview();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    TestDatabase m_db;
};

void TestReceiptText::initTestCase()
{
    // Indian day-month-year dates and rupees, as in the school's office.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("receipttext"), &error), qPrintable(error));
    QSqlQuery query(db());
    for (const char *sql : fixture)
        QVERIFY2(query.exec(QString::fromUtf8(sql)), qPrintable(query.lastError().text()));
}

// TERM is the last month paid, counting April as 1, and NOTERM is the number of months. For
// example, 9 with 3 gives months 7 to 9, OCT-DEC, and 14 with 3 gives 12 to 14, running past March
// into MAR-MAY. Term 2 with 3 would start at month 0, before April, and gives an empty text, as do
// a null term and a term of 0.
void TestReceiptText::monthText_data()
{
    QTest::addColumn<QVariant>("term");
    QTest::addColumn<QVariant>("noterm");
    QTest::addColumn<QString>("text");
    QTest::newRow("one month") << QVariant(1) << QVariant(1) << "APR";
    QTest::newRow("last month of the year") << QVariant(12) << QVariant(1) << "MAR";
    QTest::newRow("three months") << QVariant(9) << QVariant(3) << "OCT-DEC";
    QTest::newRow("paid ahead into the next year") << QVariant(14) << QVariant(3) << "MAR-MAY";
    QTest::newRow("additional collection has no term") << QVariant() << QVariant(1) << "";
    QTest::newRow("first month before April") << QVariant(2) << QVariant(3) << "";
    QTest::newRow("counter 0") << QVariant(0) << QVariant(1) << "";
}

void TestReceiptText::monthText()
{
    QFETCH(QVariant, term);
    QFETCH(QVariant, noterm);
    QFETCH(QString, text);
    QCOMPARE(FeeText::monthText(term, noterm), text);
}

void TestReceiptText::textReceiptLineByLine()
{
    ReceiptDocument receipt;
    QString error;
    QVERIFY2(ReceiptDocument::load(db(), QStringLiteral("2026-27/000123"), &receipt, &error), qPrintable(error));
    // The header of two lines is centred as one text.
    const QStringList expected = QStringList{dw + sp(7) + QStringLiteral("ST. MARY'S SCHOOL"),
                                             dw + sp(6) + QStringLiteral("Arera Colony"), QStringLiteral("Bhopal")}
                                 + body();
    // The lines are compared one by one before the sizes, so a layout change names the first line
    // that differs rather than only a count.
    const QStringList lines = ReceiptText::lines(receipt, heading());
    for (int i = 0; i < qMin(lines.size(), expected.size()); ++i)
        QCOMPARE(lines[i], expected[i]);
    QCOMPARE(lines.size(), expected.size());

    // An unknown receipt number makes load fail, with this exact error text.
    QVERIFY(!ReceiptDocument::load(db(), QStringLiteral("2026-27/999999"), &receipt, &error));
    QCOMPARE(error, QStringLiteral("Receipt 2026-27/999999 not found"));
}

void TestReceiptText::textReceiptWithoutHeadingAndInCash()
{
    ReceiptDocument receipt;
    QString error;
    QVERIFY(ReceiptDocument::load(db(), QStringLiteral("2026-27/000123"), &receipt, &error));
    ReceiptText::Heading h = heading();
    h.noHeading = true;
    // With noHeading set, the three heading lines become two empty lines and the body is
    // unchanged.
    QCOMPARE(ReceiptText::lines(receipt, h), QStringList({QString(), QString()}) + body());

    // In cash, and with the currency sign the school chose.
    receipt.cash = true;
    h.currencySymbol = QStringLiteral("₹");
    const QStringList lines = ReceiptText::lines(receipt, h);
    QVERIFY(lines.contains(QStringLiteral("Total Amount :₹5,850.50  ")));
}

void TestReceiptText::pageReceiptData()
{
    ReceiptDocument receipt;
    QString error;
    QVERIFY(ReceiptDocument::load(db(), QStringLiteral("2026-27/000123"), &receipt, &error));
    // receiptFields and receiptRow are parallel lists of names and values, which is why their
    // sizes must match.
    const PageReceipt page = PageReceipt::from(receipt);
    QCOMPARE(page.info, QStringLiteral("Payment for the month of OCT-DEC"));
    QCOMPARE(page.receiptFields.size(), page.receiptRow.size());
    // Looks a value up by field name; a name that is missing gives an invalid QVariant, so the
    // comparison fails rather than crashing.
    auto field = [&](const char *name) { return page.receiptRow.value(page.receiptFields.indexOf(QLatin1String(name))); };
    QCOMPARE(field("studname").toString(), QStringLiteral("Aarav Sharma"));
    QCOMPARE(field("STD").toInt(), 8);
    QCOMPARE(field("CLDESC").toString(), QStringLiteral("Class V"));
    QCOMPARE(field("tot_terms").toInt(), 9);
    QCOMPARE(field("tot_amt").toDouble(), 5850.50);
    QCOMPARE(field("BDESC").toString(), QStringLiteral("State Bank of India"));
    QCOMPARE(field("BRDESC").toString(), QStringLiteral("Arera Colony"));
    QCOMPARE(field("Admn").toString(), QStringLiteral("1017"));
    QCOMPARE(field("FEE_PROF_CODE").toInt(), 2);
    QCOMPARE(page.lineFields,
             (QStringList{"MR_NO", "AC_NO", "AC_AMT", "AC_NAME", "AC_AMTPAID"}));
    // The last of the three lines is head 15, so the page receipt keeps the same head-number order
    // as the text receipt.
    QCOMPARE(page.lineRows.size(), 3);
    QCOMPARE(page.lineRows[2], (QVariantList{"2026-27/000123", 15, 750.50, "Excursion Charges", 750.50}));
}

void TestReceiptText::pageReceiptRenders()
{
    ReceiptDocument receipt;
    QString error;
    QVERIFY(ReceiptDocument::load(db(), QStringLiteral("2026-27/000123"), &receipt, &error));
    // The report templates are installed into a temporary folder, and the report works from that
    // folder. The exported PDF's text is extracted and squeezed so that the checks do not depend
    // on spacing.
    QTemporaryDir folder;
    QVERIFY2(installTemplates(folder.path(), nullptr, &error), qPrintable(error));
    PageReport report;
    report.setWorkingFolder(folder.path());
    QVERIFY2(PageReceipt::from(receipt).fill(report), qPrintable(report.error()));
    const QString pdf = folder.filePath(QStringLiteral("receipt.pdf"));
    QVERIFY2(report.exportPdf(pdf), qPrintable(report.error()));
    const QString text = reporttest::squeezed(reporttest::pdfPages(pdf).join(QLatin1Char('\n')));
    for (const char *expected : {"2026-27/000123", "Aarav Sharma", "Payment for the month of OCT-DEC", "Excursion Charges"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

void TestReceiptText::chequeDetailsAndPaymentHistory()
{
    QStringList lines;
    QString error;
    // Lists every receipt paid by cheque 123456 on bank 1, one line per student, with the fee on
    // that receipt and the cheque amount repeated. The total line shows 9000.00.
    QVERIFY2(FeeInquiries::chequeDetails(db(), QStringLiteral("123456"), 1, &lines, &error), qPrintable(error));
    QCOMPARE(lines,
             (QStringList{sp(5) + "AdmNo" + sp(1) + sp(26) + "Name" + sp(1) + sp(9) + "Fee" + sp(1) + sp(5) + "Chq.Amt",
                          rule52,
                          sp(6) + "1017" + sp(1) + sp(18) + "Aarav Sharma" + sp(1) + sp(5) + "5850.50" + sp(1) + sp(5)
                              + "9000.00",
                          sp(6) + "1018" + sp(1) + sp(19) + "Diya Sharma" + sp(1) + sp(5) + "3149.50" + sp(1) + sp(5)
                              + "9000.00",
                          rule52, "Total amount: " + sp(8) + "9000.00"}));

    // Cash receipts are part of the history; a cancelled one is marked "C".
    QVERIFY2(FeeInquiries::paymentHistory(db(), 17, &lines, &error), qPrintable(error));
    // Five lines: the header, the rule, and student 17's three receipts in date order (April,
    // August, December); Diya's receipt on the shared cheque is not among them.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], sp(2) + "Month" + sp(1) + sp(7) + "RecNo" + sp(1) + sp(9) + "Date" + sp(1) + sp(4) + "Amount"
                           + sp(1) + sp(4) + "Chq No" + sp(1) + sp(21) + "Bank" + sp(1) + sp(14) + "Branch" + sp(1)
                           + "Canc");
    QCOMPARE(lines[1], rule52);
    // Cash receipt 000007 has TERM 6 with NOTERM 6, giving APR-SEP; its empty cheque, bank and
    // branch columns are still padded to full width.
    QCOMPARE(lines[2], "APR-SEP 2026-27/000007" + sp(1) + sp(3) + "03/04/2026" + sp(1) + sp(3) + "6000.00" + sp(1)
                           + sp(10) + sp(1) + sp(25) + sp(1) + sp(20) + sp(1) + sp(4));
    // Receipt 000050 has one month, so "OCT" is right-aligned in the Month column; its ADHOC of 2
    // shows as "C" in the last column.
    QCOMPARE(lines[3], sp(4) + "OCT 2026-27/000050" + sp(1) + sp(3) + "01/08/2026" + sp(1) + sp(3) + "1000.00" + sp(1)
                           + sp(4) + "998877" + sp(1) + sp(6) + "State Bank of India" + sp(1) + sp(8) + "Arera Colony"
                           + sp(1) + sp(3) + "C");
    QVERIFY(lines[4].startsWith("OCT-DEC 2026-27/000123"));
}

void TestReceiptText::adminReprintsAsThePreview()
{
    // EDVORA_ADMIN_PATH is a compile-time definition that gives the path of the admin tool to run.
    const QString admin = QStringLiteral(EDVORA_ADMIN_PATH);
    QTemporaryDir folder;
    auto write = [&](const char *name, const QByteArray &text) {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The settings file points the tool at this test's database. The header and footer files use
    // CRLF line ends, and the reprint must still match heading(), which has none.
    write("edvora.ini", "[Connection]\nHost=localhost\nDatabase=t_receipttext\nPrivateServer="
                            + TestDatabase::serverDir().toUtf8() + "\n[General]\norgnm=ST. MARY'S SCHOOL\n");
    write("edvoraHeader.txt", "Arera Colony\r\nBhopal\r\n");
    write("edvoraFooter.txt", "Thank you\r\n");

    QProcess process;
    process.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child process gets the same Indian English locale the test set with QLocale::setDefault,
    // so its dates and amounts are formatted the same way.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_IN.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_IN.UTF-8"));
    process.setProcessEnvironment(environment);
    // The expected standard output is the preview's lines joined by newlines, with one newline at
    // the end.
    process.start(admin, {QStringLiteral("receipt"), QStringLiteral("2026-27/000123")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    ReceiptDocument receipt;
    QString error;
    QVERIFY(ReceiptDocument::load(db(), QStringLiteral("2026-27/000123"), &receipt, &error));
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             ReceiptText::lines(receipt, heading()).join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // For an unknown receipt the tool exits with 1 and writes the load error to standard error.
    process.start(admin, {QStringLiteral("receipt"), QStringLiteral("2026-27/999999")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("Receipt 2026-27/999999 not found"));
}

QTEST_MAIN(TestReceiptText)
#include "tst_receipttext.moc"
