#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace edvora {

// Starts outside programs and opens documents for the main window's
// Utility and Help commands. The program uses the system's; tests put in
// one that records what was asked for.
class Launcher {
public:
    virtual ~Launcher() = default;
    // False when the program cannot be found or cannot be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Opens a document in the desktop's default viewer; false when that fails.
    virtual bool openDocument(const QString &path) = 0;
};

struct LaunchCandidate {
    QString program;
    QStringList arguments;
};

// Candidates in the order they are tried: the desktop's own choice first,
// then the common programs of the usual desktops.
QList<LaunchCandidate> fileManagerCandidates(const QString &folder);
QList<LaunchCandidate> calculatorCandidates();

// Tries the candidates in order, moving on only when one cannot be started.
// False when none could.
bool launchFirstAvailable(Launcher &launcher, const QList<LaunchCandidate> &candidates);

// Messages when no candidate could be started.
QString fileManagerFailureMessage();
QString calculatorFailureMessage();

// Help documents, looked for in the working folder.
QString bookletFileName();  // the user booklet ("&Contents")
QString helpFileName();     // the help file (toolbar help button)

} // namespace edvora
