#include "Authenticator.h"

#include "module/TMyData.h"

#include <QSqlRecord>

namespace edvora {

Authenticator::Outcome Authenticator::check(const QString &login, const QString &password, LoggedInUser *user,
                                            QString *error) const
{
    if (!m_data.runCustom(QStringLiteral("select * from usertb where uid=? and passwd=md5(?)"),
                          {login, password}, error))
        return Outcome::Failed;
    QSqlQuery &query = m_data.qryCustom();
    if (!query.next())
        return Outcome::Invalid;
    if (user) {
        const QSqlRecord row = query.record();
        user->uid = row.value(QStringLiteral("uid")).toString();
        user->stat = row.value(QStringLiteral("stat")).toInt();
    }
    return Outcome::Valid;
}

Authenticator::Change Authenticator::changePassword(const QString &login, const QString &currentPassword,
                                                    const QString &newPassword, QString *error) const
{
    LoggedInUser user;
    switch (check(login, currentPassword, &user, error)) {
    case Outcome::Failed:
        return Change::Failed;
    case Outcome::Invalid:
        return Change::InvalidCurrent;
    case Outcome::Valid:
        break;
    }
    if (!m_data.runCustom(QStringLiteral("update usertb set passwd=md5(?) where uid=? and passwd=md5(?)"),
                          {newPassword, user.uid, currentPassword}, error))
        return Change::Failed;
    return m_data.qryCustom().numRowsAffected() > 0 ? Change::Changed : Change::Unchanged;
}

} // namespace edvora
