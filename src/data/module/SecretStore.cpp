/*
 * In-memory secret store: each call first checks the available flag, answering Unavailable with a
 * message when it is false, and otherwise works on a plain hash keyed by the secret's name.
 */
#include "SecretStore.h"

namespace edvora {

namespace {
SecretStore::Status unavailable(QString *error)
{
    if (error)
        *error = QStringLiteral("no keychain on this computer");
    return SecretStore::Status::Unavailable;
}
} // namespace

// A null secret pointer still reports whether the key exists.
SecretStore::Status MemorySecretStore::read(const QString &key, QString *secret, QString *error)
{
    if (!available)
        return unavailable(error);
    const auto found = secrets.constFind(key);
    if (found == secrets.constEnd())
        return Status::NotFound;
    if (secret)
        *secret = *found;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::write(const QString &key, const QString &secret, QString *error)
{
    if (!available)
        return unavailable(error);
    // Writing an existing key replaces its secret.
    secrets.insert(key, secret);
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::remove(const QString &key, QString *error)
{
    if (!available)
        return unavailable(error);
    // Removing a key that is not there gives NotFound.
    return secrets.remove(key) ? Status::Ok : Status::NotFound;
}

} // namespace edvora
