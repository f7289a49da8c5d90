// The "Send SMS" screen driven through its controls against a gateway of
// the test's own on 127.0.0.1: the list of numbers, a send that runs while
// the window stays usable, the history page, and a cancelled request.

#include "LocalGateway.h"
#include "TestDatabase.h"

#include "module/SecretStore.h"
#include "module/TMyData.h"
#include "sms/logic/ParentNumbers.h"
#include "sms/logic/SmsSession.h"
#include "sms/ui/TfrmSMSSend.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

namespace {
// The grid's cell of a field as shown (the grid shows the dataset's columns
// in its own order).
QVariant cell(DataGrid *grid, int row, const QString &field)
{
    // columnOf gives the field's position as the grid shows it, and the header's logicalIndex
    // turns that visual position back into the model column. This keeps the lookup correct when
    // the grid orders its columns differently from the dataset.
    return grid->model()->index(row, grid->horizontalHeader()->logicalIndex(grid->columnOf(field))).data();
}
} // namespace

class TestSmsSend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sendToAClass();

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;
    MemorySecretStore m_secrets;
    LocalGateway m_gateway;
    // Held by pointer because it can only be built once the ini file exists. cleanupTestCase
    // resets it so that it goes before the gateway, the secret store and the database it was
    // given.
    std::unique_ptr<TMyData> m_data;
};

