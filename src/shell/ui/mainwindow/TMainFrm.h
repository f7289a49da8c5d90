#pragma once

#include "format/TMyDate.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QMenu;

namespace edvora {

class Launcher;

// The main window after login: the menu bar with every command of the
// program, a toolbar, and a status bar with the login id and today's date.
//
// Menu items are found by object name ("mnuFeesCollection"; menus are
// "menuTransacation" etc.). A screen is connected to its item in one line:
//     mainFrm.setScreen("mnuFeesCollection", &feeScreen);
//     mainFrm.setCommand("mnuTotalStudent", [&] { ... });
// Items without a command do nothing. Exit, the month preset of "Other
// Reports", the file manager, calculator and help are handled here.
class TMainFrm : public QMainWindow {
    Q_OBJECT

public:
    // launcher: what starts programs and opens documents; the system's when
    // null. Not owned.
    explicit TMainFrm(Launcher *launcher = nullptr, QWidget *parent = nullptr);
    ~TMainFrm() override;

    // Enables the super-user menus for user type 1 and disables them for
    // every other type. Called by login.
    void applyUserType(int stat);
    // The logged-in user's login id, shown in the second status panel.
    void setLoginId(const QString &uid);

    // Runs command when the item is chosen (after the window's own work for
    // that item, e.g. the month preset). False for an unknown item name.
    bool setCommand(const QString &itemName, std::function<void()> command);
    // Shows the screen modally when the item is chosen.
    bool setScreen(const QString &itemName, QDialog *screen);

    // A menu item by object name; for a menu, its action in the menu bar.
    QAction *item(const QString &name) const;
    QMenu *menu(const QString &name) const;
    QAction *exitButton() const { return m_exitButton; }
    QAction *helpButton() const { return m_helpButton; }
    // The texts of the three status panels.
    QStringList statusPanels() const;

    // The date range "Other Reports" opens on: the whole previous month,
    // set each time that item is chosen, before its command runs.
    const TMyDate &otherReportsPreset() const { return m_otherReportsPreset; }

    // The work done on every activation: caption with the school's name and
    // the date panel.
    void refreshOnActivation();

Q_SIGNALS:
    // The window was closed; the program ends.
    void closed();

protected:
    // Fills the screen's free area (without a window manager no one else will).
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void run(const QString &itemName);
    void runFileManager();
    void runCalculator();
    void openDocument(const QString &fileName);

    std::unique_ptr<Launcher> m_ownLauncher;
    Launcher *m_launcher = nullptr;
    QHash<QString, QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, std::function<void()>> m_commands;
    QAction *m_exitButton = nullptr;
    QAction *m_helpButton = nullptr;
    QList<QLabel *> m_panels;
    TMyDate m_otherReportsPreset;
};

} // namespace edvora
