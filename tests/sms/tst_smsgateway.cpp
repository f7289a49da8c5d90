// The SMS exchanges against a gateway of the test's own on 127.0.0.1: the
// batches of parents' numbers, sending with its log lines and history row,
// the balance, the reply errors, time-outs and cancels, and the account key
// kept as a secret.

#include "LocalGateway.h"
#include "TestDatabase.h"

#include "module/SecretStore.h"
#include "settings/AppSettings.h"
#include "sms/logic/ParentNumbers.h"
#include "sms/logic/SmsAccount.h"
#include "sms/logic/SmsSession.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

namespace {

// Holds '/' and '+', which form and URL encoding must escape, so the checks below show the key
// arrives as typed; it must also never appear in an error.
const QString Key = QStringLiteral("k3y-Secret/42+x");

// "9" followed by the id padded to nine digits gives a ten-digit number: 1005 becomes 9000001005.
QString number(int studId) { return QStringLiteral("9%1").arg(studId, 9, 10, QLatin1Char('0')); }

// What one request of a session left behind.
struct Run {
    // True only when the request started and wait() reported success.
    bool ok = false;
    QStringList log;
    QStringList errors;
};

// Collects the session's logged and failed signals while start() begins a request and wait()
// blocks until it ends; when start() returns false the wait is skipped and ok stays false. The
// handlers capture result by reference, so they are disconnected before it is returned; otherwise
// a later run on the same session would write into a gone object.
Run run(SmsSession &session, const std::function<bool()> &start)
{
    Run result;
    auto logged = QObject::connect(&session, &SmsSession::logged, [&](const QString &line) { result.log << line; });
    auto failed = QObject::connect(&session, &SmsSession::failed, [&](const QString &text) { result.errors << text; });
    if (start())
        result.ok = session.wait();
    QObject::disconnect(logged);
    QObject::disconnect(failed);
    return result;
}

} // namespace

// Registers Answer so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(LocalGateway::Answer)

class TestSmsGateway : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void batchesOfEighty_data();
    void batchesOfEighty();
    void classMustBeChosen();
    void sendLogsAndRecords_data();
    void sendLogsAndRecords();
    void replyErrorsStopTheExchange_data();
    void replyErrorsStopTheExchange();
    void timeOutAndCancelStoreNothing();
    void redirectsFollowedCookiesKept();
    void debugProbeMasksTheKey();
    void keyIsKeptAsASecret();
    void accountSettingsAreChecked();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    int historyRows() const;
    void writeSettings(const QByteArray &connection);
    std::unique_ptr<SmsSession> session();

    TestDatabase m_db;
    QTemporaryDir m_dir;
    // Replaced by each writeSettings, so a session is built again after a rewrite, as
    // debugProbeMasksTheKey does.
    std::unique_ptr<AppSettings> m_settings;
    // In-memory keychain; its available flag decides whether a key can be moved out of the
    // settings file.
    MemorySecretStore m_secrets;
    LocalGateway m_gateway;
};

void TestSmsGateway::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("smsgateway"), &error), qPrintable(error));
    QVERIFY(m_gateway.start());

    // Class I has 80 parents' numbers, II 81, III 160, IV none; every class
    // also has students who must be left out: no number, a blank one, and
    // one off the roll (category 0).
    QSqlQuery query(db());
    // Class V is created with no students at all.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION) VALUES "
                                      "(1, 'I'), (2, 'II'), (3, 'III'), (4, 'IV'), (5, 'V')")));
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, M_PHONE) "
                                         "VALUES (?, 'Student', ?, ?, ?)")));
    int studId = 1000;
    // studId is incremented before binding, so each call uses the next id; the numbered loop
    // passes studId + 1 so that each phone carries its own student's id.
    auto add = [&](int classCode, int category, const QVariant &phone) {
        query.addBindValue(++studId);
        query.addBindValue(classCode);
        query.addBindValue(category);
        query.addBindValue(phone);
        return query.exec();
    };
    const QList<QPair<int, int>> classes{{1, 80}, {2, 81}, {3, 160}, {4, 0}};
    // Each class first gets four students to be left out and then its numbered ones: for class I,
    // ids 1001 to 1004 and then 1005 to 1084.
    for (const auto &[classCode, count] : classes) {
        // A null string binds as SQL NULL.
        QVERIFY(add(classCode, 1, QVariant(QMetaType(QMetaType::QString))));
        QVERIFY(add(classCode, 1, QStringLiteral("")));
        // A blank phone under category 2, so only the phone keeps this student out.
        QVERIFY(add(classCode, 2, QStringLiteral("   ")));
        // Category 0 is left out even though its number looks valid.
        QVERIFY(add(classCode, 0, QStringLiteral("9999999999")));
        for (int i = 0; i < count; ++i)
            QVERIFY2(add(classCode, 1 + i % 3, number(studId + 1)), qPrintable(query.lastError().text()));
    }
}

