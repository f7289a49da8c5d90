/*
 * Builds the main window from the menu layout and dispatches each menu choice by the item's object
 * name. buildMenus records every menu and item in lookup tables and routes each item's trigger to
 * run, which handles exit, file manager, calculator, contents and the Other Reports preset itself,
 * then calls any command registered through setCommand or setScreen. Of the three status panels,
 * the second shows the login id and the third the date, which refreshOnActivation rewrites with
 * the caption on every activation.
 */
#include "TMainFrm.h"

#include "SystemLauncher.h"
#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "shell/logic/mainwindow/Launcher.h"
#include "shell/logic/mainwindow/MainMenu.h"
#include "settings/Preferences.h"
#include "widgets/Prompter.h"
#include "widgets/StatusLine.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace edvora {

TMainFrm::TMainFrm(Launcher *launcher, QWidget *parent)
    : QMainWindow(parent), m_launcher(launcher), m_otherReportsPreset(QDate())
{
    // Without a given launcher the window owns a SystemLauncher and uses it through the same
    // pointer, so later calls need no null check.
    if (!m_launcher) {
        m_ownLauncher = std::make_unique<SystemLauncher>();
        m_launcher = m_ownLauncher.get();
    }
    setObjectName(QStringLiteral("MainFrm"));
    setWindowState(Qt::WindowMaximized);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    refreshOnActivation();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::buildMenus()
{
    for (const MainMenuEntry &entry : mainMenuLayout()) {
        QMenu *menu = menuBar()->addMenu(entry.caption);
        menu->setObjectName(entry.objectName);
        // A menu is registered in m_items through its menu-bar action, so item() finds it and it
        // can be hidden, but setCommand refuses it because it is also in m_menus.
        menu->menuAction()->setObjectName(entry.objectName);
        menu->menuAction()->setVisible(!entry.hidden);
        m_menus.insert(entry.objectName, menu);
        m_items.insert(entry.objectName, menu->menuAction());
        for (const MainMenuItem &def : entry.items) {
            QAction *action = menu->addAction(def.caption);
            action->setObjectName(def.objectName);
            m_items.insert(def.objectName, action);
            const QString name = def.objectName;
            connect(action, &QAction::triggered, this, [this, name] { run(name); });
        }
    }
}

void TMainFrm::buildToolBar()
{
    QToolBar *bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    m_exitButton = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QString());
    m_exitButton->setObjectName(QStringLiteral("tbtnExit"));
    m_exitButton->setToolTip(QStringLiteral("Exit"));
    connect(m_exitButton, &QAction::triggered, this, &QWidget::close);
    bar->addSeparator();
    m_helpButton = bar->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QString());
    m_helpButton->setObjectName(QStringLiteral("tbtnHelp"));
    m_helpButton->setToolTip(QStringLiteral("Help"));
    connect(m_helpButton, &QAction::triggered, this, [this] { openDocument(helpFileName()); });
}

void TMainFrm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[] = {200, 70, 50};
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // The last panel takes the rest of the bar, so the date always fits.
        bar->addWidget(panel, i == 2 ? 1 : 0);
        m_panels << panel;
    }
    // What a screen last did ("Saved Student 201 ...").
    auto *message = new QLabel(bar);
    message->setObjectName(QStringLiteral("StatusMessage"));
    message->setFrameShape(QFrame::Panel);
    message->setFrameShadow(QFrame::Sunken);
    message->setMinimumWidth(320);
    bar->addPermanentWidget(message);
    // The message label follows whatever StatusLine shows, from any screen.
    connect(&StatusLine::shared(), &StatusLine::messageShown, message, &QLabel::setText);
}

void TMainFrm::showEvent(QShowEvent *event)
{
    // A window not yet on a screen falls back to the primary screen; it takes that screen's
    // available area, without taskbars.
    if (const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(shown->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    QMainWindow::showEvent(event);
}

void TMainFrm::applyUserType(int stat)
{
    // Only the names from superUserCommands are touched; a name with no item is skipped.
    const bool super = isSuperUser(stat);
    for (const QString &name : superUserCommands()) {
        if (QAction *action = item(name))
            action->setEnabled(super);
    }
}

void TMainFrm::setLoginId(const QString &uid) { m_panels.at(1)->setText(uid); }

QStringList TMainFrm::statusPanels() const
{
    QStringList texts;
    for (const QLabel *panel : m_panels)
        texts << panel->text();
    return texts;
}

bool TMainFrm::setCommand(const QString &itemName, std::function<void()> command)
{
    // Unknown names and menus themselves are refused; a second call for the same item replaces its
    // command.
    if (!m_items.contains(itemName) || m_menus.contains(itemName))
        return false;
    m_commands.insert(itemName, std::move(command));
    return true;
}

bool TMainFrm::setScreen(const QString &itemName, QDialog *screen)
{
    // The dialog is not owned and must stay alive as long as its item can be chosen.
    return setCommand(itemName, [screen] { screen->exec(); });
}

QAction *TMainFrm::item(const QString &name) const { return m_items.value(name); }

QMenu *TMainFrm::menu(const QString &name) const { return m_menus.value(name); }

void TMainFrm::refreshOnActivation()
{
    // Preferences is read afresh on each call, so a changed school name shows at the next
    // activation.
    setWindowTitle(QStringLiteral("Edvora (") + Preferences().schoolName() + QLatin1Char(')'));
    m_panels.at(2)->setText(QStringLiteral("System Date ")
                            + LocaleFormats::formatDate(Clock::current().today()));
}

bool TMainFrm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        refreshOnActivation();
    return QMainWindow::event(event);
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // closed is emitted only when the event is still accepted after the base handler.
    if (event->isAccepted())
        Q_EMIT closed();
}

void TMainFrm::run(const QString &itemName)
{
    // These four items are handled here and never reach a registered command.
    if (itemName == QLatin1String("mnuExit")) {
        close();
        return;
    }
    if (itemName == QLatin1String("mnuFileManager")) {
        runFileManager();
        return;
    }
    if (itemName == QLatin1String("mnuCalculator")) {
        runCalculator();
        return;
    }
    if (itemName == QLatin1String("mnuContents")) {
        openDocument(bookletFileName());
        return;
    }
    // The preset is stored from today's date before the command runs, so that command reads the
    // fresh value.
    if (itemName == QLatin1String("mnuOtherReports"))
        m_otherReportsPreset = TMyDate(Clock::current().today());
    const auto command = m_commands.constFind(itemName);
    // An item with no command, or an empty one, does nothing.
    if (command != m_commands.constEnd() && *command)
        (*command)();
}

void TMainFrm::runFileManager()
{
    // An error is shown only when launchFirstAvailable reports that no candidate started.
    if (!launchFirstAvailable(*m_launcher, fileManagerCandidates(QDir::homePath())))
        Prompter::current().error(this, fileManagerFailureMessage());
}

void TMainFrm::runCalculator()
{
    if (!launchFirstAvailable(*m_launcher, calculatorCandidates()))
        Prompter::current().error(this, calculatorFailureMessage());
}

void TMainFrm::openDocument(const QString &fileName)
{
    // A missing document is not reported.
    m_launcher->openDocument(QDir::current().absoluteFilePath(fileName));
}

} // namespace edvora
