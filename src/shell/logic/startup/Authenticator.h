#pragma once

#include <QString>

namespace edvora {

class TMyData;

namespace LoginMessages {
inline const QString InvalidUser = QStringLiteral("Invalid User...Try again");
inline const QString InvalidCurrentPassword = QStringLiteral("Invalid current password...Can't change it.");
inline const QString PasswordsNotMatching = QStringLiteral("Passwords are not matching...Type again.");
inline const QString PasswordChanged = QStringLiteral("Password successfully changed.");
} // namespace LoginMessages

// The user who logged in: login id and user type (1 super user, anything
// else a normal user).
struct LoggedInUser {
    QString uid;
    int stat = 0;
    bool isSuperUser() const { return stat == 1; }
};

// Checks logins and changes passwords against the user table. Passwords are
// compared as the server's MD5 digest of the text entered; the entered texts
// are bound as values, never joined into the statement. Runs on the data
// module's scratch query.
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
        Failed,          // the database refused; error holds its message
    };
    // Changes the password of the login only when the current password is
    // the right one, so nobody changes another user's password by typing
    // that user's login.
    Change changePassword(const QString &login, const QString &currentPassword, const QString &newPassword,
                          QString *error = nullptr) const;

private:
    TMyData &m_data;
};

} // namespace edvora
