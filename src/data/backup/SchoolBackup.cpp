/*
 * Backs up a school's database and working-folder files into one gzip tar archive, and restores
 * such an archive into an empty database, running mariadb-dump, mariadb and tar as child
 * processes. create() checks that a schema is installed, dumps the database, copies the folder's
 * files with secrets removed from the settings, and writes manifest.ini. It then packs all three
 * into a .part file that is renamed into place. restore() reads the manifest first, refuses newer
 * schemas and non-empty targets, unpacks, feeds the dump to the client and lets SchemaInstaller
 * finish the schema. prune() and lastBackupTime() work only from the time stamp in the archive
 * names.
 */
#include "backup/SchoolBackup.h"

#include "db/SchemaInstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>

namespace edvora {

namespace {

// Returns false so callers can report and leave in one statement; a null error pointer just drops
// the message.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

void say(const SchoolBackup::Progress &progress, const QString &message)
{
    if (progress)
        progress(message);
}

// The client tools read the account from an owner-only options file, so the
// password never shows in the process list.
bool writeClientOptions(const ConnectionParams &params, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    // Permissions are narrowed right after opening and before anything is written, so the password
    // never sits in the file with wider access than owner read and write.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash added for each quote. A password p"w is written as "p\"w".
    auto quoted = [](QString value) {
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + value + QLatin1Char('"');
    };
    QString text = QStringLiteral("[client]\n");
    // A socket, when set, replaces host and port entirely.
    if (!params.socket.isEmpty()) {
        text += QStringLiteral("socket=%1\n").arg(quoted(params.socket));
    } else {
        text += QStringLiteral("host=%1\nport=%2\n").arg(quoted(params.host)).arg(params.port);
    }
    if (!params.user.isEmpty())
        text += QStringLiteral("user=%1\n").arg(quoted(params.user));
    if (!params.password.isEmpty())
        text += QStringLiteral("password=%1\n").arg(quoted(params.password));
    if (file.write(text.toUtf8()) < 0 || !file.flush())
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

QString tool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    // Without a match on the search path the bare name is kept, so a start error still names the
    // tool.
    return found.isEmpty() ? name : found;
}

// Runs a tool to its end; its first error line becomes the message.
bool runTool(QProcess &process, const QString &program, const QStringList &arguments, QString *error)
{
    process.start(tool(program), arguments);
    if (!process.waitForStarted())
        return fail(error, QStringLiteral("cannot start %1: %2").arg(program, process.errorString()));
    // Closing the write channel gives the tool end of input at once, so a tool that reads standard
    // input cannot wait on this process.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    // A crash counts as a failure even when the exit code happens to be 0.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    QString detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // Only the first stderr line is kept; when there is none, the exit code takes its place.
    detail = detail.section(QLatin1Char('\n'), 0, 0);
    if (detail.isEmpty())
        detail = QStringLiteral("exit code %1").arg(process.exitCode());
    return fail(error, QStringLiteral("%1 failed: %2").arg(program, detail));
}

// The working folder's own files that belong in a backup.
QStringList schoolFiles(const QDir &folder)
{
    // Only readable plain files matching these names are taken, in name order; subfolders are not
    // searched.
    return folder.entryList({QStringLiteral("*.fr3"), QStringLiteral("edvoraHeader.txt"),
                             QStringLiteral("edvoraFooter.txt"), QStringLiteral("house.txt"),
                             QStringLiteral("emblem*.png"), QStringLiteral("signature.png"),
                             QStringLiteral("edvora.ini")},
                            QDir::Files | QDir::Readable, QDir::Name);
}

// The settings file without its secrets: the database password and the SMS
// account key are left out, every other line is kept as it is.
QByteArray withoutSecrets(const QByteArray &ini)
{
    QByteArray out;
    QByteArray section;
    for (const QByteArray &line : ini.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // Section headers are compared lowercased, so [Connection] and [CONNECTION] both count.
        if (trimmed.startsWith('['))
            section = trimmed.toLower();
        const qsizetype equals = trimmed.indexOf('=');
        const QByteArray key = (equals < 0 ? trimmed : trimmed.left(equals)).trimmed().toLower();
        // Only password and apikey inside [connection] are dropped, case-insensitively. A line
        // "Password = x" there is removed, while the same key in another section stays.
        if (section == "[connection]" && (key == "password" || key == "apikey"))
            continue;
        // Kept lines are copied untrimmed, so indentation and carriage returns survive.
        out += line + '\n';
    }
    // Removes the newline the loop adds after the final piece. Input ending in a newline splits
    // into a trailing empty piece, so the output still ends in one newline.
    out.chop(1);
    return out;
}

QSqlDatabase connectionFor(const ConnectionParams &params, QString *error)
{
    // A fresh UUID per call gives each connection its own name, so it never collides with the
    // program's other connections.
    const QString name = QStringLiteral("backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return openConnection(params, name, error);
}

void closeConnection(QSqlDatabase &db)
{
    const QString name = db.connectionName();
    db.close();
    // The handle is emptied before removeDatabase, as Qt needs no copy of the connection alive
    // when it is removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QString SchoolBackup::defaultFileName(const QString &database, const QDateTime &when)
{
    // The fifteen-character yyyyMMdd-HHmmss stamp is what lastBackupTime() parses back, and it
    // makes name order equal time order.
    return QStringLiteral("edvora-%1-%2.tar.gz").arg(database, when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString SchoolBackup::folder(const AppSettings &settings, const QString &workingFolder)
{
    const QString named = settings.text(SettingKeys::BackupFolder).trimmed();
    const QDir base(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
    // A relative BackupFolder is placed under the working folder and an absolute one is used as
    // is. An empty setting means the backups subfolder.
    return QDir::cleanPath(base.absoluteFilePath(named.isEmpty() ? QStringLiteral("backups") : named));
}

QStringList SchoolBackup::prune(const QString &folder, const QString &database, int keep)
{
    // The names sort by the time in them, oldest first.
    QStringList backups = QDir(folder).entryList({QStringLiteral("edvora-%1-*.tar.gz").arg(database)}, QDir::Files,
                                                 QDir::Name);
    QStringList removed;
    // At least one archive always stays, even when keep is zero or negative.
    while (backups.size() > qMax(keep, 1)) {
        const QString oldest = backups.takeFirst();
        // A file that cannot be removed still leaves the list, so the loop ends; it is just not
        // reported as removed.
        if (QFile::remove(QDir(folder).filePath(oldest)))
            removed << oldest;
    }
    return removed;
}

QDateTime SchoolBackup::lastBackupTime(const QString &folder, const QString &database)
{
    const QStringList backups = QDir(folder).entryList({QStringLiteral("edvora-%1-*.tar.gz").arg(database)},
                                                       QDir::Files, QDir::Name | QDir::Reversed);
    const QString prefix = QStringLiteral("edvora-%1-").arg(database);
    for (const QString &name : backups) {
        // The 15 characters after the prefix are the stamp. Names whose stamp does not parse are
        // passed over, and an invalid date is returned when none is valid.
        const QDateTime taken = QDateTime::fromString(name.mid(prefix.size(), 15), QStringLiteral("yyyyMMdd-HHmmss"));
        if (taken.isValid())
            return taken;
    }
    return {};
}

bool SchoolBackup::create(const ConnectionParams &params, const QString &workingFolder, const QString &archivePath,
                          QString *error, const Progress &progress)
{
    // The name is checked first because it is passed to the dump tool as an argument.
    if (!isValidDatabaseName(params.database))
        return fail(error, QStringLiteral("\"%1\" is not a database name").arg(params.database));
    // The temporary folder and everything in it, client.cnf included, are deleted when this
    // function returns, on every exit path.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(error, QStringLiteral("cannot make a temporary folder: %1").arg(work.errorString()));
    const QDir dir(work.path());

    int schemaVersion = 0;
    {
        QSqlDatabase db = connectionFor(params, error);
        if (!db.isOpen())
            return false;
        schemaVersion = SchemaInstaller(db).installedVersion(error);
        closeConnection(db);
        // A version of zero or below counts as no school, and this message replaces whatever the
        // installer reported.
        if (schemaVersion <= 0)
            return fail(error, QStringLiteral("database %1 holds no school (no schema installed)").arg(params.database));
    }

    const QString options = dir.filePath(QStringLiteral("client.cnf"));
    if (!writeClientOptions(params, options, error))
        return false;

    say(progress, QStringLiteral("Saving database %1").arg(params.database));
    QProcess dump;
    // --single-transaction dumps from one consistent snapshot without locking transactional
    // tables. Routines and triggers are included, and binary columns are written in hex so the
    // file stays text.
    if (!runTool(dump, QStringLiteral("mariadb-dump"),
                 {QStringLiteral("--defaults-extra-file=") + options, QStringLiteral("--single-transaction"),
                  QStringLiteral("--routines"), QStringLiteral("--triggers"), QStringLiteral("--hex-blob"),
                  QStringLiteral("--default-character-set=utf8mb4"),
                  QStringLiteral("--result-file=") + dir.filePath(QStringLiteral("database.sql")), params.database},
                 error))
        return false;
    // The options file holding the password is removed as soon as the dump has run.
    QFile::remove(options);

    say(progress, QStringLiteral("Saving the working folder's files"));
    const QDir source(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
    dir.mkdir(QStringLiteral("files"));
    for (const QString &name : schoolFiles(source)) {
        QFile in(source.filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("cannot read %1: %2").arg(in.fileName(), in.errorString()));
        QByteArray bytes = in.readAll();
        // Only edvora.ini is filtered; the other files are copied byte for byte.
        if (name == QLatin1String("edvora.ini"))
            bytes = withoutSecrets(bytes);
        QFile out(dir.filePath(QStringLiteral("files/") + name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return fail(error, QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
    }

    QFile manifest(dir.filePath(QStringLiteral("manifest.ini")));
    if (!manifest.open(QIODevice::WriteOnly))
        return fail(error, manifest.errorString());
    // These are the keys readManifest() reads back, and it requires database and schema.
    manifest.write(QStringLiteral("[Backup]\ndatabase=%1\nschema=%2\nprogram=%3 %4\ntaken=%5\n")
                       .arg(params.database)
                       .arg(schemaVersion)
                       .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                            QDateTime::currentDateTime().toString(Qt::ISODate))
                       .toUtf8());
    manifest.close();

    say(progress, QStringLiteral("Compressing"));
    const QFileInfo target(archivePath);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(error, QStringLiteral("cannot create folder %1").arg(target.absolutePath()));
    // Tar writes to a .part file that is renamed only once complete. A failed run therefore never
    // leaves a file under the final name for prune() or lastBackupTime() to count.
    const QString partial = target.absoluteFilePath() + QStringLiteral(".part");
    QProcess tar;
    if (!runTool(tar, QStringLiteral("tar"),
                 {QStringLiteral("-czf"), partial, QStringLiteral("-C"), work.path(), QStringLiteral("manifest.ini"),
                  QStringLiteral("database.sql"), QStringLiteral("files")},
                 error)) {
        QFile::remove(partial);
        return false;
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("cannot write %1").arg(target.absoluteFilePath()));
    }
    say(progress, QStringLiteral("Backup written to %1").arg(target.absoluteFilePath()));
    return true;
}

bool SchoolBackup::readManifest(const QString &archivePath, Manifest *manifest, QString *error)
{
    if (!QFileInfo::exists(archivePath))
        return fail(error, QStringLiteral("no backup file %1").arg(archivePath));
    QProcess tar;
    // -O sends manifest.ini to standard output without extracting anything. Any tar failure, such
    // as a missing member, is reported as a foreign file.
    if (!runTool(tar, QStringLiteral("tar"), {QStringLiteral("-xzOf"), archivePath, QStringLiteral("manifest.ini")}, error))
        return fail(error, QStringLiteral("%1 is not a backup of this program").arg(archivePath));
    Manifest m;
    bool versionRead = false;
    for (const QString &line : QString::fromUtf8(tar.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        // Only the text before the first '=' is the key; the rest, any further '=' included, is
        // the value.
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("database"))
            m.database = value;
        else if (key == QLatin1String("schema"))
            m.schemaVersion = value.toInt(&versionRead);
        else if (key == QLatin1String("program"))
            m.program = value;
        else if (key == QLatin1String("taken"))
            m.taken = QDateTime::fromString(value, Qt::ISODate);
    }
    // schema must parse as a number and database must be non-empty; program and taken may be
    // missing.
    if (!versionRead || m.database.isEmpty())
        return fail(error, QStringLiteral("%1 is not a backup of this program").arg(archivePath));
    *manifest = m;
    return true;
}

bool SchoolBackup::restore(const QString &archivePath, const ConnectionParams &target, QString *error,
                           const Progress &progress, const QString &filesFolder)
{
    Manifest manifest;
    if (!readManifest(archivePath, &manifest, error))
        return false;
    // The installer is built on an empty database handle only to ask which schema version this
    // program ships.
    const int known = SchemaInstaller(QSqlDatabase()).shippedVersion();
    // Only a newer schema is refused. An older one is restored and then upgraded by install().
    if (manifest.schemaVersion > known)
        return fail(error, QStringLiteral("the backup was made by a newer release (schema version %1; this program "
                                          "knows %2): restore it with that release")
                               .arg(manifest.schemaVersion)
                               .arg(known));
    if (!isValidDatabaseName(target.database))
        return fail(error, QStringLiteral("\"%1\" is not a database name").arg(target.database));
    if (!ensureDatabase(target, error))
        return false;
    {
        QSqlDatabase db = connectionFor(target, error);
        if (!db.isOpen())
            return false;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ?"));
        query.addBindValue(target.database);
        const bool counted = query.exec() && query.next();
        const int tables = counted ? query.value(0).toInt() : -1;
        // The error text is read before finish() and closeConnection(), while the query still
        // belongs to an open connection.
        const QString queryError = query.lastError().text();
        query.finish();
        closeConnection(db);
        if (!counted)
            return fail(error, queryError);
        // Any existing table stops the restore, so a dump is never mixed into existing data.
        if (tables > 0)
            return fail(error, QStringLiteral("database %1 is not empty; restore into a new database").arg(target.database));
    }

    QTemporaryDir work;
    if (!work.isValid())
        return fail(error, QStringLiteral("cannot make a temporary folder: %1").arg(work.errorString()));
    const QDir dir(work.path());
    say(progress, QStringLiteral("Unpacking %1").arg(archivePath));
    QProcess untar;
    if (!runTool(untar, QStringLiteral("tar"), {QStringLiteral("-xzf"), archivePath, QStringLiteral("-C"), work.path()}, error))
        return false;

    const QString options = dir.filePath(QStringLiteral("client.cnf"));
    if (!writeClientOptions(target, options, error))
        return false;
    say(progress, QStringLiteral("Restoring into database %1").arg(target.database));
    QProcess client;
    // The dump file becomes the client's standard input, and the client runs its statements
    // against the target database.
    client.setStandardInputFile(dir.filePath(QStringLiteral("database.sql")));
    if (!runTool(client, QStringLiteral("mariadb"),
                 {QStringLiteral("--defaults-extra-file=") + options, QStringLiteral("--default-character-set=utf8mb4"),
                  target.database},
                 error))
        return false;

    // Routines and views made again under this account, and a backup of an
    // older release brought up to this one.
    {
        QSqlDatabase db = connectionFor(target, error);
        if (!db.isOpen())
            return false;
        const bool installed = SchemaInstaller(db).install(error, progress);
        closeConnection(db);
        if (!installed)
            return false;
    }

    // Files are copied only when a folder is given. The edvora.ini among them has no password or
    // apikey lines under [connection].
    if (!filesFolder.isEmpty()) {
        const QDir files(dir.filePath(QStringLiteral("files")));
        if (!QDir().mkpath(filesFolder))
            return fail(error, QStringLiteral("cannot create folder %1").arg(filesFolder));
        for (const QString &name : files.entryList(QDir::Files)) {
            const QString to = QDir(filesFolder).filePath(name);
            // An existing file is removed first because QFile::copy does not overwrite.
            QFile::remove(to);
            if (!QFile::copy(files.filePath(name), to))
                return fail(error, QStringLiteral("cannot write %1").arg(to));
        }
    }
    say(progress, QStringLiteral("Database %1 restored from the backup of %2 taken %3")
                      .arg(target.database, manifest.database, manifest.taken.toString(Qt::ISODate)));
    return true;
}

} // namespace edvora
