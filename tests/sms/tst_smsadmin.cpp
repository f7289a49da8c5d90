// "edvora-admin sms" against a gateway of the test's own on 127.0.0.1: the
// batches of a dry run, a send with its log lines and history row, the
// balance, and the key read from standard input.

#include "LocalGateway.h"
#include "TestDatabase.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one run of the tool; exitCode stays -1 when the process is still running after the
// wait, so a hang shows as a wrong exit code.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestSmsAdmin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dryRunPrintsTheBatches();
    void sendAndBalance();
    void keyFromStandardInput();

private:
    // Runs the admin tool in the working folder while this process keeps
    // answering as the gateway.
    Result admin(const QStringList &args, const QByteArray &input = {});
    QString iniText() const;

    TestDatabase m_db;
    // Working folder of the tool, holding the edvora.ini written in initTestCase.
    QTemporaryDir m_folder;
    // Served by this process; this file never resets it, so its requests list grows across the
    // tests, which run in declaration order.
    LocalGateway m_gateway;
};

void TestSmsAdmin::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("smsadmin"), &error), qPrintable(error));
    QVERIFY(m_gateway.start());
    QSqlQuery query(m_db.connection());
    // Class 7 with caption STD.VII is the one every send names.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION) VALUES (7, 'STD.VII')")));
    // The recursive CTE yields i = 1 to 81, giving 81 students whose phones are "98930" plus i
    // padded to five digits; student 81 gets 9893000081, the lone number of the second batch.
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, M_PHONE) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 81) "
        "SELECT i, CONCAT('Student ', i), 7, 1, CONCAT('98930', LPAD(i, 5, '0')) FROM n")));

    QFile file(QDir(m_folder.path()).filePath(QStringLiteral("edvora.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The tool reads its database, gateway address, key and sender from this file in its working
    // folder.
    file.write("[Connection]\nHost=localhost\nDatabase=t_smsadmin\nPrivateServer=" + TestDatabase::serverDir().toUtf8()
               + "\nsmsurl=" + m_gateway.url().toEncoded() + "\napikey=admin-key-77\nsmssender=SCHOOL\n");
}

QString TestSmsAdmin::iniText() const
{
    QFile file(QDir(m_folder.path()).filePath(QStringLiteral("edvora.ini")));
    // Read fresh on each call, because the key command rewrites the file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

Result TestSmsAdmin::admin(const QStringList &args, const QByteArray &input)
{
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    // No keychain for the tool under test: the key stays in the test's folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/edvora-test"));
    process.setProcessEnvironment(environment);
    // A local event loop rather than a blocking wait lets this process's gateway answer the tool's
    // requests; the 60-second timer bounds a run that never finishes.
    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(EDVORA_ADMIN_PATH), QStringList{QStringLiteral("sms")} + args);
    // Closing the write channel gives the tool end of input after the typed line.
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    loop.exec();
    Result result;
    // Only a finished process reports an exit code.
    if (process.state() == QProcess::NotRunning)
        result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestSmsAdmin::dryRunPrintsTheBatches()
{
    const Result dry = admin({QStringLiteral("send"), QStringLiteral("--class"), QStringLiteral("STD.VII"),
                              QStringLiteral("--dry-run")});
    QCOMPARE(dry.exitCode, 0);
    const QStringList lines = dry.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 81 numbers make two lines: 80 comma-separated numbers, then one.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].split(QLatin1Char(',')).size(), 80);
    QCOMPARE(lines[1], QStringLiteral("9893000081"));
    // A dry run must not reach the gateway.
    QVERIFY(m_gateway.requests.isEmpty());

    const Result unknown = admin({QStringLiteral("send"), QStringLiteral("--class"), QStringLiteral("STD.IX"),
                                  QStringLiteral("--message"), QStringLiteral("x")});
    // An unknown caption fails with exit code 1.
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(unknown.err.contains(QStringLiteral("There is no class \"STD.IX\".")), qPrintable(unknown.err));
}

void TestSmsAdmin::sendAndBalance()
{
    // One queued answer per request; its cost of 81 is what smslog stores as numsms.
    m_gateway.queue("/send/", LocalGateway::json(
        R"({"status":"success","balance":500,"cost":81,"message":{"content":"Annual day on Friday"}})"));
    const Result sent = admin({QStringLiteral("send"), QStringLiteral("--class"), QStringLiteral("STD.VII"),
                               QStringLiteral("--message"), QStringLiteral("Annual day on Friday")});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    QCOMPARE(sent.out, QStringLiteral("Status  :success\nBalance :500\nMessage :Annual day on Friday\n"));
    // One request carries both batches; it is the first the gateway has seen, because the dry runs
    // asked nothing.
    QCOMPARE(m_gateway.requests.size(), 1);
    const QMap<QString, QString> form = m_gateway.requests.constFirst().form();
    QCOMPARE(form.value(QStringLiteral("apiKey")), QStringLiteral("admin-key-77"));
    QCOMPARE(form.value(QStringLiteral("sender")), QStringLiteral("SCHOOL"));
    // Both batches go in one numbers field, joined by a single newline.
    QCOMPARE(form.value(QStringLiteral("numbers")).count(QLatin1Char('\n')), 1);
    QSqlQuery query(m_db.connection());
    // smslog holds only this row at this point, so next() lands on it.
    QVERIFY(query.exec(QStringLiteral("SELECT numsms, reclist FROM smslog")) && query.next());
    QCOMPARE(query.value(0).toInt(), 81);
    QCOMPARE(query.value(1).toString(), form.value(QStringLiteral("numbers")));

    // Not accepted: the lines still, and a failing exit.
    m_gateway.queue("/send/", LocalGateway::json(R"({"status":"failure","balance":500,"message":{"content":""}})"));
    const Result refused = admin({QStringLiteral("send"), QStringLiteral("--class"), QStringLiteral("STD.VII"),
                                  QStringLiteral("--message"), QStringLiteral("Annual day")});
    QCOMPARE(refused.exitCode, 1);
    // The three lines Status, Balance and Message are still printed for a refused send.
    QCOMPARE(refused.out.count(QLatin1Char('\n')), 3);

    m_gateway.queue("/balance/", LocalGateway::json(R"({"balance":{"sms":419}})"));
    const Result balance = admin({QStringLiteral("balance")});
    QCOMPARE(balance.exitCode, 0);
    QCOMPARE(balance.out, QStringLiteral("Balance :419\n"));
}

void TestSmsAdmin::keyFromStandardInput()
{
    // The key is piped in on standard input; with no keychain reachable the tool says so and
    // writes the key to the ini file.
    const Result stored = admin({QStringLiteral("key")}, "typed-key-9\n");
    QCOMPARE(stored.exitCode, 0);
    QVERIFY2(stored.out.startsWith(QStringLiteral("There is no keychain on this computer")), qPrintable(stored.out));
    QVERIFY(iniText().contains(QStringLiteral("apikey=typed-key-9")));
    // No group or other read permission may remain on the file that now holds the key.
    QCOMPARE(QFile::permissions(QDir(m_folder.path()).filePath(QStringLiteral("edvora.ini")))
                 & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());

    m_gateway.queue("/balance/", LocalGateway::json(R"({"balance":{"sms":1}})"));
    QCOMPARE(admin({QStringLiteral("balance")}).exitCode, 0);
    // The balance request carries the typed key as its apiKey query item, so the stored value is
    // the one used.
    QCOMPARE(m_gateway.requests.constLast().queryItems().value(QStringLiteral("apiKey")), QStringLiteral("typed-key-9"));
}

QTEST_MAIN(TestSmsAdmin)
#include "tst_smsadmin.moc"
