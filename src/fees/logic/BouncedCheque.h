#pragma once

#include "dataset/Dataset.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace edvora {

class FeeSession;

// A cheque returned unpaid: every receipt paid with it is cancelled at once
// (ADHOC 2; the receipt keeps its data and lines) and each student's
// terms-paid counter is put back by the receipt's NOTERM. Ad-hoc charges
// such a receipt collected are open again, since their money never came.
//
// Only receipts that are still their students' latest can be cancelled
// this way: a later receipt has moved the counter on, and taking terms off
// it then would be wrong.
class BouncedCheque {
public:
    static constexpr char NotPossibleMessage[] = "Auto cancellation not possible. Cancel Manually .";
    static constexpr char ConfirmQuestion[] = "Want to cancel all fees ?";

    // With a session, cancelling ends the session's carry-over of this cheque.
    explicit BouncedCheque(QSqlDatabase db, FeeSession *session = nullptr);
    ~BouncedCheque();

    // The receipts found, newest first, with the columns NAME, FNAME,
    // CLCAPTION, SECTION, bank, BRANCH, CHQ_NO, CHQ_AMT, MR_NO, MR_DATE,
    // admno, NOTERM, FEE_AMT, Lastfee (1 when the receipt is its student's
    // latest) and m_phone.
    Dataset &receipts() { return *m_found; }

    // "&Search": the cheque number at the bank (a null bank finds nothing).
    bool search(const QString &chequeNo, const QVariant &bankCode, QString *error);

    enum class Outcome {
        Cancelled,    // every found receipt is cancelled
        NotPossible,  // a receipt is not its student's latest; nothing changed
        NotConfirmed, // the question was not answered OK
        Failed,       // a database error; receipts before it stay cancelled
    };
    // "Cancel fees". confirm asks the question (true for OK). On Failed,
    // error holds the database's message.
    Outcome cancelFees(const std::function<bool(const QString &question)> &confirm, QString *error);

private:
    QSqlDatabase m_db;
    FeeSession *m_session;
    QString m_chequeNo;
    QVariant m_bank;
    std::unique_ptr<Dataset> m_found;
};

} // namespace edvora
