#pragma once

#include "db/ConnectionParams.h"
#include "settings/AppSettings.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace edvora {

namespace SettingKeys {
// Where backups go without a file named: a folder (empty: "backups" in the
// working folder), and how many of one database's backups are kept there.
inline constexpr Text BackupFolder{"Backup", "Folder", ""};
inline constexpr Integer BackupKeep{"Backup", "Keep", 14};
} // namespace SettingKeys

// A backup of one school: a gzip-compressed tar file holding
//   manifest.ini   what was saved: database, schema version, program, time
//   database.sql   the database as the server's dump tool wrote it, in one
//                  consistent snapshot (other computers keep working),
//                  routines and views included
//   files/         the working folder's own files: report templates, page
//                  header and footer, house list, and edvora.ini with its
//                  secrets (database password, SMS key) left out
//
// The dump and the archive are made by Debian's MariaDB client tools and tar;
// nothing is written into the archive that a school could not read itself.
class SchoolBackup {
public:
    using Progress = std::function<void(const QString &)>;

    struct Manifest {
        QString database;
        int schemaVersion = 0;
        QString program;
        QDateTime taken;
    };

    // Writes the backup of the database `params` names, with the files of
    // `workingFolder`, to `archivePath` (made through a temporary file, so a
    // failed backup never leaves a file that looks whole).
    static bool create(const ConnectionParams &params, const QString &workingFolder, const QString &archivePath,
                       QString *error, const Progress &progress = {});

    // Reads the manifest of a backup without unpacking the rest.
    static bool readManifest(const QString &archivePath, Manifest *manifest, QString *error);

    // Restores the database of a backup into the database `target` names,
    // which is created when missing and must hold no tables. A backup made
    // by a newer release (a higher schema version than this program knows)
    // is refused. The working folder's files are not touched; `filesFolder`,
    // when given, receives them.
    static bool restore(const QString &archivePath, const ConnectionParams &target, QString *error,
                        const Progress &progress = {}, const QString &filesFolder = {});

    // "edvora-<database>-<yyyyMMdd-HHmmss>.tar.gz"
    static QString defaultFileName(const QString &database, const QDateTime &when);
    // The folder the settings name for backups, made absolute against the
    // working folder.
    static QString folder(const AppSettings &settings, const QString &workingFolder);
    // Removes the oldest backups of `database` in `folder` until `keep` are
    // left; other files are never touched. The names of the removed files.
    static QStringList prune(const QString &folder, const QString &database, int keep);
    // When the newest backup of `database` in `folder` was taken (from its
    // name); invalid when there is none.
    static QDateTime lastBackupTime(const QString &folder, const QString &database);
};

} // namespace edvora
