#pragma once

#include "SmsAccount.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace edvora {

// What came back from one request.
struct GatewayReply {
    enum class Outcome {
        Answered,  // the gateway answered with a success status; body holds the reply
        Failed,    // the network or the gateway failed; error says how
        TimedOut,  // nothing moved for the time-out; error says so
        Cancelled, // the user cancelled
    };
    Outcome outcome = Outcome::Failed;
    QByteArray body;
    QString error;
    // The address asked for, with the account key masked: safe to log.
    QString address;
};

// The HTTP client of the SMS gateway: "balance" is a GET of
// base/balance/?apiKey=KEY, "send" a form POST to base/send/. Requests run
// asynchronously, one at a time, so the window stays responsive; finished()
// reports the end. Redirects are followed (never from https down to http),
// cookies are kept for the life of the object, and a request that moves no
// data for the time-out ends as TimedOut. The account key never appears in
// an address or an error given out: it shows as "****".
class SmsGateway : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 60000;
    static QString mask() { return QStringLiteral("****"); }

    explicit SmsGateway(QObject *parent = nullptr);
    ~SmsGateway() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    // False (nothing started) while another request runs.
    bool getBalance(const SmsAccount &account);
    bool postSend(const SmsAccount &account, const QString &message, const QString &numbers);

    bool isBusy() const { return !m_reply.isNull(); }
    // Ends the running request; finished() follows with Cancelled.
    void cancel();

    // application/x-www-form-urlencoded, every value percent-encoded as UTF-8
    // (a "+" or "&" in the message arrives as typed).
    static QByteArray formBody(const QList<QPair<QString, QString>> &fields);
    // The text with every appearance of the key (as typed or percent-encoded)
    // replaced by the mask.
    static QString masked(QString text, const QString &key);

Q_SIGNALS:
    void finished(const edvora::GatewayReply &reply);

private:
    static QUrl operationUrl(const QUrl &base, const QString &operation);
    void start(QNetworkReply *reply, const QString &key, const QString &address);
    void replyFinished();

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QString m_key;
    QString m_address;
    bool m_cancelling = false;
    int m_timeoutMs = DefaultTimeoutMs;
};

} // namespace edvora
