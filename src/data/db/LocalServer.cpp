/*
 * Runs a private MariaDB server kept under one base folder. The paths of its data, configuration,
 * pid file, log and socket all come from that folder. start() writes the configuration, installs a
 * data folder when needed, launches the server detached and polls until a probe connection opens.
 * initialise() and the launch both read that configuration through --defaults-file, so it must be
 * written first. A running server is recognised from the pid file only if the named process is
 * live, is not a zombie, and was started with this folder's configuration file. m_logStart,
 * recorded at each start, lets logTail() report only that start's errors.
 */
#include "LocalServer.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace edvora {

namespace {

QString osUserName()
{
    // The name comes from the effective uid, the account that owns the socket connection. USER is
    // read only when the passwd lookup returns null.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

QString findServerProgram(const QString &name)
{
    // PATH is searched first, so a program found there wins. The sbin folders are tried next
    // because an ordinary user's PATH often leaves them out.
    const QStringList extra{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                            QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")};
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, extra);
    return path;
}

// A live process that is not a zombie (a dead server not yet reaped by its
// parent holds its pid but serves nothing).
bool processAlive(qint64 pid)
{
    // Signal 0 sends nothing and only tests the pid. EPERM means the process exists under another
    // user, so it still counts as alive. A pid of 0 or less is rejected before kill, which would
    // otherwise address a process group.
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true; // no /proc: trust the signal check
    // "pid (name) S ...": the state follows the last ")".
    const QByteArray line = stat.readAll();
    // The last ")" is used because the name inside the parentheses may contain ")" itself. For
    // "123 (a)b) Z 1", close is the second ")" and close+2 holds 'Z', so the result is false. A
    // line too short to hold a state counts as alive.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'Z';
}

// The command line of a process, its arguments split.
QStringList commandLine(qint64 pid)
{
    // The arguments are separated by NUL bytes, and the empty piece after the trailing NUL is
    // dropped. An unreadable file gives an empty list, which isThisServer treats as not this
    // server.
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    for (const QByteArray &arg : file.readAll().split('\0'))
        if (!arg.isEmpty())
            args << QString::fromLocal8Bit(arg);
    return args;
}

} // namespace

// The path is made absolute once. The configuration lines, the --defaults-file argument compared
// in isThisServer and the socket hash then use the same string, whatever the working directory is
// later.
LocalServer::LocalServer(QString baseDir) : m_baseDir(QDir(baseDir).absolutePath()) {}

QString LocalServer::defaultBaseDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/edvora/server");
}

QString LocalServer::dataDir() const { return m_baseDir + QStringLiteral("/data"); }
QString LocalServer::configFile() const { return m_baseDir + QStringLiteral("/server.cnf"); }
QString LocalServer::pidFile() const { return m_baseDir + QStringLiteral("/server.pid"); }
QString LocalServer::logFile() const { return m_baseDir + QStringLiteral("/server.log"); }

