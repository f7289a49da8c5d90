/*
 * The login window is driven end to end against a test database. StartUp opens TfrmLogin, and the
 * test types into its named child controls and clicks its buttons. It then checks the messages
 * recorded by ScriptedPrompter, which windows are visible, and the PASSWD column of usertb.
 * initTestCase adds four users with MD5 digests and writes the settings StartUp reads. init builds
 * a fresh StartUp before each test and cleanup destroys it, so every test begins at a newly shown
 * login window. Several checks read usertb directly to see whether a digest was replaced by a
 * salted PasswordHash.
 */
#include "TestDatabase.h"

#include "db/SchemaInstaller.h"
#include "module/SecretStore.h"
#include "module/TMyData.h"
#include "security/PasswordHash.h"
#include "settings/AppSettings.h"
#include "shell/logic/startup/Authenticator.h"
#include "shell/ui/mainwindow/TMainFrm.h"
#include "shell/ui/startup/StartUp.h"
#include "shell/ui/startup/TfrmLogin.h"
#include "widgets/Prompter.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace edvora;
namespace K = edvora::SettingKeys;

class TestLogin : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_folder;
    MemorySecretStore m_secrets;
    // Recreated by init for every test. The login and main windows are reached through it.
    std::unique_ptr<StartUp> m_startUp;

    TfrmLogin *window() const { return m_startUp->loginWindow(); }
    // Finds a child of the login window by object name. It returns null when no child has that
    // name and type.
    template<class T> T *control(const char *name) const
    {
        return window()->findChild<T *>(QString::fromLatin1(name));
    }
    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }
    QString hint() const { return control<QToolButton>("btnChangePass")->toolTip(); }

    // The login is typed key by key, so the edit's own input handling applies; the login test
    // expects the text in upper case. The password is set directly.
    void typeCredentials(const QString &login, const QString &password) const
    {
        edit("edtLogin")->clear();
        QTest::keyClicks(edit("edtLogin"), login);
        edit("edtPassword")->setText(password);
    }

    // Returns an empty string when the user has no row or the query fails. The UID is bound, so
    // quotes in it need no escaping.
    QString storedDigest(const QString &uid) const
    {
        QSqlQuery query(m_db.connection());
        query.prepare(QStringLiteral("SELECT PASSWD FROM usertb WHERE UID = ?"));
        query.addBindValue(uid);
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }

    // The stored form is a salted hash of exactly this password.
    bool holdsHashOf(const QString &uid, const QString &password) const
    {
        const QString stored = storedDigest(uid);
        return PasswordHash::isHash(stored) && PasswordHash::verify(password, stored);
    }

    // The MD5 is computed by the database server, the same function that seeded the rows, so the
    // results compare equal.
    QString md5(const QString &text) const
    {
        QSqlQuery query(m_db.connection());
        query.prepare(QStringLiteral("SELECT md5(?)"));
        query.addBindValue(text);
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }

    // Menus the user type decides: "&Transacation", "&Administrative Tools"
    // and "&Sheet preperation".
    QList<bool> roleMenusEnabled() const
    {
        // The order here is the one login compares against QList<bool>(3, superUser).
        const TMainFrm *main = m_startUp->mainWindow();
        return {main->item("menuTransacation")->isEnabled(), main->item("menuAdministrativeTools")->isEnabled(),
                main->item("mnuSheetPreperation")->isEnabled()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir::setCurrent(m_folder.path());
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("login"), &error), qPrintable(error));
        // The demo folder is run only when the resources hold SQL files. The ADMIN and CLERK rows
        // used in login_data come from it.
        if (!QDir(QStringLiteral(":/sql/demo")).entryList({QStringLiteral("*.sql")}).isEmpty())
            QVERIFY2(SchemaInstaller(m_db.connection()).runFolder(QStringLiteral("demo"), &error),
                     qPrintable(error));
        QSqlQuery query(m_db.connection());
        // REPLACE overwrites rows left from an earlier run. STAT 1 marks a super user and 0 a
        // normal one. The doubled quotes give the user Q'T with password pa'ss.
        QVERIFY2(query.exec(QStringLiteral(
                     "REPLACE INTO usertb (UID, UNAME, PASSWD, STAT) VALUES "
                     "('TSUP', 'Super', md5('sup1'), 1), ('TNRM', 'Normal', md5('nrm1'), 0), "
                     "('Q''T', 'Quote', md5('pa''ss'), 0), ('TCHG', 'Changer', md5('old1'), 0)")),
                 qPrintable(query.lastError().text()));

        // These settings go to edvora.ini in the folder that init passes to StartUp, so start()
        // connects to this test database.
        const AppSettings settings(m_folder.filePath(QStringLiteral("edvora.ini")));
        settings.setText(K::PrivateServer, QStringLiteral("no"));
        settings.setText(K::Host, m_db.params().socket);
        settings.setText(K::Database, m_db.params().database);
        settings.setText(K::UserId, m_db.params().user);
    }

    void init()
    {
        StartUpOptions options;
        options.folder = m_folder.path();
        options.secrets = &m_secrets;
        options.splash = false;
        // Every connection prompt is answered false, so a failing connection never waits for
        // input.
        options.connectionPrompt = [](ConnectionParams *, const ConnectAttempt &) { return false; };
        m_startUp = std::make_unique<StartUp>(options);
        QVERIFY(m_startUp->start());
        QVERIFY(window()->isVisible());
    }

    void cleanup() { m_startUp.reset(); }

    void windowAsItOpens()
    {
        QCOMPARE(window()->windowTitle(), QStringLiteral("Authentication"));
        QVERIFY(window()->findChild<QLabel *>("lblHeading")->text() == QStringLiteral(" Login  Screen "));
        QCOMPARE(edit("edtLogin")->text(), QStringLiteral("ADMIN"));
        QCOMPARE(edit("edtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(control<QPushButton>("btnLogin")->text(), QStringLiteral("&Login"));
        QVERIFY(control<QPushButton>("btnLogin")->isDefault());
        QCOMPARE(control<QPushButton>("btnCancel")->text(), QStringLiteral("&Cancel"));
        QCOMPARE(hint(), QStringLiteral("Change Password"));
        QVERIFY(!window()->isPasswordPanelShown());
        // 138 is the height without the password panel; with the panel shown it grows to 271.
        QCOMPARE(window()->size().height(), 138);
        QCOMPARE(edit("edtPass")->echoMode(), QLineEdit::Password);
        QCOMPARE(edit("edtPassConf")->echoMode(), QLineEdit::Password);
        QCOMPARE(control<QPushButton>("btnApplyPass")->text(), QStringLiteral("&Apply Changes"));
    }

    void login_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("uid");        // empty: refused
        QTest::addColumn<bool>("superUser");

        // The login is typed in lower case and still matches TSUP, because the edit shows it
        // upper-cased.
        QTest::newRow("super user, typed in lower case") << "tsup" << "sup1" << "TSUP" << true;
        QTest::newRow("normal user") << "TNRM" << "nrm1" << "TNRM" << false;
        QTest::newRow("quotes in login and password") << "q't" << "pa'ss" << "Q'T" << false;
        QTest::newRow("wrong password") << "TSUP" << "nrm1" << "" << false;
        // Two rows put SQL quote sequences into the password and the login. Both must be refused
        // like any wrong password.
        QTest::newRow("password that tries to escape") << "TSUP" << "x') or ('1'='1" << "" << false;
        QTest::newRow("login that tries to escape") << "' OR 1=1 -- " << "" << "" << false;
        QTest::newRow("demo school's administrator") << "admin" << "admin" << "ADMIN" << true;
        QTest::newRow("demo school's clerk") << "clerk" << "clerk" << "CLERK" << false;
        // The password is checked against the row of the typed user only: ADMIN with CLERK's
        // password is refused.
        QTest::newRow("demo password of another user") << "ADMIN" << "clerk" << "" << false;
    }

    void login()
    {
        QFETCH(QString, typed);
        QFETCH(QString, password);
        QFETCH(QString, uid);
        QFETCH(bool, superUser);
        ScriptedPrompter prompter;

        typeCredentials(typed, password);
        QCOMPARE(edit("edtLogin")->text(), typed.toUpper());
        control<QPushButton>("btnLogin")->click();

        TMainFrm *main = m_startUp->mainWindow();
        // A refusal shows one error, keeps the login window shown and the main window hidden, and
        // leaves the fields as typed.
        if (uid.isEmpty()) {
            QCOMPARE(prompter.shown, QStringList{"error: Invalid User...Try again"});
            QVERIFY(window()->isVisible());
            QVERIFY(!main->isVisible());
            QCOMPARE(edit("edtPassword")->text(), password); // fields stay as they are
            return;
        }
        QCOMPARE(prompter.shown, QStringList());
        QVERIFY(!window()->isVisible());
        QVERIFY(main->isVisible());
        // The second status panel shows the UID as stored, e.g. "Q'T" for the typed "q't".
        QCOMPARE(main->statusPanels().value(1), uid);
        // All three role menus follow the user type together. Marks entry stays enabled for both
        // kinds of user.
        QCOMPARE(roleMenusEnabled(), QList<bool>(3, superUser));
        QVERIFY(main->item("mnuMarksEntry")->isEnabled());
    }

    void closingTheMainWindowEndsTheProgram()
    {
        typeCredentials(QStringLiteral("TNRM"), QStringLiteral("nrm1"));
        control<QPushButton>("btnLogin")->click();
        // The spy is attached before close, so it catches the single finished signal.
        QSignalSpy finished(m_startUp.get(), &StartUp::finished);
        m_startUp->mainWindow()->close();
        QCOMPARE(finished.size(), 1);
    }

    // The toggle first checks the typed password against the typed login. A wrong one shows an
    // error and the panel stays closed; the right one opens it. Each click swaps the tooltip
    // between "Change Password" and "Login Form". Hiding and showing the window closes the panel
    // again, and only the first error is shown across the whole test.
    void panelOpensOnlyWithTheCurrentPassword()
    {
        ScriptedPrompter prompter;
        auto *toggle = control<QToolButton>("btnChangePass");
        typeCredentials(QStringLiteral("TNRM"), QStringLiteral("wrong"));
        toggle->click();
        QCOMPARE(prompter.shown, QStringList{"error: Invalid current password...Can't change it."});
        QVERIFY(!window()->isPasswordPanelShown());

        edit("edtPassword")->setText(QStringLiteral("nrm1"));
        toggle->click();
        QVERIFY(window()->isPasswordPanelShown());
        QCOMPARE(window()->size().height(), 271);
        QCOMPARE(hint(), QStringLiteral("Login Form"));
        toggle->click();
        QVERIFY(!window()->isPasswordPanelShown());
        QCOMPARE(window()->size().height(), 138);
        QCOMPARE(hint(), QStringLiteral("Change Password"));

        toggle->click();
        window()->hide();
        window()->show(); // every activation starts with the panel hidden
        QVERIFY(!window()->isPasswordPanelShown());
        QCOMPARE(hint(), QStringLiteral("Change Password"));
        QCOMPARE(prompter.shown.size(), 1);
    }

    // Coming back to the window (after another window had it) starts from
    // the login form again, not only when it is shown anew.
    void panelResetsOnEveryActivation()
    {
        ScriptedPrompter prompter;
        window()->show();
        typeCredentials(QStringLiteral("TNRM"), QStringLiteral("nrm1"));
        control<QToolButton>("btnChangePass")->click();
        QVERIFY(window()->isPasswordPanelShown());
        // A second top-level window takes focus. QTRY waits until the platform has delivered each
        // activation before the test goes on.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        window()->activateWindow();
        QTRY_VERIFY(window()->isActiveWindow());
        QVERIFY(!window()->isPasswordPanelShown());
        QCOMPARE(hint(), QStringLiteral("Change Password"));
    }

    void changingThePassword()
    {
        ScriptedPrompter prompter;
        typeCredentials(QStringLiteral("TCHG"), QStringLiteral("old1"));
        control<QToolButton>("btnChangePass")->click();
        QVERIFY(window()->isPasswordPanelShown());
        auto *apply = control<QPushButton>("btnApplyPass");

        // Not matching: both fields emptied.
        edit("edtPass")->setText(QStringLiteral("new'1"));
        edit("edtPassConf")->setText(QStringLiteral("new'2"));
        // On a mismatch, an error is shown and both new-password fields are cleared.
        apply->click();
        QCOMPARE(prompter.shown, QStringList{"error: Passwords are not matching...Type again."});
        QCOMPARE(edit("edtPass")->text(), QString());
        QCOMPARE(edit("edtPassConf")->text(), QString());

        // An empty password is refused.
        edit("edtPass")->clear();
        edit("edtPassConf")->clear();
        apply->click();
        QCOMPARE(prompter.lastMessage(), QStringLiteral("error: A password may not be empty...Type again."));
        QVERIFY(holdsHashOf("TCHG", "old1")); // the old digest went at the login check
        // The empty-password message is dropped, so shown holds only the mismatch error. A silent
        // apply then keeps the count at 1.
        prompter.shown.removeLast();

        // The same password again changes no row: no message, panel stays.
        edit("edtPass")->setText(QStringLiteral("old1"));
        edit("edtPassConf")->setText(QStringLiteral("old1"));
        apply->click();
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY(window()->isPasswordPanelShown());

        edit("edtPass")->setText(QStringLiteral("new'1"));
        edit("edtPassConf")->setText(QStringLiteral("new'1"));
        // On success the panel closes and edtPassword takes the new password, so the Login click
        // below works without retyping.
        apply->click();
        QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Password successfully changed."));
        QVERIFY(!window()->isPasswordPanelShown());
        QCOMPARE(hint(), QStringLiteral("Change Password"));
        QCOMPARE(edit("edtPassword")->text(), QStringLiteral("new'1"));
        QVERIFY(holdsHashOf("TCHG", "new'1"));

        control<QPushButton>("btnLogin")->click();
        QVERIFY(m_startUp->mainWindow()->isVisible());
    }

    // Rows of older releases hold the unsalted MD5 digest: the first right
    // login replaces it by a salted hash, and the password still works.
    void oldDigestIsReplacedAtTheFirstLogin()
    {
        QSqlQuery query(m_db.connection());
        // A non-ASCII password is used, so the digest and hash checks cover more than ASCII text.
        QVERIFY(query.exec(QStringLiteral("REPLACE INTO usertb (UID, UNAME, PASSWD, STAT) "
                                          "VALUES ('TOLD', 'Old', md5('Gr\u00fc\u00dfe'), 0)")));
        const QString password = QStringLiteral("Gr\u00fc\u00dfe");
        Authenticator authenticator(*m_startUp->data());
        // The steps run in this order. A wrong password leaves the MD5 in place. The first right
        // one replaces it with a hash, and a second login verifies against that hash. The old
        // digest typed as a password is refused.
        QCOMPARE(authenticator.check("TOLD", "wrong"), Authenticator::Outcome::Invalid);
        QCOMPARE(storedDigest("TOLD"), md5(password)); // a wrong password changes nothing
        QCOMPARE(authenticator.check("TOLD", password), Authenticator::Outcome::Valid);
        QVERIFY(holdsHashOf("TOLD", password));
        QCOMPARE(authenticator.check("TOLD", password), Authenticator::Outcome::Valid);
        QCOMPARE(authenticator.check("TOLD", md5(password)), Authenticator::Outcome::Invalid);
        // A user without a password cannot log in with an empty one.
        QVERIFY(query.exec(QStringLiteral("UPDATE usertb SET PASSWD = NULL WHERE UID = 'TOLD'")));
        // With PASSWD set to NULL, even an empty password is refused.
        QCOMPARE(authenticator.check("TOLD", QString()), Authenticator::Outcome::Invalid);
    }

    // The panel is opened for TNRM, then the login is switched to TSUP while edtPassword still
    // holds TNRM's password. Apply is refused with the wrong-current-password error.
    void anotherUsersPasswordCannotBeChanged()
    {
        ScriptedPrompter prompter;
        typeCredentials(QStringLiteral("TNRM"), QStringLiteral("nrm1"));
        control<QToolButton>("btnChangePass")->click();
        QVERIFY(window()->isPasswordPanelShown());

        // With the panel open, the login is changed to someone else's.
        edit("edtLogin")->setText(QStringLiteral("TSUP"));
        edit("edtPass")->setText(QStringLiteral("taken"));
        edit("edtPassConf")->setText(QStringLiteral("taken"));
        control<QPushButton>("btnApplyPass")->click();
        QCOMPARE(prompter.shown, QStringList{"error: Invalid current password...Can't change it."});
        // Each still has its own password (upgraded to a hash by its logins).
        for (const auto &[uid, password] : {std::pair{"TSUP", "sup1"}, std::pair{"TNRM", "nrm1"}})
            QVERIFY(holdsHashOf(uid, password) || storedDigest(uid) == md5(password));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
