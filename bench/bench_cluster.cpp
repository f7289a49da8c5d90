// The fee save on a cluster of three servers against one server: 8 office
// computers (threads with a connection each) save receipts at the same
// moment, half of them for students of their own and half for one student
// whose family pays at every counter, which makes the saves collide.
//
//   bench_cluster [receipts per computer]
//
// Starts a throw-away single server and a throw-away cluster of three
// servers (loopback ports 14510-14533) in temporary folders, with the same
// settings (no flush at commit), and spreads the computers over the
// cluster's servers. Prints the time per receipt and the saves the servers
// refused for a conflict (and the program ran again); the "bare" column of
// the figure is the single server's time, so the ratio is the cluster's
// cost.

#include "core/Clock.h"
#include "db/ConnectionParams.h"
#include "db/LocalCluster.h"
#include "db/LocalServer.h"
#include "db/SaveTransaction.h"
#include "db/SchemaInstaller.h"
#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/ReceiptTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

#include "BenchSupport.h"

using namespace edvora;
using namespace benchsupport;

namespace {

constexpr int Computers = 8;
constexpr int SharedStudent = 100;

bool prepareSchool(const ConnectionParams &params, QString *error)
{
    if (!ensureDatabase(params, error))
        return false;
    bool ok = false;
    {
        QSqlDatabase db = openConnection(params, QStringLiteral("bench-setup"), error);
        QStringList students;
        for (int c = 1; c <= Computers; ++c)
            students << QStringLiteral("(%1, 'Student %1', 5, 1, 1, 0)").arg(c);
        students << QStringLiteral("(%1, 'Shared', 5, 1, 1, 0)").arg(SharedStudent);
        ok = db.isOpen() && SchemaInstaller(db).install(error)
             && run(db, QStringLiteral("INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY) VALUES"
                                       " (1, 'Tuition Fee', 'T', 1), (2, 'Admission Fee', 'I', 1)"), error)
             && run(db, QStringLiteral("INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (1, 1, 1000), (2, 1, 5000)"),
                    error)
             && run(db, QStringLiteral("INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, FEE_PROF_CODE, NOTERMS) VALUES ")
                            + students.join(QStringLiteral(", ")),
                    error);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
    return ok;
}

struct Outcome {
    double msPerReceipt = 0;
    int saved = 0;
    int failed = 0;
    int conflicts = 0;
};

// The computers save together; computer c connects with connectionFor(c).
Outcome saveTogether(int receiptsEach, const std::function<ConnectionParams(int)> &connectionFor)
{
    QSemaphore ready;
    QSemaphore start;
    QMutex mutex;
    Outcome outcome;
    const int conflictsBefore = SaveTransaction::conflictsSeen();
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 1; c <= Computers; ++c) {
        threads.emplace_back(QThread::create([&, c] {
            const QString name = QStringLiteral("computer-%1").arg(c);
            int saved = 0;
            int failed = 0;
            {
                QString error;
                QSqlDatabase db = openConnection(connectionFor(c), name, &error);
                FeeSession session;
                ReceiptTables tables(db, session, 0);
                const bool open = db.isOpen() && tables.open(&error);
                if (!open)
                    say(QStringLiteral("%1: %2").arg(name, error));
                ready.release();
                start.acquire();
                for (int r = 0; open && r < receiptsEach; ++r) {
                    ReceiptTable &fee = tables.tbfee();
                    fee.insert();
                    fee.setValue(QStringLiteral("STUDID"), r % 2 == 0 ? c : SharedStudent);
                    fee.setValue(QStringLiteral("CASH"), 1);
                    if (FeeAutoFill(tables).run(&error) && fee.post()) {
                        ++saved;
                    } else {
                        ++failed;
                        fee.cancel();
                    }
                }
                tables.close();
            }
            QSqlDatabase::removeDatabase(name);
            const QMutexLocker lock(&mutex);
            outcome.saved += saved;
            outcome.failed += failed;
        }));
        threads.back()->start();
    }
    ready.acquire(Computers);
    QElapsedTimer timer;
    timer.start();
    start.release(Computers);
    for (auto &thread : threads)
        thread->wait();
    const double ms = timer.nsecsElapsed() / 1e6;
    outcome.msPerReceipt = outcome.saved > 0 ? ms / outcome.saved : 0;
    outcome.conflicts = SaveTransaction::conflictsSeen() - conflictsBefore;
    return outcome;
}

void describe(const QString &where, const Outcome &o)
{
    say(QStringLiteral("%1: %2 receipts saved, %3 failed, %4 ms per receipt (%5 per second), "
                       "%6 saves refused for a conflict and run again")
            .arg(where)
            .arg(o.saved)
            .arg(o.failed)
            .arg(o.msPerReceipt, 0, 'f', 2)
            .arg(o.msPerReceipt > 0 ? 1000.0 / o.msPerReceipt : 0, 0, 'f', 1)
            .arg(o.conflicts));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int receiptsEach = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    ScopedClock clock(QDate(2026, 12, 5));
    QTemporaryDir folder;
    QString error;

    LocalServer single(folder.filePath(QStringLiteral("single")));
    LocalServer::Options singleOptions;
    singleOptions.port = 0;
    singleOptions.durable = false;
    LocalCluster cluster(folder.filePath(QStringLiteral("cluster")), 3, 14500);
    LocalCluster::Options clusterOptions;
    clusterOptions.durable = false;
    clusterOptions.fresh = true;
    struct Stop {
        LocalServer &single;
        LocalCluster &cluster;
        ~Stop()
        {
            single.stop(nullptr);
            cluster.stop(nullptr);
        }
    } stop{single, cluster};
    if (!single.start(singleOptions, &error) || !cluster.start(clusterOptions, &error)) {
        say(QStringLiteral("cannot start the servers: ") + error);
        return 1;
    }
    const ConnectionParams singleParams = single.connectionParams(QStringLiteral("bench_cluster"));
    if (!prepareSchool(singleParams, &error) || !prepareSchool(cluster.connectionParams(1, QStringLiteral("bench_cluster")), &error)) {
        say(error);
        return 1;
    }

    const Outcome one = saveTogether(receiptsEach, [&](int) { return singleParams; });
    describe(QStringLiteral("one server"), one);
    const Outcome three = saveTogether(receiptsEach, [&](int c) {
        return cluster.connectionParams(1 + (c - 1) % 3, QStringLiteral("bench_cluster"));
    });
    describe(QStringLiteral("three servers"), three);
    benchFigure(QStringLiteral("cluster: receipt saved, 8 computers on 3 servers"), three.msPerReceipt, one.msPerReceipt);
    return one.failed == 0 && three.failed == 0 ? 0 : 1;
}
