/*
 * Serves HTTP on a loopback port that the system picks. accept() hooks up each new socket.
 * readFrom() gathers bytes per socket in m_buffers until the headers and the Content-Length body
 * are complete, then records the Request and calls answer(). answer() takes the first queued
 * Answer for the path, else the path's standing Answer, else a JSON 404. It writes the reply at
 * once or after the answer's delay and then closes the connection.
 */
#include "LocalGateway.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Pairs without '=' get an empty value, and empty pieces from "&&" are skipped. '+' becomes a
// space before percent-decoding, so "%2B" still yields a plus. A repeated name keeps its last
// value. Example: "a=1+2&b" gives a = "1 2" and b = "".
QMap<QString, QString> decodePairs(const QByteArray &text)
{
    QMap<QString, QString> pairs;
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        QByteArray name = equals < 0 ? pair : pair.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        pairs.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                     QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return pairs;
}

// Gives the reason phrase for the status line. Codes not listed here get "Status".
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

QMap<QString, QString> LocalGateway::Request::form() const { return decodePairs(body); }
QMap<QString, QString> LocalGateway::Request::queryItems() const { return decodePairs(query); }

LocalGateway::LocalGateway(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LocalGateway::accept);
}

LocalGateway::~LocalGateway() = default;

bool LocalGateway::start()
{
    // Port 0 lets the system choose a free port, and url() reads back the one chosen.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QUrl LocalGateway::url() const
{
    // Before start() succeeds the port is 0.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
}

// Clears the recorded requests and both answer tables. Connections already open and their buffers
// are left alone.
void LocalGateway::reset()
{
    requests.clear();
    m_queued.clear();
    m_standing.clear();
}

void LocalGateway::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // On disconnect the socket's buffer goes with it, and the socket is deleted later from the
        // event loop.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalGateway::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Nothing is parsed until the blank line that ends the headers has arrived, so partial reads
    // just accumulate.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // For "GET /send?to=1 HTTP/1.1" the target is "/send?to=1", giving path "/send" and query
    // "to=1". A missing part becomes an empty array.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    // Header lines end in "\r\n". Splitting on '\n' and trimming removes the '\r'. A line with no
    // name before its colon is skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing or non-numeric Content-Length counts as 0, so such a request has no body.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // Example: if the headers end at offset 100 and the length is 20, 124 bytes are needed before
    // the request is taken.
    if (buffer.size() < headerEnd + 4 + length)
        return; // the body is still coming
    request.body = buffer.mid(headerEnd + 4, length);
    // Bytes past the body are discarded, since each connection carries only one request.
    buffer.clear();
    requests << request;
    answer(socket, request);
}

void LocalGateway::answer(QTcpSocket *socket, const Request &request)
{
    Answer reply;
    // Queued answers are used in the order they were queued. m_queued[] adds an empty list for a
    // path never queued, which just falls through to the standing answer.
    QList<Answer> &queued = m_queued[request.path];
    if (!queued.isEmpty())
        reply = queued.takeFirst();
    else if (m_standing.contains(request.path))
        reply = m_standing.value(request.path);
    else
        reply = json(R"({"status":"failure","errors":[{"message":"no such page"}]})", 404);

    // Example: status 302 gives "HTTP/1.1 302 Found". The reply's extra header lines follow the
    // fixed ones.
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    response += "Content-Type: application/json\r\nConnection: close\r\n";
    response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const QByteArray &header : reply.headers)
        response += header + "\r\n";
    response += "\r\n" + reply.body;

    // A delayed write checks the QPointer, so a socket deleted in the meantime after a disconnect
    // is skipped.
    QPointer<QTcpSocket> target(socket);
    auto write = [target, response] {
        if (!target)
            return;
        target->write(response);
        // Connection: close is honoured by closing after the write. disconnectFromHost() lets
        // pending data go out first.
        target->disconnectFromHost();
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, write);
    else
        write();
}
