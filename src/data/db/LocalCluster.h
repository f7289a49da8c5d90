#pragma once

#include "ConnectionParams.h"
#include "LocalServer.h"

#include <QString>
#include <functional>

namespace edvora {

// A cluster of private database servers on this computer, for trying the
// program on a cluster and for the tests: `nodes` servers (LocalServer) in
// the folders node1, node2, ... of one folder, replicating to each other
// over loopback ports. Node k listens for clients on port basePort + 10k
// and uses the three ports after it for the cluster's own traffic (group
// messages, incremental and full state transfer).
//
// start() creates the cluster from node 1 (a fresh installation the first
// time), lets the others join it (they receive a full copy of its data),
// and returns once every node is synced. stop() stops them in reverse
// order, so node 1 is the last and the next start can begin from it.
class LocalCluster {
public:
    static constexpr int DefaultBasePort = 4400;

    explicit LocalCluster(QString baseDir, int nodes = 3, int basePort = DefaultBasePort);

    const QString &baseDir() const { return m_baseDir; }
    int nodeCount() const { return m_nodes; }
    LocalServer node(int k) const; // k from 1
    int clientPort(int k) const { return m_basePort + 10 * k; }

    // Whether the Galera library (Debian package galera-4) is installed.
    static QString providerLibrary();

    struct Options {
        bool durable = true;
        bool fresh = false; // remove the data of an earlier cluster first
    };
    using Progress = LocalServer::Progress;
    bool start(const Options &options, QString *error, const Progress &progress = {});
    // Stops every running node; true when none is left running.
    bool stop(QString *error);
    // The nodes running now, and whether all of them are.
    int runningNodes() const;
    bool isRunning() const { return runningNodes() == m_nodes; }

    // Waits until `expected` nodes form the cluster and each running node
    // is synced with it.
    bool waitUntilSynced(int expected, int timeoutMs, QString *error) const;

    ConnectionParams connectionParams(int k, const QString &database) const;

private:
    LocalServer::Options nodeOptions(int k, const Options &options, bool bootstrap) const;

    QString m_baseDir;
    int m_nodes;
    int m_basePort;
};

} // namespace edvora
