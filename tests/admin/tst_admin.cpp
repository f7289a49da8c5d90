/*
 * Tests the edvora-admin command-line tool by running it as a child process in a temporary working
 * folder whose edvora.ini each test writes first. admin() runs one command and returns its exit
 * code and both output streams. Tests then check the exit code, that a failure prints exactly one
 * line to standard error, and what the command left in the database, the settings file or the
 * server folder. Some cases use the shared test server from TestDatabase; others point the
 * settings at an unreachable server or at a throwaway folder.
 */
#include "TestDatabase.h"

#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "settings/AppSettings.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// One finished command: its exit code plus standard output and standard error, decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Drives edvora-admin as a school's IT person would, in a working folder
// with its own edvora.ini.
class TestAdmin : public QObject {
    Q_OBJECT

private:
    // One folder for the whole test object: each writeSettings() replaces its edvora.ini, and
    // files a command creates there, such as house.txt, stay for later tests.
    QTemporaryDir m_folder;

    Run admin(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(m_folder.path());
        process.start(QStringLiteral(EDVORA_ADMIN_PATH), args);
        // Waits up to 300000 ms, five minutes, since init and seed-demo build a real database;
        // output is read only after the process ends.
        process.waitForFinished(300000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    void writeSettings(const QByteArray &text)
    {
        QFile file(QDir(m_folder.path()).filePath("edvora.ini"));
        // Truncate, so a shorter settings text from a later row leaves no tail of the one before.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private Q_SLOTS:
    void badInputGivesOneLineAndFailure_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QByteArray noServer = "[Connection]\nHost=127.0.0.1\nPort=1\nPrivateServer=no\n";
        QTest::newRow("unknown command") << noServer << QStringList{"frobnicate"} << 2
                                         << "edvora-admin: unknown command \"frobnicate\"";
        QTest::newRow("unknown option") << noServer << QStringList{"server", "start", "--colour", "red"} << 2
                                        << "edvora-admin: unknown option --colour";
        QTest::newRow("no server") << noServer << QStringList{"init"} << 1
                                   << "edvora-admin: cannot reach the database server (127.0.0.1:1";
        // The name holds a semicolon and is refused as a database name, with exit code 1.
        QTest::newRow("bad database name") << QByteArray("[Connection]\nDatabase=x;drop\nPrivateServer=no\n")
                                           << QStringList{"init"} << 1
                                           << "edvora-admin: \"x;drop\" is not a valid database name";
    }
    void badInputGivesOneLineAndFailure()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        writeSettings(settings);
        const Run run = admin(args);
        QCOMPARE(run.exitCode, exitCode);
        // Only the start is compared, because the rest may vary; e.g. the no-server message goes
        // on after the host and port.
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        // Exactly one newline: the failure is a single line, with nothing else written to standard
        // error.
        QCOMPARE(run.err.count('\n'), 1);
    }

    void initTwiceThenDemoOnce()
    {
        // A database of its own on the shared test server, dropped first and last so a run that
        // crashed cannot hand init an existing schema.
        const QString database = QStringLiteral("t_admin");
        const edvora::ConnectionParams params =
            edvora::LocalServer(TestDatabase::serverDir()).connectionParams(database);
        QVERIFY(edvora::dropDatabase(params, nullptr)); // left over from an interrupted run
        writeSettings(QStringLiteral("[Connection]\nDatabase=%1\nPrivateServer=%2\n")
                          .arg(database, TestDatabase::serverDir()).toUtf8());
        // Two runs of init: the first creates the schema, the second must find it current and
        // still succeed.
        Run run = admin({"init"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains("now has schema version"));
        run = admin({"init"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains("up to date"));

        // Besides adding students, seed-demo writes the working folder: LastStudentId becomes 201,
        // house.txt appears, and the school's preferences are set.
        run = admin({"seed-demo"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const edvora::AppSettings settings(QDir(m_folder.path()).filePath("edvora.ini"));
        QCOMPARE(settings.integer(edvora::SettingKeys::LastStudentId), 201); // past the demo's students
        QVERIFY(QFile::exists(QDir(m_folder.path()).filePath("house.txt")));
        // A named school with a heading, so the first receipt prints one.
        const edvora::Preferences preferences(m_folder.path());
        QCOMPARE(preferences.schoolName(), QStringLiteral("Green Valley Public School"));
        QVERIFY(!preferences.pageHeader().isEmpty());
        // The age cut-off date falls in the year the test runs, so this check follows the clock.
        QCOMPARE(preferences.ageCutOffDate().year(), QDate::currentDate().year());
        // A second seed is refused with exit code 1 instead of adding the students twice.
        run = admin({"seed-demo"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("already holds students"), qPrintable(run.err));

        // The private server named in the settings is reported as running, with exit code 0.
        run = admin({"server", "status"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith("running"));

        QVERIFY(edvora::dropDatabase(params, nullptr));
    }
    // The database is named by the settings file; a damaged file or a
    // mistyped name must never send a command to another (new) database.
    void wrongDatabaseIsRefused_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QByteArray server = QStringLiteral("PrivateServer=%1\n").arg(TestDatabase::serverDir()).toUtf8();
        // Each row names t_admin_typo, which must never come to exist; the first two rows break
        // the file itself, the last two only mistype the name.
        QTest::newRow("damaged settings, init") << "[Connection\nDatabase=t_admin_typo\n" + server
                                                << QStringList{"init"} << "edvora.ini line 1: the section name";
        // A 0xff byte is never valid UTF-8, so the file is rejected at its second line.
        QTest::newRow("not UTF-8, seed-demo") << "[Connection]\nDatabase=t_admin_typo\xff\n" + server
                                              << QStringList{"seed-demo"} << "edvora.ini line 2:";
        QTest::newRow("mistyped database, receipt") << "[Connection]\nDatabase=t_admin_typo\n" + server
                                                    << QStringList{"receipt", "2026-27/000001"}
                                                    << "edvora-admin: there is no database \"t_admin_typo\"";
        QTest::newRow("mistyped database, seed-demo") << "[Connection]\nDatabase=t_admin_typo\n" + server
                                                      << QStringList{"seed-demo"}
                                                      << "edvora-admin: there is no database \"t_admin_typo\"";
    }
    void wrongDatabaseIsRefused()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        writeSettings(settings);
        const Run run = admin(args);
        // Every row fails with exit code 1 and a one-line message.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        // Nothing was created, and the file is as it was.
        QString error;
        const edvora::ConnectionParams params =
            edvora::LocalServer(TestDatabase::serverDir()).connectionParams(QStringLiteral("t_admin_typo"));
        // Opening the mistyped database directly must fail with the server's unknown-database
        // error, which shows no command created it.
        QSqlDatabase db = edvora::openConnection(params, QStringLiteral("typo"), &error);
        QVERIFY2(!db.isOpen() && error.contains("Unknown database"), qPrintable(error));
        QFile file(QDir(m_folder.path()).filePath("edvora.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Byte for byte what was written, so a refused command never rewrote the file.
        QCOMPARE(file.readAll(), settings);
    }

    // A pid file outlives its server; its number may name any process later.
    void stalePidFileIsNeverBelievedOrSignalled()
    {
        QTemporaryDir folder;
        const edvora::LocalServer server(folder.path());
        QProcess bystander;
        // A live, unrelated process whose pid is written into the pid file.
        bystander.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(bystander.waitForStarted());
        // A zombie: a child that ended and was not yet reaped.
        const pid_t zombie = fork();
        if (zombie == 0)
            _exit(0);
        // Gives the child time to exit, so it is a zombie before its pid is written.
        QTest::qWait(100);

        for (const qint64 pid : {bystander.processId(), qint64(zombie)}) {
            QFile pidFile(server.pidFile());
            QVERIFY(pidFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            pidFile.write(QByteArray::number(pid) + '\n');
            pidFile.close();
            // isRunning() must reject both pids on its own: one names a running sleep, the other a
            // process that has ended.
            QVERIFY(!server.isRunning());
            Run run = admin({"server", "status", "--dir", folder.path()});
            // The test expects exit code 3 from status here, and then exit code 0 from stop
            // together with a not-running message.
            QCOMPARE(run.exitCode, 3);
            run = admin({"server", "stop", "--dir", folder.path()});
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.out.contains("not running"), qPrintable(run.out));
        }
        // Had stop sent a signal to that pid, sleep would have ended.
        QCOMPARE(bystander.state(), QProcess::Running); // never signalled
        bystander.kill();
        bystander.waitForFinished();
        waitpid(zombie, nullptr, 0);
        // The real server is recognised as such.
        QVERIFY(edvora::LocalServer(TestDatabase::serverDir()).isRunning());
    }

    void serverStartUsesThePortOfTheSettingsAndSaysWhyItFailed()
    {
        // Listens on a free local port picked by the system, so the server's bind on that port
        // must fail.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        QTemporaryDir folder;
        writeSettings(QStringLiteral("[Connection]\nPort=%1\nPrivateServer=%2\n")
                          .arg(taken.serverPort()).arg(folder.path()).toUtf8());
        const Run run = admin({"server", "start", "--throwaway"});
        QCOMPARE(run.exitCode, 1);
        // Both wordings are accepted; the check is that the reason for the failure reaches
        // standard error.
        QVERIFY2(run.err.contains("Address already in use") || run.err.contains("Bind on TCP/IP port"),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains("Aborting"), qPrintable(run.err));
        QFile config(edvora::LocalServer(folder.path()).configFile());
        QVERIFY(config.open(QIODevice::ReadOnly));
        // The config file written to the private folder carries the port from the settings, even
        // though the start failed.
        QVERIFY(config.readAll().contains(QStringLiteral("port=%1\n").arg(taken.serverPort()).toUtf8()));
        // Nothing is left running in that folder after the failed start.
        QVERIFY(!edvora::LocalServer(folder.path()).isRunning());
    }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
