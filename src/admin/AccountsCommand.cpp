/*
 * Implements the accounts subcommand. It reads the two account names and the host from the
 * options, falling back to edvora_owner, edvora_office and localhost, and checks them through
 * AccountSetup. It then reads both passwords from standard input and connects to the server with
 * the database name cleared. AccountSetup creates the owner first and then the office account. The
 * connection is closed and removed before any failure is reported, and success prints two progress
 * lines. makeAccountsCommand hands out a fresh instance behind the AdminCommand interface.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "db/AccountSetup.h"
#include "db/ConnectionParams.h"
#include "settings/AppSettings.h"


#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace edvora {

namespace {

// A password from standard input, one a line; typed at a terminal it is not
// shown. Never taken from the command line, where other users see it.
QString readPassword(const QString &prompt)
{
    // Only a terminal gets a prompt and has echo turned off. Piped input gets neither, so a script
    // can feed both passwords as two lines.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "%s", qPrintable(prompt));
        std::fflush(stderr);
        // The settings saved here are put back once the line is read, so the terminal echoes again
        // afterwards; each call saves and restores on its own.
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    // At end of input std::getline leaves line empty, so an empty password comes back with no
    // error raised.
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The user's Enter was not echoed, so this newline keeps later output off the prompt line.
        std::fprintf(stderr, "\n");
    }
    return QString::fromStdString(line);
}

class AccountsCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("accounts"); }
    QString usage() const override { return QStringLiteral("[--owner NAME] [--office NAME] [--host HOST]"); }
    QString summary() const override
    {
        return QStringLiteral("create (or reset) the school database's two accounts, run as the server's "
                              "administrator: the owner (all rights on that database only, for init) and the "
                              "office account (rows and routines, no DDL, no GRANT); reads the owner's and then the "
                              "office account's password from standard input; --host is where the office "
                              "computers connect from (default localhost, e.g. 192.168.1.%)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("owner"), QStringLiteral("office"), QStringLiteral("host")});
        if (!options.ok())
            return context.usageError(options.error());
        if (!options.positional().isEmpty())
            return context.usageError(QStringLiteral("accounts takes only options"));
        const AccountSetup::Account owner{options.value(QStringLiteral("owner"), QStringLiteral("edvora_owner")), {}};
        const AccountSetup::Account office{options.value(QStringLiteral("office"), QStringLiteral("edvora_office")), {}};
        const QString host = options.value(QStringLiteral("host"), QStringLiteral("localhost"));
        if (!AccountSetup::isValidUser(owner.user) || !AccountSetup::isValidUser(office.user))
            return context.usageError(QStringLiteral("account names take letters, digits and _ only"));
        if (owner.user == office.user)
            return context.usageError(QStringLiteral("the owner and the office account need different names"));
        if (!AccountSetup::isValidHost(host))
            return context.usageError(QStringLiteral("\"%1\" is not a valid host").arg(host));

        // The passwords are read only after every name and host check has passed, so a usage error
        // never waits for typed input.
        AccountSetup::Account ownerWithPassword = owner;
        AccountSetup::Account officeWithPassword = office;
        ownerWithPassword.password = readPassword(QStringLiteral("Password for %1: ").arg(owner.user));
        officeWithPassword.password = readPassword(QStringLiteral("Password for %1: ").arg(office.user));

        // The administrator's connection, to the server rather than the database.
        ConnectionParams params = connectionFromSettings(context.settings());
        // The name is kept before clearing it: AccountSetup still needs it to grant rights on that
        // database, and the messages below show it.
        const QString database = params.database;
        params.database.clear();
        const QString connection = QStringLiteral("edvora-admin-accounts");
        QString error;
        bool ok = false;
        {
            QSqlDatabase db = openConnection(params, connection, &error);
            if (!db.isOpen())
                return context.fail(QStringLiteral("cannot reach the database server (%1): %2")
                                        .arg(params.describe(), error));
            const AccountSetup setup(db, database, host);
            // Because of &&, the office account is created only if the owner succeeded; error then
            // holds the message of whichever step failed.
            ok = setup.createOwner(ownerWithPassword, &error) && setup.createOffice(officeWithPassword, &error);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!ok)
            return context.fail(error);
        // With the defaults this prints, e.g., "edvora_owner@localhost owns the database school
        // (for edvora-admin init)" when the settings name the database school.
        context.progress(QStringLiteral("%1@%2 owns the database %3 (for edvora-admin init)")
                             .arg(owner.user, host, database));
        context.progress(QStringLiteral("%1@%2 may use it from the office computers (%3)")
                             .arg(office.user, host, QString::fromLatin1(AccountSetup::OfficePrivileges)));
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeAccountsCommand()
{
    return std::make_unique<AccountsCommand>();
}

} // namespace edvora
