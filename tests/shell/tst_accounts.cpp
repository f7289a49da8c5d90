// The two accounts of a shared server: the owner installs and upgrades the
// schema; the office account runs the program (login, a fee receipt) but can
// neither change the schema nor hand out rights.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "db/AccountSetup.h"
#include "db/SchemaInstaller.h"
#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/ReceiptTables.h"
#include "module/TMyData.h"
#include "shell/logic/startup/Authenticator.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

// The test builds a fresh database with the demo schema, creates the owner and office accounts on
// it, and then works as each account.
class TestAccounts : public QObject {
    Q_OBJECT

private:
    // The test database's own connection has the rights to create and drop accounts; every
    // AccountSetup here is built on it.
    TestDatabase m_db;
    QTemporaryDir m_folder;
    // Both passwords contain a quote, a blank and a '#', so statements that carry passwords meet
    // characters that need quoting.
    const AccountSetup::Account m_owner{QStringLiteral("t_owner"), QStringLiteral("Own'er #1")};
    const AccountSetup::Account m_office{QStringLiteral("t_office"), QStringLiteral("Off\"ice #1")};

    // Copies the test database's parameters and swaps in only the user and password, so the same
    // database is opened under the given account.
    ConnectionParams as(const AccountSetup::Account &account) const
    {
        ConnectionParams params = m_db.params();
        params.user = account.user;
        params.password = account.password;
        return params;
    }

    // The user names and host are fixed to match m_owner and m_office at localhost. IF EXISTS lets
    // the call run before the accounts exist and again at the end.
    void dropAccounts()
    {
        QSqlQuery query(m_db.connection());
        query.exec(QStringLiteral("DROP USER IF EXISTS 't_owner'@'localhost', 't_office'@'localhost'"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("accounts"), &error), qPrintable(error));
        // The demo schema is installed before any account is created.
        QVERIFY2(SchemaInstaller(m_db.connection()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
        dropAccounts();
        // The host is localhost, the same host dropAccounts removes.
        const AccountSetup setup(m_db.connection(), m_db.params().database, QStringLiteral("localhost"));
        QVERIFY2(setup.createOwner(m_owner, &error), qPrintable(error));
        QVERIFY2(setup.createOffice(m_office, &error), qPrintable(error));
        // Run twice, it resets the password and the rights.
        QVERIFY2(setup.createOffice(m_office, &error), qPrintable(error));
    }

    void cleanupTestCase() { dropAccounts(); }

    // Here the statements are only generated and never run, with a host pattern. The plain
    // passwords must be absent from them, and the office password must appear only as its
    // nativePasswordHash.
    void passwordsNeverAppearInStatements()
    {
        const AccountSetup setup(m_db.connection(), m_db.params().database, QStringLiteral("192.168.1.%"));
        const QString statements = (setup.ownerStatements(m_owner) + setup.officeStatements(m_office)).join('\n');
        QVERIFY(!statements.contains(m_owner.password));
        QVERIFY(!statements.contains(m_office.password));
        QVERIFY(statements.contains(AccountSetup::nativePasswordHash(m_office.password)));
    }

    // Each row must be refused. There is a quote in the user, a quote in the host, and a password
    // of one blank, which counts as empty.
    void badNamesAndEmptyPasswordsAreRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("password");
        QTest::newRow("quote in name") << "x'y" << "localhost" << "p";
        QTest::newRow("quote in host") << "office" << "a'@'%" << "p";
        QTest::newRow("empty password") << "office" << "localhost" << " ";
    }
    void badNamesAndEmptyPasswordsAreRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, host);
        QFETCH(QString, password);
        QString error;
        // createOffice must return false and leave a message in error.
        QVERIFY(!AccountSetup(m_db.connection(), m_db.params().database, host).createOffice({user, password}, &error));
        QVERIFY(!error.isEmpty());
    }

    void programRunsOnTheOfficeAccount()
    {
        // The clock is pinned to 5 December 2026, so the receipt number gets the "2026-27/" prefix
        // checked below.
        const ScopedClock clock(QDate(2026, 12, 5));
        TMyData data(m_folder.filePath(QStringLiteral("edvora.ini")));
        QString error;
        // From here on, every query runs under the office account.
        QVERIFY2(data.connectTo(as(m_office), &error), qPrintable(error));

        // Login, with the demo's old digest replaced by a hash on the way.
        LoggedInUser user;
        QCOMPARE(Authenticator(data).check(QStringLiteral("ADMIN"), QStringLiteral("admin"), &user, &error),
                 Authenticator::Outcome::Valid);
        QCOMPARE(Authenticator(data).changePassword(QStringLiteral("CLERK"), QStringLiteral("clerk"),
                                                    QStringLiteral("clerk2"), &error),
                 Authenticator::Change::Changed);

        // A receipt: counters, the number routine, the temporary number's lock.
        FeeSession session;
        ReceiptTables tables(data.myconn(), session, data.late_feecode);
        QStringList errors;
        // Errors from the fee table are collected, so a failed post shows them in the failure
        // message.
        tables.tbfee().onError = [&errors](const QString &message) { errors << message; };
        QVERIFY2(tables.open(&error), qPrintable(error));
        ReceiptTable &fee = tables.tbfee();
        // insert starts a new row. Only STUDID and NOTERM are set by hand; FeeAutoFill fills the
        // rest before post.
        QVERIFY(fee.insert());
        fee.setValue(QStringLiteral("STUDID"), 1);
        fee.setValue(QStringLiteral("NOTERM"), 1);
        QVERIFY2(FeeAutoFill(tables).run(&error), qPrintable(error));
        QVERIFY2(fee.post(), qPrintable(errors.join('\n')));
        QVERIFY(fee.value(QStringLiteral("MR_NO")).toString().startsWith(QLatin1String("2026-27/")));
        tables.close();

        // No schema changes, no rights handed out.
        QSqlQuery query(data.myconn());
        // Each statement must fail with a "denied" message. That shows the failure comes from
        // missing rights and not from a missing table or bad syntax.
        for (const char *sql : {"DROP TABLE fee_detail", "CREATE TABLE t_x (a INT)", "ALTER TABLE fee ADD COLUMN x INT",
                                "DROP PROCEDURE setfinalmr",
                                "GRANT SELECT ON t_accounts.* TO 't_owner'@'localhost'"}) {
            QVERIFY2(!query.exec(QString::fromLatin1(sql)), sql);
            QVERIFY2(query.lastError().databaseText().contains("denied", Qt::CaseInsensitive),
                     qPrintable(query.lastError().text()));
        }
    }

    // The owner can run the full install on its own database but cannot create another database.
    void ownerInstallsTheSchema()
    {
        QString error;
        {
            // The inner scope destroys db and query before removeDatabase is called. Qt warns if a
            // connection is removed while still in use.
            QSqlDatabase db = openConnection(as(m_owner), QStringLiteral("owner"), &error);
            QVERIFY2(db.isOpen(), qPrintable(error));
            QVERIFY2(SchemaInstaller(db).install(&error), qPrintable(error)); // what init does on every release
            QSqlQuery query(db);
            QVERIFY(!query.exec(QStringLiteral("CREATE DATABASE t_accounts_other")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("owner"));
    }
};

QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
