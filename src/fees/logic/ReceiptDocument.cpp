/*
 * Fills a ReceiptDocument for printing, either from a stored receipt queried by MR_NO or from the
 * receipt table's current row. Both paths reset the document, copy the receipt columns through
 * readReceipt, then call readDetails. readDetails looks up the student and class, the bank and
 * branch names, and the receipt's lines. A missing student or bank row leaves those fields empty;
 * the result is false only on a query error or, for load, a receipt that is not found.
 */
#include "fees/logic/ReceiptDocument.h"

#include "dataset/Dataset.h"
#include "fees/logic/FeeSql.h"
#include "fees/logic/FeeText.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

using feesql::money;
using feesql::whole;

QString ReceiptDocument::monthText() const
{
    return FeeText::monthText(term, noterm);
}

namespace {

// Source is any callable that takes a column name and returns its QVariant, so one mapping serves
// both a query record and a Dataset row. Amounts go through money, ADHOC through whole, and the
// rest keep their variants.
template <typename Source>
void readReceipt(const Source &value, ReceiptDocument *d)
{
    d->mrNo = value(QStringLiteral("MR_NO")).toString();
    d->mrDate = value(QStringLiteral("MR_DATE")).toDate();
    d->studId = value(QStringLiteral("STUDID"));
    d->noterm = value(QStringLiteral("NOTERM"));
    d->term = value(QStringLiteral("TERM"));
    d->feeAmt = money(value(QStringLiteral("FEE_AMT")));
    d->lateFee = money(value(QStringLiteral("LATE_FEE")));
    d->cash = value(QStringLiteral("CASH")).toBool();
    d->chqNo = value(QStringLiteral("CHQ_NO")).toString();
    d->chqAmt = value(QStringLiteral("CHQ_AMT"));
    d->drawnOn = value(QStringLiteral("DRAWN_ON"));
    d->branch = value(QStringLiteral("BRANCH"));
    d->billNo = value(QStringLiteral("BILLNO"));
    d->adhoc = whole(value(QStringLiteral("ADHOC")));
}

} // namespace

bool ReceiptDocument::load(QSqlDatabase db, const QString &mrNo, ReceiptDocument *document, QString *error)
{
    QSqlQuery query(db);
    if (!feesql::exec(query, QStringLiteral("SELECT * FROM fee WHERE MR_NO = ?"), {mrNo}, error))
        return false;
    if (!query.next()) {
        *error = QStringLiteral("Receipt %1 not found").arg(mrNo);
        return false;
    }
    *document = ReceiptDocument();
    const QSqlRecord record = query.record();
    // Columns are found by name in the record, so the column order of SELECT * does not matter.
    readReceipt([&](const QString &field) { return query.value(record.indexOf(field)); }, document);
    return document->readDetails(db, error);
}

bool ReceiptDocument::fromRow(QSqlDatabase db, const Dataset &receipt, ReceiptDocument *document, QString *error)
{
    // A closed table, or one with no current row (-1), has nothing to read.
    if (!receipt.isActive() || receipt.currentRow() < 0) {
        *error = QStringLiteral("There is no receipt to print");
        return false;
    }
    *document = ReceiptDocument();
    readReceipt([&](const QString &field) { return receipt.value(field); }, document);
    return document->readDetails(db, error);
}

bool ReceiptDocument::readDetails(QSqlDatabase db, QString *error)
{
    QSqlQuery query(db);
    if (!feesql::exec(query,
                      QStringLiteral("SELECT s.NAME, s.SECTION, s.CLCODE, c.DESCR, s.ADMNO, s.NOTERMS, s.FEE_PROF_CODE "
                                     "FROM studmast s LEFT JOIN clmast c ON c.CLCODE = s.CLCODE WHERE s.STUDID = ?"),
                      {studId}, error))
        return false;
    if (query.next()) {
        studName = query.value(0).toString();
        section = query.value(1).toString();
        classCode = query.value(2);
        classDescr = query.value(3).toString();
        admNo = query.value(4).toString();
        termsPaid = query.value(5);
        feeProfile = query.value(6);
    }
    // Both names come from scalar subqueries in one SELECT, so it returns one row; an unknown code
    // gives NULL, which is read as an empty name.
    if (!feesql::exec(query,
                      QStringLiteral("SELECT (SELECT DESCR FROM bmast WHERE BCODE = ?), "
                                     "(SELECT DESCR FROM brmast WHERE BCODE = ?)"),
                      {drawnOn, branch}, error))
        return false;
    if (query.next()) {
        bankName = query.value(0).toString();
        branchName = query.value(1).toString();
    }
    if (!feesql::exec(query,
                      QStringLiteral("SELECT d.AC_NO, a.AC_NAME, d.AC_AMT, d.AC_AMTPAID FROM fee_detail d "
                                     "LEFT JOIN ac_master a ON a.AC_NO = d.AC_NO WHERE d.MR_NO = ? "
                                     "ORDER BY d.AC_NO, d.SLNO"),
                      {mrNo}, error))
        return false;
    // Lines are read by mrNo, which for a receipt still on screen is its temporary number. A
    // receipt without lines ends with an empty list.
    lines.clear();
    while (query.next())
        lines.append({query.value(0).toInt(), query.value(1).toString(), money(query.value(2)), money(query.value(3))});
    return true;
}

} // namespace edvora
