/*
 * Turns a receipt document into the data the page receipt template needs and hands it to a page
 * report. from() copies the receipt into one row and its lines into a list of rows, each paired
 * with its field names. fill() loads the template, sets the info text and registers both row sets
 * under the template's data names.
 */
#include "fees/logic/PageReceipt.h"

#include "fees/logic/ReceiptDocument.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/ReportData.h"

namespace edvora {

PageReceipt PageReceipt::from(const ReceiptDocument &r)
{
    PageReceipt page;
    page.info = QStringLiteral("Payment for the month of %1").arg(r.monthText());
    // receiptFields and receiptRow are matched by position, so an entry added to one must go at
    // the same place in the other; each holds 25 entries.
    page.receiptFields = QStringList{
        QStringLiteral("MR_NO"),    QStringLiteral("MR_DATE"),  QStringLiteral("NOTERM"),
        QStringLiteral("FEE_AMT"),  QStringLiteral("CASH"),     QStringLiteral("CHQ_NO"),
        QStringLiteral("LATE_FEE"), QStringLiteral("STUDID"),   QStringLiteral("studname"),
        QStringLiteral("SEC"),      QStringLiteral("tot_terms"), QStringLiteral("tot_amt"),
        QStringLiteral("STD"),      QStringLiteral("CLDESC"),   QStringLiteral("DRAWN_ON"),
        QStringLiteral("CHQ_AMT"),  QStringLiteral("BRANCH"),   QStringLiteral("BDESC"),
        QStringLiteral("BRDESC"),   QStringLiteral("BILLNO"),   QStringLiteral("TERM"),
        QStringLiteral("ADMNO"),    QStringLiteral("Admn"),     QStringLiteral("FEE_PROF_CODE"),
        QStringLiteral("adhoc")};
    page.receiptRow = QVariantList{
        r.mrNo,      r.mrDate,    r.noterm,   r.feeAmt,     r.cash,       r.chqNo,      r.lateFee,
        r.studId,    r.studName,  r.section,  r.termsPaid,  r.total(),    r.classCode,  r.classDescr,
        r.drawnOn,   r.chqAmt,    r.branch,   r.bankName,   r.branchName, r.billNo,     r.term,
        r.admNo,     r.admNo,     r.feeProfile, r.adhoc};
    page.lineFields = QStringList{QStringLiteral("MR_NO"), QStringLiteral("AC_NO"), QStringLiteral("AC_AMT"),
                                  QStringLiteral("AC_NAME"), QStringLiteral("AC_AMTPAID")};
    for (const ReceiptLine &line : r.lines)
        page.lineRows.append({r.mrNo, line.acNo, line.acAmt, line.acName, line.acAmtPaid});
    return page;
}

bool PageReceipt::fill(PageReport &report) const
{
    // The template is loaded before the text is set; if either step fails, no data is bound and
    // false is returned.
    if (!report.load(QString::fromLatin1(TemplateFile)) || !report.setText(QString::fromLatin1(InfoObject), info))
        return false;
    // The receipt goes in as a set of exactly one row.
    report.setData(QString::fromLatin1(ReceiptData), RowListData(receiptFields, {receiptRow}));
    report.setData(QString::fromLatin1(LinesData), RowListData(lineFields, lineRows));
    return true;
}

} // namespace edvora
