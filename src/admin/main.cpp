// edvora-admin: set-up and headless tasks for the school's database.

#include "AdminCommand.h"

#include "settings/AppSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The admin tool speaks in single lines of its own; Qt's and the SQL
// driver's warnings would only bury them.
void quietMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("EDVORA_ADMIN_VERBOSE"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int printHelp(const std::vector<std::unique_ptr<edvora::AdminCommand>> &commands)
{
    QTextStream out(stdout);
    out << "Usage: edvora-admin COMMAND [ARGUMENTS]\n"
           "Reads the connection from edvora.ini in the working folder.\n\nCommands:\n";
    for (const auto &command : commands) {
        out << "  " << command->name();
        if (!command->usage().isEmpty())
            out << ' ' << command->usage();
        out << "\n      " << command->summary() << '\n';
    }
    out << "  help\n      show this text\n";
    return 0;
}

// Page reports written to a file (--pdf) need fonts, which only a GUI
// application has; without a display it draws on the offscreen platform.
bool writesPages(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--pdf") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessageHandler);
    std::unique_ptr<QCoreApplication> app;
    if (writesPages(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("edvora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EDVORA_VERSION));

    const auto commands = edvora::allAdminCommands();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.constFirst() == QLatin1String("help") || args.constFirst() == QLatin1String("--help"))
        return printHelp(commands);

    const edvora::AppSettings settings;
    edvora::AdminContext context(settings);
    const QString name = args.takeFirst();
    for (const auto &command : commands) {
        if (command->name() == name)
            return command->run(args, context);
    }
    return context.usageError(QStringLiteral("unknown command \"%1\"").arg(name));
}
