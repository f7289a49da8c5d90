// The Edvora office program: start-up, the event loop, and the end.

#include "shell/ui/startup/StartUp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("edvora"));
    QApplication::setApplicationVersion(QStringLiteral(EDVORA_VERSION));

    edvora::StartUp startUp;
    QObject::connect(&startUp, &edvora::StartUp::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!startUp.start())
        return 1;
    return app.exec();
}
