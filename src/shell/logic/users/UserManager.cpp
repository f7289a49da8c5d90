#include "UserManager.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

bool fail(QString *error, const QSqlQuery &query)
{
    if (error)
        *error = query.lastError().text().trimmed();
    return false;
}

// An empty field is stored as NULL, so the server's own rules decide about
// a missing login id.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QVariant roleOrNull(const QVariant &role)
{
    return role.isNull() ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(role.toLongLong());
}

} // namespace

bool UserStore::loadRoles(QList<UserRole> *roles, QString *error) const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT role_id, role FROM edvora_roles ORDER BY role, role_id")))
        return fail(error, query);
    roles->clear();
    while (query.next())
        roles->append({query.value(0).toLongLong(), query.value(1).toString()});
    return true;
}

bool UserStore::loadUsers(QList<UserRow> *users, QString *error) const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT UID, UNAME, role_id, STAT FROM usertb ORDER BY UID")))
        return fail(error, query);
    users->clear();
    while (query.next()) {
        const QVariant role = query.value(2);
        users->append({query.value(0).toString(), query.value(1).toString(),
                       role.isNull() ? QVariant() : QVariant(role.toLongLong()),
                       query.value(3).toInt()});
    }
    return true;
}

bool UserStore::insertUser(const UserRow &user, QString *error) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO usertb (UID, UNAME, role_id, STAT) VALUES (?, ?, ?, ?)"));
    query.addBindValue(textOrNull(user.uid));
    query.addBindValue(textOrNull(user.name));
    query.addBindValue(roleOrNull(user.roleId));
    query.addBindValue(user.stat);
    return query.exec() || fail(error, query);
}

bool UserStore::updateUser(const QString &storedUid, const UserRow &user, QString *error) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE usertb SET UID = ?, UNAME = ?, role_id = ?, STAT = ? WHERE UID = ?"));
    query.addBindValue(textOrNull(user.uid));
    query.addBindValue(textOrNull(user.name));
    query.addBindValue(roleOrNull(user.roleId));
    query.addBindValue(user.stat);
    query.addBindValue(storedUid);
    return query.exec() || fail(error, query);
}

int UserStore::setPassword(const QString &uid, const QString &password, QString *error) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE usertb SET passwd = md5(?) WHERE uid = ?"));
    query.addBindValue(password);
    query.addBindValue(uid);
    if (!query.exec()) {
        fail(error, query);
        return -1;
    }
    return query.numRowsAffected();
}

bool passwordAcceptable(const QString &password, const QString &confirmation)
{
    return !password.trimmed().isEmpty() && password == confirmation;
}

QString passwordRefusedMessage() { return QStringLiteral("Password invalid/mismatch"); }
QString passwordQuestion() { return QStringLiteral("Want to change the password ?"); }
QString passwordChangedMessage(const QString &uid) { return QStringLiteral("Password changed for ") + uid; }

bool UserRecordSet::open(QString *error)
{
    QList<UserRow> rows;
    if (!m_store.loadUsers(&rows, error))
        return false;
    m_rows = rows;
    m_position = m_rows.isEmpty() ? -1 : 0;
    m_state = State::Browse;
    return true;
}

void UserRecordSet::close()
{
    m_rows.clear();
    m_position = -1;
    m_state = State::Inactive;
}

UserRow UserRecordSet::current() const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer;
    return m_position >= 0 ? m_rows.at(m_position) : UserRow{};
}

QString UserRecordSet::storedUid() const
{
    if (m_state == State::Insert || m_position < 0)
        return {};
    return m_rows.at(m_position).uid;
}

bool UserRecordSet::moveTo(int position, QString *error)
{
    if (!isOpen())
        return false;
    if ((m_state == State::Edit || m_state == State::Insert) && !post(error))
        return false;
    if (m_rows.isEmpty())
        return true;
    m_position = std::clamp(position, 0, count() - 1);
    return true;
}

bool UserRecordSet::first(QString *error) { return moveTo(0, error); }
bool UserRecordSet::prior(QString *error) { return moveTo(m_position - 1, error); }
bool UserRecordSet::next(QString *error) { return moveTo(m_position + 1, error); }
bool UserRecordSet::last(QString *error) { return moveTo(count() - 1, error); }

void UserRecordSet::edit()
{
    if (m_state != State::Browse)
        return;
    if (m_position < 0) {
        insert(nullptr);
        return;
    }
    m_buffer = m_rows.at(m_position);
    m_state = State::Edit;
}

bool UserRecordSet::insert(QString *error)
{
    if (!isOpen())
        return false;
    if ((m_state == State::Edit || m_state == State::Insert) && !post(error))
        return false;
    m_returnPosition = m_position;
    m_buffer = UserRow{};
    m_state = State::Insert;
    return true;
}

void UserRecordSet::setCurrent(const UserRow &row)
{
    if (m_state == State::Browse)
        edit();
    if (m_state == State::Edit || m_state == State::Insert)
        m_buffer = row;
}

bool UserRecordSet::post(QString *error)
{
    if (m_state == State::Edit) {
        if (m_buffer != m_rows.at(m_position)
            && !m_store.updateUser(m_rows.at(m_position).uid, m_buffer, error))
            return false;
        m_rows[m_position] = m_buffer;
    } else if (m_state == State::Insert) {
        if (!m_store.insertUser(m_buffer, error))
            return false;
        m_position = m_returnPosition < 0 ? 0 : m_returnPosition + 1;
        m_rows.insert(m_position, m_buffer);
    } else {
        return true;
    }
    m_state = State::Browse;
    return true;
}

void UserRecordSet::cancel()
{
    if (m_state == State::Insert)
        m_position = m_returnPosition;
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
}

} // namespace edvora
