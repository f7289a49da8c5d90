#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace edvora {

// The two database accounts of a school's shared server, so that no office
// computer holds the power to drop tables or hand out rights:
//
//  - the owner account installs and upgrades the schema (edvora-admin init)
//    and nothing else: all rights on the school's database only, no rights
//    on other databases, no GRANT;
//  - the office account is what every office computer's edvora.ini names:
//    it reads and writes rows and runs the stored routines (SELECT, INSERT,
//    UPDATE, DELETE, EXECUTE, and CREATE TEMPORARY TABLES, which the
//    admission routines use for their working lists) -- no CREATE, ALTER,
//    DROP or GRANT.
//
// Run on a connection of the server's administrator. An account that exists
// gets the new password and exactly these rights again. The password is
// sent as the server's own stored form (the double SHA-1 of
// mysql_native_password), never as clear text in a statement.
class AccountSetup {
public:
    struct Account {
        QString user;
        QString password;
    };

    AccountSetup(QSqlDatabase db, QString database, QString host);

    static constexpr char OfficePrivileges[] = "SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES";

    // Account names: letters, digits and _; the host: a name, address or
    // pattern such as 192.168.1.% (no quotes of any kind).
    static bool isValidUser(const QString &user);
    static bool isValidHost(const QString &host);
    // The server's stored form of a mysql_native_password password.
    static QString nativePasswordHash(const QString &password);

    bool createOwner(const Account &owner, QString *error) const;
    bool createOffice(const Account &office, QString *error) const;

    // The statements createOwner/createOffice run (with the hash, not the password).
    QStringList ownerStatements(const Account &owner) const;
    QStringList officeStatements(const Account &office) const;

private:
    bool grantClusterMembers(const Account &account, QString *error) const;
    bool check(const Account &account, QString *error) const;
    bool run(const QStringList &statements, QString *error) const;
    QString accountName(const QString &user) const;
    QStringList accountStatements(const Account &account, const QString &privileges) const;

    QSqlDatabase m_db;
    QString m_database;
    QString m_host;
};

} // namespace edvora
