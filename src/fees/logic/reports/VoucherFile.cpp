/*
 * Writes one day's fee receipts as an XML import file of receipt vouchers for an accounting
 * package. build first reads the day's receipt lines into a table keyed by receipt number. It then
 * walks the receipts in number order, writing for each a voucher with one entry per fee head and
 * one bank entry carrying the receipt amount and a cheque allocation. The envelope head and end
 * wrap the vouchers. write then encodes the lines as windows-1252 and replaces the file in one
 * step.
 */
#include "fees/logic/reports/VoucherFile.h"

#include "fees/logic/FeeSql.h"
#include "print/TextPrinter.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace edvora {

namespace {

// Text as XML element content: a name such as "Bus & Transport" or a
// student called "D'Souza & Sons" must not break the file.
QString escaped(const QString &name)
{
    // Only &, < and > are replaced, the three characters that break element content; quotes are
    // left as they are.
    QString text = name;
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

QString amount10(double amount)
{
    // Produces ten characters with two decimals, padded on the left, so -1500 gives "  -1500.00".
    return QString::asprintf("%10.2f", amount);
}

struct VoucherLine {
    QString headName;
    double paid = 0;
};

} // namespace

QString VoucherFile::newReference()
{
    // Each call gives a fresh upper-case UUID without braces, followed by a fixed two-character
    // suffix.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("38");
}

QString VoucherFile::envelopeHead()
{
    return QStringLiteral("<ENVELOPE> <HEADER>\t\t<VERSION>1</VERSION>\t\t<TALLYREQUEST>Import</TALLYREQUEST>\t\t"
                          "<TYPE>Data</TYPE>\t\t<ID>Vouchers</ID>   </HEADER> <BODY>  <IMPORTDATA>   <REQUESTDESC>    "
                          "<STATICVARIABLES>         <IMPORTDUPS>@@DUPCOMBINE</IMPORTDUPS>    </STATICVARIABLES>   "
                          "</REQUESTDESC>   <REQUESTDATA>    <TALLYMESSAGE>");
}

QString VoucherFile::envelopeEnd()
{
    return QStringLiteral("    </TALLYMESSAGE>   </REQUESTDATA>  </IMPORTDATA> </BODY></ENVELOPE>");
}

QString VoucherFile::bankLedger(const AppSettings &settings)
{
    return settings.text(SettingKeys::VoucherBankLedger);
}

bool VoucherFile::build(QSqlDatabase db, const QDate &date, const QString &bankLedger, QStringList *lines,
                        QString *error, const ReferenceSource &reference)
{
    // The output is emptied first. If a later step fails, it keeps whatever had been appended by
    // then.
    lines->clear();
    // The day's lines in one reading, grouped by receipt in head order.
    QSqlQuery detail(db);
    detail.setForwardOnly(true);
    if (!feesql::exec(detail,
                      QStringLiteral("SELECT d.MR_NO, a.AC_NAME, d.AC_AMTPAID FROM fee f "
                                     "INNER JOIN fee_detail d ON d.MR_NO = f.MR_NO "
                                     "LEFT JOIN ac_master a ON a.AC_NO = d.AC_NO "
                                     "WHERE f.MR_DATE = ? ORDER BY d.MR_NO, d.AC_NO, d.SLNO"),
                      {date}, error))
        return false;
    // Each receipt's lines stay in the query's head order, because append keeps that order. A
    // receipt with no lines is absent from the table.
    QHash<QString, QVector<VoucherLine>> linesOf;
    while (detail.next())
        linesOf[detail.value(0).toString()].append({detail.value(1).toString(), feesql::money(detail.value(2))});

    // Every receipt of the day, whatever became of it, with the student
    // and the bank looked up (a receipt whose student or bank is gone is
    // still written).
    QSqlQuery receipts(db);
    receipts.setForwardOnly(true);
    if (!feesql::exec(receipts,
                      QStringLiteral("SELECT f.MR_NO, s.ADMNO, s.NAME, c.DESCR, s.SECTION, f.FEE_AMT, b.DESCR, "
                                     "f.CHQ_NO FROM fee f "
                                     "LEFT JOIN studmast s ON s.STUDID = f.STUDID "
                                     "LEFT JOIN clmast c ON c.CLCODE = s.CLCODE "
                                     "LEFT JOIN bmast b ON b.BCODE = f.DRAWN_ON "
                                     "WHERE f.MR_DATE = ? ORDER BY f.MR_NO"),
                      {date}, error))
        return false;

    // Eight digits, year then month then day, used for the date, the effective date and the start
    // of each voucher number.
    const QString day = date.toString(QStringLiteral("yyyyMMdd"));
    const QString ledger = escaped(bankLedger);
    lines->append(envelopeHead());
    // The serial follows receipt-number order starting from 1, and %.3d pads it to three digits.
    // The third voucher's number is therefore the day followed by 003; past 999 the serial simply
    // grows.
    int n = 1;
    while (receipts.next()) {
        lines->append(QStringLiteral("<VOUCHER>      <DATE>%1</DATE>      <NARRATION>%2 %3 %4 %5</NARRATION>      "
                                     "<VOUCHERTYPENAME>Receipt</VOUCHERTYPENAME>      <VOUCHERNUMBER>%6%7"
                                     "</VOUCHERNUMBER>      <EFFECTIVEDATE>%8</EFFECTIVEDATE>")
                          .arg(day, escaped(receipts.value(1).toString()), escaped(receipts.value(2).toString()),
                               escaped(receipts.value(3).toString()), escaped(receipts.value(4).toString()), day,
                               QString::asprintf("%.3d", n), day));
        ++n;

        QString heads;
        double paid = 0;
        // A receipt missing from the table gets no head entries and a paid total of 0.
        for (const VoucherLine &line : linesOf.value(receipts.value(0).toString())) {
            heads += QStringLiteral("      <ALLLEDGERENTRIES.LIST>       <LEDGERNAME>%1</LEDGERNAME>       "
                                    "<ISDEEMEDPOSITIVE>No</ISDEEMEDPOSITIVE>       <AMOUNT>%2</AMOUNT>      "
                                    "</ALLLEDGERENTRIES.LIST>")
                         .arg(escaped(line.headName), QString::number(line.paid, 'g', 15));
            paid += line.paid;
        }
        lines->append(heads);

        // The party amount is the receipt's FEE_AMT negated, while the bank allocation uses the
        // negated sum of the head lines. reference() is called once per voucher, so each
        // allocation gets its own name.
        lines->append(QStringLiteral("      <ALLLEDGERENTRIES.LIST>       <LEDGERNAME>") + ledger
                      + QStringLiteral("</LEDGERNAME>       <ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>       "
                                       "<ISPARTYLEDGER>Yes</ISPARTYLEDGER>       "
                                       "<ISLASTDEEMEDPOSITIVE>Yes</ISLASTDEEMEDPOSITIVE>       <AMOUNT>")
                      + amount10(0.0 - feesql::money(receipts.value(5)))
                      + QStringLiteral("</AMOUNT>       <BANKALLOCATIONS.LIST>        <DATE>") + day
                      + QStringLiteral("</DATE>        <INSTRUMENTDATE>") + day
                      + QStringLiteral("</INSTRUMENTDATE>        <NAME>") + reference()
                      + QStringLiteral("</NAME>        <TRANSACTIONTYPE>Cheque/DD</TRANSACTIONTYPE>        <BANKNAME>")
                      + escaped(receipts.value(6).toString())
                      + QStringLiteral("</BANKNAME>         <PAYMENTMODE>Transacted</PAYMENTMODE>        "
                                       "<PAYMENTFAVOURING>Tuition Fee</PAYMENTFAVOURING>        <INSTRUMENTNUMBER>")
                      + escaped(receipts.value(7).toString())
                      + QStringLiteral("</INSTRUMENTNUMBER>        <STATUS>No</STATUS>        <AMOUNT>")
                      + amount10(0.0 - paid) + QStringLiteral("</AMOUNT></BANKALLOCATIONS.LIST>"));
        lines->append(QStringLiteral("      </ALLLEDGERENTRIES.LIST>     </VOUCHER>"));
    }
    // next() returns false both at the end of the rows and on an error, so the error is checked
    // once after the loop; on failure the envelope end is left out.
    if (receipts.lastError().type() != QSqlError::NoError) {
        if (error)
            *error = feesql::serverMessage(receipts.lastError());
        return false;
    }
    lines->append(envelopeEnd());
    return true;
}

bool VoucherFile::write(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    // Encoding happens first, so a failure there leaves any existing file untouched.
    if (!encodeForPrinter(lines, QStringLiteral("windows-1252"), &bytes, error))
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // or a failed commit therefore leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace edvora
