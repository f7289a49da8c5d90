// The throw-away cluster itself: a start that fails half-way leaves no
// server of it running.

#include "db/LocalCluster.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using edvora::LocalCluster;

class TestLocalCluster : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failedStartLeavesNoServerRunning()
    {
        // Another program holds the port server 2 joins the cluster on.
        constexpr int BasePort = 14700;
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress(QStringLiteral("127.0.0.1")), BasePort + 20 + 1));
        QTemporaryDir folder;
        LocalCluster cluster(folder.filePath(QStringLiteral("cluster")), 2, BasePort);
        LocalCluster::Options options;
        options.durable = false;
        QString error;
        QVERIFY(!cluster.start(options, &error));
        QVERIFY2(error.startsWith(QLatin1String("node2: ")), qPrintable(error));
        QCOMPARE(cluster.runningNodes(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLocalCluster)
#include "tst_localcluster.moc"
