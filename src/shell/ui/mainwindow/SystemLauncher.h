#pragma once

#include "shell/logic/mainwindow/Launcher.h"

namespace edvora {

// Starts programs found on the search path (never through a shell) and
// opens documents with the desktop's default viewer.
class SystemLauncher final : public Launcher {
public:
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool openDocument(const QString &path) override;
};

} // namespace edvora
