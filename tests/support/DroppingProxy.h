#pragma once

#include <QString>
#include <QThread>
#include <atomic>

// A Unix-socket relay between a test's connection and the test server, which
// can drop the line at the worst moment of a save: right after the server
// has received COMMIT (AfterCommit: the server commits, the client never
// hears so) or instead of passing COMMIT on (InsteadOfCommit: the server
// rolls back when the line goes). Each arming drops one connection once;
// connections made afterwards (the reconnect) are relayed normally.
//
// Connect through it with ConnectionParams::socket = proxy.socketPath().
class DroppingProxy : public QThread {
public:
    enum class Drop { Never, AfterCommit, InsteadOfCommit };

    explicit DroppingProxy(QString serverSocket);
    ~DroppingProxy() override;

    bool listen(QString *error); // starts the relay thread
    QString socketPath() const { return m_path; }

    void arm(Drop when) { m_armed = int(when); }
    // Connections dropped so far.
    int dropped() const { return m_dropped; }

protected:
    void run() override;

private:
    QString m_serverSocket;
    QString m_path;
    std::atomic<int> m_armed{0};
    std::atomic<int> m_dropped{0};
    std::atomic<bool> m_ready{false};
    QString m_listenError;
};
