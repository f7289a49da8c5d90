/*
 * Holds the backup and restore commands; both are built on SchoolBackup, with connection values
 * read from the settings. A backup packs the database and the folder that holds the settings file.
 * Only when --output is absent does it use the settings' backup folder with a generated name, and
 * only then does it prune older archives. Restore reads the archive's manifest first, so a file
 * that is not a readable backup fails before anything is asked or written. It then asks for a
 * typed confirmation unless --yes is set. Progress messages from both are forwarded to
 * context.progress.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "backup/SchoolBackup.h"
#include "db/ConnectionParams.h"
#include "settings/AppSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace edvora {

namespace {

// A backup of the school's database and the working folder's files, taken
// while the other computers keep working.
class BackupCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("backup"); }
    QString usage() const override { return QStringLiteral("[--output FILE]"); }
    QString summary() const override
    {
        return QStringLiteral("write a compressed backup of the school's database and working-folder files "
                              "(default: the backup folder of the settings, keeping the newest [Backup] Keep)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("output")});
        if (!options.ok())
            return context.usageError(options.error());
        if (!options.positional().isEmpty())
            return context.usageError(QStringLiteral("backup takes no other arguments"));
        const ConnectionParams params = connectionFromSettings(context.settings());
        // The working folder is the directory that contains the settings file, as an absolute
        // path.
        const QString workingFolder = QFileInfo(context.settings().path()).absolutePath();
        const QString folder = SchoolBackup::folder(context.settings(), workingFolder);
        // The default name is built from the database name and the current time, inside the backup
        // folder.
        const QString output = options.has(QStringLiteral("output"))
                                   ? options.value(QStringLiteral("output"))
                                   : QDir(folder).filePath(SchoolBackup::defaultFileName(params.database,
                                                                                        QDateTime::currentDateTime()));
        QString error;
        if (!SchoolBackup::create(params, workingFolder, output, &error,
                                  [&](const QString &m) { context.progress(m); }))
            return context.fail(error);
        // Pruning runs only for default backups in the backup folder, so a file given with
        // --output is never counted or removed. Keep falls back to 14 when the setting is absent.
        if (!options.has(QStringLiteral("output"))) {
            const int keep = context.settings().integer(SettingKeys::BackupKeep, 14);
            for (const QString &removed : SchoolBackup::prune(folder, params.database, keep))
                context.progress(QStringLiteral("Removed the old backup %1").arg(removed));
        }
        return 0;
    }
};

// Restores a backup into an empty database, after a clear confirmation.
class RestoreCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("restore"); }
    QString usage() const override { return QStringLiteral("FILE [--database NAME] [--files DIR] [--yes]"); }
    QString summary() const override
    {
        return QStringLiteral("restore a backup into an empty or new database (default: the settings' database); "
                              "--files DIR also unpacks the saved working-folder files there; --yes: no question");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        // The third list holds flags that take no value; here that is only --yes.
        const AdminOptions options(args, {QStringLiteral("database"), QStringLiteral("files")}, {QStringLiteral("yes")});
        if (!options.ok())
            return context.usageError(options.error());
        // Exactly one positional argument is taken: the archive path.
        if (options.positional().size() != 1)
            return context.usageError(QStringLiteral("restore takes one backup file"));
        const QString archive = options.positional().constFirst();
        SchoolBackup::Manifest manifest;
        QString error;
        if (!SchoolBackup::readManifest(archive, &manifest, &error))
            return context.fail(error);

        // The target starts as the settings' connection, and --database replaces only its database
        // name.
        ConnectionParams target = connectionFromSettings(context.settings());
        if (options.has(QStringLiteral("database")))
            target.database = options.value(QStringLiteral("database"));
        if (!options.has(QStringLiteral("yes"))) {
            // The question shows the backup's source database and the time it was taken, from the
            // manifest, beside the target, so the user sees which database receives the data.
            context.out() << QStringLiteral("Restore the backup of database %1 taken %2 into database %3 (%4)?\n"
                                            "Type yes to go on: ")
                                 .arg(manifest.database, manifest.taken.toString(Qt::ISODate), target.database,
                                      target.describe());
            // The prompt is flushed so that it appears before stdin is read.
            context.out().flush();
            QTextStream in(stdin);
            // Any answer other than yes, including an empty line or the end of input, ends with a
            // failure and restores nothing. Case and surrounding spaces are ignored.
            if (in.readLine().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0)
                return context.fail(QStringLiteral("nothing restored"));
        }
        // An absent --files passes an empty string as the last argument.
        if (!SchoolBackup::restore(archive, target, &error, [&](const QString &m) { context.progress(m); },
                                   options.value(QStringLiteral("files"))))
            return context.fail(error);
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeBackupCommand()
{
    return std::make_unique<BackupCommand>();
}

std::unique_ptr<AdminCommand> makeRestoreCommand()
{
    return std::make_unique<RestoreCommand>();
}

} // namespace edvora
