/*
 * Finds the receipts paid with one cheque at one bank and cancels them. search binds the cheque
 * number and bank into a fixed query and opens it. cancelFees then works on the rows that search
 * found, so search must run first; its cheque number is the one named in the audit text and
 * dropped from the session. Each receipt is cancelled in its own transaction through
 * SaveTransaction::retried. That transaction locks the fee row, lowers the student's counter for a
 * kind-0 receipt, marks the receipt ADHOC 2, reopens the ad-hoc charges it collected and writes an
 * audit entry.
 */
#include "fees/logic/BouncedCheque.h"

#include "fees/logic/FeeSession.h"
#include "audit/AuditTrail.h"
#include "fees/logic/FeeSql.h"
#include "fees/logic/ReceiptRemoval.h"

#include <QSqlQuery>

namespace edvora {

BouncedCheque::BouncedCheque(QSqlDatabase db, FeeSession *session)
    : m_db(db), m_session(session), m_found(std::make_unique<Dataset>(db))
{
    // chk_lastmr supplies Lastfee, which cancelFees checks on every row before it changes
    // anything.
    m_found->setQuery(QStringLiteral(
        "select studmast.NAME,studmast.FNAME,CLCAPTION,studmast.SECTION,bmast.DESCR bank,BRANCH, CHQ_NO,CHQ_AMT,"
        "MR_NO,MR_DATE,studmast.admno,NOTERM,FEE_AMT,chk_lastmr(MR_NO) Lastfee,m_phone  "
        "from fee inner join studmast on fee.STUDID=studmast.STUDID "
        "inner join clmast on studmast.CLCODE=clmast.CLCODE "
        "inner join bmast on fee.DRAWN_ON=bmast.BCODE "
        "where CHQ_NO=:chq_no and fee.drawn_on=:bcode  order by MR_DATE desc,MR_NO desc"));
}

BouncedCheque::~BouncedCheque() = default;

bool BouncedCheque::search(const QString &chequeNo, const QVariant &bankCode, QString *error)
{
    m_chequeNo = chequeNo;
    m_bank = bankCode;
    m_found->bindValue(QStringLiteral(":chq_no"), chequeNo);
    // A bank that is blank after trimming is bound as a typed null int instead of the text.
    m_found->bindValue(QStringLiteral(":bcode"),
                       bankCode.toString().trimmed().isEmpty() ? QVariant(QMetaType::fromType<int>()) : bankCode);
    if (m_found->open())
        return true;
    if (error)
        *error = m_found->lastError();
    return false;
}

BouncedCheque::Outcome BouncedCheque::cancelFees(const std::function<bool(const QString &)> &confirm, QString *error)
{
    Dataset &found = *m_found;
    // All rows are checked before any change. With no rows found, this passes and the question is
    // still asked.
    for (int row = 0; row < found.recordCount(); ++row) {
        if (!found.valueAt(row, QStringLiteral("Lastfee")).toBool())
            return Outcome::NotPossible;
    }
    // A missing confirm callback counts as a refusal.
    if (!confirm || !confirm(QString::fromLatin1(ConfirmQuestion)))
        return Outcome::NotConfirmed;

    // Each receipt is cancelled together with its student's counter; the
    // state of the receipt is read again, so a receipt already cancelled
    // (a second run for the same cheque) leaves the counter alone.
    for (int row = 0; row < found.recordCount(); ++row) {
        const QString number = found.valueAt(row, QStringLiteral("MR_NO")).toString();
        const auto cancelOne = [&](SaveTransaction &transaction, QString *error) {
            if (!transaction.begin(error))
                return false;
            QSqlQuery query(m_db);
            // FOR UPDATE locks the receipt row, so its kind and NOTERM stay as read until the
            // updates below commit.
            if (!feesql::exec(query, QStringLiteral("SELECT STUDID, NOTERM, ADHOC FROM fee WHERE MR_NO = ? FOR UPDATE"),
                              {number}, error))
                return false;
            // A receipt that is no longer in fee is skipped and counts as done.
            if (!query.next())
                return true;
            const QVariant studId = query.value(0);
            const int noterm = feesql::whole(query.value(1));
            const int kind = feesql::whole(query.value(2));
            if (kind == 2)
                return true; // cancelled already, by an earlier run
            bool read = false;
            const QJsonObject before = AuditTrail::rowAsJson(m_db, ReceiptRemoval::receiptAuditColumns(), {number},
                                                             error, &read);
            // Without the before-image, no audit entry can be written, so the receipt is not
            // changed.
            if (!read)
                return false;
            // Only kind 0 moves the counter. Example: NOTERM 3 and NOTERMS 7 leave NOTERMS at 4.
            // Receipts of other kinds are marked cancelled with the counter untouched.
            if (kind == 0
                && !feesql::exec(query, QStringLiteral("UPDATE studmast SET NOTERMS = NOTERMS - ? WHERE STUDID = ?"),
                                 {noterm, studId}, error))
                return false;
            // Clearing mr_no and paid puts the receipt's ad-hoc charges back among the waiting
            // ones, which the auto fill's query for paid = 0 picks up again.
            if (kind != 2
                && (!feesql::exec(query, QStringLiteral("UPDATE fee SET ADHOC = 2 WHERE MR_NO = ?"), {number}, error)
                    || !feesql::exec(query, QStringLiteral("UPDATE adhocfee SET paid = 0, mr_no = NULL WHERE mr_no = ?"),
                                     {number}, error)))
                return false;
            QJsonObject after = before;
            after.insert(QStringLiteral("ADHOC"), 2);
            const AuditEntry entry{auditkind::ChequeBounce, number, before, after,
                                   QStringLiteral("Cheque %1 returned unpaid").arg(m_chequeNo)};
            if (!AuditTrail::record(m_db, entry, error))
                return false;
            // The check handed to commit tests that the receipt now has ADHOC 2.
            const auto cancelled = [number](QSqlDatabase db, QString *checkError) {
                return feesql::Transaction::rowExists(db, QStringLiteral("SELECT 1 FROM fee WHERE MR_NO = ? AND ADHOC = 2"),
                                                      {number}, checkError);
            };
            return transaction.commit(error, cancelled);
        };
        // The first receipt that fails stops the loop; receipts committed before it stay
        // cancelled.
        if (!SaveTransaction::retried(m_db, cancelOne, error))
            return Outcome::Failed;
    }
    // The session's cheque is dropped only after every receipt has gone through.
    if (m_session)
        m_session->dropCheque(m_chequeNo, m_bank.toInt());
    return Outcome::Cancelled;
}

} // namespace edvora
