// The Edvora office program. For now a plain window that shows whether the
// school's database can be reached; the real main window replaces it.

#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("edvora"));
    QApplication::setApplicationVersion(QStringLiteral(EDVORA_VERSION));

    const edvora::AppSettings settings;
    const edvora::ConnectionParams params = edvora::connectionFromSettings(settings);
    QString error;
    if (!params.socket.isEmpty()) {
        edvora::LocalServer server(edvora::privateServerFolder(settings));
        server.start({}, &error);
    }
    const QSqlDatabase db = edvora::openConnection(params, QStringLiteral("myconn"), &error);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Edvora"));
    auto *label = new QLabel(&window);
    label->setAlignment(Qt::AlignCenter);
    label->setText(db.isOpen() ? QStringLiteral("Connected to %1").arg(params.describe())
                               : QStringLiteral("Cannot connect to %1:\n%2").arg(params.describe(), error));
    window.setCentralWidget(label);
    window.statusBar()->showMessage(QStringLiteral("Edvora %1").arg(QStringLiteral(EDVORA_VERSION)));
    window.resize(640, 400);
    window.show();
    return app.exec();
}
