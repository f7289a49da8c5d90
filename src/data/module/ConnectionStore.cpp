/*
 * Reads and writes the connection settings, with the password sent to the keychain when one
 * answers and otherwise into the settings file restricted to its owner. read() and write() name
 * the secret with the same secretKey(), so a stored password is found again only for the same user
 * and server. A socket stored in the settings is taken as the private server on reading and gets
 * no password, while write() skips all password handling only when the socket matches the private
 * server's folder.
 */
#include "ConnectionStore.h"

#include "SecretStore.h"
#include "db/LocalServer.h"
#include "settings/AppSettings.h"

#include <QFile>

namespace edvora {

namespace K = SettingKeys;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

ConnectionStore::ConnectionStore(const AppSettings &settings, SecretStore *secrets)
    : m_settings(settings), m_secrets(secrets)
{
}

QString ConnectionStore::server(const ConnectionParams &params)
{
    // When a socket is set, the host is not shown at all.
    return params.socket.isEmpty() ? params.host : params.socket;
}

void ConnectionStore::setServer(ConnectionParams &params, const QString &server)
{
    const QString text = server.trimmed();
    // A leading slash marks a Unix socket path, and the host is fixed to localhost: "/run/db.sock"
    // gives host localhost and that socket, while "db1" gives host db1 and no socket.
    if (text.startsWith(QLatin1Char('/'))) {
        params.host = QStringLiteral("localhost");
        params.socket = text;
    } else {
        // Blank text falls back to localhost.
        params.host = text.isEmpty() ? QStringLiteral("localhost") : text;
        params.socket.clear();
    }
}

QString ConnectionStore::secretKey(const ConnectionParams &params)
{
    // Examples: user clerk on host db1, port 3306 gives "clerk@db1:3306"; over a socket it gives
    // "clerk@/run/db.sock". A changed port therefore needs the password stored again under the new
    // key.
    const QString where = params.socket.isEmpty()
                              ? QStringLiteral("%1:%2").arg(params.host).arg(params.port)
                              : params.socket;
    return QStringLiteral("%1@%2").arg(params.user, where);
}

bool ConnectionStore::isPrivateServer(const ConnectionParams &params) const
{
    // An empty private-server folder, or a socket other than the one LocalServer derives from that
    // folder, counts as an ordinary server.
    const QString folder = privateServerFolder(m_settings);
    return !folder.isEmpty() && !params.socket.isEmpty()
           && params.socket == LocalServer(folder).socketPath();
}

ConnectionStore::Stored ConnectionStore::read() const
{
    Stored stored;
    stored.params = connectionFromSettings(m_settings);
    // Any stored socket is taken as the private server here, without comparing it to the folder,
    // and no password is looked up.
    if (!stored.params.socket.isEmpty()) {
        stored.privateServer = true;
        stored.params.password.clear();
        return stored;
    }
    // Passing the host through setServer trims it, turns a blank into localhost and moves a path
    // into the socket.
    setServer(stored.params, stored.params.host);

    // A password key still present in the file wins over the keychain. Any keychain status other
    // than Ok, or no keychain at all, leaves the password empty.
    const std::optional<QString> inFile = m_settings.file().value(s(K::Password.section), s(K::Password.key));
    QString secret;
    if (inFile)
        stored.params.password = *inFile;
    else if (m_secrets && m_secrets->read(secretKey(stored.params), &secret) == SecretStore::Status::Ok)
        stored.params.password = secret;
    else
        stored.params.password.clear();
    return stored;
}

bool ConnectionStore::write(const ConnectionParams &used, QString *error) const
{
    // Sets *error when a pointer is given and returns false, so each failure can simply return
    // fail(...).
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const IniFile &file = m_settings.file();
    const QString section = s(K::Password.section);
    const QString passwordKey = s(K::Password.key);

    // For the private server nothing is done with passwords: the keychain entry and the file's
    // password key stay as they are.
    if (isPrivateServer(used)) {
        // The private server knows its owner by the socket; host and user
        // stay as the settings had them.
        if (!m_settings.setText(K::Host, m_settings.text(K::Host))
            || !m_settings.setText(K::Database, used.database)
            || !m_settings.setText(K::UserId, m_settings.text(K::UserId)))
            return fail(QStringLiteral("cannot write %1").arg(m_settings.path()));
        return true;
    }

    if (!m_settings.setText(K::Host, server(used)) || !m_settings.setText(K::Database, used.database)
        || !m_settings.setText(K::UserId, used.user))
        return fail(QStringLiteral("cannot write %1").arg(m_settings.path()));
    // The port is written only for TCP connections and only when it differs from the stored value;
    // 3306 is the default when none is stored.
    if (used.socket.isEmpty() && used.port != m_settings.integer(K::Port, 3306)
        && !m_settings.setInteger(K::Port, used.port))
        return fail(QStringLiteral("cannot write %1").arg(m_settings.path()));

    const QString key = secretKey(used);
    // An empty password clears both places. The keychain removal's status is ignored, and the
    // result of removing the file key becomes the result of write().
    if (used.password.isEmpty()) {
        if (m_secrets)
            m_secrets->remove(key);
        return file.remove(section, passwordKey, error);
    }

    QString storeError;
    // Without a SecretStore the status is Unavailable. Every status other than Ok, Failed
    // included, goes on to the file below.
    const SecretStore::Status status =
        m_secrets ? m_secrets->write(key, used.password, &storeError) : SecretStore::Status::Unavailable;
    if (status == SecretStore::Status::Ok)
        return file.remove(section, passwordKey, error);

    // No keychain: the file keeps the password, but only its owner may read
    // it. The mode is set before the password goes in, and later writes keep it.
    if (!QFile::setPermissions(m_settings.path(), QFile::ReadOwner | QFile::WriteOwner))
        return fail(QStringLiteral("cannot restrict %1 to its owner; the password was not stored")
                        .arg(m_settings.path()));
    if (!m_settings.setText(K::Password, used.password))
        return fail(QStringLiteral("cannot write %1").arg(m_settings.path()));
    return true;
}

} // namespace edvora
