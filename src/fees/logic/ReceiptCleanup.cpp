#include "fees/logic/ReceiptCleanup.h"

#include "db/SessionKeeper.h"
#include "fees/logic/FeeSql.h"

#include <QSqlQuery>
#include <QStringList>

namespace edvora {

QString ReceiptCleanup::lockNameSql(const QString &number)
{
    return QStringLiteral("CONCAT('edvora_receipt_', LEFT(MD5(DATABASE()), 12), '_', %1)").arg(number);
}

bool ReceiptCleanup::holdTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber, QString *error)
{
    // Temporary numbers are never handed out twice, so the lock is free and
    // the call does not wait.
    const QString take = QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(lockNameSql(QStringLiteral("?")));
    const auto got = feesql::scalar(db, take, {temporaryNumber}, error);
    if (!got || got->toInt() != 1)
        return false;
    // A reconnected program takes it again, or its lines would count as abandoned.
    SessionKeeper::setSessionStep(db.connectionName(), QStringLiteral("edvora_receipt_") + temporaryNumber,
                                  [take, temporaryNumber](QSqlDatabase reopened) {
                                      const auto again = feesql::scalar(reopened, take, {temporaryNumber});
                                      return again && again->toInt() == 1;
                                  });
    return true;
}

void ReceiptCleanup::releaseTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber)
{
    if (temporaryNumber.isEmpty())
        return;
    SessionKeeper::clearSessionStep(db.connectionName(), QStringLiteral("edvora_receipt_") + temporaryNumber);
    feesql::scalar(db, QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(lockNameSql(QStringLiteral("?"))),
                   {temporaryNumber});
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
                                     "AND IS_USED_LOCK(%1) IS NULL")
                          .arg(lockNameSql(QStringLiteral("MR_NO"))),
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
                             QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = ? AND IS_USED_LOCK(%1) IS NULL")
                                 .arg(lockNameSql(QStringLiteral("MR_NO"))),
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
