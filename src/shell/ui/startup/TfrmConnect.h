#pragma once

#include "db/ConnectionParams.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace edvora {

// Tries to open the connection with the values given; false with the
// server's message in error.
using ConnectAttempt = std::function<bool(const ConnectionParams &params, QString *error)>;

// "Connect": asks for the connection values when the stored ones do not
// work. Server (a host name, or the path of a local server's socket), Port,
// User Name, Password and Database, pre-filled with the values just tried.
// Each "Connect" tries the edited values; a failed try reports the server's
// error and leaves the dialog open, up to three tries in all.
class TfrmConnect : public QDialog {
    Q_OBJECT

public:
    static constexpr int MaxTries = 3;

    TfrmConnect(const ConnectionParams &values, ConnectAttempt attempt, QWidget *parent = nullptr);

    ConnectionParams values() const;
    int tries() const { return m_tries; }

    // Shows the dialog modally; true when it ended connected, with the
    // values used in *values.
    static bool ask(ConnectionParams *values, const ConnectAttempt &attempt, QWidget *parent = nullptr);

private:
    void tryConnect();

    ConnectAttempt m_attempt;
    ConnectionParams m_initial;
    QLineEdit *m_server;
    QLineEdit *m_port;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_database;
    QPushButton *m_connect;
    QPushButton *m_cancel;
    int m_tries = 0;
};

} // namespace edvora
