/*
 * Removes receipts. cancelNew abandons a receipt being entered: it deletes the lines under its
 * temporary number, cancels the insert and releases the number's lock. deleteReceipt deletes a
 * stored receipt through removeInTransaction, which in one transaction changes the student's
 * counter, the lines, the ad-hoc charges and the row, and records an audit entry holding the row
 * as it was. A transaction refused for a conflict is rolled back and tried again, up to
 * feesql::Transaction::MaxAttempts times.
 */
#include "fees/logic/ReceiptRemoval.h"

#include "audit/AuditTrail.h"
#include "fees/logic/FeeSql.h"
#include "fees/logic/ReceiptCleanup.h"
#include "fees/logic/ReceiptTables.h"

#include <QSqlQuery>

namespace edvora {

void ReceiptRemoval::cancelNew()
{
    ReceiptTable &fee = m_tables.tbfee();
    // A receipt that is only being edited drops its unsaved changes; nothing is deleted.
    if (!fee.isNew()) {
        fee.cancel();
        return;
    }
    Dataset &lines = m_tables.tbfeeDetail();
    if (lines.isEditing())
        lines.cancel();
    const QString temporary = fee.value(QStringLiteral("MR_NO")).toString();
    if (!temporary.isEmpty()) {
        // Should this fail, the lines are removed with the abandoned ones
        // once the lock below is gone.
        CachedStatement(m_tables.database(), QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = ?")).exec({temporary});
    }
    fee.cancel();
    ReceiptCleanup::releaseTemporaryNumber(m_tables.database(), temporary);
    // The ad-hoc charges chosen for the abandoned receipt are forgotten with it.
    m_tables.session().adhocfee_arr.clear();
}

QString ReceiptRemoval::receiptAuditColumns()
{
    return QStringLiteral("SELECT MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, LATE_FEE, CASH, CHQ_NO, CHQ_AMT, "
                          "DRAWN_ON, BRANCH, ADHOC, "
                          "(SELECT SUM(AC_AMTPAID) FROM fee_detail WHERE fee_detail.MR_NO = fee.MR_NO) AS LINES_PAID "
                          "FROM fee WHERE MR_NO = ?");
}

bool ReceiptRemoval::deleteReceipt(QString *error)
{
    ReceiptTable &fee = m_tables.tbfee();
    // A new receipt has nothing stored yet, so Delete acts as Cancel and reports success.
    if (fee.isNew()) {
        cancelNew();
        return true;
    }
    if (!fee.isActive() || fee.currentRow() < 0) {
        *error = QStringLiteral("There is no record to delete");
        return false;
    }
    // Pending edits to the receipt or a line are dropped, so the delete works on the stored row.
    if (fee.isEditing())
        fee.cancel();
    Dataset &lines = m_tables.tbfeeDetail();
    if (lines.isEditing())
        lines.cancel();

    QSqlDatabase db = m_tables.database();
    const QString number = fee.value(QStringLiteral("MR_NO")).toString();
    // Run again when a cluster refuses it for a concurrent change of the
    // same receipt or student (see SaveTransaction).
    for (int tries = 1;; ++tries) {
        // Each attempt gets a fresh Transaction; a failed attempt is rolled back before the next
        // one.
        feesql::Transaction transaction(db);
        if (removeInTransaction(transaction, number, error))
            return true;
        transaction.rollback();
        if (!transaction.refusedForConflict())
            return false;
        // The row may have left the screen's list with the refused delete.
        fee.refresh();
        if (!fee.locate(QStringLiteral("MR_NO"), number)) {
            *error = QStringLiteral("Receipt %1 has been deleted on another computer meanwhile").arg(number);
            return false;
        }
        // Once tries reaches MaxAttempts the loop stops with the conflict message; an earlier try
        // pauses according to its count and runs again.
        if (tries == feesql::Transaction::MaxAttempts) {
            *error = feesql::Transaction::conflictMessage(tries);
            return false;
        }
        feesql::Transaction::pauseBeforeRetry(tries);
    }
}

bool ReceiptRemoval::removeInTransaction(SaveTransaction &transaction, const QString &number, QString *error)
{
    ReceiptTable &fee = m_tables.tbfee();
    QSqlDatabase db = m_tables.database();
    if (!transaction.begin(error))
        return false;
    QSqlQuery query(db);
    // FOR UPDATE locks the receipt row until the end of the transaction, so the values used for
    // the counter cannot change during the delete.
    if (!feesql::exec(query, QStringLiteral("SELECT STUDID, NOTERM, ADHOC FROM fee WHERE MR_NO = ? FOR UPDATE"),
                      {number}, error))
        return false;
    bool read = false;
    // The audit snapshot is taken before anything is changed. If read stays false, the attempt
    // ends.
    const QJsonObject before = AuditTrail::rowAsJson(db, receiptAuditColumns(), {number}, error, &read);
    if (!read)
        return false;
    // Only a regular receipt (ADHOC 0) gives its NOTERM back. For example, a student at NOTERMS 5
    // whose receipt paid 2 terms goes back to 3. If the row is gone, nothing is subtracted.
    if (query.next() && query.value(2).toInt() == 0) {
        const QVariant studId = query.value(0);
        const int noterm = feesql::whole(query.value(1));
        if (!feesql::exec(query, QStringLiteral("UPDATE studmast SET NOTERMS = NOTERMS - ? WHERE STUDID = ?"),
                          {noterm, studId}, error))
            return false;
    }
    if (!feesql::exec(query, QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = ?"), {number}, error))
        return false;
    if (!feesql::exec(query, QStringLiteral("UPDATE adhocfee SET paid = 0, mr_no = NULL WHERE mr_no = ?"), {number},
                      error))
        return false;
    if (!fee.remove()) {
        *error = fee.lastError();
        return false;
    }
    if (!AuditTrail::record(db, {auditkind::ReceiptDelete, number, before, {}, {}}, error))
        return false;
    // When the connection drops during the commit, this check counts the delete as done if no fee
    // row with the number is left. A failed lookup returns nullopt, meaning unknown.
    const auto gone = [number](QSqlDatabase db, QString *checkError) -> std::optional<bool> {
        const auto found = feesql::Transaction::rowExists(db, QStringLiteral("SELECT 1 FROM fee WHERE MR_NO = ?"),
                                                          {number}, checkError);
        return found ? std::optional<bool>(!*found) : std::nullopt;
    };
    if (!transaction.commit(error, gone)) {
        // Still stored: show it again.
        if (!transaction.refusedForConflict())
            fee.refresh();
        return false;
    }
    return true;
}

} // namespace edvora
