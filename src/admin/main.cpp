// edvora-admin: set-up and headless tasks for the school's database.

#include "AdminCommand.h"

#include "settings/AppSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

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

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessageHandler);
    // Page reports (certificates, lists) are laid out with Qt's painting
    // classes, which need a GUI application; the tool never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("edvora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EDVORA_VERSION));

    const auto commands = edvora::allAdminCommands();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.constFirst() == QLatin1String("help") || args.constFirst() == QLatin1String("--help"))
        return printHelp(commands);

    const edvora::AppSettings settings;
    edvora::AdminContext context(settings);
    if (const QString damaged = settings.check(); !damaged.isEmpty())
        return context.fail(damaged + QStringLiteral("; mend the file (nothing was changed)"));
    const QString name = args.takeFirst();
    for (const auto &command : commands) {
        if (command->name() == name)
            return command->run(args, context);
    }
    return context.usageError(QStringLiteral("unknown command \"%1\"").arg(name));
}
