/*
 * Runs the school backup from the main window. run builds a dated archive name in the settings'
 * backup folder, runs SchoolBackup::create on a worker thread while a modal busy dialog shows and
 * a local event loop keeps the window painting, then prunes old archives and reports the outcome.
 * offerAtExit checks the age of the newest archive and runs the same backup when the user agrees.
 */
#include "shell/ui/mainwindow/BackupNow.h"

#include "backup/SchoolBackup.h"
#include "widgets/Prompter.h"

#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

namespace edvora {

BackupNow::BackupNow(ConnectionParams params, const AppSettings &settings, QString workingFolder)
    : m_params(std::move(params)), m_settings(settings), m_workingFolder(std::move(workingFolder))
{
}

bool BackupNow::run(QWidget *parent)
{
    const QString folder = SchoolBackup::folder(m_settings, m_workingFolder);
    const QString archive =
        QDir(folder).filePath(SchoolBackup::defaultFileName(m_params.database, QDateTime::currentDateTime()));

    // A range of 0 to 0 makes the bar an endless busy indicator, and the empty button text leaves
    // no Cancel button.
    QProgressDialog busy(QStringLiteral("Backing up the school's data..."), QString(), 0, 0, parent);
    busy.setObjectName(QStringLiteral("dlgBackup"));
    busy.setWindowTitle(QStringLiteral("Backup"));
    busy.setWindowModality(Qt::WindowModal);
    busy.setMinimumDuration(0);
    busy.show();

    // The dump tools do the work; this thread only waits for them.
    bool written = false;
    QString error;
    // The thread gets its own copies of these; written and error are captured by reference and
    // read only after the loop has seen the thread finish.
    const ConnectionParams params = m_params;
    const QString workingFolder = m_workingFolder;
    QThread *worker = QThread::create([&written, &error, params, workingFolder, archive] {
        written = SchoolBackup::create(params, workingFolder, archive, &error);
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    delete worker;
    busy.close();

    if (!written) {
        Prompter::current().error(parent, QStringLiteral("The backup could not be made: ") + error);
        return false;
    }
    // The BackupKeep setting, 14 when it is not set, is handed to prune for this database's
    // archives.
    SchoolBackup::prune(folder, m_params.database, m_settings.integer(SettingKeys::BackupKeep, 14));
    Prompter::current().information(parent, QStringLiteral("Backup written to ") + archive);
    return true;
}

void BackupNow::offerAtExit(QWidget *parent, const QDateTime &now)
{
    const QDateTime last = SchoolBackup::lastBackupTime(SchoolBackup::folder(m_settings, m_workingFolder),
                                                        m_params.database);
    // Example: a backup 23 hours old (82800 seconds) is recent and nothing is asked; with no
    // backup found the time is invalid and the question is always asked.
    if (last.isValid() && last.secsTo(now) < 24 * 3600)
        return;
    if (Prompter::current().confirm(parent, QStringLiteral("The last backup of the school's data is older than a "
                                                           "day. Back up now?")))
        run(parent);
}

} // namespace edvora
