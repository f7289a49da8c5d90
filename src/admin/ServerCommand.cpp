/*
 * Starts, stops or reports on a database server run on this computer: either a single LocalServer
 * or a LocalCluster of replicating nodes. run requires exactly one action word and hands over to
 * runCluster whenever --cluster is given, so --port is never read in cluster mode. For one server,
 * the folder comes from --dir, then from the private server folder in the settings, then from
 * LocalServer's default. Both paths build their server object from the folder before testing the
 * action, and they report through context.progress. Status returns 3 when the server is not
 * running; start and stop return 0 when there was nothing to do.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "db/ConnectionParams.h"
#include "db/LocalCluster.h"
#include "db/LocalServer.h"

namespace edvora {

namespace {

class ServerCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("server"); }
    QString usage() const override
    {
        return QStringLiteral("start|stop|status [--dir DIR] [--port N] [--throwaway] [--cluster N [--base-port P]]");
    }
    QString summary() const override
    {
        return QStringLiteral("run this computer's private database server on Connection/Port of edvora.ini "
                              "(3307 when absent; --port overrides it, socket only with --port 0); "
                              "--cluster 3 runs three servers replicating to each other instead, for trying "
                              "the program on a cluster (node k on port P+10k, P 4400 unless --base-port)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args,
                                   {QStringLiteral("dir"), QStringLiteral("port"), QStringLiteral("cluster"),
                                    QStringLiteral("base-port")},
                                   {QStringLiteral("throwaway")});
        if (!options.ok())
            return context.usageError(options.error());
        if (options.positional().size() != 1)
            return context.usageError(QStringLiteral("server needs one of start, stop, status"));
        if (options.has(QStringLiteral("cluster")))
            return runCluster(options, context);

        // privateServerFolder may give an empty string, and so may an empty --dir; either case
        // falls back to LocalServer's default folder.
        QString folder = options.value(QStringLiteral("dir"), privateServerFolder(context.settings()));
        if (folder.isEmpty())
            folder = LocalServer::defaultBaseDir();
        LocalServer server(folder);
        const QString action = options.positional().constFirst();
        QString error;
        if (action == QLatin1String("start")) {
            LocalServer::Options startOptions;
            bool ok = true;
            // The default port is the one in the settings; any value from 0 to 65535 is accepted,
            // and the usage text gives 0 as socket only.
            startOptions.port = options.value(QStringLiteral("port"),
                                              QString::number(privateServerPort(context.settings()))).toInt(&ok);
            if (!ok || startOptions.port < 0 || startOptions.port > 65535)
                return context.usageError(QStringLiteral("--port needs a number from 0 to 65535"));
            startOptions.durable = !options.has(QStringLiteral("throwaway"));
            // The port is checked before this test, so a bad --port is an error even when a server
            // is already running; a second start only reports the running socket and returns 0.
            if (server.isRunning()) {
                context.progress(QStringLiteral("The database server is already running (socket %1)").arg(server.socketPath()));
                return 0;
            }
            // The lambda passes each message from the server's start to progress as it arrives.
            if (!server.start(startOptions, &error, [&](const QString &m) { context.progress(m); }))
                return context.fail(error);
            context.progress(QStringLiteral("The database server is running (socket %1)").arg(server.socketPath()));
            return 0;
        }
        if (action == QLatin1String("stop")) {
            // Stopping a server that is not running is not an error, so a script can always call
            // stop.
            if (!server.isRunning()) {
                context.progress(QStringLiteral("The database server is not running"));
                return 0;
            }
            if (!server.stop(&error))
                return context.fail(error);
            context.progress(QStringLiteral("The database server has stopped"));
            return 0;
        }
        if (action == QLatin1String("status")) {
            // A non-zero process id means the server is running; the id is declared in the if so
            // that it is in scope only for that branch.
            if (const qint64 pid = server.runningPid()) {
                context.progress(QStringLiteral("running (process %1, socket %2, data %3)")
                                     .arg(pid).arg(server.socketPath(), server.dataDir()));
                return 0;
            }
            // Both outcomes return 3; the message tells an initialised data folder that is stopped
            // from a folder with no server installed.
            context.progress(server.isInitialised() ? QStringLiteral("stopped (data %1)").arg(server.dataDir())
                                                    : QStringLiteral("not installed (folder %1)").arg(server.baseDir()));
            return 3;
        }
        return context.usageError(QStringLiteral("unknown server action \"%1\"").arg(action));
    }

private:
    static int runCluster(const AdminOptions &options, AdminContext &context)
    {
        bool ok = true;
        const int nodes = options.value(QStringLiteral("cluster")).toInt(&ok);
        // From 1 to 9 nodes are allowed.
        if (!ok || nodes < 1 || nodes > 9)
            return context.usageError(QStringLiteral("--cluster needs a number of servers from 1 to 9"));
        const int basePort = options.value(QStringLiteral("base-port"), QString::number(LocalCluster::DefaultBasePort))
                                 .toInt(&ok);
        // The last node needs ports up to basePort + 10·nodes + 3. For example, 3 nodes on 4400
        // reach 4433, and 9 nodes allow a base port of at most 65535 − 93 = 65442.
        if (!ok || basePort < 1 || basePort + 10 * nodes + 3 > 65535)
            return context.usageError(QStringLiteral("--base-port needs a port number that leaves room for the servers"));
        // The cluster has its own default folder, the single server's default with "-cluster"
        // added; the settings' private folder is not used here.
        const QString folder = options.value(QStringLiteral("dir"), LocalServer::defaultBaseDir() + QStringLiteral("-cluster"));
        LocalCluster cluster(folder, nodes, basePort);
        const QString action = options.positional().constFirst();
        QString error;
        if (action == QLatin1String("start")) {
            LocalCluster::Options startOptions;
            startOptions.durable = !options.has(QStringLiteral("throwaway"));
            // --throwaway makes the nodes both non-durable and fresh, while a normal start keeps
            // them durable.
            startOptions.fresh = options.has(QStringLiteral("throwaway"));
            if (!cluster.start(startOptions, &error, [&](const QString &m) { context.progress(m); }))
                return context.fail(error);
            for (int k = 1; k <= nodes; ++k)
                context.progress(QStringLiteral("node%1 is running (port %2, socket %3)")
                                     .arg(k).arg(cluster.clientPort(k)).arg(cluster.node(k).socketPath()));
            return 0;
        }
        if (action == QLatin1String("stop")) {
            if (!cluster.stop(&error))
                return context.fail(error);
            context.progress(QStringLiteral("The cluster has stopped"));
            return 0;
        }
        // Each node's line is printed whatever its state; the exit code then depends on
        // cluster.isRunning as a whole, 0 when it is running and 3 otherwise.
        if (action == QLatin1String("status")) {
            for (int k = 1; k <= nodes; ++k) {
                const LocalServer server = cluster.node(k);
                context.progress(QStringLiteral("node%1: %2").arg(k).arg(
                    server.isRunning() ? QStringLiteral("running (port %1)").arg(cluster.clientPort(k))
                                       : QStringLiteral("stopped")));
            }
            return cluster.isRunning() ? 0 : 3;
        }
        return context.usageError(QStringLiteral("unknown server action \"%1\"").arg(action));
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeServerCommand()
{
    return std::make_unique<ServerCommand>();
}

} // namespace edvora
