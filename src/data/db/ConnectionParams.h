#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace edvora {

class AppSettings;

// Where and as whom to connect. A non-empty socket means a server on this
// computer reached through its Unix socket (host and port are then unused).
struct ConnectionParams {
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString database;
    QString user;
    QString password;
    QString socket;
    // Further servers of a cluster holding the same database, tried in this
    // order when `host` does not answer, and again when the connection to
    // one of them is lost ("name" or "name:port"; without a port, `port`).
    QStringList alternates;

    // host:port followed by the alternates, each as "name:port".
    QStringList servers() const;
    QString describe() const; // "localhost:3306/edvora1" or "socket /path/edvora1", for messages
};

// Opens a named QMYSQL connection (replacing one of the same name) to the
// first of params.servers() that answers; a lost connection is later
// reopened to whichever of them answers then (SessionKeeper). On failure the
// connection is removed again and error holds the servers' texts.
QSqlDatabase openConnection(const ConnectionParams &params, const QString &connectionName,
                            QString *error);

// Database names go into CREATE/DROP statements, where they cannot be bound.
bool isValidDatabaseName(const QString &name);

// Connects without a database and creates it when missing, in utf8mb4.
bool ensureDatabase(const ConnectionParams &params, QString *error);
bool dropDatabase(const ConnectionParams &params, QString *error);

// The folder of the private server the settings file allows, or empty when
// it says PrivateServer=no.
QString privateServerFolder(const AppSettings &settings);

// The TCP port of the private server: Connection/Port when the settings
// file has it, else LocalServer::DefaultPort.
int privateServerPort(const AppSettings &settings);

// Connection/Host may list several servers of a cluster, separated by
// commas ("db1, db2, db3:3307"): the first goes to host and port, the rest
// to alternates.
void setServerList(ConnectionParams &params, const QString &hostSetting, int defaultPort);

// The connection the settings file describes: this computer's private server
// when the host is "localhost" and that private server is installed; otherwise the named server with its user and
// password.
ConnectionParams connectionFromSettings(const AppSettings &settings);

} // namespace edvora
