// The fee collection on a cluster of three servers, with the office
// computers spread over them: receipts saved at the same moment through
// different servers, the clean-up of abandoned lines, two installations at
// once, and a server killed while receipts are being saved.

#include "TestCluster.h"

#include "core/Clock.h"
#include "db/SchemaInstaller.h"
#include "db/SessionKeeper.h"
#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/ReceiptCleanup.h"
#include "fees/logic/ReceiptRemoval.h"
#include "fees/logic/ReceiptTables.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

using namespace edvora;

namespace {

constexpr int Computers = 6;
constexpr int SharedStudent = 100;

struct Saved {
    QString number;
    int studId = 0;
    int noterm = 0;
};

struct Run {
    QMutex mutex;
    QList<Saved> saved;
    QStringList failures;
};

QString schoolFixture(QSqlDatabase db)
{
    QSqlQuery query(db);
    QStringList students;
    for (int c = 1; c <= Computers; ++c)
        students << QStringLiteral("(%1, 'Student %1', 5, 1, 1, %2)").arg(c).arg(c % 2 == 0 ? -1 : 3);
    students << QStringLiteral("(%1, 'Shared', 5, 1, 1, 0)").arg(SharedStudent);
    for (const QString &sql :
         {QStringLiteral("INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY) VALUES"
                         " (1, 'Tuition Fee', 'T', 1), (2, 'Admission Fee', 'I', 1), (4, 'Annual', 'A', 1),"
                         " (15, 'Excursion', 'A', 0)"),
          QStringLiteral("INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (1, 1, 1000), (2, 1, 5000), (4, 1, 3000)"),
          QStringLiteral("INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, FEE_PROF_CODE, NOTERMS) VALUES ")
              + students.join(QStringLiteral(", ")),
          QStringLiteral("INSERT INTO adhocfee (studid, ac_no, amount, dt) SELECT STUDID, 15, 750, '2026-12-01' "
                         "FROM studmast WHERE STUDID <= %1").arg(Computers)}) {
        if (!query.exec(sql))
            return query.lastError().text();
    }
    return {};
}

// One office computer: receipts for its own student and the shared one,
// each filled with "&Auto" and saved. `connect` opens its connection;
// `afterSave` runs after each one; with it the computer goes on after a
// failed save, as an office does.
void officeComputer(int c, int receipts, const std::function<QSqlDatabase(const QString &, QString *)> &connect,
                    QSemaphore &ready, QSemaphore &start, Run &run, const std::function<void(int)> &afterSave = {})
{
    const QString name = QStringLiteral("computer-%1").arg(c);
    QStringList problems;
    QList<Saved> mine;
    {
        QString error;
        QSqlDatabase db = connect(name, &error);
        FeeSession session;
        ReceiptTables tables(db, session, 0);
        QString saveError;
        tables.tbfee().onError = [&](const QString &message) { saveError = message; };
        if (!db.isOpen())
            problems << QStringLiteral("%1 connect: %2").arg(name, error);
        else if (!tables.open(&error))
            problems << QStringLiteral("%1 open: %2").arg(name, error);
        ready.release();
        start.acquire();
        const bool connected = problems.isEmpty();
        for (int r = 0; r < receipts && connected && (afterSave || problems.isEmpty()); ++r) {
            const int studId = r % 2 == 0 ? c : SharedStudent;
            const int noterm = 1 + (r + c) % 3;
            ReceiptTable &fee = tables.tbfee();
            saveError.clear();
            fee.insert();
            fee.setValue(QStringLiteral("STUDID"), studId);
            fee.setValue(QStringLiteral("NOTERM"), noterm);
            fee.setValue(QStringLiteral("CASH"), 1);
            // A receipt that failed is cancelled, as the clerk does.
            if (!FeeAutoFill(tables).run(&error)) {
                problems << QStringLiteral("%1 auto: %2").arg(name, error);
                ReceiptRemoval(tables).cancelNew();
            } else if (!fee.post()) {
                problems << QStringLiteral("%1 save: %2").arg(name, saveError);
                ReceiptRemoval(tables).cancelNew();
            } else {
                mine.append({fee.value(QStringLiteral("MR_NO")).toString(), studId, noterm});
            }
            if (afterSave)
                afterSave(r);
        }
        tables.close();
    }
    QSqlDatabase::removeDatabase(name);
    const QMutexLocker lock(&run.mutex);
    run.saved += mine;
    run.failures += problems;
}

QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return query.lastError().text();
    return query.value(0);
}

} // namespace

class TestClusterFees : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void receiptsSavedThroughThreeServersStayApart();
    void cleanupLeavesReceiptsOpenOnOtherServers();
    void installationsStartedTogetherTakeTurns();
    void killedServerLosesNoAcknowledgedReceipt();

