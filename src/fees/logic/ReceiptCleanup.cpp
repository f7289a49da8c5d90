#include "fees/logic/ReceiptCleanup.h"

#include "db/ClusterNode.h"
#include "db/SessionKeeper.h"
#include "fees/logic/FeeSql.h"

#include <QSqlQuery>
#include <QStringList>

namespace edvora {

QString ReceiptCleanup::lockNameSql(const QString &number)
{
    return QStringLiteral("CONCAT('edvora_receipt_', LEFT(MD5(DATABASE()), 12), '_', %1)").arg(number);
}

namespace {

// Takes the named lock and, on a cluster, records the hold for the other
// servers. One round trip on a single server, as before clusters.
bool takeHold(QSqlDatabase db, const QString &temporaryNumber, QString *error)
{
    QSqlQuery query(db);
    if (!feesql::exec(query,
                      QStringLiteral("SELECT GET_LOCK(%1, 0), %2")
                          .arg(ReceiptCleanup::lockNameSql(QStringLiteral("?")), ClusterNode::nodeIdSql()),
                      {temporaryNumber}, error)
        || !query.next() || query.value(0).toInt() != 1)
        return false;
    const QVariant node = query.value(1);
    if (node.isNull())
        return true;
    return feesql::exec(query,
                        QStringLiteral("REPLACE INTO edvora_receipt_hold (MR_NO, node_uuid, taken_at) "
                                       "VALUES (?, ?, NOW())"),
                        {temporaryNumber, node.toString()}, error);
}

} // namespace

bool ReceiptCleanup::holdTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber, QString *error)
{
    // Temporary numbers are never handed out twice, so the lock is free and
    // the call does not wait.
    if (!takeHold(db, temporaryNumber, error))
        return false;
    // A reconnected program takes it again (after a failover, through another
    // server of the cluster), or its lines would count as abandoned.
    SessionKeeper::setSessionStep(db.connectionName(), QStringLiteral("edvora_receipt_") + temporaryNumber,
                                  [temporaryNumber](QSqlDatabase reopened) {
                                      return takeHold(reopened, temporaryNumber, nullptr);
                                  });
    return true;
}

void ReceiptCleanup::releaseTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber)
{
    if (temporaryNumber.isEmpty())
        return;
    SessionKeeper::clearSessionStep(db.connectionName(), QStringLiteral("edvora_receipt_") + temporaryNumber);
    QSqlQuery query(db);
    if (feesql::exec(query,
                     QStringLiteral("SELECT RELEASE_LOCK(%1), %2")
                         .arg(lockNameSql(QStringLiteral("?")), ClusterNode::nodeIdSql()),
                     {temporaryNumber})
        && query.next() && !query.value(1).isNull())
        feesql::exec(query, QStringLiteral("DELETE FROM edvora_receipt_hold WHERE MR_NO = ?"), {temporaryNumber});
}

bool ReceiptCleanup::removeAbandonedLines(QSqlDatabase db, int *removed, QString *error)
{
    const auto node = ClusterNode::nodeId(db, error);
    if (!node)
        return false;
    if (!node->isEmpty())
        return removeAbandonedOnCluster(db, *node, removed, error);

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

bool ReceiptCleanup::removeAbandonedOnCluster(QSqlDatabase db, const QString &node, int *removed, QString *error)
{
    // Which server holds each temporary number, and, for those held through
    // this one, whether the holder's lock is still taken. The hold is
    // written before the first line, and the cluster applies changes in
    // the order they were made, so a line is never seen without its hold.
    QSqlQuery query(db);
    if (!feesql::exec(query,
                      QStringLiteral("SELECT d.MR_NO, h.node_uuid, IS_USED_LOCK(%1) IS NOT NULL "
                                     "FROM (SELECT DISTINCT MR_NO FROM fee_detail WHERE MR_NO LIKE 'TMP%') d "
                                     "LEFT JOIN edvora_receipt_hold h ON h.MR_NO = d.MR_NO")
                          .arg(lockNameSql(QStringLiteral("d.MR_NO"))),
                      {}, error))
        return false;
    struct Candidate {
        QString number;
        QString holder;
        bool lockedHere;
    };
    QList<Candidate> candidates;
    while (query.next())
        candidates.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toBool()});
    // Without the right to read the members, a number held through another
    // server is left to the clean-up of a computer on that server.
    const std::optional<QStringList> members = ClusterNode::memberIds(db);
    QStringList numbers;
    for (const Candidate &c : std::as_const(candidates)) {
        const bool abandoned = c.holder.isEmpty()                    // never held: an old program's
                               || (c.holder == node && !c.lockedHere) // its connection here has ended
                               || (c.holder != node && members && !members->contains(c.holder)); // server gone
        if (abandoned)
            numbers << c.number;
    }
    int count = 0;
    for (const QString &number : std::as_const(numbers)) {
        const bool ok = feesql::Transaction::retried(db, [&](SaveTransaction &transaction, QString *attemptError) {
            // A number held through this server is checked again in the
            // delete itself, as on a single server.
            if (!transaction.begin(attemptError)
                || !feesql::exec(query,
                                 QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = ? "
                                                "AND (IS_USED_LOCK(%1) IS NULL OR NOT EXISTS "
                                                "(SELECT 1 FROM edvora_receipt_hold h WHERE h.MR_NO = fee_detail.MR_NO "
                                                "AND h.node_uuid = ?))")
                                     .arg(lockNameSql(QStringLiteral("MR_NO"))),
                                 {number, node}, attemptError))
                return false;
            const int deleted = query.numRowsAffected();
            if (!feesql::exec(query, QStringLiteral("DELETE FROM edvora_receipt_hold WHERE MR_NO = ?"), {number},
                              attemptError)
                || !transaction.commit(attemptError))
                return false;
            count += deleted;
            return true;
        }, error);
        if (!ok)
            return false;
    }
    if (removed)
        *removed = count;
    return true;
}

} // namespace edvora
