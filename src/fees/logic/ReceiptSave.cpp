#include "fees/logic/ReceiptSave.h"

#include "core/Clock.h"
#include "fees/logic/FeeSql.h"
#include "fees/logic/ReceiptCleanup.h"
#include "fees/logic/ReceiptTables.h"

#include <QSqlQuery>

namespace edvora {

using feesql::money;
using feesql::whole;

ReceiptSave::ReceiptSave(ReceiptTables &tables) : m_tables(tables) {}

void ReceiptSave::carryCheque(FeeSession &session, const QString &chequeNo, double chequeAmount, int bank,
                              int branch, double total)
{
    if (chequeNo != session.lastchqno || branch != session.lastbranch)
        session.bal_fee = chequeAmount - total;
    else
        session.bal_fee = session.bal_fee - total;
    session.bal_fee = feesql::roundMoney(session.bal_fee);
    if (session.bal_fee > 0) {
        session.lastchqno = chequeNo;
        session.lastchqamt = chequeAmount;
        session.lastbank = bank;
        session.lastbranch = branch;
    }
}

bool ReceiptSave::saveNew()
{
    ReceiptTable &fee = m_tables.tbfee();
    QSqlDatabase db = m_tables.database();
    m_temporaryNumber = fee.value(QStringLiteral("MR_NO")).toString();
    m_term = fee.value(QStringLiteral("TERM"));
    m_finalNumber.clear();

    // A line still being typed belongs to the receipt that is saved.
    Dataset &lines = m_tables.tbfeeDetail();
    if (lines.isEditing() && !lines.post())
        return false;

    // On a cluster another server may have given the same counter or number
    // to a receipt at the same moment; the save refused for it is undone
    // whole and simply runs again (see SaveTransaction). The table commits
    // through commit() before it counts the row as stored, so a refused
    // commit leaves the receipt on screen as it was entered.
    for (int tries = 1;; ++tries) {
        QString error;
        feesql::Transaction transaction(db);
        if (!transaction.begin(&error)) {
            fee.reportError(error);
            return false;
        }
        // prepare() runs from the table's beforePost; a refusal there, a
        // failed insert or a failed commit comes back through onError.
        QString storeError;
        const auto report = fee.onError;
        fee.onError = [&storeError](const QString &message) { storeError = message; };
        fee.m_saving = this;
        m_transaction = &transaction;
        m_commitFailed = false;
        const bool stored = fee.storeRow();
        m_transaction = nullptr;
        fee.m_saving = nullptr;
        fee.onError = report;
        if (stored)
            break;
        transaction.rollback();
        restore();
        const bool conflict = transaction.refusedForConflict();
        if (conflict && tries < feesql::Transaction::MaxAttempts) {
            feesql::Transaction::pauseBeforeRetry(tries);
            continue;
        }
        if (m_commitFailed && !conflict) {
            // The commit failed or its outcome is unknown: the number,
            // counter and marks went back, the lines are under the temporary
            // number again. Nothing of the receipt may remain.
            QSqlQuery cleanup(db);
            feesql::exec(cleanup, QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = ?"), {m_temporaryNumber});
            ReceiptCleanup::releaseTemporaryNumber(db, m_temporaryNumber);
            m_tables.session().adhocfee_arr.clear();
            fee.cancel();
            fee.refresh();
        }
        fee.reportError(conflict ? feesql::Transaction::conflictMessage(tries) : storeError);
        return false;
    }

    FeeSession &session = m_tables.session();
    if (!fee.value(QStringLiteral("CASH")).toBool()) {
        carryCheque(session, fee.value(QStringLiteral("CHQ_NO")).toString(),
                    money(fee.value(QStringLiteral("CHQ_AMT"))), whole(fee.value(QStringLiteral("DRAWN_ON"))),
                    whole(fee.value(QStringLiteral("BRANCH"))), m_tables.receiptTotal());
    }
    session.adhocfee_arr.clear();
    ReceiptCleanup::releaseTemporaryNumber(db, m_temporaryNumber);
    return true;
}

bool ReceiptSave::prepare(QString *error)
{
    ReceiptTable &fee = m_tables.tbfee();
    QSqlDatabase db = m_tables.database();
    const QVariant studId = fee.value(QStringLiteral("STUDID"));
    if (studId.isNull() || studId.toString().trimmed().isEmpty()) {
        *error = QStringLiteral("Student ID not selected");
        return false;
    }
    // 1. The counter. The student's row stays locked until the commit, so a
    //    second computer saving for the same student waits and then counts on
    //    from this receipt's counter.
    if (whole(fee.value(QStringLiteral("ADHOC"))) == 0) {
        const auto counter = feesql::scalar(db, QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = ? FOR UPDATE"),
                                            {studId}, error);
        if (!counter)
            return false;
        if (counter->isNull()) {
            *error = QStringLiteral("Student %1 is not in the student register").arg(studId.toString());
            return false;
        }
        const int paid = counter->toInt();
        const int noterm = whole(fee.value(QStringLiteral("NOTERM")));
        const int next = paid == -1 ? noterm : paid + noterm;
        if (!CachedStatement(db, QStringLiteral("UPDATE studmast SET NOTERMS = ? WHERE STUDID = ?"))
                 .exec({next, studId}, error))
            return false;
        fee.setValue(QStringLiteral("TERM"), next);
    }

    // 2. The final number, in the school year of the receipt's own date: the
    //    number and the date on the receipt come from one clock.
    if (!fee.value(QStringLiteral("MR_DATE")).toDate().isValid())
        fee.setValue(QStringLiteral("MR_DATE"), Clock::current().today());
    if (!CachedStatement(db, QStringLiteral("CALL setfinalmr_on(?, ?, @mrno)"))
             .exec({m_temporaryNumber, fee.value(QStringLiteral("MR_DATE")).toDate()}, error))
        return false;
    const auto number = feesql::scalar(db, QStringLiteral("SELECT @mrno"), {}, error);
    if (!number)
        return false;
    m_finalNumber = number->toString();
    if (m_finalNumber.isEmpty()) {
        *error = QStringLiteral("The database gave no receipt number");
        return false;
    }

    // 3. The receipt's amount is the sum of its lines; they can only differ
    //    when the lines were changed behind the screen's back.
    const auto sum = feesql::scalar(db, QStringLiteral("SELECT IFNULL(SUM(AC_AMTPAID), 0) FROM fee_detail WHERE MR_NO = ?"),
                                    {m_finalNumber}, error);
    if (!sum)
        return false;
    if (!feesql::sameMoney(sum->toDouble(), money(fee.value(QStringLiteral("FEE_AMT"))))) {
        *error = QStringLiteral("The lines of this receipt add up to %1, not to its amount %2; "
                                "check the lines and save again")
                     .arg(QString::number(sum->toDouble(), 'f', 2),
                          QString::number(money(fee.value(QStringLiteral("FEE_AMT"))), 'f', 2));
        return false;
    }

    // 4. The ad-hoc charges on the receipt. A charge collected meanwhile by a
    //    receipt on another computer must not be collected twice.
    for (const TFeedata &charge : std::as_const(m_tables.session().adhocfee_arr)) {
        if (charge.slno > 0) {
            CachedStatement mark(db, QStringLiteral("UPDATE adhocfee SET paid = 1, mr_no = ? "
                                                    "WHERE slno = ? AND studid = ? AND paid = 0"));
            if (!mark.exec({m_finalNumber, charge.slno, studId}, error))
                return false;
            if (mark.query().numRowsAffected() != 1) {
                *error = QStringLiteral("An ad-hoc charge on this receipt has been collected by another receipt "
                                        "meanwhile; press \"&Auto\" again");
                return false;
            }
        } else if (!CachedStatement(db, QStringLiteral("UPDATE adhocfee SET paid = 1, mr_no = ? "
                                                       "WHERE studid = ? AND paid = 0 AND ac_no = ?"))
                        .exec({m_finalNumber, studId, charge.ac_no}, error)) {
            return false;
        }
    }

    // 5. The row goes in under its final number.
    fee.setValue(QStringLiteral("MR_NO"), m_finalNumber);
    return true;
}

bool ReceiptSave::commit(QString *error)
{
    // A commit that lost its connection is checked by the final number and
    // the temporary one. The number alone is not enough: a save that did not
    // land gave its number back, and a receipt saved meanwhile on another
    // computer (through another server of a cluster, or right after the
    // server restarted) may carry it now. The receipt's lines tell: they
    // are under the final number if it landed, still under the temporary
    // one if it did not.
    const QString finalNumber = m_finalNumber;
    const QString temporaryNumber = m_temporaryNumber;
    const QVariant studId = m_tables.tbfee().value(QStringLiteral("STUDID"));
    const auto landed = [finalNumber, temporaryNumber, studId](QSqlDatabase db, QString *checkError) {
        return feesql::Transaction::rowExists(
            db,
            QStringLiteral("SELECT 1 FROM fee WHERE MR_NO = ? AND STUDID = ? "
                           "AND NOT EXISTS (SELECT 1 FROM fee_detail WHERE MR_NO = ?)"),
            {finalNumber, studId, temporaryNumber}, checkError);
    };
    if (!m_transaction || m_transaction->commit(error, landed))
        return true;
    m_commitFailed = true;
    return false;
}

void ReceiptSave::restore()
{
    ReceiptTable &fee = m_tables.tbfee();
    if (!fee.isNew())
        return;
    if (fee.value(QStringLiteral("MR_NO")).toString() != m_temporaryNumber)
        fee.setValue(QStringLiteral("MR_NO"), m_temporaryNumber);
    if (fee.value(QStringLiteral("TERM")) != m_term)
        fee.setValue(QStringLiteral("TERM"), m_term);
}

} // namespace edvora
