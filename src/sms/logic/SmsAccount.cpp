/*
 * Resolves the gateway settings. SmsAccountKey::read prefers a key typed into the settings file,
 * moving it into the secret store, over one already in the store. store writes to the secret
 * store, or, when no store is usable, to the settings file after limiting the file to its owner.
 * SmsAccount::load checks that the address is an http or https URL with a host, then reads the
 * key, sender and debug setting, stopping as soon as the address or the key fails.
 */
#include "SmsAccount.h"

#include "module/SecretStore.h"

#include <QFile>

namespace edvora {

namespace K = SettingKeys;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

SmsAccountKey::SmsAccountKey(const AppSettings &settings, SecretStore *secrets)
    : m_settings(settings), m_secrets(secrets)
{
}

QString SmsAccountKey::read(QString *error) const
{
    const std::optional<QString> inFile = m_settings.file().value(s(K::ApiKey.section), s(K::ApiKey.key));
    const QString typed = inFile ? inFile->trimmed() : QString();
    // A blank value or the placeholder counts as no key typed, so only a real value is moved.
    if (!typed.isEmpty() && typed != placeholder()) {
        // A key typed into the file: the keychain takes it over. Without a
        // keychain it stays there, for the owner's eyes only.
        Where where = Where::SettingsFile;
        QString storeError;
        // A failed move still returns the typed key. error is set, but a caller that only checks
        // for an empty key, as load does, goes on with it.
        if (!store(typed, &where, &storeError) && error)
            *error = storeError;
        return typed;
    }

    QString secret;
    // The store is asked only when the file holds no key. An empty secret or any status other than
    // Ok falls through to the error.
    if (m_secrets && m_secrets->read(secretName(), &secret) == SecretStore::Status::Ok && !secret.isEmpty())
        return secret;
    fail(error, QStringLiteral("No SMS gateway account key is stored. Put it in edvora.ini as "
                               "[Connection] apikey=... (the program moves it into the keychain) "
                               "or store it with \"edvora-admin sms key\"."));
    return {};
}

bool SmsAccountKey::store(const QString &key, Where *where, QString *error) const
{
    const QString section = s(K::ApiKey.section);
    const QString name = s(K::ApiKey.key);
    if (key.trimmed().isEmpty())
        return fail(error, QStringLiteral("The SMS gateway account key is empty."));

    QString storeError;
    // A null store is treated as Unavailable and takes the settings-file path below.
    const SecretStore::Status status = m_secrets ? m_secrets->write(secretName(), key, &storeError)
                                                 : SecretStore::Status::Unavailable;
    if (status == SecretStore::Status::Ok) {
        if (where)
            *where = Where::Keychain;
        // Once the store holds the key, the file's copy is removed. The result is that removal's,
        // so a key written to the store can still return false.
        return m_settings.file().remove(section, name, error);
    }

    // No keychain: the file keeps the key, readable by its owner only. The
    // mode is set before the key goes in.
    if (where)
        *where = Where::SettingsFile;
    // A missing file is first created holding only the placeholder, so its permissions can be set
    // before the key is written.
    if (!QFile::exists(m_settings.path()) && !m_settings.file().write(section, name, placeholder(), error))
        return false;
    if (!QFile::setPermissions(m_settings.path(), QFile::ReadOwner | QFile::WriteOwner))
        return fail(error, QStringLiteral("cannot restrict %1 to its owner; the SMS key was not stored")
                               .arg(m_settings.path()));
    const std::optional<QString> current = m_settings.file().value(section, name);
    // A file already holding this key is left untouched, so reading a typed key without a keychain
    // does not rewrite the file each time.
    if (current && current->trimmed() == key)
        return true;
    return m_settings.file().write(section, name, key, error);
}

std::optional<SmsAccount> SmsAccount::load(const AppSettings &settings, SecretStore *secrets, QString *error)
{
    SmsAccount account;
    const QString address = settings.text(K::SmsUrl).trimmed();
    if (address.isEmpty()) {
        fail(error, QStringLiteral("The SMS gateway's address is not set. Put it in edvora.ini as "
                                   "[Connection] smsurl=https://..."));
        return std::nullopt;
    }
    // StrictMode makes a malformed address invalid instead of repairing it, so the check below
    // refuses it.
    account.baseUrl = QUrl(address, QUrl::StrictMode);
    const QString scheme = account.baseUrl.scheme().toLower();
    if (!account.baseUrl.isValid() || account.baseUrl.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fail(error, QStringLiteral("The SMS gateway's address \"%1\" ([Connection] smsurl in edvora.ini) "
                                   "is not an http or https address.")
                        .arg(address));
        return std::nullopt;
    }
    account.apiKey = SmsAccountKey(settings, secrets).read(error);
    // read has already set error when it returns an empty key.
    if (account.apiKey.isEmpty())
        return std::nullopt;
    account.sender = settings.text(K::SmsSender);
    // Only an exact match of the whole setting turns the probe on.
    account.debugProbe = settings.text(K::Debug) == debugProbeValue();
    return account;
}

} // namespace edvora
