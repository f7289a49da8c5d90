#pragma once

#include "ConnectionParams.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace edvora {

// A private MariaDB server for a single computer, kept in one folder of the
// user's data (or any folder the caller names, as the tests do). It is
// initialised on first start with case-insensitive table names, listens on a
// Unix socket inside that folder and, when a port is given, on the loopback
// address only. The server outlives the process that started it; a second
// start finds the running server and leaves it alone.
//
// Accounts: the folder's owner connects as himself through the socket
// (MariaDB's unix_socket authentication), so no password exists to be
// stored or leaked.
class LocalServer {
public:
    static constexpr int DefaultPort = 3307;

    struct Options {
        int port = DefaultPort; // 0: socket only, no TCP at all
        bool durable = true;    // false trades crash safety for speed (throw-away test servers)
        // For a server that is one node of a cluster (LocalCluster): more
        // lines for its configuration, more arguments for this start, and a
        // data folder the cluster fills instead of a fresh installation.
        QStringList extraConfig;
        QStringList extraArguments;
        bool initialise = true;
        std::function<bool(QString *error)> beforeLaunch;
    };

    explicit LocalServer(QString baseDir);

    static QString defaultBaseDir();

    const QString &baseDir() const { return m_baseDir; }
    QString dataDir() const;
    QString socketPath() const;
    QString configFile() const;
    QString pidFile() const;
    QString logFile() const;

    bool isInitialised() const;
    bool isRunning() const;
    // The pid of the pid file when that process is this folder's server
    // (live, not a zombie, started with this folder's configuration); 0
    // otherwise -- a stale pid file naming another process is ignored.
    qint64 runningPid() const;
    bool isThisServer(qint64 pid) const;

    using Progress = std::function<void(const QString &)>;
    bool start(const Options &options, QString *error, const Progress &progress = {});
    bool stop(QString *error);

    // Connection to this server as the folder's owner.
    ConnectionParams connectionParams(const QString &database) const;

private:
    bool writeConfig(const Options &options, QString *error) const;
    bool initialise(QString *error, const Progress &progress) const;
    bool waitUntilReady(qint64 pid, QString *error) const;
    QString logTail() const;

    QString m_baseDir;
    qint64 m_logStart = 0; // size of the log before the last start
};

} // namespace edvora
