#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <QString>
#include <functional>

class QSqlError;

namespace edvora {

// Keeps a long-lived connection usable across a server restart or the
// server's idle timeout (wait_timeout), which drop every connection without
// the program noticing until its next statement fails with "server has gone
// away".
//
// A lost connection is reopened on the same QSqlDatabase handle with the same
// parameters, so every dataset and query made on it works again; then the
// session state the program set up on it (session steps, e.g. the named
// locks of receipts being entered) is restored. This is done only outside a
// transaction: the work of a transaction that lost its connection is gone,
// and only the caller can say whether it had been committed (see
// SaveTransaction).
namespace SessionKeeper {

// The client lost its connection (gone away, lost during a query, killed by
// the server or an administrator, idle timeout).
bool isConnectionLost(const QSqlError &error);

// Reopens the connection and runs its session steps. Tries for a few seconds,
// since a restarting server takes a moment to accept connections again.
bool reconnect(QSqlDatabase db, QString *error = nullptr);

// Checks the connection with a trivial statement and reconnects when it was
// lost. Refuses (false) inside a transaction this program opened on it.
bool ensureAlive(QSqlDatabase db, QString *error = nullptr);

// Runs `statement` on `query`, binding values in order (none: run as text).
// When it fails because the connection was lost and no transaction is open
// on it, the connection is reopened; a read then runs once more, and so does
// a change the server surely never received. A change that may have been
// made before the line went is reported failed (with the connection back).
bool execRetrying(QSqlQuery &query, QSqlDatabase db, const QString &statement, const QVariantList &values = {});

// Session state to put back after a reconnect, kept per connection name under
// a key of the caller's (setting a key again replaces its step).
using SessionStep = std::function<bool(QSqlDatabase db)>;
void setSessionStep(const QString &connectionName, const QString &key, SessionStep step);
void clearSessionStep(const QString &connectionName, const QString &key);

// The servers ("name:port") a connection may be opened to, for a cluster
// listed in the settings; empty for a single server. openAny() and
// reconnect() try the one the connection was on first, then the others in
// order.
void setServers(const QString &connectionName, const QStringList &servers);
bool openAny(QSqlDatabase db, QString *error = nullptr);

// Marks the connection as inside a transaction (SaveTransaction does this),
// where a silent reconnect would lose work.
void setInTransaction(const QString &connectionName, bool inside);
bool isInTransaction(const QString &connectionName);

} // namespace SessionKeeper

} // namespace edvora
