#include "security/PasswordHash.h"

#include <sodium.h>

namespace edvora::PasswordHash {

namespace {

// Interactive limits: about a tenth of a second and 64 MiB on an office PC,
// slow enough to make guessing from a stolen table costly.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool ready()
{
    static const bool started = sodium_init() >= 0;
    return started;
}

} // namespace

QString hash(const QString &password)
{
    if (!ready())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), OpsLimit,
                          MemLimit) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify(const QString &password, const QString &stored)
{
    if (!ready() || !isHash(stored))
        return false;
    const QByteArray encoded = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(encoded.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool needsRehash(const QString &stored)
{
    if (!ready() || !isHash(stored))
        return false;
    const QByteArray encoded = stored.toLatin1();
    // 1: ours with another cost; -1: not a valid stored form at all.
    return crypto_pwhash_str_needs_rehash(encoded.constData(), OpsLimit, MemLimit) == 1;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace edvora::PasswordHash
