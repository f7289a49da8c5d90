#pragma once

#include "db/ConnectionParams.h"
#include "db/LocalCluster.h"

#include <QSqlDatabase>
#include <QString>

// A fresh school database for one suite on the throw-away three-server
// cluster that ctest starts for the cluster suites (fixture "cluster"),
// installed through server 1. Dropped again when the object goes.
class TestCluster {
public:
    static constexpr int Nodes = 3;
    static constexpr int BasePort = 14400;

    TestCluster() = default;
    ~TestCluster();
    TestCluster(const TestCluster &) = delete;
    TestCluster &operator=(const TestCluster &) = delete;

    static edvora::LocalCluster cluster();

    bool create(const QString &suiteName, QString *error);
    // A connection to the database through server k (1 to Nodes), as the
    // folder's owner through the server's socket.
    QSqlDatabase newConnection(int k, const QString &name, QString *error = nullptr) const;
    edvora::ConnectionParams params(int k) const;
    const QString &database() const { return m_database; }

private:
    QString m_database;
};
