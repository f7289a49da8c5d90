/*
 * Brings a database's schema up to the version shipped as SQL files under a root folder. Numbered
 * migration folders run in numeric order, and each is recorded in edvora_schema_version once all
 * its scripts succeed; every script in routines then runs again. install() first checks
 * lower_case_table_names, then takes a single-row lock in edvora_install_lock so that one
 * installer runs at a time, even across a cluster's servers. It runs the steps and releases the
 * lock whether they succeeded or not. Scripts are split into statements by splitSqlScript and
 * executed in turn on one connection.
 */
#include "SchemaInstaller.h"

#include "SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace edvora {

namespace {

QString firstLine(const QString &statement)
{
    const QString line = statement.section(QLatin1Char('\n'), 0, 0).simplified();
    // Collapsed whitespace, cut to 80 characters: a 100-character line becomes its first 77
    // characters plus "...".
    return line.size() > 80 ? line.left(77) + QStringLiteral("...") : line;
}

} // namespace

SchemaInstaller::SchemaInstaller(QSqlDatabase db, QString sqlRoot)
    : m_db(std::move(db)), m_sqlRoot(std::move(sqlRoot))
{
}

QStringList SchemaInstaller::migrationSteps() const
{
    QStringList steps = QDir(m_sqlRoot + QStringLiteral("/migrations"))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Only folder names that parse as integers count as steps; any other folder is ignored.
    steps.erase(std::remove_if(steps.begin(), steps.end(),
                               [](const QString &name) { bool ok; name.toInt(&ok); return !ok; }),
                steps.end());
    // The sort is numeric, so "10" follows "9", where name order would put it first.
    std::sort(steps.begin(), steps.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return steps;
}

int SchemaInstaller::shippedVersion() const
{
    const QStringList steps = migrationSteps();
    // The highest step number is the shipped version. No step folders at all gives 0.
    return steps.isEmpty() ? 0 : steps.constLast().toInt();
}

int SchemaInstaller::installedVersion(QString *error) const
{
    QSqlQuery query(m_db);
    // The table's existence is checked first, so a fresh database answers 0 instead of an error.
    // -1 is kept for failed queries, which callers test with < 0.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                   "WHERE table_schema = DATABASE() AND table_name = 'edvora_schema_version'"))
        || !query.next()) {
        if (error)
            *error = query.lastError().text().trimmed();
        return -1;
    }
    if (query.value(0).toInt() == 0)
        return 0;
    // COALESCE gives 0 for a table that exists but is empty.
    if (!query.exec(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM edvora_schema_version")) || !query.next()) {
        if (error)
            *error = query.lastError().text().trimmed();
        return -1;
    }
    return query.value(0).toInt();
}

bool SchemaInstaller::checkServer(QString *error) const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT @@lower_case_table_names")) || !query.next()) {
        if (error)
            *error = query.lastError().text().trimmed();
        return false;
    }
    // Any value other than 1 stops install() before the lock is taken or anything is written.
    if (query.value(0).toInt() != 1) {
        if (error)
            *error = QStringLiteral("the database server must run with lower_case_table_names=1 "
                                    "(set it in the server's configuration before creating its databases)");
        return false;
    }
    return true;
}

bool SchemaInstaller::recordStep(int step, QString *error) const
{
    QSqlQuery query(m_db);
    // The table is created on the first recorded step. INSERT IGNORE makes recording the same step
    // twice harmless.
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS edvora_schema_version ("
                                   " version INT NOT NULL PRIMARY KEY,"
                                   " installed_at DATETIME NOT NULL"
                                   ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"))) {
        if (error)
            *error = query.lastError().text().trimmed();
        return false;
    }
    query.prepare(QStringLiteral("INSERT IGNORE INTO edvora_schema_version (version, installed_at) VALUES (?, NOW())"));
    query.addBindValue(step);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text().trimmed();
        return false;
    }
    return true;
}