private:
    // The receipts numbered after `since` against the counters before them.
    void checkReceipts(const QList<Saved> &saved, const QHash<int, int> &initial, const QString &since = {});

    TestCluster m_cluster;
    QSqlDatabase m_db; // through server 1
    std::unique_ptr<ScopedClock> m_clock;
};

void TestClusterFees::initTestCase()
{
    QString error;
    QVERIFY2(m_cluster.create(QStringLiteral("clusterfees"), &error), qPrintable(error));
    m_db = m_cluster.newConnection(1, QStringLiteral("checks"), &error);
    QVERIFY2(m_db.isOpen(), qPrintable(error));
    // The checks read what the other servers wrote.
    QSqlQuery(m_db).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
}

void TestClusterFees::cleanupTestCase()
{
    m_db.close();
    m_db = {};
    QSqlDatabase::removeDatabase(QStringLiteral("checks"));
}

void TestClusterFees::checkReceipts(const QList<Saved> &saved, const QHash<int, int> &initial, const QString &since)
{
    QSqlQuery query(m_db);
    QSet<QString> numbers;
    for (const Saved &s : saved)
        numbers.insert(s.number);
    QCOMPARE(numbers.size(), saved.size());
    // Every acknowledged receipt is there, as it was saved.
    for (const Saved &s : saved) {
        QVERIFY(query.exec(QStringLiteral("SELECT STUDID, NOTERM FROM fee WHERE MR_NO = '%1'").arg(s.number)));
        QVERIFY2(query.next(), qPrintable(QStringLiteral("receipt %1 is missing").arg(s.number)));
        QCOMPARE(query.value(0).toInt(), s.studId);
        QCOMPARE(query.value(1).toInt(), s.noterm);
    }
    // Lines belong to receipts and add up to them.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM fee_detail d LEFT JOIN fee f ON f.MR_NO = d.MR_NO "
                                         "WHERE f.MR_NO IS NULL")).toInt(), 0);
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM fee f WHERE f.FEE_AMT <> (SELECT IFNULL(SUM(AC_AMTPAID), 0) "
                                         "FROM fee_detail d WHERE d.MR_NO = f.MR_NO)")).toInt(), 0);
    // Every student's counter moved by exactly the terms of his receipts,
    // and the shared student's receipts count on from one another.
    QVERIFY(query.exec(QStringLiteral("SELECT s.STUDID, s.NOTERMS, IFNULL(SUM(f.NOTERM), 0) FROM studmast s "
                                      "LEFT JOIN fee f ON f.STUDID = s.STUDID AND f.ADHOC = 0 AND f.MR_NO > '%1' "
                                      "GROUP BY s.STUDID").arg(since)));
    while (query.next()) {
        const int start = initial.value(query.value(0).toInt());
        const int paid = query.value(2).toInt();
        QCOMPARE(query.value(1).toInt(), start == -1 && paid > 0 ? paid : start + paid);
    }
    QVERIFY(query.exec(QStringLiteral("SELECT NOTERM, TERM FROM fee WHERE STUDID = %1 AND MR_NO > '%2' ORDER BY TERM")
                           .arg(SharedStudent).arg(since)));
    int counter = initial.value(SharedStudent);
    while (query.next()) {
        counter += query.value(0).toInt();
        QCOMPARE(query.value(1).toInt(), counter);
    }
}

void TestClusterFees::receiptsSavedThroughThreeServersStayApart()
{
    QCOMPARE(schoolFixture(m_db), QString());
    constexpr int ReceiptsEach = 6;
    QSemaphore ready;
    QSemaphore start;
    Run run;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 1; c <= Computers; ++c) {
        // Two computers on each server.
        const int node = 1 + (c - 1) % TestCluster::Nodes;
        threads.emplace_back(QThread::create([&, c, node] {
            officeComputer(c, ReceiptsEach,
                           [&](const QString &name, QString *error) { return m_cluster.newConnection(node, name, error); },
                           ready, start, run);
        }));
        threads.back()->start();
    }
    ready.acquire(Computers);
    start.release(Computers);
    for (auto &thread : threads)
        QVERIFY(thread->wait(300000));
    QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(QLatin1Char('\n'))));
    QCOMPARE(run.saved.size(), Computers * ReceiptsEach);

    QHash<int, int> initial;
    for (int c = 1; c <= Computers; ++c)
        initial.insert(c, c % 2 == 0 ? -1 : 3);
    checkReceipts(run.saved, initial);
    // Numbers drawn without gaps: a refused save gives its number back.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM fee")).toInt(), run.saved.size());
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT MAX(MR_NO) FROM fee")).toString(),
             QStringLiteral("2026-27/%1").arg(run.saved.size(), 6, 10, QLatin1Char('0')));
    // Each waiting charge collected once.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM adhocfee a JOIN fee f ON f.MR_NO = a.mr_no "
                                         "AND f.STUDID = a.studid WHERE a.paid = 1")).toInt(), Computers);
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM edvora_receipt_hold")).toInt(), 0);
}

