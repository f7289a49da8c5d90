#pragma once

#include "settings/AppSettings.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace edvora {

class SecretStore;

namespace SettingKeys {
// The gateway's base address, http or https ("https://sms.example.net/api").
// The requests go to its "/balance/" and "/send/" below it.
inline constexpr Text SmsUrl{"Connection", "smsurl", ""};
} // namespace SettingKeys

// The gateway account's key is a secret, kept like the database password:
// in the system keychain where there is one, otherwise in the settings file
// made readable by its owner only. A key typed into edvora.ini under
// [Connection] apikey is taken over by the keychain the first time it is
// read, and then removed from the file.
class SmsAccountKey {
public:
    // The name of the key in the secret store.
    static QString secretName() { return QStringLiteral("sms-gateway/apikey"); }
    // What the settings file holds when no key was ever given.
    static QString placeholder() { return QString::fromLatin1(SettingKeys::ApiKey.fallback); }

    enum class Where { Keychain, SettingsFile };

    // secrets may be null: no keychain.
    SmsAccountKey(const AppSettings &settings, SecretStore *secrets);

    // The key; empty, with error set, when none is stored.
    QString read(QString *error) const;
    // Stores a new key; where tells where it went.
    bool store(const QString &key, Where *where, QString *error) const;

private:
    const AppSettings &m_settings;
    SecretStore *m_secrets;
};

// Everything one request to the gateway needs, read from the settings (and
// the secret store) when the request is made, so that a corrected setting
// counts at once.
struct SmsAccount {
    // The value of [Connection] debug that makes "Check Balance" also log the
    // raw reply and the request address (with the key masked).
    static QString debugProbeValue() { return QStringLiteral("probe846"); }

    QUrl baseUrl;
    QString apiKey;
    QString sender;
    bool debugProbe = false;

    // Nothing, with error set, when the address or the key is missing or wrong.
    static std::optional<SmsAccount> load(const AppSettings &settings, SecretStore *secrets, QString *error);
};

} // namespace edvora