bool SchemaInstaller::takeInstallLock(const QString &holder, QString *error, const Progress &progress) const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS edvora_install_lock ("
                                   " id TINYINT NOT NULL PRIMARY KEY,"
                                   " holder VARCHAR(64) NOT NULL,"
                                   " taken_at DATETIME NOT NULL"
                                   ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"))) {
        if (error)
            *error = query.lastError().text().trimmed();
        return false;
    }
    // The wait for another installer is bounded by InstallLockWaitMs.
    const QDeadlineTimer deadline(InstallLockWaitMs);
    bool told = false;
    for (;;) {
        // A lock older than half an hour was left by an installation that died.
        query.exec(QStringLiteral("DELETE FROM edvora_install_lock WHERE id = 1 "
                                  "AND taken_at < NOW() - INTERVAL 30 MINUTE"));
        // The primary key on id 1 lets only one row exist, so a single insert wins. The staleness
        // test above uses the server's NOW() on both sides, so computer clocks do not matter.
        query.prepare(QStringLiteral("INSERT INTO edvora_install_lock (id, holder, taken_at) VALUES (1, ?, NOW())"));
        query.addBindValue(holder);
        if (query.exec())
            return true;
        // Taken (1062), or inserted at the same moment through another
        // server of a cluster (1213): wait for that installation.
        const QString code = query.lastError().nativeErrorCode();
        if (code != QLatin1String("1062") && code != QLatin1String("1213")) {
            if (error)
                *error = query.lastError().text().trimmed();
            return false;
        }
        if (deadline.hasExpired()) {
            if (error)
                *error = QStringLiteral("another computer has been installing or upgrading the database for "
                                        "more than %1 minutes; try again when it has finished")
                             .arg(InstallLockWaitMs / 60000);
            return false;
        }
        // The progress message is sent once per wait, not on every 500 ms retry.
        if (!told && progress)
            progress(QStringLiteral("Waiting for the installation on another computer to finish"));
        told = true;
        QThread::msleep(500);
    }
}

void SchemaInstaller::releaseInstallLock(const QString &holder) const
{
    QSqlQuery query(m_db);
    // The delete matches the holder, so a lock that expired and was taken by another installer is
    // left in place.
    query.prepare(QStringLiteral("DELETE FROM edvora_install_lock WHERE id = 1 AND holder = ?"));
    query.addBindValue(holder);
    query.exec();
}

bool SchemaInstaller::install(QString *error, const Progress &progress) const
{
    if (!checkServer(error))
        return false;
    // One installation at a time, also across the servers of a cluster,
    // where a named lock would be seen by one server only: the others would
    // run the same steps and re-create the same routines at the same time.
    const QString holder = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!takeInstallLock(holder, error, progress))
        return false;
    // The lock is released even when the steps fail, so a failed install does not block others
    // until the 30-minute expiry.
    const bool installed = installSteps(error, progress);
    releaseInstallLock(holder);
    return installed;
}

bool SchemaInstaller::installSteps(QString *error, const Progress &progress) const
{
    const int installed = installedVersion(error);
    if (installed < 0)
        return false;
    const int shipped = shippedVersion();
    // A database newer than this program's files is refused rather than having older routines run
    // over it.
    if (installed > shipped) {
        if (error)
            *error = QStringLiteral("the database has schema version %1, newer than this program's %2; "
                                    "install the newer program on this computer")
                         .arg(installed).arg(shipped);
        return false;
    }
    for (const QString &step : migrationSteps()) {
        // A step is recorded only after all its files have run. A step that failed partway
        // therefore runs again from its first file next time.
        if (step.toInt() <= installed)
            continue;
        if (progress)
            progress(QStringLiteral("Installing schema step %1").arg(step.toInt()));
        if (!runFolder(QStringLiteral("migrations/") + step, error) || !recordStep(step.toInt(), error))
            return false;
    }
    if (progress)
        progress(QStringLiteral("Installing routines and views"));
    // Routines run on every install, even when no step was new.
    return runFolder(QStringLiteral("routines"), error);
}

bool SchemaInstaller::runFolder(const QString &relativeFolder, QString *error, const Progress &progress) const
{
    const QDir folder(m_sqlRoot + QLatin1Char('/') + relativeFolder);
    // Files run in plain name order, so they run in sequence only when their prefixes sort as
    // strings, as with "01" before "02".
    const QStringList files = folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (progress)
            progress(file);
        if (!runScript(folder.filePath(file), error))
            return false;
    }
    return true;
}

bool SchemaInstaller::runScript(const QString &path, QString *error) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    const QStringList statements = splitSqlScript(QString::fromUtf8(file.readAll()));
    QSqlQuery query(m_db);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            if (error)
                *error = QStringLiteral("%1: %2 (in: %3)")
                             .arg(name, query.lastError().text().trimmed(), firstLine(statement));
            return false;
        }
        // Procedures may return result sets; drain them before the next statement.
        while (query.nextResult()) {
        }
        query.finish();
    }
    return true;
}

} // namespace edvora
