#pragma once

#include "db/ConnectionParams.h"

namespace edvora {

class AppSettings;
class SecretStore;

// The connection keys of the settings file (section Connection) with the
// database password kept as a secret: in the system keychain where there is
// one, otherwise in the settings file made readable by its owner only.
// Settings files of older versions keep the password in clear under
// "Password"; that key is still read, and dropped from the file once the
// keychain has taken the password over.
class ConnectionStore {
public:
    struct Stored {
        ConnectionParams params;
        bool privateServer = false; // this computer's private server: no password at all
    };

    // secrets may be null: no keychain.
    ConnectionStore(const AppSettings &settings, SecretStore *secrets);

    Stored read() const;
    // Writes back the values of a connection that opened, so that values
    // corrected by hand are used at the next start.
    bool write(const ConnectionParams &used, QString *error = nullptr) const;

    // Whether these parameters reach the private server the settings allow.
    bool isPrivateServer(const ConnectionParams &params) const;

    static QString secretKey(const ConnectionParams &params);

    // The server as the user sees and types it: a host name, or the path of
    // the Unix socket of a server on this computer (beginning with "/").
    static QString server(const ConnectionParams &params);
    static void setServer(ConnectionParams &params, const QString &server);

private:
    const AppSettings &m_settings;
    SecretStore *m_secrets;
};

} // namespace edvora
