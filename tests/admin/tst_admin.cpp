#include "TestDatabase.h"

#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "settings/AppSettings.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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
    QTemporaryDir m_folder;

    Run admin(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(m_folder.path());
        process.start(QStringLiteral(EDVORA_ADMIN_PATH), args);
        process.waitForFinished(300000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    void writeSettings(const QByteArray &text)
    {
        QFile file(QDir(m_folder.path()).filePath("edvora.ini"));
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
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
    }

    void initTwiceThenDemoOnce()
    {
        const QString database = QStringLiteral("t_admin");
        const edvora::ConnectionParams params =
            edvora::LocalServer(TestDatabase::serverDir()).connectionParams(database);
        QVERIFY(edvora::dropDatabase(params, nullptr)); // left over from an interrupted run
        writeSettings(QStringLiteral("[Connection]\nDatabase=%1\nPrivateServer=%2\n")
                          .arg(database, TestDatabase::serverDir()).toUtf8());
        Run run = admin({"init"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains("now has schema version"));
        run = admin({"init"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains("up to date"));

        run = admin({"seed-demo"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const edvora::AppSettings settings(QDir(m_folder.path()).filePath("edvora.ini"));
        QCOMPARE(settings.integer(edvora::SettingKeys::LastStudentId), 201); // past the demo's students
        QVERIFY(QFile::exists(QDir(m_folder.path()).filePath("house.txt")));
        // A named school with a heading, so the first receipt prints one.
        const edvora::Preferences preferences(m_folder.path());
        QCOMPARE(preferences.schoolName(), QStringLiteral("Green Valley Public School"));
        QVERIFY(!preferences.pageHeader().isEmpty());
        QCOMPARE(preferences.ageCutOffDate().year(), QDate::currentDate().year());
        run = admin({"seed-demo"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("already holds students"), qPrintable(run.err));

        run = admin({"server", "status"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith("running"));

        QVERIFY(edvora::dropDatabase(params, nullptr));
    }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
