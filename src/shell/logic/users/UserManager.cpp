/*
 * Sets up the role and user datasets of the user manager, keeps login ids upper case, and writes
 * passwords as hashes by direct statements outside the dataset. The constructor configures both
 * datasets and records the login id when an edit begins; storedLoginId uses that record so
 * setPassword targets the row as it is on the server, even while its login id is being typed over.
 * open needs the audit identity first, then roles before users.
 */
#include "UserManager.h"

#include "audit/AuditTrail.h"

#include "security/PasswordHash.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

bool passwordAcceptable(const QString &password, const QString &confirmation)
{
    // Blanks count only for the all-blank test: " a " is accepted as typed, "   " is refused, as
    // is any mismatch with the confirmation.
    return !password.trimmed().isEmpty() && password == confirmation;
}

QString passwordRefusedMessage() { return QStringLiteral("Password invalid/mismatch"); }
QString passwordQuestion() { return QStringLiteral("Want to change the password ?"); }
QString passwordChangedMessage(const QString &uid) { return QStringLiteral("Password changed for ") + uid; }

UserAccounts::UserAccounts(QSqlDatabase db) : m_db(db), m_roles(db), m_users(db)
{
    m_roles.setObjectName(QStringLiteral("tbRoles"));
    m_roles.setTable(QStringLiteral("edvora_roles"));
    m_roles.setOrderBy(QStringLiteral("role, role_id"));

    m_users.setObjectName(QStringLiteral("usertb1"));
    m_users.setTable(QStringLiteral("usertb"));
    // Messages name the fields as the screen shows them ("Login id CLERK already exists").
    m_users.setDisplayLabel(QStringLiteral("UID"), QStringLiteral("Login id"));
    m_users.setDisplayLabel(QStringLiteral("UNAME"), QStringLiteral("User name"));
    m_users.setRecordName(QStringLiteral("User"), QStringLiteral("UNAME"));
    m_users.setOrderBy(QStringLiteral("UID"));
    // Only the password statement touches the digest.
    m_users.setDeferredFields({QStringLiteral("PASSWD")});
    m_users.addLookupField(QStringLiteral("role_descr"), QStringLiteral("role_id"), QStringLiteral("edvora_roles"),
                           QStringLiteral("role_id"), QStringLiteral("role"));

    // Each UID value passing through is upper-cased, e.g. "clerk" becomes "CLERK"; the field name
    // is matched case-insensitively, other fields pass unchanged, and nothing is refused.
    m_users.validate = [](Dataset &, const QString &field, QVariant &value, QString *) {
        if (field.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0 && !value.isNull())
            value = value.toString().toUpper();
        return true;
    };
    // A new row starts with user type 0, a normal user.
    m_users.afterInsert = [](Dataset &users) { users.setValue(QStringLiteral("STAT"), 0); };

    // Edit state starts before the first typed value is stored, so the row
    // still holds the login id it has on the server.
    QObject::connect(&m_users, &Dataset::stateChanged, &m_users, [this](DatasetState state) {
        if (state == DatasetState::Edit)
            m_uidBeforeEdit = m_users.value(QStringLiteral("UID")).toString();
    });
}

bool UserAccounts::open(QString *error)
{
    // Users created or changed, and new passwords, go on the audit trail
    // under this login.
    if (!AuditTrail::identify(m_db, error))
        return false;
    const bool ok = m_roles.open() && m_users.open();
    // The roles' error comes first: the users are opened only after the roles succeeded.
    if (!ok && error)
        *error = m_roles.lastError().isEmpty() ? m_users.lastError() : m_roles.lastError();
    return ok;
}

void UserAccounts::close()
{
    m_users.close();
    m_roles.close();
}

QString UserAccounts::storedLoginId() const
{
    switch (m_users.state()) {
    case DatasetState::Browse:
        return m_users.value(QStringLiteral("UID")).toString();
    case DatasetState::Edit:
        return m_uidBeforeEdit;
    case DatasetState::Insert:
    case DatasetState::Inactive:
        break;
    }
    return {};
}

int UserAccounts::setPassword(const QString &password, QString *uid, QString *error) const
{
    const QString stored = storedLoginId();
    if (uid)
        *uid = stored;
    // With no stored login id (an insert or no current user) nothing is written and 0 is returned
    // before the password is even looked at.
    if (stored.isEmpty())
        return 0;
    if (password.trimmed().isEmpty()) {
        if (error)
            *error = passwordRefusedMessage();
        return -1;
    }
    const QString hashed = PasswordHash::hash(password);
    if (hashed.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password could not be hashed (out of memory)");
        return -1;
    }
    QSqlQuery query(m_db);
    // The same password again changes nothing (a new salt would make every
    // save look like a change).
    query.prepare(QStringLiteral("SELECT passwd FROM usertb WHERE uid = ?"));
    query.addBindValue(stored);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text().trimmed();
        return -1;
    }
    // A missing row or a non-matching stored value falls through to the update, whose count of
    // changed rows is returned (0 when the row is missing).
    if (query.next() && PasswordHash::verify(password, query.value(0).toString()))
        return 0;
    query.prepare(QStringLiteral("UPDATE usertb SET passwd = ? WHERE uid = ?"));
    query.addBindValue(hashed);
    query.addBindValue(stored);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text().trimmed();
        return -1;
    }
    return query.numRowsAffected();
}

} // namespace edvora
