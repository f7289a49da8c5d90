/*
 * Tests the start of the program against a live test database server made by TestDatabase: the
 * connection dialog, where the connection settings and the password are kept, the login window,
 * the New and Save commands TMyData shares between datasets, the splash text, a damaged settings
 * file and the check of the local clock against the server. Each test gets its own temporary
 * folder, passed to StartUp through StartUpOptions; writeSettings() points a settings file in that
 * folder at the server's socket. options() adds a connection prompt that, unless a test supplies
 * its own, warns and refuses, so a dialog a test does not expect makes start() fail.
 * initTestCase() creates a server user with a password full of quote characters and an ac_master
 * row that the program reads back.
 */
#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "module/ClaimableDataset.h"
#include "module/ConnectionStore.h"
#include "module/SecretStore.h"
#include "module/TMyData.h"
#include "core/Clock.h"
#include "settings/AppSettings.h"
#include "shell/logic/startup/ClockCheck.h"
#include "shell/ui/mainwindow/TMainFrm.h"
#include "shell/ui/startup/StartUp.h"
#include "shell/ui/startup/TfrmLogin.h"
#include "shell/ui/startup/TfrmSplash.h"
#include "widgets/Prompter.h"

#include <QAction>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;
namespace K = edvora::SettingKeys;

namespace {

// A server user made for these tests; it is dropped and created again in initTestCase() and
// dropped in cleanupTestCase().
const QString DbUser = QStringLiteral("edv_startup");
// The password holds a single quote, double quotes and a space; the tests check that it comes back
// unchanged from the settings file, the secret store and the server login.
const QString DbPassword = QStringLiteral("Se'cret \"9\"");

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// the same here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fieldText(QWidget &dialog, const char *name)
{
    auto *edit = dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
    // A missing control yields "<missing name>" instead of a null dereference, so the compare
    // shows which control was not found.
    return edit ? edit->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

void setField(QWidget &dialog, const char *name, const QString &text)
{
    dialog.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(text);
}

void click(QWidget &dialog, const char *name)
{
    dialog.findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

// A dataset with nothing but a state, for the shared commands.
class FakeDataset final : public ClaimableDataset {
public:
    // Begins in Browse.
    DatasetState current = DatasetState::Browse;
    // Set through setStateObserver(); the release step below checks that it is cleared again.
    std::function<void()> observer;
    int inserts = 0;
    int posts = 0;

    bool insert() override
    {
        ++inserts;
        setState(DatasetState::Insert);
        return true;
    }
    bool post() override
    {
        ++posts;
        setState(DatasetState::Browse);
        return true;
    }
    DatasetState state() const override { return current; }
    void setStateObserver(std::function<void()> f) override { observer = std::move(f); }
    // Public so a test can change the state as an edit in a grid would; each change calls the
    // observer, if one is set, so the commands can follow it.
    void setState(DatasetState state)
    {
        current = state;
        if (observer)
            observer();
    }
};

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private:
    // One database and server for the whole run, created in initTestCase().
    TestDatabase m_db;
    // The server's socket path, written as the host in the settings.
    QString m_socket;
    // Made new in each init(); destroying the old one removes the previous test's settings file.
    std::unique_ptr<QTemporaryDir> m_folder;

    QString settingsPath() const { return m_folder->filePath(QStringLiteral("edvora.ini")); }

    // A settings file pointing at the test server through its socket.
    void writeSettings(const QString &database, const QString &user) const
    {
        // Each setText() is checked through the file itself:
        // threeFailedTriesEndWithoutTouchingTheFile reads it right after this call.
        const AppSettings settings(settingsPath());
        settings.setText(K::PrivateServer, QStringLiteral("no"));
        settings.setText(K::Host, m_socket);
        settings.setText(K::Database, database);
        settings.setText(K::UserId, user);
    }

    StartUpOptions options(SecretStore *secrets, ConnectionPrompt prompt = {}) const
    {
        StartUpOptions result;
        result.folder = m_folder->path();
        result.secrets = secrets;
        // The default prompt returns false, the same result as Cancel in the dialog, so start()
        // fails and the warning names the cause.
        result.connectionPrompt = prompt ? std::move(prompt) : [](ConnectionParams *, const ConnectAttempt &) {
            qWarning("the connection dialog was not expected");
            return false;
        };
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Keeps the search for this computer's private server away from the
        // real user folder.
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        // On failure, error holds the reason, which QVERIFY2 prints.
        QVERIFY2(m_db.create(QStringLiteral("startup"), &error), qPrintable(error));
        m_socket = m_db.params().socket;
        QSqlQuery query(m_db.connection());
        // Dropping first lets the run repeat when an earlier run left the user behind.
        QVERIFY(query.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(DbUser)));
        QString literal = DbPassword;
        // Doubles each single quote so the password can sit inside the quoted SQL literal below.
        literal.replace("'", "''");
        QVERIFY2(query.exec(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY '%2'").arg(DbUser, literal)),
                 qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("GRANT ALL ON t_startup.* TO '%1'@'localhost'").arg(DbUser)));
        // Account 37 with code LATE; the dialog test expects late_feecode to read 37 from this
        // row.
        QVERIFY(query.exec(QStringLiteral(
            "INSERT INTO ac_master (AC_NO, AC_NAME, AC_CODE) VALUES (37, 'Late fee', 'LATE')")));
    }

    void cleanupTestCase()
    {
        // Clean-up only: the result is not checked.
        QSqlQuery(m_db.connection()).exec(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(DbUser));
    }

    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    void noSettingsFileOffersTheDefaultsAndCancelEndsSilently()
    {
        ScriptedPrompter prompter;
        MemorySecretStore secrets;
        QStringList labels;
        QStringList offered;
        // The prompt reads the row labels of the dialog's form layout in order and the values
        // offered in its five fields, then cancels.
        StartUp startUp(options(&secrets, [&](ConnectionParams *values, const ConnectAttempt &attempt) {
            TfrmConnect dialog(*values, attempt);
            auto *form = dialog.findChild<QFormLayout *>();
            // The form && test leaves labels empty when the dialog has no QFormLayout, so the
            // compare below fails instead of crashing.
            for (int row = 0; form && row < form->rowCount(); ++row)
                labels << qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
            offered = QStringList{fieldText(dialog, "edtServer"), fieldText(dialog, "edtPort"),
                                  fieldText(dialog, "edtUserName"), fieldText(dialog, "edtPassword"),
                                  fieldText(dialog, "edtDatabase")};
            click(dialog, "btnCancel");
            return dialog.result() == QDialog::Accepted;
        }));
        QVERIFY(!startUp.start());

        QCOMPARE(labels, (QStringList{"Server", "Port", "User Name", "Password", "Database"}));
        // With no settings file the dialog offers the defaults: host localhost, port 3306, user
        // root, no password, database edvora1.
        QCOMPARE(offered, (QStringList{"localhost", "3306", "root", "", "edvora1"}));
        QVERIFY(!startUp.loginWindow());
        QCOMPARE(prompter.shown, QStringList());
        // Even after a cancelled connection the data module exists and holds its defaults, which
        // is why it is shut down by hand below.
        QCOMPARE(startUp.data()->apikey, QStringLiteral("*****"));
        QCOMPARE(startUp.data()->smssender, QStringLiteral("TXTLCL"));
        QCOMPARE(startUp.data()->debug, QString());
        startUp.data()->shutdown();
        QVERIFY(!QFile::exists(settingsPath())); // nothing written when never connected
    }

    void dialogCorrectsTheStoredValuesAndExitStoresThem_data()
    {
        QTest::addColumn<bool>("keychain");
        QTest::newRow("keychain") << true;
        QTest::newRow("no keychain") << false;
    }

    void dialogCorrectsTheStoredValuesAndExitStoresThem()
    {
        QFETCH(bool, keychain);
        writeSettings(QStringLiteral("t_nosuchdb"), DbUser);
        ScriptedPrompter prompter;
        // With false, the store gives no keychain and the password has to go into the settings
        // file.
        MemorySecretStore secrets(keychain);
        int tries = -1;
        QString offeredDatabase;
        QString offeredServer;
        {
            // The assertions after this block read the settings file only once this StartUp has
            // been destroyed.
            StartUp startUp(options(&secrets, [&](ConnectionParams *values, const ConnectAttempt &attempt) {
                TfrmConnect dialog(*values, attempt);
                offeredDatabase = fieldText(dialog, "edtDatabase");
                offeredServer = fieldText(dialog, "edtServer");
                setField(dialog, "edtPassword", DbPassword);
                // The password is now right but the database still does not exist, so this click
                // fails and the dialog stays open.
                click(dialog, "btnConnect"); // still the wrong database
                // Gives up, making start() fail, when the first click was accepted or was not
                // counted as one failed try.
                if (dialog.result() == QDialog::Accepted || dialog.tries() != 1)
                    return false;
                setField(dialog, "edtDatabase", QStringLiteral("t_startup"));
                click(dialog, "btnConnect");
                // Still 1 after the successful click, so tries() counts failed attempts only.
                tries = dialog.tries();
                return dialog.result() == QDialog::Accepted;
            }));
            QVERIFY(startUp.start());

            QCOMPARE(offeredServer, m_socket);
            QCOMPARE(offeredDatabase, QStringLiteral("t_nosuchdb"));
            QCOMPARE(tries, 1);
            QCOMPARE(prompter.shown.size(), 1);
            QVERIFY2(prompter.shown.first().startsWith("error: ")
                         && prompter.shown.first().contains("t_nosuchdb"),
                     qPrintable(prompter.shown.first()));
            QVERIFY(startUp.loginWindow()->isVisible());
            // The main window is created at start-up but stays hidden behind the login window.
            QVERIFY(startUp.mainWindow() && !startUp.mainWindow()->isVisible());
            QCOMPARE(startUp.unwiredItems(), QStringList()); // every screen sits on its menu item
            QCOMPARE(startUp.data()->late_feecode, 37);
            // Passing false to QSqlDatabase::database() only looks the connection up without
            // opening it, so isOpen() tells whether start-up left it open.
            QVERIFY(QSqlDatabase::database(TMyData::connectionName(), false).isOpen());
        }

        const AppSettings settings(settingsPath());
        QCOMPARE(settings.text(K::Host), m_socket);
        QCOMPARE(settings.text(K::Database), QStringLiteral("t_startup"));
        QCOMPARE(settings.text(K::UserId), DbUser);
        // The raw key, read past AppSettings, shows whether the password was written to the file.
        const std::optional<QString> inFile = settings.file().value("Connection", "Password");
        // The group and other read and write permissions; none of them may be set on a file that
        // holds the password.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther;
        if (keychain) {
            QCOMPARE(inFile, std::nullopt);
            // "cret" is part of the password, so the check covers the whole file text and not only
            // the Password key.
            QVERIFY(!readFile(settingsPath()).contains("cret"));
            // The keychain entry is keyed by user name and host joined with "@".
            QCOMPARE(secrets.secrets.value(DbUser + "@" + m_socket), DbPassword);
        } else {
            QCOMPARE(inFile, std::optional<QString>(DbPassword));
            QCOMPARE(QFile::permissions(settingsPath()) & others, QFileDevice::Permissions());
            QVERIFY(QFile::permissions(settingsPath()) & QFileDevice::ReadOwner);
        }

        // The next start connects with what was stored, without the dialog.
        StartUp again(options(&secrets));
        QVERIFY(again.start());
        QCOMPARE(again.data()->connectionParams().password, DbPassword);
        if (!keychain) {
            // Later writes by other screens keep the file private.
            QVERIFY(WriteIniKey(settingsPath(), "General", "orgnm", "A School"));
            QCOMPARE(QFile::permissions(settingsPath()) & others, QFileDevice::Permissions());
        }
    }

    void threeFailedTriesEndWithoutTouchingTheFile()
    {
        // Points at a database that does not exist, so every Connect fails.
        writeSettings(QStringLiteral("t_nosuchdb"), DbUser);
        const QByteArray before = readFile(settingsPath());
        ScriptedPrompter prompter;
        MemorySecretStore secrets;
        int clicks = 0;
        StartUp startUp(options(&secrets, [&](ConnectionParams *values, const ConnectAttempt &attempt) {
            TfrmConnect dialog(*values, attempt);
            dialog.show();
            // The limit of five clicks ends the loop if the dialog never closes by itself.
            while (dialog.isVisible() && clicks < 5) {
                ++clicks;
                click(dialog, "btnConnect");
            }
            return dialog.result() == QDialog::Accepted;
        }));
        QVERIFY(!startUp.start());
        // The dialog hides after the third failed Connect, and each failure shows one message.
        QCOMPARE(clicks, 3);
        QCOMPARE(prompter.shown.size(), 3);
        QVERIFY(!startUp.loginWindow());
        startUp.data()->shutdown();
        // Byte for byte the same file: failed attempts write nothing.
        QCOMPARE(readFile(settingsPath()), before);
    }

    void clearTextPasswordOfOlderFilesIsReadAndMovedToTheKeychain()
    {
        writeSettings(QStringLiteral("t_startup"), DbUser);
        // Puts the password in clear text into the file.
        AppSettings(settingsPath()).setText(K::Password, DbPassword);
        MemorySecretStore secrets;
        {
            StartUp startUp(options(&secrets));
            QVERIFY(startUp.start());
        }
        // After a start with a working keychain, the Password key is removed from the file and the
        // password is held under user@host in the store.
        QCOMPARE(AppSettings(settingsPath()).file().value("Connection", "Password"), std::nullopt);
        QCOMPARE(secrets.secrets.value(DbUser + "@" + m_socket), DbPassword);
    }

    void closingTheLoginWindowEndsTheProgram_data()
    {
        // 0 clicks Cancel, 1 presses Esc and 2 closes the window.
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("window closed") << 2;
    }

    void closingTheLoginWindowEndsTheProgram()
    {
        QFETCH(int, how);
        writeSettings(QStringLiteral("t_startup"), DbUser);
        MemorySecretStore secrets;
        // Pre-storing the password lets start() connect without the dialog.
        secrets.secrets.insert(DbUser + "@" + m_socket, DbPassword);
        StartUp startUp(options(&secrets));
        QVERIFY(startUp.start());
        QSignalSpy finished(&startUp, &StartUp::finished);
        TfrmLogin *login = startUp.loginWindow();
        if (how == 0)
            login->findChild<QPushButton *>("btnCancel")->click();
        else if (how == 1)
            QTest::keyClick(login, Qt::Key_Escape);
        else
            login->close();
        // Each of the three ways emits finished exactly once.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!login->isVisible());
    }

    void sharedCommandsFollowTheClaimedDataset()
    {
        // Built straight from a settings path; these commands need no database connection.
        TMyData data(settingsPath());
        struct Pair {
            TMyData::Claim claim;
            QAction *newCommand;
            QAction *saveCommand;
            QString captions;
        };
        // Three New/Save pairs; only the first two captions carry the & shortcut marks.
        const QList<Pair> pairs{
            {TMyData::Claim::Main, data.dsIns(), data.dsSav(), "&New/&Save"},
            {TMyData::Claim::Admission, data.dsAdmIns(), data.dsAdmSav(), "&New/&Save"},
            {TMyData::Claim::AdmissionXI, data.dsAdmInsXI(), data.dsAdmSavXI(), "New/Save"},
        };
        for (const Pair &pair : pairs) {
            // Before any claim, each pair's New is enabled and its Save is disabled.
            QCOMPARE(pair.newCommand->text() + "/" + pair.saveCommand->text(), pair.captions);
            QVERIFY(pair.newCommand->isEnabled());
            QVERIFY(!pair.saveCommand->isEnabled());
            QVERIFY(!data.isClaimed(pair.claim));
            pair.newCommand->trigger(); // the placeholder does nothing
            QVERIFY(pair.newCommand->isEnabled());
        }

        FakeDataset students;
        FakeDataset admissions;
        data.claim(TMyData::Claim::Main, &students);
        data.claim(TMyData::Claim::Admission, &admissions);
        // actlstds() gives the dataset claimed as Main.
        QCOMPARE(data.actlstds(), &students);

        // New calls insert() on the claimed dataset; the Insert state then disables New and
        // enables Save for that pair only.
        data.dsIns()->trigger();
        QCOMPARE(students.inserts, 1);
        QVERIFY(!data.dsIns()->isEnabled());
        QVERIFY(data.dsSav()->isEnabled());
        QVERIFY(data.dsAdmIns()->isEnabled()); // the other pairs follow their own datasets

        students.setState(DatasetState::Edit); // edited through a grid, not the command
        QVERIFY(data.dsSav()->isEnabled());
        // Save calls post(), which returns the dataset to Browse and swaps the two commands back.
        data.dsSav()->trigger();
        QCOMPARE(students.posts, 1);
        QVERIFY(data.dsIns()->isEnabled());
        QVERIFY(!data.dsSav()->isEnabled());

        students.setState(DatasetState::Insert);
        // Releases while the dataset is still in Insert; the pair no longer follows it.
        data.release(TMyData::Claim::Main);
        QVERIFY(!students.observer);
        QVERIFY(data.dsIns()->isEnabled()); // back on the placeholder
        data.dsSav()->trigger();
        // Save no longer reaches the released dataset: the post count stays 1.
        QCOMPARE(students.posts, 1);

        // In the Inactive state New is enabled and Save is disabled.
        admissions.setState(DatasetState::Inactive);
        QVERIFY(data.dsAdmIns()->isEnabled());
        QVERIFY(!data.dsAdmSav()->isEnabled());
        data.release(TMyData::Claim::Admission);
    }

    void splashCountsItsDotsAndStartsAgainEverySixthTick()
    {
        TfrmSplash splash;
        // A fixed 422 by 154 window, frameless and kept on top.
        QCOMPARE(splash.size(), QSize(422, 154));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(splash.loadingText(), QStringLiteral("Loading"));
        QStringList texts;
        // Each tick adds " ." up to five dots, and the sixth tick starts again from one: ticks 1
        // to 5 give one to five dots, tick 6 gives one and tick 7 gives two.
        for (int tick = 1; tick <= 7; ++tick) {
            splash.tick();
            texts << splash.loadingText();
        }
        QCOMPARE(texts, (QStringList{"Loading .", "Loading . .", "Loading . . .", "Loading . . . .",
                                     "Loading . . . . .", "Loading .", "Loading . ."}));
    }
    // A settings file that cannot be parsed would read as defaults: another
    // database. The program stops and names the file and line instead.
    void damagedSettingsFileStopsTheProgram()
    {
        const QByteArray damaged = "[Connection\nDatabase=edvora1\n";
        {
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        ScriptedPrompter prompter;
        MemorySecretStore secrets;
        StartUp startUp(options(&secrets));
        QVERIFY(!startUp.start());
        QCOMPARE(prompter.shown.size(), 1);
        // The single message names the settings path and the line where parsing failed.
        QVERIFY2(prompter.lastMessage().startsWith("error: " + settingsPath() + " line 1: "),
                 qPrintable(prompter.lastMessage()));
        // Unlike a cancelled connection, no data module is created at all.
        QVERIFY(!startUp.data());
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The damaged file is left exactly as it was.
        QCOMPARE(file.readAll(), damaged);
    }

    void clockThatDiffersFromTheServerIsWarnedAbout_data()
    {
        QTest::addColumn<int>("aheadBy");
        QTest::addColumn<QString>("warning");
        // The offset is in seconds: a day ahead shows "24 hours ahead of", 600 seconds behind
        // shows "10 minutes behind", and 60 seconds apart gives no warning.
        QTest::newRow("a day ahead") << 24 * 3600 << "24 hours ahead of";
        QTest::newRow("ten minutes behind") << -600 << "10 minutes behind";
        QTest::newRow("one minute apart") << 60 << "";
    }
    void clockThatDiffersFromTheServerIsWarnedAbout()
    {
        QFETCH(int, aheadBy);
        QFETCH(QString, warning);
        QSqlQuery query(m_db.connection());
        QVERIFY(query.exec("SELECT UTC_TIMESTAMP()") && query.next());
        QDateTime server = query.value(0).toDateTime();
        // The server value is UTC, so it is marked as UTC before toLocalTime() converts it.
        server.setTimeSpec(Qt::UTC);
        // For the rest of the test the program's clock reads the server's current time shifted by
        // aheadBy seconds.
        const ScopedClock clock(server.toLocalTime().addSecs(aheadBy));
        const QString shown = ClockCheck::warning(m_db.connection());
        QVERIFY2(warning.isEmpty() ? shown.isEmpty() : shown.contains(warning), qPrintable(shown));
    }
};

// The moc include below is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
