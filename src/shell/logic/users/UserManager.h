#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace edvora {

struct UserRole {
    qint64 id = 0;
    QString name;
};

// One row of usertb as the user manager shows it. The password digest is
// never read back.
struct UserRow {
    QString uid;      // login id, up to 5 characters
    QString name;     // up to 15 characters
    QVariant roleId;  // role_id of edvora_roles, or null
    int stat = 0;     // 1 super user, 0 normal user

    bool operator==(const UserRow &) const = default;
};

// The user table's statements. Every value goes to the server as a bound
// parameter.
class UserStore {
public:
    explicit UserStore(QSqlDatabase db) : m_db(std::move(db)) {}

    bool loadRoles(QList<UserRole> *roles, QString *error) const;
    bool loadUsers(QList<UserRow> *users, QString *error) const;
    bool insertUser(const UserRow &user, QString *error) const;
    // storedUid: the login id the row has on the server (it may be changed).
    bool updateUser(const QString &storedUid, const UserRow &user, QString *error) const;
    // Stores the server's md5 digest of the password for that login id.
    // Returns the number of rows the server changed (0 when the password
    // was already that one or there is no such user), or -1 on an error.
    int setPassword(const QString &uid, const QString &password, QString *error) const;

private:
    QSqlDatabase m_db;
};

// A password may keep blanks at its ends, but one that is all blank, or
// that differs from its confirmation, is refused with this message.
bool passwordAcceptable(const QString &password, const QString &confirmation);
QString passwordRefusedMessage();
QString passwordQuestion();
QString passwordChangedMessage(const QString &uid);

// The users as the user manager's record navigator walks them: one current
// row, browse / edit / insert, post and cancel. Moving to another row posts
// a pending change first, as a data-bound form does; closing drops it.
class UserRecordSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit UserRecordSet(QSqlDatabase db) : m_store(std::move(db)) {}

    const UserStore &store() const { return m_store; }

    bool open(QString *error);
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int count() const { return int(m_rows.size()); }
    int position() const { return m_position; } // -1 when there are no rows
    bool atFirst() const { return m_position <= 0; }
    bool atLast() const { return m_position < 0 || m_position >= count() - 1; }

    // The row shown: the edit buffer while editing or inserting.
    UserRow current() const;
    // The login id the current row has on the server; empty while a new row
    // is being inserted or when there are no rows.
    QString storedUid() const;

    // Navigation: false (with error) when a pending change could not be posted.
    bool first(QString *error);
    bool prior(QString *error);
    bool next(QString *error);
    bool last(QString *error);

    // Starts editing the current row (inserting, when there is none).
    void edit();
    // Posts a pending change first; then a new empty row becomes current.
    bool insert(QString *error);
    // Changes the shown row; starts editing when browsing.
    void setCurrent(const UserRow &row);
    bool post(QString *error);
    void cancel();

private:
    bool moveTo(int position, QString *error);

    UserStore m_store;
    QList<UserRow> m_rows;
    int m_position = -1;
    State m_state = State::Inactive;
    UserRow m_buffer;
    int m_returnPosition = -1; // where Cancel of an insert goes back to
};

} // namespace edvora
