#pragma once

#include "module/SecretStore.h"

namespace edvora {

// Secrets in the system keychain (Secret Service, KWallet, ...). On a
// computer without a keychain service every call answers Unavailable, and
// after the first such answer the keychain is not asked again during the run.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("edvora"));

    Status read(const QString &key, QString *secret, QString *error = nullptr) override;
    Status write(const QString &key, const QString &secret, QString *error = nullptr) override;
    Status remove(const QString &key, QString *error = nullptr) override;

private:
    QString m_service;
    bool m_unavailable = false;
};

} // namespace edvora
