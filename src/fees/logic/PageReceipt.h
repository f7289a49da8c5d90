#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace edvora {

class PageReport;
struct ReceiptDocument;

// What the page receipt's template "frxFeeRec.fr3" is filled with: its
// text object "mmInfo" and two named row sets, the receipt (one row) and
// its lines, handed to the page-report engine by fill().
struct PageReceipt {
    static constexpr char TemplateFile[] = "frxFeeRec.fr3";
    static constexpr char InfoObject[] = "mmInfo";
    static constexpr char ReceiptData[] = "frxDBtbfee";
    static constexpr char LinesData[] = "frxDBtbfeeDetailS";

    // "Payment for the month of APR-JUN".
    QString info;
    // MR_NO, MR_DATE, NOTERM, FEE_AMT, CASH, CHQ_NO, LATE_FEE, STUDID,
    // studname, SEC, tot_terms, tot_amt, STD, CLDESC, DRAWN_ON, CHQ_AMT,
    // BRANCH, BDESC, BRDESC, BILLNO, TERM, ADMNO, Admn, FEE_PROF_CODE, adhoc.
    QStringList receiptFields;
    QVariantList receiptRow;
    // MR_NO, AC_NO, AC_AMT, AC_NAME, AC_AMTPAID, in head order.
    QStringList lineFields;
    QVector<QVariantList> lineRows;

    static PageReceipt from(const ReceiptDocument &receipt);

    // Loads the template from the report's working folder and fills it; on
    // failure the report holds the message naming the file or object.
    bool fill(PageReport &report) const;
};

} // namespace edvora