QString LocalServer::socketPath() const
{
    // A Unix socket path may not exceed about 100 bytes; deep folders get a
    // socket in the temporary folder, named after the folder so it is stable.
    const QString inside = m_baseDir + QStringLiteral("/server.sock");
    // The length is measured in local 8-bit bytes, since the limit applies to bytes. For example,
    // a 90-byte folder plus the 12 bytes of "/server.sock" gives 102, so the socket moves to the
    // temporary folder.
    if (inside.toLocal8Bit().size() < 100)
        return inside;
    // The first 16 hex digits of the SHA-1 of the folder path give the same name at every call for
    // one folder. start, waitUntilReady and connectionParams therefore agree on the socket.
    const QByteArray hash = QCryptographicHash::hash(m_baseDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::tempPath() + QStringLiteral("/edvora-") + QString::fromLatin1(hash) + QStringLiteral(".sock");
}

bool LocalServer::isInitialised() const
{
    // The system database folder marks a completed installation. initialise() deletes the data
    // folder when it fails, so a half-made folder does not pass this test.
    return QFileInfo::exists(dataDir() + QStringLiteral("/mysql"));
}

qint64 LocalServer::runningPid() const
{
    QFile file(pidFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Content that does not parse gives 0, which processAlive rejects.
    const qint64 pid = file.readAll().trimmed().toLongLong();
    return isThisServer(pid) ? pid : 0;
}

bool LocalServer::isThisServer(qint64 pid) const
{
    // A pid file outlives a crash, and after a restart of the computer its
    // number may belong to any process. Only a live server started with this
    // folder's configuration counts; anything else is never signalled.
    if (!processAlive(pid))
        return false;
    const QStringList args = commandLine(pid);
    if (args.isEmpty())
        return false;
    // Only the file name of the program is compared, so the server counts wherever it is
    // installed. The exact --defaults-file argument, which start() passes in this form, ties it to
    // this folder.
    const QString program = QFileInfo(args.constFirst()).fileName();
    const bool isServer = program == QLatin1String("mariadbd") || program == QLatin1String("mysqld");
    return isServer && args.contains(QStringLiteral("--defaults-file=%1").arg(configFile()));
}

bool LocalServer::isRunning() const
{
    return runningPid() != 0;
}

ConnectionParams LocalServer::connectionParams(const QString &database) const
{
    ConnectionParams params;
    params.host = QStringLiteral("localhost");
    params.socket = socketPath();
    // No password is set; the account is the current user, matching the socket user that
    // initialise() names.
    params.user = osUserName();
    params.database = database;
    return params;
}

bool LocalServer::writeConfig(const Options &options, QString *error) const
{
    // A server's temporary tables live in its own folder: at start a server
    // removes every temporary table it finds in its temporary folder, and in
    // a shared /tmp those would be other servers' tables in use.
    const QString tmpDir = m_baseDir + QStringLiteral("/tmp");
    // mkpath also creates the base folder if it is missing.
    if (!QDir().mkpath(tmpDir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(tmpDir);
        return false;
    }
    QStringList lines{
        QStringLiteral("# Written by edvora-admin at every start; edit the options there, not here."),
        QStringLiteral("[mysqld]"),
        QStringLiteral("datadir=%1").arg(dataDir()),
        QStringLiteral("socket=%1").arg(socketPath()),
        QStringLiteral("pid-file=%1").arg(pidFile()),
        QStringLiteral("log-error=%1").arg(logFile()),
        QStringLiteral("tmpdir=%1").arg(tmpDir),
        QStringLiteral("lower_case_table_names=1"),
        QStringLiteral("character-set-server=utf8mb4"),
        QStringLiteral("collation-server=utf8mb4_unicode_ci"),
        QStringLiteral("skip-name-resolve"),
        QStringLiteral("innodb_buffer_pool_size=128M"),
    };
    // A positive port enables TCP bound to the loopback address only. A port of 0 or less writes
    // skip-networking, so the socket is the only way in.
    if (options.port > 0) {
        lines << QStringLiteral("bind-address=127.0.0.1") << QStringLiteral("port=%1").arg(options.port);
    } else {
        lines << QStringLiteral("skip-networking");
    }
    // These options stop the server flushing to disk at each commit, so a crash can lose recent
    // transactions.
    if (!options.durable) {
        lines << QStringLiteral("innodb_flush_log_at_trx_commit=0")
              << QStringLiteral("innodb_doublewrite=0")
              << QStringLiteral("sync_binlog=0")
              << QStringLiteral("innodb_flush_method=nosync");
    }
    // The server refuses to run as root unless the configuration names that user.
    if (geteuid() == 0)
        lines << QStringLiteral("user=root");
    // extraConfig is appended after every generated line.
    lines << options.extraConfig;
    QFile file(configFile());
    // Truncate rewrites the file at every start, so changes made to it by hand are lost, as its
    // first line says.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(configFile(), file.errorString());
        return false;
    }
    return true;
}

bool LocalServer::initialise(QString *error, const Progress &progress) const
{
    // The installer reads datadir and the other settings from the configuration already written by
    // writeConfig.
    const QString installer = findServerProgram(QStringLiteral("mariadb-install-db"));
    if (installer.isEmpty()) {
        if (error)
            *error = QStringLiteral("mariadb-install-db not found; install the package mariadb-server");
        return false;
    }
    if (progress)
        progress(QStringLiteral("Initialising a new database server in %1").arg(dataDir()));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The root account gets socket authentication. When the program does not run as root, the
    // current account is added as a socket user, so connectionParams can connect without a
    // password.
    QStringList args{QStringLiteral("--defaults-file=%1").arg(configFile()),
                     QStringLiteral("--auth-root-authentication-method=socket"),
                     QStringLiteral("--skip-test-db")};
    if (geteuid() != 0)
        args << QStringLiteral("--auth-root-socket-user=%1").arg(osUserName());
    process.start(installer, args);
    // The wait is at most 300000 ms, five minutes. A timeout, a crash or a nonzero exit code all
    // count as failure.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (error) {
            // The first error explains the failure; the installer ends with
            // a generic request to read "all of the above".
            const QStringList output = QString::fromLocal8Bit(process.readAll()).split(QLatin1Char('\n'));
            QString reason;
            for (const QString &line : output) {
                if (line.contains(QLatin1String("ERROR"), Qt::CaseInsensitive)) {
                    reason = line.simplified();
                    break;
                }
            }
            if (reason.isEmpty())
                reason = output.join(QLatin1Char(' ')).simplified().right(300);
            *error = QStringLiteral("initialising the server failed: %1").arg(reason);
        }
        // Removing the data folder stops isInitialised() from taking a half-installed folder as
        // ready, so the next start installs again.
        QDir(dataDir()).removeRecursively();
        return false;
    }
    return true;
}

