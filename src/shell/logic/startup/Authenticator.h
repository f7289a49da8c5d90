#pragma once

#include <QString>

namespace edvora {

class TMyData;

namespace LoginMessages {
inline const QString InvalidUser = QStringLiteral("Invalid User...Try again");
inline const QString InvalidCurrentPassword = QStringLiteral("Invalid current password...Can't change it.");
inline const QString PasswordsNotMatching = QStringLiteral("Passwords are not matching...Type again.");
inline const QString PasswordChanged = QStringLiteral("Password successfully changed.");
inline const QString EmptyPassword = QStringLiteral("A password may not be empty...Type again.");
} // namespace LoginMessages

// The user who logged in: login id and user type (1 super user, anything
// else a normal user).
struct LoggedInUser {
    QString uid;
    int stat = 0;
    bool isSuperUser() const { return stat == 1; }
};

// Checks logins and changes passwords against the user table. The table
// keeps a salted, slow hash of each password (PasswordHash), computed and
// checked here in the program: neither the password nor its hash ever
// appears in the text of a statement (both are bound values) or in a log.
// A user whose row still holds the unsalted MD5 digest of older releases
// logs in with it once; that successful login replaces the digest by a hash.
// Runs on the data module's scratch query.
class Authenticator {
public:
    enum class Outcome {
        Valid,
        Invalid, // no such login with that password
        Failed,  // the database refused; error holds its message
    };

    explicit Authenticator(TMyData &data) : m_data(data) {}

    // The login is compared by the server (its collation decides case).
    Outcome check(const QString &login, const QString &password, LoggedInUser *user = nullptr,
                  QString *error = nullptr) const;

    enum class Change {
        Changed,
        Unchanged,       // the new password equals the old one: no row changed
        InvalidCurrent,  // login and current password do not match
        Refused,         // the new password is empty (or all blanks)
        Failed,          // the database refused; error holds its message
    };
    // Changes the password of the login only when the current password is
    // the right one, so nobody changes another user's password by typing
    // that user's login.
    Change changePassword(const QString &login, const QString &currentPassword, const QString &newPassword,
                          QString *error = nullptr) const;

private:
    // Replaces the stored form `replacing` of the user's password by a new hash.
    bool storeHash(const QString &uid, const QString &password, const QString &replacing, QString *error) const;

    TMyData &m_data;
};

} // namespace edvora
