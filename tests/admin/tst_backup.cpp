// Backups: taken while receipts are being saved, they restore to a database
// in which every receipt is whole; a non-empty target or a newer release's
// backup is refused; the settings file goes without its secrets.

#include "TestDatabase.h"

#include "backup/SchoolBackup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace edvora;

namespace {

// Runs one statement; on failure it warns with the SQL and the driver's error, so a failed setup
// shows why.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError().text();
    return false;
}

// The first column of the first row, or an invalid QVariant when the query fails or finds no rows;
// toInt() on that gives 0.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An empty array when the file cannot be opened, so the contains() checks on it fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private:
    // Created once for all tests; each restore target copies its connection settings and changes
    // only the database name.
    TestDatabase m_source;
    QTemporaryDir m_folder;
    ConnectionParams m_target;

    ConnectionParams target(const QString &name) const
    {
        ConnectionParams params = m_source.params();
        params.database = name;
        return params;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_source.create(QStringLiteral("backup"), &error), qPrintable(error));
        QSqlDatabase db = m_source.connection();
        // A class, two fee accounts and one student with STUDID 1, whom every receipt below refers
        // to.
        QVERIFY(exec(db, "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (8, 'STD.V', 'Class V')"));
        QVERIFY(exec(db, "INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY) VALUES"
                         " (1, 'Tuition Fee', 'T', 1), (2, 'Bus Fee', 'T', 0)"));
        QVERIFY(exec(db, "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, CATCODE, NOTERMS) VALUES"
                         " (1, '1001', 'Aarav Sharma', 8, 'A', 1, 0)"));
        // The working folder: settings with secrets, a template, a header.
        QVERIFY(writeFile(QDir(m_folder.path()).filePath("edvora.ini"),
                          "[Connection]\nHost=localhost\nPassword=s3cret\napikey=KEY123\nDatabase=x\n"
                          "[General]\norgnm=Green Valley\n"));
        QVERIFY(writeFile(QDir(m_folder.path()).filePath("frxTc.fr3"), "page size=A4\n"));
        QVERIFY(writeFile(QDir(m_folder.path()).filePath("edvoraHeader.txt"), "Bhopal\n"));
        QVERIFY(writeFile(QDir(m_folder.path()).filePath("unrelated.doc"), "not ours"));
        // Targets left from an earlier run are dropped, since restore refuses a database that
        // holds tables.
        for (const char *name : {"t_backup_copy", "t_backup_copy2"})
            QVERIFY(dropDatabase(target(QLatin1String(name)), nullptr));
    }

    void cleanupTestCase()
    {
        // Errors are ignored here, so the cleanup still runs after a test failed halfway.
        for (const char *name : {"t_backup_copy", "t_backup_copy2"})
            dropDatabase(target(QLatin1String(name)), nullptr);
    }

    void takenWhileReceiptsAreSavedRestoresWholeReceipts()
    {
        // Another office computer saves receipts the whole time: a receipt and
        // its two lines in one transaction, as the fee screen does.
        std::atomic<bool> stop{false};
        std::atomic<int> saved{0};
        // The clerk opens its own connection, because a QSqlDatabase connection may be used only
        // from the thread that created it.
        std::thread clerk([&] {
            QString error;
            QSqlDatabase db = m_source.newConnection(QStringLiteral("clerk"), &error);
            // Runs until told to stop, for at most 99999 receipts; e.g. n = 7 gives a receipt
            // number ending in 000007.
            for (int n = 1; !stop && n < 100000; ++n) {
                const QString mr = QStringLiteral("2026-27/%1").arg(n, 6, 10, QLatin1Char('0'));
                // One transaction per receipt: the header and both lines commit together or not at
                // all, and 1000 + 500 match the FEE_AMT of 1500.
                db.transaction();
                QSqlQuery q(db);
                q.exec(QStringLiteral("INSERT INTO fee (MR_NO, MR_DATE, STUDID, FEE_AMT, CASH) VALUES ('%1', '2026-12-01', 1, 1500, 1)").arg(mr));
                q.exec(QStringLiteral("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES ('%1', 1, 1000, 1000)").arg(mr));
                q.exec(QStringLiteral("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES ('%1', 2, 500, 500)").arg(mr));
                // Counted only when the commit succeeds.
                if (db.commit())
                    ++saved;
            }
        });
        // Waits up to 20 s for more than 20 receipts, so the backup starts while saving is under
        // way.
        QTRY_VERIFY_WITH_TIMEOUT(saved > 20, 20000);

        const QString archive = QDir(m_folder.path()).filePath("backups/one.tar.gz");
        QString error;
        QStringList steps;
        // The callback collects progress messages; the clerk keeps writing throughout the backup.
        const bool made = SchoolBackup::create(m_source.params(), m_folder.path(), archive, &error,
                                               [&](const QString &m) { steps << m; });
        // The thread is stopped and joined before the first QVERIFY, since returning early with a
        // joinable std::thread would call std::terminate.
        stop = true;
        clerk.join();
        QVERIFY2(made, qPrintable(error));
        QVERIFY(QFile::exists(archive));
        // No .part file remains beside the finished archive.
        QVERIFY(!QFile::exists(archive + ".part"));
        QVERIFY(!steps.isEmpty());

        SchoolBackup::Manifest manifest;
        QVERIFY2(SchoolBackup::readManifest(archive, &manifest, &error), qPrintable(error));
        QCOMPARE(manifest.database, m_source.params().database);
        QVERIFY(manifest.schemaVersion > 0);

        const QString files = QDir(m_folder.path()).filePath("restored-files");
        // Restores into the empty t_backup_copy and puts the working-folder files into
        // restored-files.
        QVERIFY2(SchoolBackup::restore(archive, target("t_backup_copy"), &error, {}, files), qPrintable(error));
        QString openError;
        QSqlDatabase copy = openConnection(target("t_backup_copy"), QStringLiteral("copy"), &openError);
        QVERIFY2(copy.isOpen(), qPrintable(openError));
        const int receipts = scalar(copy, "SELECT COUNT(*) FROM fee").toInt();
        QVERIFY(receipts > 0);
        // Every receipt whole: its two lines there and adding up.
        QCOMPARE(scalar(copy, "SELECT COUNT(*) FROM fee f WHERE f.FEE_AMT <>"
                              " (SELECT COALESCE(SUM(d.AC_AMTPAID), 0) FROM fee_detail d WHERE d.MR_NO = f.MR_NO)").toInt(), 0);
        // Exactly two lines per receipt, so no stray line was restored without its receipt.
        QCOMPARE(scalar(copy, "SELECT COUNT(*) FROM fee_detail").toInt(), 2 * receipts);
        QCOMPARE(scalar(copy, "SELECT NAME FROM studmast WHERE STUDID = 1").toString(), QStringLiteral("Aarav Sharma"));
        // The routines came along and work.
        QVERIFY(scalar(copy, "SELECT COUNT(*) FROM information_schema.routines WHERE routine_schema = DATABASE()"
                             " AND routine_name = 'get_tmp_mrno'").toInt() == 1);
        // The connection is closed and the handle released before removeDatabase, which otherwise
        // warns that the connection is still in use.
        copy.close();
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));

        // The working folder's files, the settings without their secrets.
        const QByteArray ini = readFile(QDir(files).filePath("edvora.ini"));
        // Ordinary keys survive, Database included; the Password and apikey values do not.
        QVERIFY(ini.contains("orgnm=Green Valley"));
        QVERIFY(ini.contains("Database=x"));
        QVERIFY(!ini.contains("s3cret"));
        QVERIFY(!ini.contains("KEY123"));
        QCOMPARE(readFile(QDir(files).filePath("frxTc.fr3")), QByteArray("page size=A4\n"));
        QVERIFY(QFile::exists(QDir(files).filePath("edvoraHeader.txt")));
        QVERIFY(!QFile::exists(QDir(files).filePath("unrelated.doc")));

        // A database that holds tables is never restored over.
        QVERIFY(!SchoolBackup::restore(archive, target("t_backup_copy"), &error));
        // The restore above filled t_backup_copy, so this second one must be refused.
        QVERIFY2(error.contains("not empty"), qPrintable(error));
    }

    void newerReleasesBackupIsRefused()
    {
        // Made by a release with more schema steps than this one knows.
        QTemporaryDir work;
        // A hand-built archive with schema 999, more than this release knows.
        QVERIFY(writeFile(QDir(work.path()).filePath("manifest.ini"),
                          "[Backup]\ndatabase=edvora1\nschema=999\ntaken=2027-01-01T10:00:00\n"));
        QVERIFY(writeFile(QDir(work.path()).filePath("database.sql"), "CREATE TABLE x (a INT);\n"));
        const QString archive = QDir(work.path()).filePath("newer.tar.gz");
        // tar must exit with 0; the archive holds only the manifest and the dump.
        QCOMPARE(QProcess::execute("tar", {"-czf", archive, "-C", work.path(), "manifest.ini", "database.sql"}), 0);
        QString error;
        QVERIFY(!SchoolBackup::restore(archive, target("t_backup_copy2"), &error));
        QVERIFY2(error.contains("newer release"), qPrintable(error));
        // The refusal comes before the target is created: no schema named t_backup_copy2 exists.
        QCOMPARE(scalar(m_source.connection(), "SELECT COUNT(*) FROM information_schema.schemata"
                                               " WHERE schema_name = 't_backup_copy2'").toInt(), 0);

        // A bare SQL file rather than an archive is rejected as not a backup.
        QVERIFY(!SchoolBackup::restore(QDir(work.path()).filePath("database.sql"), target("t_backup_copy2"), &error));
        QVERIFY2(error.contains("not a backup"), qPrintable(error));
    }

    void oldBackupsArePrunedNewestKept()
    {
        QTemporaryDir folder;
        // Three backups of edvora1 taken a day apart, one of another database, and a file that is
        // not a backup.
        const QStringList names{"edvora-edvora1-20261201-080000.tar.gz", "edvora-edvora1-20261202-080000.tar.gz",
                                "edvora-edvora1-20261203-080000.tar.gz", "edvora-other-20261101-080000.tar.gz",
                                "notes.txt"};
        for (const QString &name : names)
            QVERIFY(writeFile(QDir(folder.path()).filePath(name), "x"));
        // The time is read from the file names, so the newest edvora1 name gives the result; a
        // database with no backups gives an invalid time.
        QCOMPARE(SchoolBackup::lastBackupTime(folder.path(), "edvora1"), QDateTime(QDate(2026, 12, 3), QTime(8, 0)));
        QVERIFY(!SchoolBackup::lastBackupTime(folder.path(), "none").isValid());
        // Keeping 2 removes only the oldest edvora1 file; the other database's backup and
        // notes.txt stay untouched.
        QCOMPARE(SchoolBackup::prune(folder.path(), "edvora1", 2), QStringList{names.at(0)});
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{names.at(1), names.at(2), names.at(3), names.at(4)}));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
