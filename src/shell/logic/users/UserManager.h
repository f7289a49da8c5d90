#pragma once

#include "dataset/Dataset.h"

#include <QSqlDatabase>
#include <QString>

namespace edvora {

// A password may keep blanks at its ends, but one that is all blank, or
// that differs from its confirmation, is refused with this message.
bool passwordAcceptable(const QString &password, const QString &confirmation);
QString passwordRefusedMessage();
QString passwordQuestion();
QString passwordChangedMessage(const QString &uid);

// The people who may log in, as the user manager keeps them: the role list
// `tbRoles` (edvora_roles by name) and the users `usertb1` (usertb by login
// id, with the role's name looked up as `role_descr`).
//
// Login ids are kept in upper case, as the login window enters them. A new
// user starts as a normal user. The password hash is never read into the
// dataset; it is written only by setPassword.
class UserAccounts {
public:
    explicit UserAccounts(QSqlDatabase db);

    Dataset &roles() { return m_roles; }
    Dataset &users() { return m_users; }
    const Dataset &users() const { return m_users; }

    // Roles first: the users' role names are looked up in them.
    bool open(QString *error);
    // Users first, then roles; a change not yet posted is dropped.
    void close();

    // The login id the current user has on the server, whatever is being
    // typed over it; empty while a new user is being inserted (it has no row
    // yet) or when there is no user.
    QString storedLoginId() const;

    // Stores a salted hash of the password, as typed (PasswordHash; bound,
    // never in the statement's text), for the stored login id of the current
    // user (*uid receives it). Returns the number of rows the server changed:
    // 0 when the user has no row yet; -1 on an error, or for an empty password.
    int setPassword(const QString &password, QString *uid, QString *error) const;

private:
    QSqlDatabase m_db;
    Dataset m_roles;
    Dataset m_users;
    QString m_uidBeforeEdit;
};

} // namespace edvora
