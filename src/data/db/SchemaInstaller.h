#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace edvora {

// Installs and upgrades the school's database from the SQL shipped with the
// program (compiled in under ":/sql").
//
//  - sql/migrations/NNN/*.sql are schema steps. The database records each
//    step it has taken in edvora_schema_version; only newer steps run, in
//    order, so an existing school keeps its rows. MySQL commits every DDL
//    statement on its own, so a step that fails half-way is not recorded and
//    runs again next time: steps are written to be re-runnable
//    (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT EXISTS, INSERT IGNORE).
//  - sql/routines/*.sql hold functions, procedures and views, which keep no
//    data; they are dropped and created again on every install.
//
// A database whose schema is newer than this program knows is refused, so an
// old copy of the program on one office computer cannot damage it.
//
// One installation runs at a time: two office computers starting an upgrade
// together (on a cluster, each through its own server) take turns on a row
// of edvora_install_lock. Every step's DDL is then replicated to the
// cluster's other servers as it runs (the cluster's default "total order"
// mode for schema changes, which the installation relies on).
class SchemaInstaller {
public:
    using Progress = std::function<void(const QString &)>;

    explicit SchemaInstaller(QSqlDatabase db, QString sqlRoot = QStringLiteral(":/sql"));

    // Highest migration step shipped with this program.
    int shippedVersion() const;
    // Highest step the database has taken; 0 for an empty database, -1 on error.
    int installedVersion(QString *error) const;

    // The server must compare table names without regard to case.
    bool checkServer(QString *error) const;

    bool install(QString *error, const Progress &progress = {}) const;

    // Runs every statement of one script file; stops at the first failure.
    bool runScript(const QString &path, QString *error) const;
    // Runs the script files of a folder below the SQL root, in name order.
    bool runFolder(const QString &relativeFolder, QString *error, const Progress &progress = {}) const;

    QString sqlRoot() const { return m_sqlRoot; }

    static constexpr int InstallLockWaitMs = 10 * 60 * 1000;

private:
    bool takeInstallLock(const QString &holder, QString *error, const Progress &progress) const;
    void releaseInstallLock(const QString &holder) const;
    bool installSteps(QString *error, const Progress &progress) const;
    QStringList migrationSteps() const; // folder names, ascending
    bool recordStep(int step, QString *error) const;

    QSqlDatabase m_db;
    QString m_sqlRoot;
};

} // namespace edvora