bool LocalServer::start(const Options &options, QString *error, const Progress &progress)
{
    // A server of this folder that is already running is reused as it is. The configuration is not
    // rewritten and the new options do not reach it.
    if (isRunning())
        return true;
    if (!QDir().mkpath(m_baseDir)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(m_baseDir);
        return false;
    }
    // Only the owner may read or enter the folder that holds the data and the socket. The result
    // of this call is not checked.
    QFile::setPermissions(m_baseDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!writeConfig(options, error))
        return false;
    // When initialise is false, no installer runs and only an empty data folder is made.
    // beforeLaunch, which runs next, can fill it.
    if (!options.initialise) {
        if (!QDir().mkpath(dataDir())) {
            if (error)
                *error = QStringLiteral("cannot create the folder %1").arg(dataDir());
            return false;
        }
    } else if (!isInitialised() && !initialise(error, progress)) {
        return false;
    }
    // beforeLaunch runs once the configuration and data folder exist and before the server process
    // starts. A false return aborts the start with its error.
    if (options.beforeLaunch && !options.beforeLaunch(error))
        return false;

    const QString server = findServerProgram(QStringLiteral("mariadbd"));
    if (server.isEmpty()) {
        if (error)
            *error = QStringLiteral("mariadbd not found; install the package mariadb-server");
        return false;
    }
    // The stale pid file and socket are removed so that waitUntilReady and runningPid see only
    // what the new server creates.
    QFile::remove(pidFile());
    QFile::remove(socketPath());
    if (progress)
        progress(QStringLiteral("Starting the database server"));
    // The log size is taken before launch, and logTail reads from this offset. A missing log gives
    // 0, so the whole log is read.
    m_logStart = QFileInfo(logFile()).size();
    qint64 pid = 0;
    QProcess process;
    process.setProgram(server);
    process.setArguments(QStringList{QStringLiteral("--defaults-file=%1").arg(configFile())} + options.extraArguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(logFile(), QIODevice::Append);
    // A detached process is not tied to this QProcess and keeps running after this program exits.
    // pid receives its id for the readiness check.
    if (!process.startDetached(&pid)) {
        if (error)
            *error = QStringLiteral("cannot run %1").arg(server);
        return false;
    }
    return waitUntilReady(pid, error);
}

bool LocalServer::waitUntilReady(qint64 pid, QString *error) const
{
    const QDeadlineTimer deadline(60000);
    // A unique connection name keeps the probe from clashing with any other connection registered
    // in the process.
    const QString probe = QStringLiteral("edvora-probe-") + QUuid::createUuid().toString(QUuid::Id128);
    while (!deadline.hasExpired()) {
        if (!processAlive(pid)) {
            if (error)
                *error = QStringLiteral("the database server stopped at start: %1").arg(logTail());
            return false;
        }
        // No connection is tried until the server has created its socket file. The server dying
        // while starting is caught above on each 100 ms pass.
        if (QFileInfo::exists(socketPath())) {
            QString ignored;
            bool ready = false;
            {
                QSqlDatabase db = openConnection(connectionParams(QString()), probe, &ignored);
                ready = db.isOpen();
            }
            QSqlDatabase::removeDatabase(probe);
            if (ready)
                return true;
        }
        QThread::msleep(100);
    }
    if (error)
        *error = QStringLiteral("the database server did not answer within a minute: %1").arg(logTail());
    return false;
}

bool LocalServer::stop(QString *error)
{
    // runningPid returns only a pid verified as this folder's server, so no other process is
    // signalled. No running server counts as success.
    const qint64 pid = runningPid();
    if (pid == 0)
        return true;
    if (::kill(pid_t(pid), SIGTERM) != 0) {
        if (error)
            *error = QStringLiteral("cannot stop the database server (process %1)").arg(pid);
        return false;
    }
    const QDeadlineTimer deadline(120000);
    // The loop waits up to 120000 ms, two minutes, for the orderly shutdown SIGTERM requests,
    // checking every 100 ms. A zombie counts as stopped.
    while (processAlive(pid)) {
        if (deadline.hasExpired()) {
            if (error)
                *error = QStringLiteral("the database server (process %1) did not stop within two minutes").arg(pid);
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

QString LocalServer::logTail() const
{
    // The first error of this start explains it ("Address already in use");
    // the last one is only the server's "Aborting".
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no log at %1").arg(logFile());
    // The seek happens only when the log is at least as long as before the start. A log that has
    // since shrunk is read whole, as is the log of an object that never started.
    if (m_logStart > 0 && m_logStart <= file.size())
        file.seek(m_logStart);
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // A line "x [ERROR] Y" yields "Y (see <log path>)", using the text after the marker.
        if (line.contains(QLatin1String("[ERROR]")))
            return QStringLiteral("%1 (see %2)").arg(line.section(QLatin1String("[ERROR]"), 1).trimmed(), logFile());
    }
    // When no line holds an error, the last non-empty line is used.
    return lines.isEmpty() ? QStringLiteral("see %1").arg(logFile())
                           : QStringLiteral("%1 (see %2)").arg(lines.constLast().trimmed(), logFile());
}

} // namespace edvora
