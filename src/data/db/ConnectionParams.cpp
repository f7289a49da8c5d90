/*
 * Turns the settings file into connection parameters and opens named QMYSQL connections with them.
 * connectionFromSettings chooses this computer's private server when the settings allow it and it
 * is installed; otherwise it reads the host list through setServerList. openConnection registers
 * the list of servers with SessionKeeper and lets it open the first one that answers.
 * ensureDatabase and dropDatabase run one statement on a short-lived connection without a
 * database, after the database name has passed isValidDatabaseName.
 */
#include "ConnectionParams.h"

#include "LocalServer.h"
#include "SessionKeeper.h"
#include "settings/AppSettings.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace edvora {

QStringList ConnectionParams::servers() const
{
    // With host db1, port 3307 and alternates {"db2", "db3:3308"}, the result is db1:3307,
    // db2:3307, db3:3308.
    QStringList list{QStringLiteral("%1:%2").arg(host).arg(port)};
    for (const QString &other : alternates)
        list << (other.contains(QLatin1Char(':')) ? other : QStringLiteral("%1:%2").arg(other).arg(port));
    return list;
}

QString ConnectionParams::describe() const
{
    // A socket takes precedence over host, port and alternates.
    const QString where = socket.isEmpty() ? servers().join(QStringLiteral(" or "))
                                           : QStringLiteral("socket %1").arg(socket);
    return database.isEmpty() ? where : QStringLiteral("%1, database %2").arg(where, database);
}

QSqlDatabase openConnection(const ConnectionParams &params, const QString &connectionName,
                            QString *error)
{
    // Any earlier connection under this name is removed first, so addDatabase starts from a fresh
    // one.
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
        if (!db.isValid()) {
            if (error)
                *error = QStringLiteral("the MySQL driver of Qt is not installed (package libqt6sql6-mysql)");
        } else {
            db.setHostName(params.host);
            db.setPort(params.port);
            db.setDatabaseName(params.database);
            db.setUserName(params.user);
            db.setPassword(params.password);
            // Each connection attempt gives up after 10 seconds.
            QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10")};
            if (!params.socket.isEmpty())
                options << QStringLiteral("UNIX_SOCKET=%1").arg(params.socket);
            db.setConnectOptions(options.join(QLatin1Char(';')));
            // SessionKeeper receives a list only when there is no socket and more than one server;
            // a single server registers an empty list.
            const QStringList servers = params.socket.isEmpty() ? params.servers() : QStringList();
            SessionKeeper::setServers(connectionName, servers.size() > 1 ? servers : QStringList());
            if (SessionKeeper::openAny(db, error))
                return db;
            // The failed connection's server list is cleared before the connection is removed.
            SessionKeeper::setServers(connectionName, {});
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return {};
}

bool isValidDatabaseName(const QString &name)
{
    // Up to 64 letters, digits or _, since the name is placed between backquotes in CREATE and
    // DROP statements.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return pattern.match(name).hasMatch();
}

namespace {

bool runOnServer(const ConnectionParams &params, const QString &statement, QString *error)
{
    if (!isValidDatabaseName(params.database)) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a valid database name (letters, digits and _ only)")
                         .arg(params.database);
        return false;
    }
    // The copy has no database, so the connection succeeds even before the database exists, which
    // ensureDatabase needs.
    ConnectionParams serverOnly = params;
    serverOnly.database.clear();
    // A unique name keeps this connection from replacing any connection the program already holds.
    const QString name = QStringLiteral("edvora-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = openConnection(serverOnly, name, error);
        if (db.isOpen()) {
            QSqlQuery query(db);
            // %1 in the statement is replaced by the database name validated above.
            ok = query.exec(statement.arg(params.database));
            if (!ok && error)
                *error = query.lastError().text().trimmed();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

bool ensureDatabase(const ConnectionParams &params, QString *error)
{
    return runOnServer(params,
                       QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` "
                                      "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"),
                       error);
}

bool dropDatabase(const ConnectionParams &params, QString *error)
{
    return runOnServer(params, QStringLiteral("DROP DATABASE IF EXISTS `%1`"), error);
}

QString privateServerFolder(const AppSettings &settings)
{
    // "no" in any letter case gives an empty folder; an empty value or "auto" gives the default
    // folder; any other value is taken as the folder's path.
    const QString choice = settings.text(SettingKeys::PrivateServer).trimmed();
    if (choice.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return {};
    if (choice.isEmpty() || choice.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return LocalServer::defaultBaseDir();
    return choice;
}

int privateServerPort(const AppSettings &settings)
{
    // The file itself is asked whether it holds Port, so only a written entry counts; otherwise
    // the private server's default applies.
    if (!settings.file().value(QString::fromUtf8(SettingKeys::Port.section), QString::fromUtf8(SettingKeys::Port.key)))
        return LocalServer::DefaultPort;
    return settings.integer(SettingKeys::Port, LocalServer::DefaultPort);
}

void setServerList(ConnectionParams &params, const QString &hostSetting, int defaultPort)
{
    // Blank pieces are dropped: "db1, , db2" gives db1 and db2.
    QStringList entries;
    for (const QString &entry : hostSetting.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!entry.trimmed().isEmpty())
            entries << entry.trimmed();
    params.port = defaultPort;
    params.alternates.clear();
    // An empty setting falls back to localhost on the default port.
    if (entries.isEmpty()) {
        params.host = QStringLiteral("localhost");
        return;
    }
    const QString first = entries.takeFirst();
    // colon > 0 requires a name before the colon, and the port counts only if the rest parses as a
    // number: "db3:3307" gives host db3 and port 3307, while "db3:abc" stays the whole host with
    // the default port.
    const qsizetype colon = first.lastIndexOf(QLatin1Char(':'));
    bool numeric = false;
    const int port = colon > 0 ? first.mid(colon + 1).toInt(&numeric) : 0;
    params.host = numeric ? first.left(colon) : first;
    if (numeric)
        params.port = port;
    // An alternate without a port gets defaultPort, not the first entry's port: "db1:3307, db2"
    // with default 3306 gives db2:3306.
    for (const QString &other : std::as_const(entries))
        params.alternates << (other.contains(QLatin1Char(':')) ? other : QStringLiteral("%1:%2").arg(other).arg(defaultPort));
}

ConnectionParams connectionFromSettings(const AppSettings &settings)
{
    using namespace SettingKeys;
    const QString host = settings.text(Host).trimmed();
    const QString database = settings.text(Database);
    const QString privateFolder = privateServerFolder(settings);
    // An empty host counts as localhost.
    const bool localHost = host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    // The private server is used only when the settings allow it, the host is local and that
    // server is installed; otherwise the settings' own server is used.
    if (!privateFolder.isEmpty() && localHost) {
        const LocalServer server(privateFolder);
        if (server.isInitialised())
            return server.connectionParams(database);
    }
    ConnectionParams params;
    // Without a Port entry the port is 3306.
    setServerList(params, host, settings.integer(Port, 3306));
    params.database = database;
    params.user = settings.text(UserId);
    params.password = settings.text(Password);
    return params;
}

} // namespace edvora
