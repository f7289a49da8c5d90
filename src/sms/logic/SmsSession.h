#pragma once

#include "SmsGateway.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

namespace edvora {

class AppSettings;
class SecretStore;

// The exchanges of the SMS screen with the gateway, shared with
// "edvora-admin sms": checking the balance and sending one message to a
// list of numbers, with the log lines they write and the history row of an
// accepted message. Each request reads the account from the settings (and
// the key from the secret store) afresh and runs without blocking; the
// lines, errors and the end are reported by signals.
class SmsSession : public QObject {
    Q_OBJECT

public:
    static constexpr char StatusLine[] = "Status  :";
    static constexpr char BalanceLine[] = "Balance :";
    static constexpr char MessageLine[] = "Message :";
    static constexpr char NoNumbersMessage[] = "There are no numbers to send to: choose a class and press \"Get list\".";
    static constexpr char NoMessageMessage[] = "Type the message to send first.";
    static constexpr char CancelledSendMessage[] =
        "Sending cancelled. The gateway may already have taken the message; \"Check Balance\" shows whether credits were spent.";

    // secrets may be null (no keychain); not owned.
    SmsSession(QSqlDatabase db, const AppSettings &settings, SecretStore *secrets, QObject *parent = nullptr);

    SmsGateway &gateway() { return m_gateway; }

    // Each starts a request and returns true, or reports failed() and returns
    // false when it cannot start (no address or key, nothing to send, busy).
    bool checkBalance();
    bool send(const QString &message, const QString &numbers);

    bool isBusy() const { return m_gateway.isBusy(); }
    // Whether the last send ended with the gateway's status "success".
    bool accepted() const { return m_accepted; }
    void cancel() { m_gateway.cancel(); }

    // Waits, running the event loop, until the request ends; true when it
    // ended without an error. For headless use.
    bool wait();

Q_SIGNALS:
    void logged(const QString &line);
    void failed(const QString &message);
    // A message was accepted and written to the history.
    void historyAdded();
    // The request ended: ok false after an error or a cancel.
    void finished(bool ok);

private:
    enum class Operation { None, Balance, Send };

    bool refuse(const QString &message);
    void answered(const GatewayReply &reply);
    bool readBalance(const GatewayReply &reply, QString *error);
    bool readSend(const GatewayReply &reply, QString *error);

    QSqlDatabase m_db;
    const AppSettings &m_settings;
    SecretStore *m_secrets;
    SmsGateway m_gateway;
    Operation m_operation = Operation::None;
    bool m_debugProbe = false;
    QString m_numbers;
    bool m_lastOk = false;
    bool m_accepted = false;
};

} // namespace edvora
