#include "Authenticator.h"

#include "module/TMyData.h"
#include "security/PasswordHash.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlRecord>

namespace edvora {

namespace {

// Older releases stored the unsalted MD5 digest (32 hex digits) that the
// server computed from the password's UTF-8 text.
bool isLegacyDigest(const QString &stored)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return hex.match(stored).hasMatch();
}

bool matchesLegacyDigest(const QString &password, const QString &stored)
{
    const QByteArray computed = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
    const QByteArray expected = stored.toLatin1().toLower();
    // Compared without an early exit, like the hash check.
    unsigned char difference = computed.size() == expected.size() ? 0 : 1;
    for (qsizetype i = 0; i < qMin(computed.size(), expected.size()); ++i)
        difference |= static_cast<unsigned char>(computed.at(i) ^ expected.at(i));
    return difference == 0;
}

} // namespace

Authenticator::Outcome Authenticator::check(const QString &login, const QString &password, LoggedInUser *user,
                                            QString *error) const
{
    if (!m_data.runCustom(QStringLiteral("select uid, stat, passwd from usertb where uid=?"), {login}, error))
        return Outcome::Failed;
    QSqlQuery &query = m_data.qryCustom();
    if (!query.next())
        return Outcome::Invalid;
    const QSqlRecord row = query.record();
    const QString uid = row.value(QStringLiteral("uid")).toString();
    const int stat = row.value(QStringLiteral("stat")).toInt();
    const QString stored = row.value(QStringLiteral("passwd")).toString();

    bool upgrade = false;
    if (PasswordHash::isHash(stored)) {
        if (!PasswordHash::verify(password, stored))
            return Outcome::Invalid;
        upgrade = PasswordHash::needsRehash(stored);
    } else if (isLegacyDigest(stored)) {
        if (!matchesLegacyDigest(password, stored))
            return Outcome::Invalid;
        upgrade = true;
    } else {
        return Outcome::Invalid; // no password set: nobody logs in with it
    }
    // The right password proves who it is: an old digest (or a hash of an
    // older cost) is replaced by today's form. A failure here does not stop
    // the login; the next one tries again.
    if (upgrade)
        storeHash(uid, password, stored, nullptr);
    if (user) {
        user->uid = uid;
        user->stat = stat;
    }
    return Outcome::Valid;
}

bool Authenticator::storeHash(const QString &uid, const QString &password, const QString &replacing,
                              QString *error) const
{
    const QString hashed = PasswordHash::hash(password);
    if (hashed.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password could not be hashed (out of memory)");
        return false;
    }
    // Only the form that was checked is replaced: a change made meanwhile on
    // another computer wins.
    return m_data.runCustom(QStringLiteral("update usertb set passwd=? where uid=? and passwd=?"),
                            {hashed, uid, replacing}, error)
           && m_data.qryCustom().numRowsAffected() > 0;
}

Authenticator::Change Authenticator::changePassword(const QString &login, const QString &currentPassword,
                                                    const QString &newPassword, QString *error) const
{
    if (newPassword.trimmed().isEmpty())
        return Change::Refused;
    LoggedInUser user;
    switch (check(login, currentPassword, &user, error)) {
    case Outcome::Failed:
        return Change::Failed;
    case Outcome::Invalid:
        return Change::InvalidCurrent;
    case Outcome::Valid:
        break;
    }
    if (newPassword == currentPassword)
        return Change::Unchanged;
    // The stored form as check() left it (it may have just been upgraded).
    if (!m_data.runCustom(QStringLiteral("select passwd from usertb where uid=?"), {user.uid}, error))
        return Change::Failed;
    if (!m_data.qryCustom().next())
        return Change::InvalidCurrent;
    const QString stored = m_data.qryCustom().value(0).toString();
    QString storeError;
    if (!storeHash(user.uid, newPassword, stored, &storeError)) {
        if (storeError.isEmpty())
            return Change::InvalidCurrent; // changed elsewhere meanwhile
        if (error)
            *error = storeError;
        return Change::Failed;
    }
    return Change::Changed;
}

} // namespace edvora
