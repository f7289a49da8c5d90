#include "fees/logic/ReceiptCleanup.h"

#include "db/SessionKeeper.h"
#include "fees/logic/FeeSql.h"

#include <QSqlQuery>
#include <QStringList>

namespace edvora {

QString ReceiptCleanup::lockName(const QString &temporaryNumber)
{
    return QStringLiteral("edvora_receipt_") + temporaryNumber;
}

bool ReceiptCleanup::holdTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber, QString *error)
{
    // Temporary numbers are never handed out twice, so the lock is free and
    // the call does not wait.
    const auto got = feesql::scalar(db, QStringLiteral("SELECT GET_LOCK(?, 0)"), {lockName(temporaryNumber)}, error);
    if (!got || got->toInt() != 1)
        return false;
    // A reconnected program takes it again, or its lines would count as abandoned.
    const QString name = lockName(temporaryNumber);
    SessionKeeper::setSessionStep(db.connectionName(), name, [name](QSqlDatabase reopened) {
        const auto again = feesql::scalar(reopened, QStringLiteral("SELECT GET_LOCK(?, 0)"), {name});
        return again && again->toInt() == 1;
    });
    return true;
}

void ReceiptCleanup::releaseTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber)
{
    if (temporaryNumber.isEmpty())
        return;
    SessionKeeper::clearSessionStep(db.connectionName(), lockName(temporaryNumber));
    feesql::scalar(db, QStringLiteral("SELECT RELEASE_LOCK(?)"), {lockName(temporaryNumber)});
}

bool ReceiptCleanup::removeAbandonedLines(QSqlDatabase db, int *removed, QString *error)
{
    // A program takes the lock before it stores the first line under a new
    // temporary number, so a line whose lock is free is never one that is
    // about to be saved. The abandoned numbers are found by a plain read,
    // which waits for nobody; each is then deleted on its own, so the
    // delete touches no line of a receipt another computer is working on.
    QSqlQuery query(db);
    if (!feesql::exec(query,
                      QStringLiteral("SELECT DISTINCT MR_NO FROM fee_detail WHERE MR_NO LIKE 'TMP%' "
                                     "AND IS_USED_LOCK(CONCAT('edvora_receipt_', MR_NO)) IS NULL"),
                      {}, error))
        return false;
    QStringList numbers;
    while (query.next())
        numbers << query.value(0).toString();
    int count = 0;
    for (const QString &number : std::as_const(numbers)) {
        feesql::Transaction transaction(db);
        if (!transaction.begin(error)
            || !feesql::exec(query,
                             QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = ? "
                                            "AND IS_USED_LOCK(CONCAT('edvora_receipt_', MR_NO)) IS NULL"),
                             {number}, error))
            return false;
        count += query.numRowsAffected();
        if (!transaction.commit(error))
            return false;
    }
    if (removed)
        *removed = count;
    return true;
}

} // namespace edvora
