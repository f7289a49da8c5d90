#include "AdminCommand.h"
#include "Commands.h"

#include "reports/logic/TemplateFiles.h"

#include <QDir>

namespace edvora {

namespace {

// Puts the report templates shipped with this release into the working
// folder when they are missing. A template that is already there is the
// school's own (perhaps edited) copy and is left as it is.
class TemplatesCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("templates"); }
    QString usage() const override { return QStringLiteral("[--dir DIR]"); }
    QString summary() const override
    {
        return QStringLiteral("copy the shipped report templates that are missing into the working folder "
                              "(or DIR); existing templates are never overwritten");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("dir")});
        if (!options.ok())
            return context.usageError(options.error());
        if (!options.positional().isEmpty())
            return context.usageError(QStringLiteral("templates takes no other arguments"));
        const QString folder = QDir(options.value(QStringLiteral("dir"), QDir::currentPath())).absolutePath();
        QStringList installed;
        QString error;
        if (!installTemplates(folder, &installed, &error))
            return context.fail(error);
        const QString where = QDir::toNativeSeparators(folder);
        if (installed.isEmpty())
            context.progress(QStringLiteral("All report templates are present in %1").arg(where));
        else
            context.progress(QStringLiteral("Installed %1 report template(s) into %2: %3")
                                 .arg(installed.size())
                                 .arg(where, installed.join(QStringLiteral(", "))));
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeTemplatesCommand()
{
    return std::make_unique<TemplatesCommand>();
}

} // namespace edvora
