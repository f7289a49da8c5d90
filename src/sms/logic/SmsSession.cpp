/*
 * Runs one gateway request at a time through the SmsGateway it owns. checkBalance and send check
 * their input, load the account afresh and start the request. The gateway's finished signal lands
 * in answered, which chooses a reader by outcome and the remembered operation, logs the parsed
 * fields and records an accepted send. It then reports failed and finished. wait spins a local
 * event loop on finished for headless callers.
 */
#include "SmsSession.h"

#include "GatewayJson.h"
#include "SmsHistory.h"

#include <QEventLoop>

namespace edvora {

namespace {
// Joins a fixed label and a value: "Balance :" and "120" give "Balance :120".
QString line(const char *label, const QString &value) { return QString::fromLatin1(label) + value; }
} // namespace

SmsSession::SmsSession(QSqlDatabase db, const AppSettings &settings, SecretStore *secrets, QObject *parent)
    : QObject(parent), m_db(std::move(db)), m_settings(settings), m_secrets(secrets), m_gateway(this)
{
    connect(&m_gateway, &SmsGateway::finished, this, &SmsSession::answered);
}

bool SmsSession::refuse(const QString &message)
{
    // Clears the last result, so a wait() after a request that never started returns false.
    m_lastOk = false;
    Q_EMIT failed(message);
    return false;
}

bool SmsSession::checkBalance()
{
    if (isBusy())
        return refuse(QStringLiteral("The gateway is still busy with the last request."));
    QString error;
    const std::optional<SmsAccount> account = SmsAccount::load(m_settings, m_secrets, &error);
    if (!account)
        return refuse(error);
    m_operation = Operation::Balance;
    m_debugProbe = account->debugProbe;
    return m_gateway.getBalance(*account);
}

bool SmsSession::send(const QString &message, const QString &numbers)
{
    if (isBusy())
        return refuse(QStringLiteral("The gateway is still busy with the last request."));
    if (numbers.trimmed().isEmpty())
        return refuse(QString::fromLatin1(NoNumbersMessage));
    if (message.trimmed().isEmpty())
        return refuse(QString::fromLatin1(NoMessageMessage));
    QString error;
    const std::optional<SmsAccount> account = SmsAccount::load(m_settings, m_secrets, &error);
    if (!account)
        return refuse(error);
    m_operation = Operation::Send;
    // Kept for the history row, which records the numbers as typed rather than as the gateway
    // echoes them.
    m_numbers = numbers;
    m_accepted = false;
    return m_gateway.postSend(*account, message, numbers);
}

bool SmsSession::wait()
{
    // With nothing running it returns the last result at once, since no finished() would ever
    // arrive to end the loop.
    if (!isBusy())
        return m_lastOk;
    QEventLoop loop;
    connect(this, &SmsSession::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return m_lastOk;
}

void SmsSession::answered(const GatewayReply &reply)
{
    // Taken and reset first, so this reply is read for the operation that started it and
    // m_operation reads None afterwards.
    const Operation operation = std::exchange(m_operation, Operation::None);
    QString error;
    bool ok = false;
    switch (reply.outcome) {
    case GatewayReply::Outcome::Answered:
        ok = operation == Operation::Balance ? readBalance(reply, &error) : readSend(reply, &error);
        break;
    case GatewayReply::Outcome::Cancelled:
        // A cancel is logged, not treated as an error, so no failed() follows, only
        // finished(false). A cancelled send warns that credits may already be spent.
        Q_EMIT logged(operation == Operation::Send ? QString::fromLatin1(CancelledSendMessage) : reply.error);
        break;
    case GatewayReply::Outcome::Failed:
    case GatewayReply::Outcome::TimedOut:
        error = reply.error;
        break;
    }
    m_numbers.clear();
    m_lastOk = ok;
    if (!error.isEmpty())
        Q_EMIT failed(error);
    Q_EMIT finished(ok);
}

bool SmsSession::readBalance(const GatewayReply &reply, QString *error)
{
    if (m_debugProbe) {
        Q_EMIT logged(QString::fromUtf8(reply.body));
        Q_EMIT logged(reply.address);
    }
    const std::optional<GatewayJson> json = GatewayJson::parse(reply.body, error);
    QString balance;
    // The credits left are read from the nested path balance.sms, and a missing field fails with
    // whatever GatewayJson wrote to error.
    if (!json || !json->text(QStringLiteral("balance.sms"), &balance, error))
        return false;
    Q_EMIT logged(line(BalanceLine, balance));
    return true;
}

bool SmsSession::readSend(const GatewayReply &reply, QString *error)
{
    const std::optional<GatewayJson> json = GatewayJson::parse(reply.body, error);
    if (!json)
        return false;
    QString status, content, balance;
    if (!json->text(QStringLiteral("status"), &status, error)
        || !json->text(QStringLiteral("message.content"), &content, error))
        return false;
    Q_EMIT logged(line(StatusLine, status));
    if (!json->text(QStringLiteral("balance"), &balance, error))
        return false;
    Q_EMIT logged(line(BalanceLine, balance));
    Q_EMIT logged(line(MessageLine, content));

    // Any status other than success still counts as a completed exchange: its lines are logged and
    // ok is true, but nothing is recorded and accepted() stays false.
    if (status != QLatin1String("success"))
        return true;
    m_accepted = true;
    SmsHistory::Entry entry;
    entry.message = content;
    entry.recipients = m_numbers;
    if (!json->integer(QStringLiteral("cost"), &entry.cost, error))
        return false;
    // A history write that fails after the gateway took the message is reported as an error,
    // although accepted() is already true.
    if (!SmsHistory::record(m_db, entry, error)) {
        *error = QStringLiteral("The message was sent, but it could not be written to the history: %1").arg(*error);
        return false;
    }
    Q_EMIT historyAdded();
    return true;
}

} // namespace edvora