void TestSmsSend::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("smssend"), &error), qPrintable(error));
    // Started here, before its URL is written into the ini file below.
    QVERIFY(m_gateway.start());
    QSqlQuery query(m_db.connection());
    // Only two classes exist, which is why the screen's class list is expected to hold two
    // entries.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION) VALUES (1, 'STD.I'), (2, 'STD.II')")));
    // 81 parents' numbers in STD.I; STD.II has one student without a number.
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, M_PHONE) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 81) "
        "SELECT i, CONCAT('Student ', i), 1, 1, CONCAT('98260', LPAD(i, 5, '0')) FROM n")));
    // This student has no M_PHONE, so class 2 gives no number at all.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE) VALUES (500, 'No Phone', 2, 1)")));

    const QString ini = m_dir.filePath(QStringLiteral("edvora.ini"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The smsurl entry sends the screen's SMS requests to the local gateway, whose replies the
    // test queues itself.
    file.write("[Connection]\nsmsurl=" + m_gateway.url().toEncoded() + "\napikey=office-key-123\n");
    file.close();
    m_data = std::make_unique<TMyData>(ini, &m_secrets);
    QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
}

void TestSmsSend::cleanupTestCase()
{
    m_data.reset();
}

void TestSmsSend::sendToAClass()
{
    // The scripted prompter takes the place of message boxes; each message it receives is checked
    // through lastMessage as "kind: text".
    ScriptedPrompter prompter;
    TfrmSMSSend screen(*m_data, &m_secrets);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Send SMS"));
    auto *classes = screen.findChild<LookupCombo *>(QStringLiteral("cmbClass"));
    auto *getList = screen.findChild<QPushButton *>(QStringLiteral("btnGetList"));
    auto *send = screen.findChild<QPushButton *>(QStringLiteral("btnSend"));
    auto *balance = screen.findChild<QPushButton *>(QStringLiteral("btnBalance"));
    auto *cancel = screen.findChild<QPushButton *>(QStringLiteral("btnCancel"));
    auto *busy = screen.findChild<QProgressBar *>(QStringLiteral("prgBusy"));
    auto *numbers = screen.findChild<QPlainTextEdit *>(QStringLiteral("memNumbers"));
    auto *message = screen.findChild<QPlainTextEdit *>(QStringLiteral("memMessage"));
    auto *log = screen.findChild<QPlainTextEdit *>(QStringLiteral("memLog"));
    auto *pages = screen.findChild<QTabWidget *>(QStringLiteral("pgcSMS"));
    auto *history = screen.findChild<DataGrid *>(QStringLiteral("grdHistory"));
    // findChild returns null for any name it does not find, so this one check covers every control
    // used below.
    QVERIFY(classes && getList && send && balance && cancel && busy && numbers && message && log && pages && history);
    QCOMPARE(pages->tabText(0), QStringLiteral("Send SMS"));
    QCOMPARE(pages->tabText(1), QStringLiteral("History"));
    QCOMPARE(message->toPlainText(), QStringLiteral("Type your message here"));
    QCOMPARE(classes->count(), 2);
    QVERIFY(!busy->isVisible() && !cancel->isVisible());

    // No class: said so; a class without numbers: said so too.
    getList->click();
    // No class has been chosen yet, so Get List is refused with ParentNumbers' message.
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: ") + QLatin1String(ParentNumbers::NoClassMessage));
    classes->setKey(2);
    getList->click();
    QCOMPARE(prompter.lastMessage(), QStringLiteral("information: ") + QLatin1String(TfrmSMSSend::NoNumbersInClass));
    QVERIFY(numbers->toPlainText().isEmpty());

    classes->setKey(1);
    getList->click();
    // The 81 numbers come out as two lines. The first holds 80 numbers joined by 79 commas; the
    // second holds the 81st, built from '98260' and LPAD(81, 5, '0') as 9826000081.
    const QStringList lines = numbers->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].count(QLatin1Char(',')), 79);
    QCOMPARE(lines[1], QStringLiteral("9826000081"));
    QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("81 numbers"));

    // The prompt is not a message.
    send->click();
    // The message box still holds its prompt text, which counts as no message: the send is refused
    // and no request reaches the gateway.
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: ") + QLatin1String(SmsSession::NoMessageMessage));
    QVERIFY(m_gateway.requests.isEmpty());

    // A send that takes its time: the window shows it is busy and can cancel.
    LocalGateway::Answer accepted = LocalGateway::json(
        R"({"status":"success","balance":919,"cost":81,"message":{"content":"School closed on Monday"}})");
    // The 800 ms delay keeps the request open long enough for the busy state to be checked right
    // after the click.
    accepted.delayMs = 800;
    m_gateway.queue("/send/", accepted);
    message->setPlainText(QStringLiteral("School closed on Monday"));
    send->click();
    // These checks run as soon as click returns, so the send must already be under way while the
    // window still responds.
    QVERIFY(busy->isVisible() && cancel->isVisible() && cancel->isEnabled());
    QVERIFY(!send->isEnabled() && !balance->isEnabled() && !getList->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!busy->isVisible(), 10000);
    QVERIFY(send->isEnabled() && !cancel->isVisible());
    // The log shows the status, balance and message content taken from the gateway's JSON reply.
    QCOMPARE(log->toPlainText(), QStringLiteral("Status  :success\nBalance :919\nMessage :School closed on Monday"));
    // The numbers field of the form posted to the gateway matches the memo text exactly, line
    // break included.
    QCOMPARE(m_gateway.requests.constLast().form().value(QStringLiteral("numbers")), numbers->toPlainText());
    // A successful send adds one row to the history page.
    QCOMPARE(history->model()->rowCount(), 1);
    QCOMPARE(cell(history, 0, QStringLiteral("numsms")).toInt(), 81);
    QCOMPARE(cell(history, 0, QStringLiteral("message")).toString(),
             QStringLiteral("School closed on Monday"));

    // A balance that does not come: Cancel ends it and the screen is free again.
    LocalGateway::Answer slow = LocalGateway::json(R"({"balance":{"sms":919}})");
    // 5000 ms is longer than the 3000 ms wait below, so the busy bar can only disappear in time if
    // Cancel ends the request.
    slow.delayMs = 5000;
    m_gateway.queue("/balance/", slow);
    balance->click();
    QVERIFY(cancel->isVisible());
    cancel->click();
    QTRY_VERIFY_WITH_TIMEOUT(!busy->isVisible(), 3000);
    // section with -1 takes the last line of the log, where the cancel is reported.
    QCOMPARE(log->toPlainText().section(QLatin1Char('\n'), -1), QStringLiteral("Cancelled."));
    QVERIFY(balance->isEnabled());

    screen.reject();
    // Once the dialog is rejected, history() is expected to hold nothing.
    QVERIFY(!screen.history());
}

QTEST_MAIN(TestSmsSend)
#include "tst_smssend.moc"