// Runs before every test: resets the gateway, gives back the keychain, empties smslog and rewrites
// the settings that keyIsKeptAsASecret and the probe test change; the base ending in /api/ puts
// requests on /api/send/ and /api/balance/.
void TestSmsGateway::init()
{
    m_gateway.reset();
    m_secrets.available = true;
    m_secrets.secrets.clear();
    QVERIFY(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM smslog")));
    writeSettings("smsurl=" + m_gateway.url().toEncoded() + "/api/\napikey=" + Key.toUtf8()
                  + "\nsmssender=STMARY\n");
}

void TestSmsGateway::writeSettings(const QByteArray &connection)
{
    const QString path = m_dir.filePath(QStringLiteral("edvora.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Connection]\n" + connection);
    file.close();
    // A new AppSettings reads the rewritten file; the old object is dropped.
    m_settings = std::make_unique<AppSettings>(path);
}

std::unique_ptr<SmsSession> TestSmsGateway::session()
{
    return std::make_unique<SmsSession>(db(), *m_settings, &m_secrets);
}

int TestSmsGateway::historyRows() const
{
    QSqlQuery query(db());
    // -1 marks a failed count, so it never equals an expected 0 or 1.
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM smslog")) && query.next() ? query.value(0).toInt() : -1;
}

void TestSmsGateway::batchesOfEighty_data()
{
    // Sizes of the comma-separated lines expected for each class: at most 80 numbers a line, and
    // no line at all for a class without numbers.
    QTest::addColumn<int>("classCode");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("80 numbers, one line") << 1 << QList<int>{80};
    QTest::newRow("81 numbers, 80 and 1") << 2 << QList<int>{80, 1};
    QTest::newRow("160 numbers, two of 80") << 3 << QList<int>{80, 80};
    QTest::newRow("no numbers, no line") << 4 << QList<int>{};
}

void TestSmsGateway::batchesOfEighty()
{
    QFETCH(int, classCode);
    QFETCH(QList<int>, sizes);
    QStringList lines;
    QString error;
    QVERIFY2(ParentNumbers::batches(db(), classCode, &lines, &error), qPrintable(error));

    // Every number of the class once, in student order, none of those left out.
    QSqlQuery query(db());
    // Builds the expected list on its own terms: a category other than 0 and a phone starting with
    // 9 drop the null, empty, blank and off-roll students.
    QVERIFY(query.exec(QStringLiteral("SELECT M_PHONE FROM studmast WHERE CLCODE = %1 AND CATCODE <> 0 "
                                      "AND M_PHONE LIKE '9%' ORDER BY STUDID").arg(classCode)));
    QStringList expected;
    while (query.next())
        expected << query.value(0).toString();
    QList<int> gotSizes;
    QStringList got;
    // Splits each line back into numbers, counting them per line and joining them in order.
    for (const QString &line : lines) {
        const QStringList numbers = line.split(QLatin1Char(','));
        gotSizes << int(numbers.size());
        got << numbers;
    }
    QCOMPARE(gotSizes, sizes);
    QCOMPARE(got, expected);
    QVERIFY(!got.contains(QStringLiteral("9999999999")));
}

void TestSmsGateway::classMustBeChosen()
{
    // Starts non-empty to show that a failed call clears the output.
    QStringList lines{QStringLiteral("old")};
    QString error;
    // A null class code fails at once.
    QVERIFY(!ParentNumbers::batches(db(), QVariant(), &lines, &error));
    QCOMPARE(error, QString::fromLatin1(ParentNumbers::NoClassMessage));
    QVERIFY(lines.isEmpty());

    QVariant code;
    QVERIFY(ParentNumbers::classCode(db(), QStringLiteral("III"), &code, &error));
    QCOMPARE(code.toInt(), 3);
    // A caption is a value, never part of the statement.
    QVERIFY(!ParentNumbers::classCode(db(), QStringLiteral("I' OR '1'='1"), &code, &error));
    // The caption is echoed in the message exactly as given, quotes included.
    QCOMPARE(error, QStringLiteral("There is no class \"I' OR '1'='1\"."));
}

void TestSmsGateway::sendLogsAndRecords_data()
{
    // Only the exact status "success" counts as accepted and writes one smslog row; "Success" with
    // a capital does not.
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("rows");
    QTest::newRow("success is recorded") << QStringLiteral("success") << 1;
    QTest::newRow("failure is not") << QStringLiteral("failure") << 0;
    QTest::newRow("only exactly success") << QStringLiteral("Success") << 0;
}

void TestSmsGateway::sendLogsAndRecords()
{
    QFETCH(QString, status);
    QFETCH(int, rows);
    // Longer than one SMS, with characters a form must carry as typed.
    const QString message = QStringLiteral("Fees + fine & more are due on 10/12; ₹ 500. ") + QString(360, QLatin1Char('x'));
    // Two lines of numbers, sent as one field with its newline.
    const QString numbers = QStringLiteral("9000000001,9000000002\n9000000003");
    const QJsonObject reply{{QStringLiteral("status"), status},
                            {QStringLiteral("balance"), 1234},
                            {QStringLiteral("cost"), 3},
                            {QStringLiteral("message"), QJsonObject{{QStringLiteral("content"), message}}}};
    m_gateway.queue("/api/send/", LocalGateway::json(QJsonDocument(reply).toJson()));

    auto sms = session();
    const Run sent = run(*sms, [&] { return sms->send(message, numbers); });
    QVERIFY2(sent.errors.isEmpty(), qPrintable(sent.errors.join(QLatin1Char('\n'))));
    // The three log lines are emitted whatever the status.
    QCOMPARE(sent.log, QStringList({QStringLiteral("Status  :") + status, QStringLiteral("Balance :1234"),
                                    QStringLiteral("Message :") + message}));
    // accepted() follows the same exact status test as the history row.
    QCOMPARE(sms->accepted(), rows == 1);

    QCOMPARE(m_gateway.requests.size(), 1);
    const LocalGateway::Request &request = m_gateway.requests.constFirst();
    QCOMPARE(request.method, QByteArray("POST"));
    // Sent as a form-encoded POST body, which form() decodes back to the typed values.
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    const QMap<QString, QString> form = request.form();
    QCOMPARE(form.value(QStringLiteral("apiKey")), Key);
    QCOMPARE(form.value(QStringLiteral("message")), message);
    QCOMPARE(form.value(QStringLiteral("sender")), QStringLiteral("STMARY"));
    QCOMPARE(form.value(QStringLiteral("numbers")), numbers);

    // The history row stores the message, the numbers as posted, the reply's cost of 3 as numsms,
    // and a time.
    QCOMPARE(historyRows(), rows);
    if (rows) {
        QSqlQuery query(db());
        QVERIFY(query.exec(QStringLiteral("SELECT message, reclist, numsms, dtime IS NOT NULL FROM smslog")) && query.next());
        QCOMPARE(query.value(0).toString(), message);
        QCOMPARE(query.value(1).toString(), numbers);
        QCOMPARE(query.value(2).toInt(), 3);
        QVERIFY(query.value(3).toBool());
    }
}

void TestSmsGateway::replyErrorsStopTheExchange_data()
{
    // Each row picks the request, the reply, the ending of the single error and the log lines
    // emitted before the failure.
    QTest::addColumn<bool>("send");
    QTest::addColumn<LocalGateway::Answer>("answer");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("log");

    const QStringList none;
    QTest::newRow("balance without balance.sms")
        << false << LocalGateway::json(R"({"balance":{"credits":5}})") << QStringLiteral("Value 'balance.sms' not found") << none;
    QTest::newRow("balance.sms of the wrong kind")
        << false << LocalGateway::json(R"({"balance":{"sms":{"left":5}}})")
        << QStringLiteral("Conversion from Object to String is not supported") << none;
    QTest::newRow("send without status")
        << true << LocalGateway::json(R"({"balance":5,"message":{"content":"x"}})") << QStringLiteral("Value 'status' not found") << none;
    // Status is logged before the balance is read, so only that line appears and no row is
    // written.
    QTest::newRow("send without balance writes no history")
        << true << LocalGateway::json(R"({"status":"success","cost":1,"message":{"content":"x"}})")
        << QStringLiteral("Value 'balance' not found") << QStringList{QStringLiteral("Status  :success")};
    // All three lines are logged before the cost is read, yet the bad cost still fails the
    // exchange and writes no history.
    QTest::newRow("send with a cost that is no number")
        << true << LocalGateway::json(R"({"status":"success","balance":5,"cost":"two","message":{"content":"x"}})")
        << QStringLiteral("Conversion from String to Integer is not supported")
        << QStringList{QStringLiteral("Status  :success"), QStringLiteral("Balance :5"), QStringLiteral("Message :x")};
    // Reported as not understood rather than as a missing value.
    QTest::newRow("a reply that is not JSON")
        << false << LocalGateway::json("<html>Service unavailable</html>")
        << QStringLiteral("The SMS gateway's reply is not understood (illegal value).") << none;
    // The HTTP layer's message names the address; the key in it is masked.
    QTest::newRow("a server error")
        << false << LocalGateway::json("{}", 500) << QStringLiteral("/api/balance/?apiKey=**** - server replied: Internal Server Error")
        << none;
}

void TestSmsGateway::replyErrorsStopTheExchange()
{
    QFETCH(bool, send);
    QFETCH(LocalGateway::Answer, answer);
    QFETCH(QString, error);
    QFETCH(QStringList, log);
    // Queued once, on the path that the request uses.
    m_gateway.queue(send ? "/api/send/" : "/api/balance/", answer);

    auto sms = session();
    const Run result = run(*sms, [&] {
        return send ? sms->send(QStringLiteral("Holiday tomorrow"), QStringLiteral("9000000001")) : sms->checkBalance();
    });
    QVERIFY(!result.ok);
    QCOMPARE(result.errors.size(), 1);
    QVERIFY2(result.errors.constFirst().endsWith(error), qPrintable(result.errors.constFirst()));
    // Whatever the failure, the key must not show in the error text.
    QVERIFY(!result.errors.constFirst().contains(Key));
    QCOMPARE(result.log, log);
    QCOMPARE(historyRows(), 0);
}

void TestSmsGateway::timeOutAndCancelStoreNothing()
{
    // A 3000 ms delay against a 300 ms time-out; standing rather than queued, so it answers both
    // sends below.
    LocalGateway::Answer slow = LocalGateway::json(
        R"({"status":"success","balance":5,"cost":1,"message":{"content":"x"}})");
    slow.delayMs = 3000;
    m_gateway.setStanding("/api/send/", slow);

    auto sms = session();
    sms->gateway().setTimeout(300);
    const Run timedOut = run(*sms, [&] { return sms->send(QStringLiteral("x"), QStringLiteral("9000000001")); });
    QVERIFY(!timedOut.ok);
    // 300 ms is reported as 0.3 seconds, with the full address that was requested.
    QCOMPARE(timedOut.errors, QStringList(QStringLiteral("The SMS gateway did not answer within 0.3 seconds (%1/api/send/).")
                                              .arg(m_gateway.url().toString())));
    QVERIFY(timedOut.log.isEmpty());

    sms->gateway().setTimeout(SmsGateway::DefaultTimeoutMs);
    // Cancels 200 ms into the second send, well before the 3000 ms reply, with the default
    // time-out back in place.
    QTimer::singleShot(200, sms.get(), [&] { sms->cancel(); });
    const Run cancelled = run(*sms, [&] { return sms->send(QStringLiteral("x"), QStringLiteral("9000000001")); });
    QVERIFY(!cancelled.ok);
    QVERIFY(cancelled.errors.isEmpty());
    // A cancel is logged, not reported as an error.
    QCOMPARE(cancelled.log, QStringList(QString::fromLatin1(SmsSession::CancelledSendMessage)));
    QCOMPARE(historyRows(), 0);
}

void TestSmsGateway::redirectsFollowedCookiesKept()
{
    LocalGateway::Answer moved = LocalGateway::redirect("/v2/balance/");
    // The cookie set on the redirect must be sent on the followed request and on the later send
    // from the same session.
    moved.headers << "Set-Cookie: gw=abc123; Path=/";
    m_gateway.queue("/api/balance/", moved);
    m_gateway.queue("/v2/balance/", LocalGateway::json(R"({"balance":{"sms":412}})"));
    m_gateway.queue("/api/send/", LocalGateway::json(R"({"status":"failure","balance":412,"message":{"content":""}})"));

    auto sms = session();
    const Run balance = run(*sms, [&] { return sms->checkBalance(); });
    QVERIFY(balance.ok);
    QCOMPARE(balance.log, QStringList(QStringLiteral("Balance :412")));
    // A "failure" reply still ends the exchange normally, so ok is true; acceptance is reported by
    // accepted() instead.
    QVERIFY(run(*sms, [&] { return sms->send(QStringLiteral("x"), QStringLiteral("9000000001")); }).ok);

    QCOMPARE(m_gateway.requests.size(), 3);
    QCOMPARE(m_gateway.requests[1].path, QByteArray("/v2/balance/"));
    // The first request carries the key as a query item.
    QCOMPARE(m_gateway.requests[0].queryItems().value(QStringLiteral("apiKey")), Key);
    QCOMPARE(m_gateway.requests[1].headers.value("cookie"), QByteArray("gw=abc123"));
    QCOMPARE(m_gateway.requests[2].headers.value("cookie"), QByteArray("gw=abc123"));
}

void TestSmsGateway::debugProbeMasksTheKey()
{
    const QByteArray reply = R"({"balance":{"sms":77}})";
    // Standing, so both sessions get this reply.
    m_gateway.setStanding("/api/balance/", LocalGateway::json(reply));

    auto sms = session();
    QCOMPARE(run(*sms, [&] { return sms->checkBalance(); }).log, QStringList(QStringLiteral("Balance :77")));

    // The base address has no trailing slash and the debug setting is added; a fresh session is
    // needed to read the new settings.
    writeSettings("smsurl=" + m_gateway.url().toEncoded() + "/api\napikey=" + Key.toUtf8() + "\ndebug=probe846\n");
    sms = session();
    const Run probed = run(*sms, [&] { return sms->checkBalance(); });
    // With the debug setting the raw reply and the requested address, with the key masked, are
    // logged before the balance line.
    QCOMPARE(probed.log, QStringList({QString::fromLatin1(reply),
                                      m_gateway.url().toString() + QStringLiteral("/api/balance/?apiKey=****"),
                                      QStringLiteral("Balance :77")}));
}

void TestSmsGateway::keyIsKeptAsASecret()
{
    // init() wrote this file, so it holds the key in plain text at the start.
    const QString ini = m_settings->path();
    auto fileText = [&ini] {
        QFile file(ini);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QVERIFY(fileText().contains(Key));

    // With a keychain: the key typed into the file moves there.
    QString error;
    // Reading with a keychain available moves the key there and removes the apikey entry from the
    // file.
    QCOMPARE(SmsAccountKey(*m_settings, &m_secrets).read(&error), Key);
    QCOMPARE(m_secrets.secrets.value(SmsAccountKey::secretName()), Key);
    QVERIFY(!fileText().contains(Key));
    QVERIFY(!fileText().contains(QStringLiteral("apikey")));
    // A second read finds the key in the keychain.
    QCOMPARE(SmsAccountKey(*m_settings, &m_secrets).read(&error), Key);
    m_gateway.queue("/api/balance/", LocalGateway::json(R"({"balance":{"sms":1}})"));
    auto sms = session();
    QVERIFY(run(*sms, [&] { return sms->checkBalance(); }).ok);
    QCOMPARE(m_gateway.requests.constFirst().queryItems().value(QStringLiteral("apiKey")), Key);

    // A new key stored later replaces it; the file stays clean.
    SmsAccountKey::Where where;
    // store reports through where the place the key went.
    QVERIFY(SmsAccountKey(*m_settings, &m_secrets).store(QStringLiteral("second-key"), &where, &error));
    QCOMPARE(where, SmsAccountKey::Where::Keychain);
    QCOMPARE(SmsAccountKey(*m_settings, &m_secrets).read(&error), QStringLiteral("second-key"));
    QVERIFY(!fileText().contains(QStringLiteral("second-key")));

    // Without a keychain the file keeps it, for its owner's eyes only.
    m_secrets.available = false;
    // With the keychain off, store falls back to the file and reports SettingsFile.
    QVERIFY(SmsAccountKey(*m_settings, &m_secrets).store(QStringLiteral("third-key"), &where, &error));
    QCOMPARE(where, SmsAccountKey::Where::SettingsFile);
    QCOMPARE(SmsAccountKey(*m_settings, &m_secrets).read(&error), QStringLiteral("third-key"));
    // The file must then be closed to group and others for both reading and writing.
    QCOMPARE(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());

    // No key anywhere (the placeholder is none).
    writeSettings("smsurl=http://127.0.0.1:1/\napikey=*****\n");
    // read gives an empty key and sets an error.
    QCOMPARE(SmsAccountKey(*m_settings, &m_secrets).read(&error), QString());
    QVERIFY(error.startsWith(QStringLiteral("No SMS gateway account key is stored.")));
}

void TestSmsGateway::accountSettingsAreChecked()
{
    // Each settings text lacks a usable address (none, an ftp one, or one with no scheme); the
    // single error must start with the given text.
    const QList<QPair<QByteArray, QString>> cases{
        {"apikey=abc\n", QStringLiteral("The SMS gateway's address is not set.")},
        {"smsurl=ftp://gateway/\napikey=abc\n", QStringLiteral("The SMS gateway's address \"ftp://gateway/\"")},
        {"smsurl=gateway.example\napikey=abc\n", QStringLiteral("The SMS gateway's address \"gateway.example\"")},
    };
    for (const auto &[settings, message] : cases) {
        writeSettings(settings);
        auto sms = session();
        const Run result = run(*sms, [&] { return sms->checkBalance(); });
        QCOMPARE(result.errors.size(), 1);
        QVERIFY2(result.errors.constFirst().startsWith(message), qPrintable(result.errors.constFirst()));
    }
    // Settings errors stop the exchange before any request.
    QVERIFY(m_gateway.requests.isEmpty());

    // Nothing to send, nothing asked.
    auto sms = session();
    // Numbers of only a blank and a newline count as none, and a message of blanks as no message;
    // both stop before a request.
    QCOMPARE(run(*sms, [&] { return sms->send(QStringLiteral("x"), QStringLiteral(" \n")); }).errors,
             QStringList(QString::fromLatin1(SmsSession::NoNumbersMessage)));
    QCOMPARE(run(*sms, [&] { return sms->send(QStringLiteral("  "), QStringLiteral("9000000001")); }).errors,
             QStringList(QString::fromLatin1(SmsSession::NoMessageMessage)));
    QVERIFY(m_gateway.requests.isEmpty());
}

QTEST_MAIN(TestSmsGateway)
#include "tst_smsgateway.moc"
