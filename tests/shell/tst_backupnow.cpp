// "Backup now" in the program, and the offer at exit when the last backup is
// older than a day.

#include "TestDatabase.h"

#include "backup/SchoolBackup.h"
#include "settings/AppSettings.h"
#include "shell/ui/mainwindow/BackupNow.h"
#include "widgets/Prompter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

class TestBackupNow : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("backupnow"), &error), qPrintable(error));
    }

    void backsUpAndOffersOnlyWhenTheLastIsOld()
    {
        const AppSettings settings(QDir(m_folder.path()).filePath("edvora.ini"));
        BackupNow backup(m_db.params(), settings, m_folder.path());
        const QString folder = QDir(m_folder.path()).filePath("backups");

        ScriptedPrompter prompter;
        QVERIFY(backup.run(nullptr));
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.shown.first().startsWith("information: Backup written to " + folder), qPrintable(prompter.shown.first()));
        QCOMPARE(QDir(folder).entryList({"*.tar.gz"}).size(), 1);

        // A backup of today: nothing is asked at exit.
        prompter.shown.clear();
        backup.offerAtExit(nullptr, QDateTime::currentDateTime());
        QVERIFY(prompter.shown.isEmpty());

        // Two days later the office is asked; No makes none.
        prompter.confirmAnswers = {false};
        backup.offerAtExit(nullptr, QDateTime::currentDateTime().addDays(2));
        QCOMPARE(prompter.shown, QStringList{"confirm: The last backup of the school's data is older than a day. Back up now?"});
        QCOMPARE(QDir(folder).entryList({"*.tar.gz"}).size(), 1);
    }
};

QTEST_MAIN(TestBackupNow)
#include "tst_backupnow.moc"
