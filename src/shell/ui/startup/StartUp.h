#pragma once

#include "TfrmConnect.h"
#include "shell/ui/mainwindow/BackupNow.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QDialog;
#include <functional>
#include <memory>

namespace edvora {

class SecretStore;
class TMyData;
class TMainFrm;
class TfrmLogin;
class TfrmPreferences;
class TfrmSplash;
class TfrmUserManager;

// Asks for corrected connection values and tries them through attempt;
// true when it ended connected. The "Connect" dialog unless replaced.
using ConnectionPrompt = std::function<bool(ConnectionParams *values, const ConnectAttempt &attempt)>;

struct StartUpOptions {
    QString folder;                    // where edvora.ini is; empty: the working folder
    SecretStore *secrets = nullptr;    // not owned; the system keychain when null
    ConnectionPrompt connectionPrompt; // empty: the "Connect" dialog
    bool splash = true;
};

// The program's start and end. start() shows the splash, creates the data
// module (which reads the settings file), opens the connection (through the
// "Connect" dialog when the stored values fail), creates every screen hidden
// with the login window first, and shows the login window. The caller then
// runs the event loop until finished(). Destroying the object destroys the
// screens and then the data module, which writes the connection settings
// back while connected.
class StartUp : public QObject {
    Q_OBJECT

public:
    using Options = StartUpOptions;

    explicit StartUp(Options options = {}, QObject *parent = nullptr);
    ~StartUp() override;

    // False when no connection could be made: the program ends at once,
    // without a message and without the login window.
    bool start();

    TMyData *data() const { return m_data.get(); }
    TfrmLogin *loginWindow() const { return m_login.get(); }
    TMainFrm *mainWindow() const { return m_main.get(); }
    TfrmPreferences *preferencesScreen() const { return m_preferences.get(); }
    TfrmUserManager *userManager() const { return m_userManager.get(); }
    // Menu items a screen was meant for but the menu does not have; empty
    // unless a screen and the menu disagree on a name.
    const QStringList &unwiredItems() const { return m_unwired; }
    QString settingsPath() const;

Q_SIGNALS:
    // The login window was closed (directly, or by closing the main window):
    // the program ends.
    void finished();

private:
    bool connectDatabase();
    void createScreens();
    void wire(const QString &itemName, QDialog *screen);
    void loggedIn(const QString &uid, int stat);
    BackupNow backupNow() const;

    Options m_options;
    std::unique_ptr<SecretStore> m_keychain;
    // Declared first so that it goes last: its end writes the settings back.
    std::unique_ptr<TMyData> m_data;
    std::unique_ptr<TfrmSplash> m_splash;
    std::unique_ptr<TfrmLogin> m_login;
    std::unique_ptr<TMainFrm> m_main;
    std::unique_ptr<TfrmPreferences> m_preferences;
    std::unique_ptr<TfrmUserManager> m_userManager;
    QStringList m_unwired;
    bool m_superUser = false;
};

} // namespace edvora
