// Times the program's start on the generated school of bench_fees: from the
// start to the login window, and from the login to the main window; then
// opens every screen of the main window once and reports the memory the
// program holds.
//
//   bench_startup [students] [years]
//
// Runs offscreen. Starts a throw-away database server in a temporary folder
// with the demo school grown to 5,000 students and five years of receipts
// by default, and a settings file that points at it.

#include "BenchSupport.h"
#include "GeneratedSchool.h"
#include "core/Clock.h"
#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"
#include "module/SecretStore.h"
#include "security/PasswordHash.h"
#include "settings/AppSettings.h"
#include "shell/ui/mainwindow/TMainFrm.h"
#include "shell/ui/startup/StartUp.h"
#include "shell/ui/startup/TfrmLogin.h"
#include "widgets/Prompter.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <functional>

using namespace edvora;
using namespace benchsupport;
namespace K = edvora::SettingKeys;

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double statusMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    const double applicationMs = sinceStart.nsecsElapsed() / 1e6;
    const int students = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int years = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;

    BenchServer server;
    QString error;
    if (!server.start(QStringLiteral("bench_startup"), &error)) {
        say(error);
        return 1;
    }
    const ConnectionParams params = server.params();
    {
        QSqlDatabase db = openConnection(params, QStringLiteral("setup"), &error);
        const SchemaInstaller installer(db);
        if (!db.isOpen() || !installer.install(&error) || !installer.runFolder(QStringLiteral("demo"), &error)) {
            say(error);
            return 1;
        }
        QSqlQuery setup(db);
        setup.exec(QStringLiteral("SET SESSION max_heap_table_size = 4294967296"));
        setup.exec(QStringLiteral("SET SESSION tmp_table_size = 4294967296"));
        for (const QString &sql : bench::generation(students, years)) {
            if (!setup.exec(sql)) {
                say(setup.lastError().text());
                return 1;
            }
        }
        // The password as a school's would be stored after its first login
        // (the demo's old digest is replaced then, which is not timed).
        setup.prepare(QStringLiteral("UPDATE usertb SET PASSWD = ? WHERE UID = 'ADMIN'"));
        setup.addBindValue(PasswordHash::hash(QStringLiteral("admin")));
        if (!setup.exec()) {
            say(setup.lastError().text());
            return 1;
        }
        say(QStringLiteral("school: %1 students, %2 receipts")
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM studmast")).toInt())
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee")).toInt()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));

    QTemporaryDir workingFolder;
    {
        const AppSettings settings(workingFolder.filePath(AppSettings::defaultFileName()));
        settings.setText(K::PrivateServer, QStringLiteral("no"));
        settings.setText(K::Host, params.socket);
        settings.setText(K::Database, params.database);
        settings.setText(K::UserId, params.user);
    }
    MemorySecretStore secrets;
    ScriptedPrompter prompter; // a screen's message must not wait for a click
    const ScopedClock clock(QDate(2026, 12, 5));

    StartUpOptions startOptions;
    startOptions.folder = workingFolder.path();
    startOptions.secrets = &secrets;
    StartUp startUp(startOptions);

    // The start: the splash, the settings, the connection, every screen
    // created hidden, the login window shown.
    QElapsedTimer timer;
    timer.start();
    if (!startUp.start()) {
        say(QStringLiteral("the program did not start: ") + prompter.shown.join(QStringLiteral("; ")));
        return 1;
    }
    QCoreApplication::processEvents();
    const double toLogin = applicationMs + timer.nsecsElapsed() / 1e6;
    benchFigure(QStringLiteral("startup: start to the login window"), toLogin);
    say(QStringLiteral("start to the login window: %1 ms (of which the application object %2 ms)")
            .arg(toLogin, 0, 'f', 1)
            .arg(applicationMs, 0, 'f', 1));

    TfrmLogin *login = startUp.loginWindow();
    login->findChild<QLineEdit *>(QStringLiteral("edtLogin"))->setText(QStringLiteral("ADMIN"));
    login->findChild<QLineEdit *>(QStringLiteral("edtPassword"))->setText(QStringLiteral("admin"));
    timer.restart();
    login->findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
    QCoreApplication::processEvents();
    const double toMain = timer.nsecsElapsed() / 1e6;
    if (!startUp.mainWindow()->isVisible()) {
        say(QStringLiteral("the login failed: ") + prompter.shown.join(QStringLiteral("; ")));
        return 1;
    }
    benchFigure(QStringLiteral("startup: login to the main window"), toMain);
    say(QStringLiteral("login to the main window: %1 ms (the password check is deliberately slow)")
            .arg(toMain, 0, 'f', 1));

    // Every screen of the main window opened once and closed again, as an
    // office goes through its day.
    const double before = statusMegabytes("VmRSS");
    int screens = 0;
    timer.restart();
    const QList<QDialog *> dialogs = startUp.mainWindow()->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly);
    QList<QPair<double, QString>> growth; // what each screen added to the memory
    for (QDialog *screen : dialogs) {
        const double at = statusMegabytes("VmRSS");
        screen->show();
        QCoreApplication::processEvents();
        screen->reject();
        QCoreApplication::processEvents();
        growth.append({statusMegabytes("VmRSS") - at, screen->objectName()});
        ++screens;
    }
    std::sort(growth.begin(), growth.end(), std::greater<>());
    QStringList largest;
    for (qsizetype i = 0; i < qMin<qsizetype>(5, growth.size()); ++i)
        largest << QStringLiteral("%1 %2 MB").arg(growth.at(i).second).arg(growth.at(i).first, 0, 'f', 1);
    say(QStringLiteral("largest growth: ") + largest.join(QStringLiteral(", ")));
    const double openAll = timer.nsecsElapsed() / 1e6;
    const double rss = statusMegabytes("VmRSS");
    const double peak = statusMegabytes("VmHWM");
    say(QStringLiteral("%1 screens opened and closed in %2 ms; memory %3 MB before, %4 MB after (peak %5 MB)")
            .arg(screens)
            .arg(openAll, 0, 'f', 0)
            .arg(before, 0, 'f', 0)
            .arg(rss, 0, 'f', 0)
            .arg(peak, 0, 'f', 0));
    say(QStringLiteral("of which the program's own data %1 MB, mapped files (libraries, fonts) %2 MB")
            .arg(statusMegabytes("RssAnon"), 0, 'f', 0)
            .arg(statusMegabytes("RssFile") + statusMegabytes("RssShmem"), 0, 'f', 0));
    // What of it is the allocator's free memory rather than the program's.
    malloc_trim(0);
    say(QStringLiteral("memory once the allocator gave its free memory back: %1 MB")
            .arg(statusMegabytes("VmRSS"), 0, 'f', 0));
    benchFigure(QStringLiteral("startup: every screen opened once"), openAll);
    benchFigure(QStringLiteral("startup: memory after every screen (MB)"), rss);
    // Not closed through the main window: its exit would offer a backup.
    return 0;
}
