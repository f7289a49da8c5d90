#include "SaveTransaction.h"

#include "ClusterNode.h"
#include "SessionKeeper.h"

#include <QAtomicInt>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace edvora {

namespace {

QAtomicInt conflicts;

QString serverText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

QString SaveTransaction::inDoubtMessage(const QString &detail)
{
    return QStringLiteral("The connection to the database server was lost while saving, and it is not known "
                          "whether the save was stored (%1). Look the record up before entering it again.")
        .arg(detail);
}

bool SaveTransaction::isConflict(const QSqlError &error)
{
    // 1213: a deadlock, or a transaction a cluster refused at certification
    // or cancelled for a write replicated from another of its servers.
    return error.isValid() && error.nativeErrorCode() == QLatin1String("1213");
}

int SaveTransaction::conflictsSeen()
{
    return conflicts.loadRelaxed();
}

QString SaveTransaction::conflictMessage(int attempts)
{
    const QString refused = attempts > 1 ? QStringLiteral("refused this save %1 times").arg(attempts)
                                         : QStringLiteral("refused this save");
    return QStringLiteral("Other computers were saving the same records at the same moment, and the database %1; "
                          "nothing of it was stored. Save it again.")
        .arg(refused);
}

void SaveTransaction::pauseBeforeRetry(int retry)
{
    QThread::msleep(20 * retry + QRandomGenerator::global()->bounded(40 * retry));
}

bool SaveTransaction::retried(QSqlDatabase db, const Attempt &attempt, QString *error)
{
    for (int tries = 1;; ++tries) {
        SaveTransaction transaction(db);
        QString attemptError;
        if (attempt(transaction, &attemptError))
            return true;
        transaction.rollback();
        if (!transaction.refusedForConflict()) {
            if (error)
                *error = attemptError;
            return false;
        }
        if (tries == MaxAttempts) {
            if (error)
                *error = conflictMessage(tries);
            return false;
        }
        pauseBeforeRetry(tries);
    }
}

void SaveTransaction::setOpen(bool open)
{
    m_open = open;
    SessionKeeper::setInTransaction(m_db.connectionName(), open);
}

bool SaveTransaction::begin(QString *error)
{
    if (m_open)
        return true;
    m_inDoubt = false;
    m_conflict = false;
    if (SessionKeeper::isInTransaction(m_db.connectionName())) {
        if (error)
            *error = QStringLiteral("a transaction is open on the connection");
        return false;
    }
    // The lines of receipts being entered on several computers lie side by
    // side in one index (all temporary numbers sort together). Under the
    // server's default isolation a transaction that deletes or moves lines
    // also locks the gaps around them, and two computers filling receipts at
    // the same moment would deadlock on each other's gaps. Read-committed
    // locks only the rows touched; the rows that decide something (the
    // student's counter, the number counter) are locked explicitly.
    //
    // This first statement is also the check that the connection is alive:
    // after a server restart or a night's idle time it fails, changes
    // nothing, and runs again on the reopened connection. A save never fails
    // merely because the program sat open overnight, and costs no extra
    // round trip when it did not.
    const QString isolationLevel = QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
    QSqlQuery isolation(m_db);
    bool isolated = m_db.isOpen() && isolation.exec(isolationLevel);
    if (!isolated && (!m_db.isOpen() || SessionKeeper::isConnectionLost(isolation.lastError()))) {
        QString reopenError;
        if (!SessionKeeper::reconnect(m_db, &reopenError)) {
            if (error)
                *error = reopenError;
            return false;
        }
        isolation = QSqlQuery(m_db);
        isolated = isolation.exec(isolationLevel);
    }
    if (!isolated) {
        if (error)
            *error = serverText(isolation.lastError());
        return false;
    }
    if (!m_db.transaction()) {
        if (error)
            *error = serverText(m_db.lastError());
        return false;
    }
    setOpen(true);
    return true;
}

bool SaveTransaction::commit(QString *error, const LandedCheck &landed)
{
    if (!m_open)
        return true;
    if (m_db.commit()) {
        setOpen(false);
        return true;
    }
    const QSqlError failure = m_db.lastError();
    if (isConflict(failure)) {
        // Refused as a whole: the server has undone it already.
        m_conflict = true;
        conflicts.fetchAndAddRelaxed(1);
        setOpen(false);
        if (error)
            *error = conflictMessage(1);
        return false;
    }
    if (!SessionKeeper::isConnectionLost(failure)) {
        if (error)
            *error = serverText(failure);
        m_db.rollback();
        setOpen(false);
        return false;
    }

    // In doubt: the COMMIT may or may not have reached the server.
    setOpen(false);
    QString detail;
    if (!landed || !SessionKeeper::reconnect(m_db, &detail)) {
        m_inDoubt = true;
        if (error)
            *error = inDoubtMessage(detail.isEmpty() ? serverText(failure) : detail);
        return false;
    }
    // After a failover the check runs on another server of the cluster,
    // which must first apply what the lost one passed on before it went.
    const std::optional<QString> node = ClusterNode::nodeId(m_db);
    QSqlQuery causal(m_db);
    const bool waits = node && !node->isEmpty() && causal.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    const std::optional<bool> stored = landed(m_db, &detail);
    if (waits)
        causal.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
    if (!stored) {
        m_inDoubt = true;
        if (error)
            *error = inDoubtMessage(detail);
        return false;
    }
    if (!*stored && error)
        *error = serverText(failure);
    return *stored;
}

void SaveTransaction::rollback()
{
    if (!m_open)
        return;
    // A statement refused for a conflict has made the server undo the whole
    // transaction; other failures leave it open for this rollback. Asked only
    // on this failure path, so a save that succeeds costs nothing more.
    QSqlQuery state(m_db);
    if (state.exec(QStringLiteral("SELECT @@in_transaction")) && state.next() && state.value(0).toInt() == 0) {
        m_conflict = true;
        conflicts.fetchAndAddRelaxed(1);
    }
    state.finish();
    m_db.rollback();
    setOpen(false);
}

std::optional<bool> SaveTransaction::rowExists(QSqlDatabase db, const QString &sql, const QVariantList &values,
                                               QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    ok = ok && query.exec();
    if (!ok) {
        if (error)
            *error = serverText(query.lastError());
        return std::nullopt;
    }
    return query.next();
}

} // namespace edvora
