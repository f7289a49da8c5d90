#pragma once

#include <QHash>
#include <QString>

namespace edvora {

// Somewhere to keep a secret (the database password) out of the settings
// file: the system keychain in the program, a plain table in tests.
class SecretStore {
public:
    enum class Status {
        Ok,
        NotFound,    // the store works but holds nothing under the key
        Unavailable, // there is no store on this computer (no keychain service)
        Failed,      // the store refused (access denied, ...)
    };

    virtual ~SecretStore() = default;

    virtual Status read(const QString &key, QString *secret, QString *error = nullptr) = 0;
    virtual Status write(const QString &key, const QString &secret, QString *error = nullptr) = 0;
    virtual Status remove(const QString &key, QString *error = nullptr) = 0;
};

// Secrets held in memory for the life of the object; with available false it
// behaves like a computer without a keychain service.
class MemorySecretStore final : public SecretStore {
public:
    explicit MemorySecretStore(bool available = true) : available(available) {}

    bool available;
    QHash<QString, QString> secrets;

    Status read(const QString &key, QString *secret, QString *error = nullptr) override;
    Status write(const QString &key, const QString &secret, QString *error = nullptr) override;
    Status remove(const QString &key, QString *error = nullptr) override;
};

} // namespace edvora
