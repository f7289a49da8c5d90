#pragma once

#include "db/ConnectionParams.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace edvora {

class AppSettings;

// "Backup now" of the program: the same backup as "edvora-admin backup",
// into the backup folder of the settings, with a busy bar while the server
// writes it (the window stays responsive) and the result told at the end.
class BackupNow {
public:
    BackupNow(ConnectionParams params, const AppSettings &settings, QString workingFolder);

    // Runs the backup; true when it was written.
    bool run(QWidget *parent);

    // At exit: when the newest backup of this database is older than a day
    // (or there is none), asks whether to make one now, and makes it on Yes.
    void offerAtExit(QWidget *parent, const QDateTime &now);

private:
    ConnectionParams m_params;
    const AppSettings &m_settings;
    QString m_workingFolder;
};

} // namespace edvora
