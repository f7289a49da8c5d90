/*
 * Sends one request at a time to the gateway and reports it through finished. getBalance and
 * postSend build the request for an account, and start records the reply, the key and a printable
 * address. replyFinished turns the finished reply into a GatewayReply with an outcome. A non-null
 * m_reply marks the gateway busy; cancel aborts it and sets m_cancelling so the abort is told
 * apart from a time-out. The key is kept only while a request runs, to mask it in error text.
 */
#include "SmsGateway.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace edvora {

SmsGateway::SmsGateway(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // Kept for the life of the gateway object: a gateway that opens a session
    // on one request sees it on the next.
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
    // Redirects are followed except from https to http, so the key is not resent over plain http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

SmsGateway::~SmsGateway()
{
    if (m_reply) {
        // Disconnecting first keeps the finished signal from abort away from replyFinished while
        // the object is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QUrl SmsGateway::operationUrl(const QUrl &base, const QString &operation)
{
    QUrl url = base;
    QString path = url.path();
    // All trailing slashes go, so base paths "/api", "/api/" and "/api//" all give
    // "/api/balance/".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1Char('/') + operation + QLatin1Char('/'));
    // The base's own query and fragment are dropped, so the apiKey query is the only one.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QByteArray SmsGateway::formBody(const QList<QPair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Each name and value is encoded on its own, so an "&" in a message is sent as "%26" and
        // cannot split a field.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QString SmsGateway::masked(QString text, const QString &key)
{
    if (key.isEmpty())
        return text;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(key));
    // The encoded form is replaced first, as the key can appear either way in error text. For
    // example, a "+" in the key shows as "%2B" in a URL.
    text.replace(encoded, mask());
    text.replace(key, mask());
    return text;
}

bool SmsGateway::getBalance(const SmsAccount &account)
{
    if (isBusy())
        return false;
    QUrl url = operationUrl(account.baseUrl, QStringLiteral("balance"));
    // The address kept for messages is taken before the key is added, and shows the mask in the
    // key's place.
    const QString base = url.toString(QUrl::FullyEncoded);
    url.setQuery(QStringLiteral("apiKey=") + QString::fromLatin1(QUrl::toPercentEncoding(account.apiKey)),
                 QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    start(m_manager->get(request), account.apiKey, base + QStringLiteral("?apiKey=") + mask());
    return true;
}

bool SmsGateway::postSend(const SmsAccount &account, const QString &message, const QString &numbers)
{
    if (isBusy())
        return false;
    const QUrl url = operationUrl(account.baseUrl, QStringLiteral("send"));
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = formBody({{QStringLiteral("apiKey"), account.apiKey},
                                      {QStringLiteral("message"), message},
                                      {QStringLiteral("sender"), account.sender},
                                      {QStringLiteral("numbers"), numbers}});
    // The key travels in the body here, so the plain URL can be kept as the address.
    start(m_manager->post(request, body), account.apiKey, url.toString(QUrl::FullyEncoded));
    return true;
}

void SmsGateway::start(QNetworkReply *reply, const QString &key, const QString &address)
{
    m_reply = reply;
    m_key = key;
    m_address = address;
    m_cancelling = false;
    // start does not check for a running request; both callers test isBusy first.
    connect(reply, &QNetworkReply::finished, this, &SmsGateway::replyFinished);
}

void SmsGateway::cancel()
{
    if (!m_reply)
        return;
    m_cancelling = true;
    m_reply->abort();
}

void SmsGateway::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // m_reply is cleared before finished is emitted, so a slot can start the next request at once.
    m_reply.clear();
    reply->deleteLater();

    GatewayReply result;
    result.address = m_address;
    if (reply->error() == QNetworkReply::NoError) {
        result.outcome = GatewayReply::Outcome::Answered;
        result.body = reply->readAll();
    } else if (reply->error() == QNetworkReply::OperationCanceledError && m_cancelling) {
        result.outcome = GatewayReply::Outcome::Cancelled;
        result.error = QStringLiteral("Cancelled.");
    } else if (reply->error() == QNetworkReply::OperationCanceledError
               || reply->error() == QNetworkReply::TimeoutError) {
        // The transfer time-out aborts the request the same way a cancel does.
        result.outcome = GatewayReply::Outcome::TimedOut;
        result.error = QStringLiteral("The SMS gateway did not answer within %1 seconds (%2).")
                           .arg(QString::number(m_timeoutMs / 1000.0), m_address);
    } else {
        result.outcome = GatewayReply::Outcome::Failed;
        result.error = masked(reply->errorString(), m_key);
    }
    m_cancelling = false;
    // The key is dropped once the reply is handled, so it is not held between requests.
    m_key.clear();
    Q_EMIT finished(result);
}

} // namespace edvora
