#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "db/SaveTransaction.h"
#include "db/SessionKeeper.h"
#include "module/TMyData.h"

#include <QAction>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QtTest>

using namespace edvora;

// The shared New/Save commands act on the dataset a screen has claimed and
// follow its state; the student rules run behind them.
class TestDataModule : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("datamodule", &error), qPrintable(error));
    }

    void sharedCommandsFollowTheClaimedDataset()
    {
        TMyData data(m_dir.filePath("edvora.ini"));
        QString error;
        QVERIFY2(data.connectTo(m_db.params(), &error), qPrintable(error));
        QCOMPARE(data.late_feecode, 0); // no LATE head in an empty school

        Dataset &students = data.datasets().studmast();
        QVERIFY(students.open());
        data.claim(TMyData::Claim::Main, &students);
        QVERIFY(data.dsIns()->isEnabled());
        QVERIFY(!data.dsSav()->isEnabled());

        data.dsIns()->trigger();
        QCOMPARE(students.state(), DatasetState::Insert);
        QCOMPARE(students.value("STUDID").toInt(), 1);
        QVERIFY(!data.dsIns()->isEnabled());
        QVERIFY(data.dsSav()->isEnabled());

        students.setValue("NAME", "Ravi");
        students.setValue("CLCODE", 5);
        data.dsSav()->trigger();
        QCOMPARE(students.state(), DatasetState::Browse);
        QCOMPARE(students.value("NOTERMS").toInt(), -1);
        QCOMPARE(data.mfile().integer(SettingKeys::LastStudentId), 2);
        QVERIFY(data.dsIns()->isEnabled());

        data.release(TMyData::Claim::Main);
        students.close();
        QVERIFY(data.dsIns()->isEnabled());
        QVERIFY(!data.dsSav()->isEnabled());
    }
    // A server restart or its idle timeout drops the connection behind the
    // program's back; the next statement outside a transaction reopens it,
    // with the session state the program had set up.
    void lostConnectionIsReopenedOutsideATransaction_data()
    {
        QTest::addColumn<bool>("idleTimeout");
        QTest::newRow("killed (server restart)") << false;
        QTest::newRow("idle past wait_timeout") << true;
    }
    void lostConnectionIsReopenedOutsideATransaction()
    {
        QFETCH(bool, idleTimeout);
        TMyData data(m_dir.filePath("edvora.ini"));
        QString error;
        QVERIFY2(data.connectTo(m_db.params(), &error), qPrintable(error));
        SessionKeeper::setSessionStep(TMyData::connectionName(), "marker", [](QSqlDatabase db) {
            return QSqlQuery(db).exec("SET @edvora_marker = 42");
        });
        const auto sessionId = [&data] {
            return data.runCustom("SELECT CONNECTION_ID()") && data.qryCustom().next() ? data.qryCustom().value(0).toLongLong()
                                                                                       : -1;
        };
        const qint64 before = sessionId();
        if (idleTimeout) {
            QVERIFY(data.runCustom("SET SESSION wait_timeout = 1"));
            QTest::qWait(2500);
        } else {
            QVERIFY(QSqlQuery(m_db.connection()).exec(QStringLiteral("KILL %1").arg(before)));
        }
        QVERIFY2(data.runCustom("SELECT @edvora_marker", {}, &error), qPrintable(error));
        QVERIFY(data.qryCustom().next());
        QCOMPARE(data.qryCustom().value(0).toInt(), 42);
        QVERIFY(sessionId() != before);

        // The keep-alive check finds a dropped connection by itself.
        QVERIFY(QSqlQuery(m_db.connection()).exec(QStringLiteral("KILL %1").arg(sessionId())));
        QVERIFY2(data.keepAlive(&error), qPrintable(error));
        QVERIFY(QSqlQuery(data.myconn()).exec("SELECT 1"));

        // A change is repeated only when the server cannot have made it: it
        // is never made twice, and never reported failed when it was made.
        QVERIFY(QSqlQuery(m_db.connection()).exec(QStringLiteral("KILL %1").arg(sessionId())));
        const int code = idleTimeout ? 73 : 74;
        const bool ran = data.runCustom(QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION) VALUES (%1, 'Once')").arg(code));
        QVERIFY(data.runCustom(QStringLiteral("SELECT COUNT(*) FROM clmast WHERE CLCODE = %1").arg(code)));
        QVERIFY(data.qryCustom().next());
        QCOMPARE(data.qryCustom().value(0).toInt(), ran ? 1 : 0);
        SessionKeeper::clearSessionStep(TMyData::connectionName(), "marker");
    }

    // Inside a transaction the work is gone with the connection: nothing is
    // retried silently; the next transaction starts on a reopened connection.
    void lostConnectionInsideATransactionIsReported()
    {
        TMyData data(m_dir.filePath("edvora.ini"));
        QString error;
        QVERIFY2(data.connectTo(m_db.params(), &error), qPrintable(error));
        QVERIFY(data.runCustom("SELECT CONNECTION_ID()") && data.qryCustom().next());
        const qint64 id = data.qryCustom().value(0).toLongLong();
        {
            SaveTransaction transaction(data.myconn());
            QVERIFY2(transaction.begin(&error), qPrintable(error));
            QVERIFY(data.runCustom("INSERT INTO clmast (CLCODE, CLCAPTION) VALUES (71, 'Lost')"));
            QVERIFY(QSqlQuery(m_db.connection()).exec(QStringLiteral("KILL %1").arg(id)));
            QVERIFY(!data.runCustom("INSERT INTO clmast (CLCODE, CLCAPTION) VALUES (72, 'Lost too')", {}, &error));
            QVERIFY(!transaction.commit(&error));
        }
        SaveTransaction next(data.myconn());
        QVERIFY2(next.begin(&error), qPrintable(error));
        QVERIFY(data.runCustom("SELECT COUNT(*) FROM clmast WHERE CLCODE IN (71, 72)") && data.qryCustom().next());
        QCOMPARE(data.qryCustom().value(0).toInt(), 0);
        QVERIFY(next.commit(&error));
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