void TestClusterFees::cleanupLeavesReceiptsOpenOnOtherServers()
{
    QString error;
    // A receipt being entered through server 1, its lines stored.
    QSqlDatabase first = m_cluster.newConnection(1, QStringLiteral("entering"), &error);
    QVERIFY2(first.isOpen(), qPrintable(error));
    QString number;
    {
        FeeSession session;
        ReceiptTables tables(first, session, 0);
        QVERIFY2(tables.open(&error), qPrintable(error));
        tables.tbfee().insert();
        tables.tbfee().setValue(QStringLiteral("STUDID"), 1);
        QVERIFY2(FeeAutoFill(tables).run(&error), qPrintable(error));
        number = tables.tbfee().value(QStringLiteral("MR_NO")).toString();
        QVERIFY(number.startsWith(QLatin1String("TMP")));
        const QString lines = QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = '%1'").arg(number);
        const int stored = scalar(m_db, lines).toInt();
        QVERIFY(stored > 0);

        // The clean-up through the other servers leaves it alone, although
        // they cannot see the lock server 1 holds for it.
        for (int k = 2; k <= TestCluster::Nodes; ++k) {
            QSqlDatabase other = m_cluster.newConnection(k, QStringLiteral("tidy"), &error);
            QVERIFY2(other.isOpen(), qPrintable(error));
            QSqlQuery(other).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
            int removed = -1;
            QVERIFY2(ReceiptCleanup::removeAbandonedLines(other, &removed, &error), qPrintable(error));
            QCOMPARE(removed, 0);
            other.close();
            other = {};
            QSqlDatabase::removeDatabase(QStringLiteral("tidy"));
        }
        QCOMPARE(scalar(m_db, lines).toInt(), stored);

        // The program on server 1 dies without saving (its connection ends
        // under it): the lines are abandoned, and go with the clean-up
        // through server 1, which sees the lock gone.
        first.close();
        QTRY_VERIFY(scalar(m_db, QStringLiteral("SELECT IS_USED_LOCK(%1)")
                                     .arg(ReceiptCleanup::lockNameSql(QStringLiteral("'%1'").arg(number))))
                        .isNull());
        QCOMPARE(scalar(m_db, lines).toInt(), stored);
    }
    first = {};
    QSqlDatabase::removeDatabase(QStringLiteral("entering"));
    int removed = 0;
    QVERIFY2(ReceiptCleanup::removeAbandonedLines(m_db, &removed, &error), qPrintable(error));
    QVERIFY(removed > 0);
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO LIKE 'TMP%'")).toInt(), 0);
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM edvora_receipt_hold")).toInt(), 0);
}

