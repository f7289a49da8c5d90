/*
 * Builds and runs, on a connection of the server's administrator, the SQL that creates or
 * refreshes one account of the school's database. check validates the database name, account name,
 * host and password; accountStatements turns the account into four statements; run executes them
 * in list order; grantClusterMembers then adds read access to the cluster's member table, but only
 * when the server reports a node id. createOwner and createOffice chain these steps with &&, so a
 * failed check runs no SQL and a failed statement skips the cluster grant.
 */
#include "AccountSetup.h"

#include "ClusterNode.h"
#include "ConnectionParams.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

AccountSetup::AccountSetup(QSqlDatabase db, QString database, QString host)
    : m_db(std::move(db)), m_database(std::move(database)), m_host(std::move(host))
{
}

bool AccountSetup::isValidUser(const QString &user)
{
    // Static, so compiled once; anchored at both ends, so the whole name must match: "ab-c" fails
    // on the hyphen and an empty name fails the {1,32} count.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    return pattern.match(user).hasMatch();
}

bool AccountSetup::isValidHost(const QString &host)
{
    // Adds . % : and - to the user's set, so names, addresses and wildcards such as 192.168.1.%
    // pass, while quotes and spaces never do.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.%:-]{1,60}$"));
    return pattern.match(host).hasMatch();
}

QString AccountSetup::nativePasswordHash(const QString &password)
{
    // The second hash is taken over the raw 20-byte digest, not its hex text; the result is '*'
    // plus 40 uppercase hex digits, 41 characters in all.
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    const QByteArray twice = QCryptographicHash::hash(once, QCryptographicHash::Sha1);
    return QLatin1Char('*') + QString::fromLatin1(twice.toHex().toUpper());
}

QString AccountSetup::accountName(const QString &user) const
{
    // Both parts are checked against plain patterns above; they cannot be bound.
    return QStringLiteral("'%1'@'%2'").arg(user, m_host);
}

QStringList AccountSetup::accountStatements(const Account &account, const QString &privileges) const
{
    const QString name = accountName(account.user);
    const QString hash = nativePasswordHash(account.password);
    // CREATE ... IF NOT EXISTS leaves an existing account's password as it was, so the ALTER that
    // follows sets the hash in both cases.
    return {
        QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY PASSWORD '%2'").arg(name, hash),
        QStringLiteral("ALTER USER %1 IDENTIFIED BY PASSWORD '%2'").arg(name, hash),
        // Exactly these rights, whatever the account had before.
        QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM %1").arg(name),
        QStringLiteral("GRANT %1 ON `%2`.* TO %3").arg(privileges, m_database, name),
    };
}

QStringList AccountSetup::ownerStatements(const Account &owner) const
{
    return accountStatements(owner, QStringLiteral("ALL PRIVILEGES"));
}

QStringList AccountSetup::officeStatements(const Account &office) const
{
    return accountStatements(office, QString::fromLatin1(OfficePrivileges));
}

bool AccountSetup::check(const Account &account, QString *error) const
{
    QString problem;
    // Checks run in this order and only the first failing one is reported.
    if (!isValidDatabaseName(m_database))
        problem = QStringLiteral("\"%1\" is not a valid database name (letters, digits and _ only)").arg(m_database);
    else if (!isValidUser(account.user))
        problem = QStringLiteral("\"%1\" is not a valid account name (letters, digits and _, up to 32)").arg(account.user);
    else if (!isValidHost(m_host))
        problem = QStringLiteral("\"%1\" is not a valid host (a name, an address or a pattern like 192.168.1.%)")
                      .arg(m_host);
    else if (account.password.trimmed().isEmpty())
        problem = QStringLiteral("the account %1 needs a password").arg(account.user);
    // On success error is left untouched.
    if (!problem.isEmpty() && error)
        *error = problem;
    return problem.isEmpty();
}

bool AccountSetup::run(const QStringList &statements, QString *error) const
{
    QSqlQuery query(m_db);
    for (const QString &statement : statements) {
        // No transaction: statements that already succeeded stay in effect when a later one fails,
        // and only the server's own message text is reported.
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError().databaseText().trimmed();
            return false;
        }
    }
    return true;
}

bool AccountSetup::grantClusterMembers(const Account &account, QString *error) const
{
    // On a cluster the receipt clean-up reads which servers are members (see
    // ClusterNode); the list holds nothing of the school's.
    const auto node = ClusterNode::nodeId(m_db, error);
    // nullopt means the server could not be asked; nodeId has already filled error.
    if (!node)
        return false;
    // An empty node id means a single server, which has no member table, so nothing more is
    // granted and the call succeeds.
    return node->isEmpty()
           || run({QStringLiteral("GRANT SELECT ON mysql.wsrep_cluster_members TO %1").arg(accountName(account.user))},
                  error);
}

bool AccountSetup::createOwner(const Account &owner, QString *error) const
{
    return check(owner, error) && run(ownerStatements(owner), error) && grantClusterMembers(owner, error);
}

bool AccountSetup::createOffice(const Account &office, QString *error) const
{
    return check(office, error) && run(officeStatements(office), error) && grantClusterMembers(office, error);
}

} // namespace edvora
