/*
 * Provides each cluster suite with its own database "c_<suite>" on the local three-node cluster.
 * create() drops and recreates the database and installs the schema through node 1. params() and
 * newConnection() reach any node k by the same database name. The destructor drops the database
 * again.
 */
#include "TestCluster.h"

#include "db/SchemaInstaller.h"

edvora::LocalCluster TestCluster::cluster()
{
    // The environment variable, when set, overrides the directory given at build time.
    const QByteArray fromEnvironment = qgetenv("EDVORA_TEST_CLUSTER_DIR");
    return edvora::LocalCluster(fromEnvironment.isEmpty() ? QStringLiteral(EDVORA_TEST_CLUSTER_DIR)
                                                          : QString::fromLocal8Bit(fromEnvironment),
                                Nodes, BasePort);
}

TestCluster::~TestCluster()
{
    // An empty name means create() never ran, so there is nothing to drop.
    if (m_database.isEmpty())
        return;
    const edvora::LocalCluster nodes = cluster();
    // Node 1 is tried first, then the next nodes. The loop stops at the first running node where
    // the drop succeeds, and failures are ignored.
    for (int k = 1; k <= Nodes; ++k) {
        if (nodes.node(k).isRunning() && edvora::dropDatabase(params(k), nullptr))
            break;
    }
}

bool TestCluster::create(const QString &suiteName, QString *error)
{
    const edvora::LocalCluster nodes = cluster();
    if (!nodes.isRunning()) {
        if (error)
            *error = QStringLiteral("the test cluster is not running in %1 (run the cluster tests through "
                                    "ctest -L cluster, which starts it)").arg(nodes.baseDir());
        return false;
    }
    // The name is set before the drop, so the destructor cleans up even when the install fails.
    m_database = QStringLiteral("c_") + suiteName;
    const edvora::ConnectionParams first = params(1);
    if (!edvora::dropDatabase(first, error) || !edvora::ensureDatabase(first, error))
        return false;
    const QString name = QStringLiteral("cluster-install-") + suiteName;
    bool ok = false;
    {
        QSqlDatabase db = edvora::openConnection(first, name, error);
        ok = db.isOpen() && edvora::SchemaInstaller(db).install(error);
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

edvora::ConnectionParams TestCluster::params(int k) const
{
    // Before create() the database name is empty.
    return cluster().connectionParams(k, m_database);
}

QSqlDatabase TestCluster::newConnection(int k, const QString &name, QString *error) const
{
    return edvora::openConnection(params(k), name, error);
}
