/*
 * Runs a cluster of private database servers on loopback ports, each node a LocalServer in its own
 * subfolder. start bootstraps the first node it starts while none is running, then starts each
 * remaining node as a joiner, and after each node waits until every running node reports Synced at
 * the expected cluster size. On any failure start stops every node. nodeOptions builds each node's
 * configuration from clientPort(k): the shared member list, its own ports, and either the
 * new-cluster flag or the preparation for receiving state. stop works from the highest node down.
 */
#include "LocalCluster.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

namespace edvora {

namespace {

// Folders and node names are node1, node2, ...
QString nodeName(int k) { return QStringLiteral("node%1").arg(k); }

// A node being created receives its data from another through rsync. Run
// by root, the receiving rsync daemon drops to the user "nobody", which must
// be able to reach and fill the node's (still empty) data folder; the
// server itself, run by root too, reads the files whoever owns them.
bool openForStateTransfer(const LocalServer &server, QString *error)
{
    // Nothing to hand over when not running as root, or when there is no user "nobody".
    if (geteuid() != 0)
        return true;
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        return true;
    // The owner keeps full rights on the base folder; group and others may only pass through it,
    // which is enough for "nobody" to reach the data folder inside.
    QFile::setPermissions(server.baseDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                                | QFile::ExeOther);
    if (::chown(QFile::encodeName(server.dataDir()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
        if (error)
            *error = QStringLiteral("cannot hand %1 to the state transfer").arg(server.dataDir());
        return false;
    }
    return true;
}

// The cluster starts again from node 1 even when it was not the last to
// stop (a node killed, a computer switched off): this is a cluster for
// trying things, where starting at all matters more than the newest write.
void allowBootstrap(const LocalServer &server)
{
    // A node never started has no grastate.dat, so nothing is changed.
    QFile state(server.dataDir() + QStringLiteral("/grastate.dat"));
    if (!state.open(QIODevice::ReadOnly))
        return;
    QByteArray text = state.readAll();
    state.close();
    if (!text.contains("safe_to_bootstrap: 0"))
        return;
    text.replace("safe_to_bootstrap: 0", "safe_to_bootstrap: 1");
    // The file is rewritten in place; a failed open or write is not reported.
    if (state.open(QIODevice::WriteOnly | QIODevice::Truncate))
        state.write(text);
}

} // namespace

// An absolute path keeps node folders fixed even if the working directory changes later.
LocalCluster::LocalCluster(QString baseDir, int nodes, int basePort)
    : m_baseDir(QDir(baseDir).absolutePath()), m_nodes(nodes), m_basePort(basePort)
{
}

LocalServer LocalCluster::node(int k) const
{
    return LocalServer(m_baseDir + QLatin1Char('/') + nodeName(k));
}

QString LocalCluster::providerLibrary()
{
    // The first of these paths that exists wins; empty when none does.
    for (const QString &path : {QStringLiteral("/usr/lib/galera/libgalera_smm.so"),
                                QStringLiteral("/usr/lib/libgalera_smm.so"),
                                QStringLiteral("/usr/lib64/galera-4/libgalera_smm.so")})
        if (QFileInfo::exists(path))
            return path;
    return {};
}

LocalServer::Options LocalCluster::nodeOptions(int k, const Options &options, bool bootstrap) const
{
    QStringList members;
    for (int i = 1; i <= m_nodes; ++i)
        members << QStringLiteral("127.0.0.1:%1").arg(clientPort(i) + 1);
    // For k = 2 and base 4400: clients 4420, group messages 4421, incremental transfer 4422, full
    // transfer 4423.
    const int port = clientPort(k);
    LocalServer::Options node;
    node.port = port;
    node.durable = options.durable;
    // Row binlog format and autoinc lock mode 2 are the settings Galera requires; the cluster name
    // includes the base port, so each base port gets its own name.
    node.extraConfig = {
        QStringLiteral("innodb_buffer_pool_size=64M"),
        QStringLiteral("binlog_format=ROW"),
        QStringLiteral("innodb_autoinc_lock_mode=2"),
        QStringLiteral("wsrep_on=ON"),
        QStringLiteral("wsrep_provider=%1").arg(providerLibrary()),
        QStringLiteral("wsrep_cluster_name=edvora-%1").arg(m_basePort),
        QStringLiteral("wsrep_cluster_address=gcomm://%1").arg(members.join(QLatin1Char(','))),
        QStringLiteral("wsrep_node_name=%1").arg(nodeName(k)),
        QStringLiteral("wsrep_node_address=127.0.0.1:%1").arg(port + 1),
        QStringLiteral("wsrep_node_incoming_address=127.0.0.1:%1").arg(port),
        QStringLiteral("wsrep_provider_options=gmcast.listen_addr=tcp://127.0.0.1:%1;ist.recv_addr=127.0.0.1:%2;"
                       "gcache.size=32M")
            .arg(port + 1)
            .arg(port + 2),
        QStringLiteral("wsrep_sst_receive_address=127.0.0.1:%1").arg(port + 3),
        QStringLiteral("wsrep_sst_method=rsync"),
    };
    // Only the bootstrapping node is started with --wsrep-new-cluster.
    if (bootstrap) {
        node.extraArguments << QStringLiteral("--wsrep-new-cluster");
    } else {
        // A joining node gets its data from the cluster.
        node.initialise = false;
        // Only a joiner without data gets the hook, which runs just before the server launches;
        // the lambda holds its own copy of server.
        const LocalServer server = this->node(k);
        if (!server.isInitialised())
            node.beforeLaunch = [server](QString *error) { return openForStateTransfer(server, error); };
    }
    return node;
}

bool LocalCluster::start(const Options &options, QString *error, const Progress &progress)
{
    // Checked before any folder is removed or created.
    if (providerLibrary().isEmpty()) {
        if (error)
            *error = QStringLiteral("the cluster library is not installed (package galera-4)");
        return false;
    }
    // Running nodes are stopped before their folders are wiped.
    if (options.fresh) {
        if (runningNodes() > 0 && !stop(error))
            return false;
        QDir(m_baseDir).removeRecursively();
    }
    if (!QDir().mkpath(m_baseDir)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(m_baseDir);
        return false;
    }
    QString failure;
    // The loop ends at the first failure; nodes already running are skipped.
    for (int k = 1; k <= m_nodes && failure.isEmpty(); ++k) {
        LocalServer server = node(k);
        if (server.isRunning())
            continue;
        // Decided per node: whichever node is started while none runs bootstraps; with node 1
        // already up, node 2 joins.
        const bool bootstrap = runningNodes() == 0;
        if (progress)
            progress(bootstrap ? QStringLiteral("Starting the cluster from %1").arg(nodeName(k))
                               : QStringLiteral("%1 joins the cluster").arg(nodeName(k)));
        if (bootstrap)
            allowBootstrap(server);
        QString nodeError;
        if (!server.start(nodeOptions(k, options, bootstrap), &nodeError, progress))
            failure = QStringLiteral("%1: %2").arg(nodeName(k), nodeError);
        else if (!waitUntilSynced(runningNodes(), 120000, &nodeError))
            failure = nodeError;
    }
    if (failure.isEmpty())
        return true;
    // Never leave half a cluster behind.
    QString ignored;
    // stop's own error is discarded so that error reports the original failure.
    stop(&ignored);
    if (error)
        *error = failure;
    return false;
}

bool LocalCluster::stop(QString *error)
{
    bool ok = true;
    // Continues past a node that fails to stop; error then holds the last such node's message.
    for (int k = m_nodes; k >= 1; --k) {
        LocalServer server = node(k);
        QString nodeError;
        if (server.isRunning() && !server.stop(&nodeError)) {
            ok = false;
            if (error)
                *error = QStringLiteral("%1: %2").arg(nodeName(k), nodeError);
        }
    }
    return ok;
}

int LocalCluster::runningNodes() const
{
    int running = 0;
    for (int k = 1; k <= m_nodes; ++k)
        running += node(k).isRunning() ? 1 : 0;
    return running;
}

bool LocalCluster::waitUntilSynced(int expected, int timeoutMs, QString *error) const
{
    // Polls every 250 ms until each running node is synced or the deadline passes.
    const QDeadlineTimer deadline(timeoutMs);
    QString state;
    for (;;) {
        bool synced = true;
        for (int k = 1; k <= m_nodes && synced; ++k) {
            const LocalServer server = node(k);
            if (!server.isRunning())
                continue;
            // A unique name for each query, removed at once after its scope closes.
            const QString name = QStringLiteral("edvora-cluster-") + QUuid::createUuid().toString(QUuid::Id128);
            {
                QString ignored;
                QSqlDatabase db = openConnection(server.connectionParams(QString()), name, &ignored);
                QSqlQuery query(db);
                QString comment;
                int size = 0;
                if (db.isOpen()
                    && query.exec(QStringLiteral("SHOW STATUS WHERE Variable_name IN "
                                                 "('wsrep_local_state_comment', 'wsrep_cluster_size')"))) {
                    while (query.next()) {
                        if (query.value(0).toString() == QLatin1String("wsrep_cluster_size"))
                            size = query.value(1).toInt();
                        else
                            comment = query.value(1).toString();
                    }
                }
                // A node that cannot be reached leaves comment empty and size 0; a node reporting
                // "Joined" at the expected size is also not yet synced.
                synced = comment == QLatin1String("Synced") && size == expected;
                if (!synced)
                    state = QStringLiteral("%1 is \"%2\" in a cluster of %3").arg(nodeName(k), comment).arg(size);
            }
            QSqlDatabase::removeDatabase(name);
        }
        // With no node running, synced stays true and the wait succeeds immediately.
        if (synced)
            return true;
        // state holds the last unsynced node's report, for the message.
        if (deadline.hasExpired()) {
            if (error)
                *error = QStringLiteral("the cluster did not form within %1 s (%2)").arg(timeoutMs / 1000).arg(state);
            return false;
        }
        QThread::msleep(250);
    }
}

ConnectionParams LocalCluster::connectionParams(int k, const QString &database) const
{
    // Delegates to that node's LocalServer.
    return node(k).connectionParams(database);
}

} // namespace edvora