void TestClusterFees::installationsStartedTogetherTakeTurns()
{
    // Two office computers upgrade the same new database at the same moment,
    // each through its own server: both finish, and the schema is whole.
    TestCluster fresh;
    QString error;
    QVERIFY2(fresh.create(QStringLiteral("clusterinit"), &error), qPrintable(error));
    QVERIFY(QSqlQuery(m_db).exec(QStringLiteral("DROP DATABASE c_clusterinit")));
    QVERIFY(QSqlQuery(m_db).exec(QStringLiteral("CREATE DATABASE c_clusterinit")));
    // The other servers apply the new database a moment later.
    for (int k = 1; k <= 2; ++k) {
        const QString name = QStringLiteral("init-wait-%1").arg(k);
        QDeadlineTimer deadline(20000);
        bool reached = false;
        while (!reached && !deadline.hasExpired()) {
            reached = fresh.newConnection(k, name, &error).isOpen();
            QSqlDatabase::removeDatabase(name);
            if (!reached)
                QThread::msleep(100);
        }
        QVERIFY2(reached, qPrintable(error));
    }
    QStringList errors(2);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int k = 1; k <= 2; ++k) {
        threads.emplace_back(QThread::create([&, k] {
            const QString name = QStringLiteral("init-%1").arg(k);
            {
                QString installError;
                QSqlDatabase db = fresh.newConnection(k, name, &installError);
                if (!db.isOpen() || !SchemaInstaller(db).install(&installError))
                    errors[k - 1] = installError.isEmpty() ? QStringLiteral("failed") : installError;
            }
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(300000));
    QCOMPARE(errors, QStringList(2));
    QSqlDatabase db = fresh.newConnection(3, QStringLiteral("init-check"), &error);
    QVERIFY2(db.isOpen(), qPrintable(error));
    QSqlQuery(db).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    QCOMPARE(SchemaInstaller(db).installedVersion(&error), SchemaInstaller(db).shippedVersion());
    QVERIFY(scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.routines "
                                      "WHERE routine_schema = DATABASE() AND routine_name = 'setfinalmr_on'")).toInt() == 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM edvora_install_lock")).toInt(), 0);
    db.close();
    db = {};
    QSqlDatabase::removeDatabase(QStringLiteral("init-check"));
}

void TestClusterFees::killedServerLosesNoAcknowledgedReceipt()
{
    // The computers connect through TCP with the three servers listed, as a
    // school's settings file lists them; two start on server 3, which is
    // killed while they all save receipts.
    const QString password = QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery query(m_db);
    for (const QString &sql :
         {QStringLiteral("CREATE USER IF NOT EXISTS 'edvora_cluster'@'127.0.0.1' IDENTIFIED BY '%1'").arg(password),
          QStringLiteral("GRANT ALL ON %1.* TO 'edvora_cluster'@'127.0.0.1'").arg(m_cluster.database()),
          QStringLiteral("GRANT SELECT ON mysql.wsrep_cluster_members TO 'edvora_cluster'@'127.0.0.1'")})
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    QHash<int, int> initial;
    QVERIFY(query.exec(QStringLiteral("SELECT STUDID, NOTERMS FROM studmast")));
    while (query.next())
        initial.insert(query.value(0).toInt(), query.value(1).toInt());
    const int before = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM fee")).toInt();
    const QString lastBefore = scalar(m_db, QStringLiteral("SELECT MAX(MR_NO) FROM fee")).toString();

    const LocalCluster cluster = TestCluster::cluster();
    const qint64 victim = cluster.node(3).runningPid();
    QVERIFY(victim > 0);
    constexpr int ReceiptsEach = 10;
    QAtomicInt savedSoFar;
    QSemaphore ready;
    QSemaphore start;
    Run run;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 1; c <= Computers; ++c) {
        const int node = 3 - (c - 1) % TestCluster::Nodes; // computers 1 and 4 on server 3
        ConnectionParams params;
        params.database = m_cluster.database();
        params.user = QStringLiteral("edvora_cluster");
        params.password = password;
        QStringList servers;
        for (int k = 0; k < TestCluster::Nodes; ++k)
            servers << QStringLiteral("127.0.0.1:%1").arg(cluster.clientPort(1 + (node - 1 + k) % TestCluster::Nodes));
        setServerList(params, servers.join(QLatin1Char(',')), 3306);
        threads.emplace_back(QThread::create([&, c, params] {
            officeComputer(
                c, ReceiptsEach,
                [&](const QString &name, QString *error) { return openConnection(params, name, error); },
                ready, start, run,
                [&, c](int) {
                    savedSoFar.fetchAndAddRelaxed(1);
                    // The program checks its connection now and then; a
                    // lost one is reopened through another server.
                    SessionKeeper::ensureAlive(QSqlDatabase::database(QStringLiteral("computer-%1").arg(c), false));
                });
        }));
        threads.back()->start();
    }
    ready.acquire(Computers);
    start.release(Computers);
    QTRY_VERIFY_WITH_TIMEOUT(savedSoFar.loadRelaxed() >= Computers * 2, 120000);
    QCOMPARE(::kill(pid_t(victim), SIGKILL), 0);
    for (auto &thread : threads)
        QVERIFY(thread->wait(300000));

    // A save cut off by the kill is reported failed (or in doubt); the
    // computers on the killed server go on through another one. Every save
    // the program reported done is stored.
    for (const QString &failure : std::as_const(run.failures))
        qInfo("reported: %s", qPrintable(failure));
    QVERIFY2(run.failures.size() <= 2 * 2, qPrintable(run.failures.join(QLatin1Char('\n'))));
    QVERIFY(run.saved.size() >= Computers * ReceiptsEach - 2 * 2);
    QString error;
    QVERIFY2(cluster.waitUntilSynced(2, 60000, &error), qPrintable(error));
    // Lines the killed server's programs left under temporary numbers are
    // abandoned, and the clean-up through a surviving server removes them.
    int removed = 0;
    QVERIFY2(ReceiptCleanup::removeAbandonedLines(m_db, &removed, &error), qPrintable(error));
    // Every counter moved by the receipts stored, acknowledged or not.
    checkReceipts(run.saved, initial, lastBefore);
    QVERIFY(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM fee")).toInt() - before >= run.saved.size());
}

QTEST_GUILESS_MAIN(TestClusterFees)
#include "tst_clusterfees.moc"
