#pragma once

#include <QList>
#include <QString>

namespace edvora {

// One command of the main window's menu bar. The object name is how the rest
// of the program refers to the command (connecting a screen to it, tests);
// it follows the caption, with the menu's name added where two captions
// would otherwise give the same name.
struct MainMenuItem {
    QString caption;    // as displayed, "&" marking the access key
    QString objectName; // "mnuFeesCollection"
};

struct MainMenuEntry {
    QString caption;
    QString objectName; // "menuTransacation"
    bool hidden = false;
    QList<MainMenuItem> items;
};

// The menu bar from left to right, each menu's items from top to bottom.
const QList<MainMenuEntry> &mainMenuLayout();

// Menus and items that only a super user may use; login enables or
// disables them (they stay visible).
const QStringList &superUserCommands();

// User type 1 is the super user; every other value is a normal user.
inline bool isSuperUser(int stat) { return stat == 1; }

} // namespace edvora
