#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 standing in for the SMS gateway in
// tests. It answers each path from a queue of prepared answers (or the
// path's standing answer once the queue is empty, else 404), and records
// every request it received. One request per connection.
class LocalGateway : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;   // without the query
        QByteArray query;  // as sent, without "?"
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;

        // A form body or the query decoded ('+' is a space, %XX a byte, UTF-8).
        QMap<QString, QString> form() const;
        QMap<QString, QString> queryItems() const;
    };

    struct Answer {
        int status = 200;
        QByteArray body;
        QList<QByteArray> headers; // extra lines, e.g. "Location: /elsewhere/"
        int delayMs = 0;           // wait this long before answering
    };

    static Answer json(const QByteArray &body, int status = 200) { return {status, body, {}, 0}; }
    static Answer redirect(const QByteArray &location, int status = 302) { return {status, {}, {"Location: " + location}, 0}; }

    explicit LocalGateway(QObject *parent = nullptr);
    ~LocalGateway() override;

    bool start();
    // http://127.0.0.1:PORT
    QUrl url() const;

    void queue(const QByteArray &path, const Answer &answer) { m_queued[path] << answer; }
    void setStanding(const QByteArray &path, const Answer &answer) { m_standing[path] = answer; }
    void reset();

    QList<Request> requests;

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);

    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, QList<Answer>> m_queued;
    QHash<QByteArray, Answer> m_standing;
};
