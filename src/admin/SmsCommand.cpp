/*
 * Drives the SMS gateway from the command line with three actions chosen by one positional word.
 * balance and send each build an SmsSession and pass it to exchange, which connects the session's
 * log and failure signals, starts the request, waits for it, and turns any failure it caught into
 * the exit code. key reads the account key from standard input and stores it through
 * SmsAccountKey. The command's single KeychainSecretStore member is handed by pointer to each
 * session and key store it creates. balance uses no school database, while send opens it to find
 * the parents' numbers of the class.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "settings/AppSettings.h"
#include "shell/logic/startup/KeychainSecretStore.h"
#include "sms/logic/ParentNumbers.h"
#include "sms/logic/SmsSession.h"

#include <QTextStream>

#include <cstdio>

namespace edvora {

namespace {

// The SMS screen's exchanges from a script: the balance of the gateway
// account, one message to the parents of a class (the same batches, log
// lines and history row as the screen), and storing the account key.
class SmsCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("sms"); }
    QString usage() const override
    {
        return QStringLiteral("balance | send --class CAPTION --message TEXT [--dry-run] | key");
    }
    QString summary() const override
    {
        return QStringLiteral("the SMS gateway: \"balance\" shows the credits left; \"send\" sends the message to the "
                              "parents of the class, as the Send SMS screen does (--dry-run: only print the batches "
                              "of numbers); \"key\" stores the account key read from standard input in the keychain");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("class"), QStringLiteral("message")},
                                   {QStringLiteral("dry-run")});
        if (!options.ok())
            return context.usageError(options.error());
        // value(0) gives an empty string rather than reading out of range when no word was given;
        // the count is checked on the next line.
        const QString action = options.positional().value(0);
        if (options.positional().size() != 1)
            return context.usageError(QStringLiteral("sms takes one of balance, send or key"));
        if (action == QLatin1String("balance"))
            return balance(context);
        if (action == QLatin1String("send"))
            return send(options, context);
        if (action == QLatin1String("key"))
            return storeKey(context);
        return context.usageError(QStringLiteral("unknown sms action \"%1\"").arg(action));
    }

private:
    // Runs one request of the session, printing its log lines; 0 when it
    // ended without an error.
    static int exchange(SmsSession &session, AdminContext &context, const std::function<bool()> &start)
    {
        QString error;
        // Each log line is printed as it arrives; a failure only replaces error, so the last
        // message emitted is the one reported.
        QObject::connect(&session, &SmsSession::logged, [&context](const QString &line) { context.progress(line); });
        QObject::connect(&session, &SmsSession::failed, [&error](const QString &message) { error = message; });
        // The session is waited on only when start reports that the request began.
        if (start())
            session.wait();
        return error.isEmpty() ? 0 : context.fail(error);
    }

    int balance(AdminContext &context)
    {
        // A default QSqlDatabase is passed, so checking the balance needs no connection to the
        // school database.
        SmsSession session(QSqlDatabase(), context.settings(), &m_keychain);
        return exchange(session, context, [&session] { return session.checkBalance(); });
    }

    int send(const AdminOptions &options, AdminContext &context)
    {
        const QString caption = options.value(QStringLiteral("class"));
        const QString message = options.value(QStringLiteral("message"));
        if (caption.isEmpty())
            return context.usageError(QStringLiteral("sms send needs --class CAPTION"));
        const bool dryRun = options.has(QStringLiteral("dry-run"));
        // A blank or whitespace-only message is allowed with --dry-run, since then nothing is
        // sent.
        if (message.trimmed().isEmpty() && !dryRun)
            return context.usageError(QStringLiteral("sms send needs --message TEXT"));

        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        QVariant classCode;
        QStringList batches;
        QString error;
        // The class code must be found before the batches are read; error holds the message of
        // whichever step failed.
        if (!ParentNumbers::classCode(db, caption, &classCode, &error)
            || !ParentNumbers::batches(db, classCode, &batches, &error))
            return context.fail(error);
        // A class whose parents have no mobile numbers fails even in a dry run.
        if (batches.isEmpty())
            return context.fail(QStringLiteral("No parent of class \"%1\" has a mobile number.").arg(caption));
        if (dryRun) {
            for (const QString &batch : batches)
                context.out() << batch << '\n';
            context.out().flush();
            return 0;
        }

        SmsSession session(db, context.settings(), &m_keychain);
        const int status = exchange(session, context, [&] {
            // The batches are joined with newlines into the one text that send receives.
            return session.send(message, batches.join(QLatin1Char('\n')));
        });
        // A request that ended without a failure signal still fails here when the gateway did not
        // accept the message.
        if (status == 0 && !session.accepted())
            return context.fail(QStringLiteral("the gateway did not accept the message"));
        return status;
    }

    // Read from standard input, so that the key shows neither on the
    // command line nor in the shell's history.
    int storeKey(AdminContext &context)
    {
        QTextStream in(stdin);
        // Only the first line is read, trimmed of spaces and the line end.
        const QString key = in.readLine().trimmed();
        if (key.isEmpty())
            return context.usageError(QStringLiteral("sms key reads the account key from standard input"));
        SmsAccountKey::Where where;
        QString error;
        if (!SmsAccountKey(context.settings(), &m_keychain).store(key, &where, &error))
            return context.fail(error);
        // where tells whether the key went to the keychain or to the settings file, and the
        // message names the file in the second case.
        context.progress(where == SmsAccountKey::Where::Keychain
                             ? QStringLiteral("The SMS gateway key is stored in the keychain.")
                             : QStringLiteral("There is no keychain on this computer: the SMS gateway key is kept in "
                                              "%1, readable by its owner only.")
                                   .arg(context.settings().path()));
        return 0;
    }

    KeychainSecretStore m_keychain;
};

} // namespace

std::unique_ptr<AdminCommand> makeSmsCommand()
{
    return std::make_unique<SmsCommand>();
}

} // namespace edvora
