#include "SessionKeeper.h"

#include "ClusterNode.h"
#include "StatementCache.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace edvora::SessionKeeper {

namespace {

struct State {
    QMutex mutex;
    QHash<QString, QMap<QString, SessionStep>> steps;
    QSet<QString> inTransaction;
    QHash<QString, QStringList> servers;
};

State &state()
{
    static State instance;
    return instance;
}

} // namespace

bool isConnectionLost(const QSqlError &error)
{
    // Client errors: 2006 gone away, 2013 lost during query, 2055 lost at
    // reading; server errors sent as it drops us: 1927 connection killed,
    // 4031 disconnected for inactivity, 1053 server shutdown in progress.
    static const QSet<QString> codes{QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                     QStringLiteral("1927"), QStringLiteral("4031"), QStringLiteral("1053")};
    return error.isValid() && codes.contains(error.nativeErrorCode());
}

void setServers(const QString &connectionName, const QStringList &servers)
{
    QMutexLocker lock(&state().mutex);
    if (servers.isEmpty())
        state().servers.remove(connectionName);
    else
        state().servers.insert(connectionName, servers);
}

bool openAny(QSqlDatabase db, QString *error)
{
    QStringList servers;
    {
        QMutexLocker lock(&state().mutex);
        servers = state().servers.value(db.connectionName());
    }
    if (servers.isEmpty()) {
        if (db.open())
            return true;
        if (error)
            *error = db.lastError().text().trimmed();
        return false;
    }
    // The server the connection was on first: after a short interruption
    // the office stays where it was.
    const QString current = QStringLiteral("%1:%2").arg(db.hostName()).arg(db.port());
    if (servers.removeOne(current))
        servers.prepend(current);
    QStringList failures;
    for (const QString &server : std::as_const(servers)) {
        const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
        db.close();
        db.setHostName(server.left(colon));
        db.setPort(server.mid(colon + 1).toInt());
        if (!db.open()) {
            failures << QStringLiteral("%1: %2").arg(server, db.lastError().text().trimmed());
            continue;
        }
        // A server cut off from the rest of its cluster still accepts
        // connections but refuses all work until it is back.
        QSqlQuery ready(db);
        if (ready.exec(QStringLiteral("SELECT ") + ClusterNode::readySql())
            && ready.next() && ready.value(0).toBool())
            return true;
        failures << QStringLiteral("%1: not part of the working cluster").arg(server);
    }
    if (error)
        *error = QStringLiteral("no database server answered (%1)").arg(failures.join(QStringLiteral("; ")));
    return false;
}

bool reconnect(QSqlDatabase db, QString *error)
{
    const QString name = db.connectionName();
    const QDeadlineTimer deadline(5000);
    QString lastError;
    // Statements prepared in the old session are unknown to the new one.
    StatementCache::forget(db);
    for (;;) {
        db.close();
        if (openAny(db, &lastError))
            break;
        if (deadline.hasExpired()) {
            if (error)
                *error = QStringLiteral("the connection to the database server was lost and could not be reopened: %1")
                             .arg(lastError);
            return false;
        }
        QThread::msleep(250);
    }
    QMap<QString, SessionStep> steps;
    {
        QMutexLocker lock(&state().mutex);
        state().inTransaction.remove(name);
        steps = state().steps.value(name);
    }
    for (auto it = steps.cbegin(); it != steps.cend(); ++it) {
        if (!it.value()(db)) {
            if (error)
                *error = QStringLiteral("the connection was reopened, but its session could not be restored (%1)")
                             .arg(it.key());
            return false;
        }
    }
    return true;
}

bool ensureAlive(QSqlDatabase db, QString *error)
{
    if (isInTransaction(db.connectionName())) {
        if (error)
            *error = QStringLiteral("a transaction is open on the connection");
        return false;
    }
    if (db.isOpen()) {
        QSqlQuery ping(db);
        if (ping.exec(QStringLiteral("SELECT 1")))
            return true;
        if (!isConnectionLost(ping.lastError())) {
            if (error)
                *error = ping.lastError().text().trimmed();
            return false;
        }
    }
    return reconnect(db, error);
}

bool execRetrying(QSqlQuery &query, QSqlDatabase db, const QString &statement, const QVariantList &values)
{
    auto run = [&] {
        if (values.isEmpty())
            return query.exec(statement);
        if (!query.prepare(statement))
            return false;
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    };
    if (run())
        return true;
    if (!isConnectionLost(query.lastError()) || isInTransaction(db.connectionName()))
        return false;
    // A read can always run again. A change only when the server surely never
    // ran it: the request could not be sent (2006), or the server had already
    // dropped the connection for inactivity (4031). After a connection lost
    // during a change, the connection is reopened for the next action but the
    // change is reported failed: it may have been made.
    static const QRegularExpression read(QStringLiteral("^\\s*(SELECT|SHOW|WITH)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString code = query.lastError().nativeErrorCode();
    const bool repeatable = read.match(statement).hasMatch() || code == QLatin1String("2006")
                            || code == QLatin1String("4031");
    if (!reconnect(db) || !repeatable)
        return false;
    return run();
}

void setSessionStep(const QString &connectionName, const QString &key, SessionStep step)
{
    QMutexLocker lock(&state().mutex);
    state().steps[connectionName].insert(key, std::move(step));
}

void clearSessionStep(const QString &connectionName, const QString &key)
{
    QMutexLocker lock(&state().mutex);
    auto it = state().steps.find(connectionName);
    if (it == state().steps.end())
        return;
    it->remove(key);
    if (it->isEmpty())
        state().steps.erase(it);
}

void setInTransaction(const QString &connectionName, bool inside)
{
    QMutexLocker lock(&state().mutex);
    if (inside)
        state().inTransaction.insert(connectionName);
    else
        state().inTransaction.remove(connectionName);
}

bool isInTransaction(const QString &connectionName)
{
    QMutexLocker lock(&state().mutex);
    return state().inTransaction.contains(connectionName);
}

} // namespace edvora::SessionKeeper
