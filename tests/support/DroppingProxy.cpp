/*
 * Relays each local-socket connection to the server's socket from a thread of its own. It splits
 * the client's bytes into protocol packets and watches them for a lone COMMIT. listen() starts the
 * thread and polls until run() has tried to listen. arm() and dropped() talk to the relay thread
 * only through the atomics m_armed and m_dropped. When armed, the relay either withholds the
 * COMMIT and cuts both sides, or forwards it and cuts both sides as soon as the server answers.
 */
#include "DroppingProxy.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

namespace {

// A COM_QUERY packet holding exactly "COMMIT" (the driver's commit).
bool isCommitPacket(const QByteArray &packet)
{
    // The 11 bytes are a 4-byte header, the command byte 0x03 and the six letters of COMMIT. Any
    // longer statement, such as "COMMIT WORK", does not match.
    return packet.size() == 11 && packet.at(4) == 0x03 && packet.mid(5).compare("COMMIT", Qt::CaseInsensitive) == 0;
}

// Takes the complete protocol packets (3-byte length, sequence number, body)
// off the front of the buffer. The client may send several at once: a
// statement close has no answer, so the next request follows at once.
QList<QByteArray> takePackets(QByteArray &buffer)
{
    QList<QByteArray> packets;
    while (buffer.size() >= 4) {
        // The length is 3 bytes, little-endian. For example, 07 00 00 means a 7-byte body and an
        // 11-byte packet. A packet that has only partly arrived stays in the buffer until the next
        // read completes it.
        const int length = uchar(buffer.at(0)) | (uchar(buffer.at(1)) << 8) | (uchar(buffer.at(2)) << 16);
        if (buffer.size() < 4 + length)
            break;
        packets << buffer.left(4 + length);
        buffer.remove(0, 4 + length);
    }
    return packets;
}

} // namespace

// Each proxy gets its own socket path in the temp directory, from 12 characters of a fresh UUID,
// so proxies made at the same time do not share a path.
DroppingProxy::DroppingProxy(QString serverSocket)
    : m_serverSocket(std::move(serverSocket)),
      m_path(QDir::tempPath() + QStringLiteral("/edvora-proxy-")
             + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".sock"))
{
}

DroppingProxy::~DroppingProxy()
{
    // quit() stops run()'s event loop and wait() joins the thread, so the server is closed before
    // its socket file is removed.
    quit();
    wait();
    QLocalServer::removeServer(m_path);
}

bool DroppingProxy::listen(QString *error)
{
    start();
    // run() stores any listen error before it sets m_ready, so the error can be read as soon as
    // this loop ends.
    while (!m_ready)
        QThread::msleep(5);
    if (!m_listenError.isEmpty() && error)
        *error = m_listenError;
    return m_listenError.isEmpty();
}

void DroppingProxy::run()
{
    QLocalServer server;
    // Removes a socket file left at the path first, because otherwise listen() can fail with the
    // address in use.
    QLocalServer::removeServer(m_path);
    if (!server.listen(m_path))
        m_listenError = server.errorString();
    // m_ready is set even when listening failed, or listen() would never stop waiting.
    m_ready = true;
    if (!m_listenError.isEmpty())
        return;

    QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
        while (QLocalSocket *client = server.nextPendingConnection()) {
            // The upstream socket is a child of the client, so deleting the client also deletes
            // it.
            auto *upstream = new QLocalSocket(client);
            upstream->connectToServer(m_serverSocket);
            upstream->waitForConnected(5000);
            // Each connection has its own flag, shared by the client and upstream handlers through
            // the shared pointer.
            auto commitSent = std::make_shared<bool>(false);
            auto drop = [client, upstream] {
                client->abort();
                upstream->abort();
                client->deleteLater();
            };
            auto pending = std::make_shared<QByteArray>();
            QObject::connect(client, &QLocalSocket::readyRead, client, [=, this] {
                pending->append(client->readAll());
                for (const QByteArray &packet : takePackets(*pending)) {
                    // The armed mode is read once and reset to Never before the drop, so one arm()
                    // cuts at most one COMMIT. The reconnect that follows is relayed as usual.
                    const int armed = m_armed;
                    if (armed != int(Drop::Never) && isCommitPacket(packet)) {
                        m_armed = int(Drop::Never);
                        ++m_dropped;
                        if (armed == int(Drop::InsteadOfCommit)) {
                            // Returning here also leaves any packets after the COMMIT in this
                            // batch unsent.
                            drop();
                            return;
                        }
                        *commitSent = true;
                    }
                    upstream->write(packet);
                }
            });
            QObject::connect(upstream, &QLocalSocket::readyRead, client, [=] {
                const QByteArray bytes = upstream->readAll();
                if (*commitSent) {
                    // The server has committed and answered; the client never hears.
                    drop();
                    return;
                }
                // Server bytes are passed on unchanged and are not split into packets.
                client->write(bytes);
            });
            // A close on either side is mirrored to the other, so neither socket hangs on an ended
            // conversation.
            QObject::connect(client, &QLocalSocket::disconnected, client, [=] { upstream->disconnectFromServer(); });
            QObject::connect(upstream, &QLocalSocket::disconnected, client, [=] { client->disconnectFromServer(); });
        }
    });
    // The QLocalServer lives on run()'s stack, so it exists only while this event loop runs.
    exec();
}
