/*
 * Checks the installed school schema against what a cluster needs and what the program names, then
 * checks that SchemaInstaller reinstalls without change, refuses a newer database and upgrades
 * step by step. initTestCase builds one shared database that every other test reads through m_db,
 * and QtTest runs the slots in the order they are declared, so each test that changes rows or the
 * version table leaves state the later ones see. upgradeRunsOnlyNewSteps builds its own scratch
 * database from scripts in a temporary folder, so it never touches the shared schema.
 */
#include "TestDatabase.h"

#include "db/SchemaInstaller.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using edvora::SchemaInstaller;

namespace {

// Returns the first column of every row, lowercased, so name checks do not depend on how the
// server cases names; a failed query only logs a warning and yields an empty list, which callers
// then report as missing names.
QStringList column(QSqlDatabase db, const QString &sql)
{
    QStringList values;
    QSqlQuery query(db);
    if (!query.exec(sql))
        qWarning() << query.lastError().text();
    while (query.next())
        values << query.value(0).toString().toLower();
    return values;
}

// Logs the statement with the server's error and returns false instead of failing the test itself,
// so callers wrap it in QVERIFY and the failure points at the calling line.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

// Creates missing parent folders first, since migration scripts sit two folders below the
// temporary root; QVERIFY inside this void helper returns only from the helper, so the calling
// test carries on after a failed open.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT

private:
    // Shared database created once in initTestCase; every test except upgradeRunsOnlyNewSteps
    // works on it.
    TestDatabase m_db;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("schema", &error), qPrintable(error));
    }

    void everyTableHasAPrimaryKey()
    {
        // A cluster replicates changes row by row and certifies them by key;
        // a table without a primary key cannot be kept in step reliably.
        const QStringList missing = column(m_db.connection(),
            "SELECT t.table_name FROM information_schema.tables t WHERE t.table_schema = DATABASE()"
            " AND t.table_type = 'BASE TABLE' AND NOT EXISTS (SELECT 1 FROM information_schema.table_constraints c"
            " WHERE c.table_schema = t.table_schema AND c.table_name = t.table_name"
            " AND c.constraint_type = 'PRIMARY KEY')");
        // Each check lists every offending table in one message rather than stopping at the first.
        QVERIFY2(missing.isEmpty(), qPrintable("tables without a primary key: " + missing.join(", ")));
        // A table with a key still falls outside replication if it uses another engine, so base
        // tables not on InnoDB are listed separately.
        const QStringList notInnoDb = column(m_db.connection(),
            "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()"
            " AND table_type = 'BASE TABLE' AND engine <> 'InnoDB'");
        QVERIFY2(notInnoDb.isEmpty(), qPrintable("tables the cluster does not replicate: " + notInnoDb.join(", ")));
    }

    void everyTableRoutineAndViewExists()
    {
        // No table_type filter here, so views come back in the same list and the view names in
        // expected are found by the same lookup.
        const QStringList tables = column(m_db.connection(),
            "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()");
        const QStringList expected{
            "studmast", "clmast", "catgrmast", "submast", "teacher", "subdet", "classdet", "tbclmast",
            "depmast", "dsgmast", "bmast", "brmast", "compmast", "relmast", "edvora_handicap", "doc_type",
            "edvora_locmast", "usertb", "edvora_roles", "rdbtnval", "stud_det", "lang", "refs", "books", "dummy",
            "fee", "fee_detail", "fee_matrix", "fee_prof", "fee_prof_det", "ac_master", "adhocfee",
            "edvora_fees_duedt", "qorra_fee", "trans", "items", "exmmast", "exsubmast", "exsubgroup", "sheet",
            "sheetdet", "marksdet", "excldet", "ttable", "tabsent", "studattend", "smslog", "adm_studmast",
            "adm_studmastxi", "admstud_docs", "admstud_docsxi", "admxi_subj", "edvora_admfinal",
            "edvora_admfinalxi", "stud_docs", "stfappln", "workex", "acadprof", "semcor", "tcdata",
            "edvora_tcstatus", "birth", "edvora_repmast", "empmast", "trnsmst",
            // views
            "v_studmast", "v_subgrp", "studmrks", "studmrksgrd", "edvora_studmast", "edvora_clmast"};
        // column() lowercases what the server returns, so every name in expected has to be written
        // in lower case.
        for (const QString &table : expected)
            QVERIFY2(tables.contains(table), qPrintable("missing table or view " + table));

        // Stored functions and procedures both appear in information_schema.routines, so one
        // lookup covers both kinds.
        const QStringList routines = column(m_db.connection(),
            "SELECT routine_name FROM information_schema.routines WHERE routine_schema = DATABASE()");
        for (const char *routine : {"get_tmp_mrno", "setfinalmr", "get_fine", "chk_lastmr", "defaulter",
                                    "defaulter_filter", "advance_fee", "sp_transfer", "sp_transferxi",
                                    "sp_age_filter", "sp_cllist"})
            QVERIFY2(routines.contains(QLatin1String(routine)), routine);
    }

    void tableNamesMatchInAnyCase()
    {
        // Three spellings of clmast, in the INSERT, the SELECT and through the edvora_clmast view,
        // must reach the same row; column() lowercases the caption, hence the expected text.
        QVERIFY(exec(m_db.connection(), "INSERT INTO CLMast (CLCODE, CLCAPTION, DESCR) VALUES (7, 'STD. VII', 'Seventh')"));
        QCOMPARE(column(m_db.connection(), "SELECT clcaption FROM Clmast WHERE clcode = 7"), QStringList{"std. vii"});
        QCOMPARE(column(m_db.connection(), "SELECT CLCAPTION FROM edvora_clmast WHERE CLCODE = 7"), QStringList{"std. vii"});
        // Deletes every row of clmast, not only row 7, so later tests start from an empty table.
        QVERIFY(exec(m_db.connection(), "DELETE FROM clmast"));
    }

    // A column filled from a master's pick list is at least as wide as the
    // master's descriptions: nothing picked is ever cut when stored.
    void pickedColumnsHoldTheWholeDescription()
    {
        // A missing table or column gives an empty list, value(0) then gives an empty string and
        // toInt() gives 0.
        const auto width = [this](const char *table, const char *col) {
            const QStringList found = column(m_db.connection(), QStringLiteral(
                "SELECT character_maximum_length FROM information_schema.columns"
                " WHERE table_schema = DATABASE() AND table_name = '%1' AND column_name = '%2'")
                                                                    .arg(QLatin1String(table), QLatin1String(col)));
            return found.value(0).toInt();
        };
        const int designation = width("dsgmast", "DESCR");
        // Checked above zero because a missing dsgmast.DESCR would read as 0 and let both
        // comparisons below pass trivially.
        QVERIFY(designation > 0);
        QVERIFY(width("stfappln", "JOB_1") >= designation);
        QVERIFY(width("stfappln", "CURR_POST") >= designation);
    }

    void reinstallKeepsRowsAndChangesNothing()
    {
        QSqlDatabase db = m_db.connection();
        // This row proves install neither drops nor recreates catgrmast; it is read back
        // lowercased.
        QVERIFY(exec(db, "INSERT INTO catgrmast (CATCODE, DESCR) VALUES (2, 'Free-ship')"));
        const SchemaInstaller installer(db);
        QString error;
        // The shared database must already be at the shipped version, so install below has no step
        // left to run and the version must not move.
        const int version = installer.installedVersion(&error);
        QCOMPARE(version, installer.shippedVersion());
        QVERIFY2(installer.install(&error), qPrintable(error));
        QCOMPARE(installer.installedVersion(&error), version);
        QCOMPARE(column(db, "SELECT DESCR FROM catgrmast WHERE CATCODE = 2"), QStringList{"free-ship"});
    }

    void newerSchemaIsRefused()
    {
        QSqlDatabase db = m_db.connection();
        const SchemaInstaller installer(db);
        const int newer = installer.shippedVersion() + 1;
        // Recording a version one above what this build ships makes the database look newer than
        // the program.
        QVERIFY(exec(db, QStringLiteral("INSERT INTO edvora_schema_version VALUES (%1, NOW())").arg(newer)));
        QString error;
        QVERIFY(!installer.install(&error));
        QVERIFY2(error.contains("newer than this program"), qPrintable(error));
        // Removes the fake row so the shared database is back at the shipped version for any later
        // test.
        QVERIFY(exec(db, QStringLiteral("DELETE FROM edvora_schema_version WHERE version = %1").arg(newer)));
    }

    // A later release adds a step; an existing database takes only that step
    // and keeps its rows. Uses a small scripted schema of its own.
    void upgradeRunsOnlyNewSteps()
    {
        TestDatabase scratch;
        QString error;
        QVERIFY2(scratch.create("schema_upgrade", &error, false), qPrintable(error));
        // The installer's second argument is this root: numbered folders under migrations are the
        // steps, and routines holds routine scripts.
        QTemporaryDir root;
        writeFile(root.filePath("migrations/001/10_base.sql"),
                  "CREATE TABLE IF NOT EXISTS pupil (id INT PRIMARY KEY, name VARCHAR(20));\n");
        // The DELIMITER lines keep the semicolons inside the function body in one statement; the
        // pupils() call further down shows the installer handled them.
        writeFile(root.filePath("routines/10_count.sql"),
                  "DROP FUNCTION IF EXISTS pupils;\nDELIMITER $$\n"
                  "CREATE FUNCTION pupils() RETURNS INT READS SQL DATA\nBEGIN\n  RETURN (SELECT COUNT(*) FROM pupil);\nEND$$\n"
                  "DELIMITER ;\n");
        // The first install runs step 001 and the routine on an empty database; the row inserted
        // next must survive the later upgrade.
        const SchemaInstaller first(scratch.connection(), root.path());
        QVERIFY2(first.install(&error), qPrintable(error));
        QVERIFY(exec(scratch.connection(), "INSERT INTO pupil VALUES (1, 'Asha')"));

        writeFile(root.filePath("migrations/002/10_house.sql"),
                  "ALTER TABLE pupil ADD COLUMN IF NOT EXISTS house VARCHAR(25);\n"
                  "UPDATE pupil SET house = 'Red' WHERE house IS NULL;\n");
        const SchemaInstaller second(scratch.connection(), root.path());
        // With migrations/002 now present, a new installer on the same root reports version 2.
        QCOMPARE(second.shippedVersion(), 2);
        QVERIFY2(second.install(&error), qPrintable(error));
        QCOMPARE(second.installedVersion(&error), 2);
        // One query checks three things at once: the old row kept, the new column filled by step
        // 002's UPDATE, and pupils() still counting one row.
        QCOMPARE(column(scratch.connection(), "SELECT CONCAT(name, '/', house, '/', pupils()) FROM pupil"),
                 QStringList{"asha/red/1"});

        // A step that fails is reported with its file and not recorded.
        writeFile(root.filePath("migrations/003/10_broken.sql"), "ALTER TABLE nowhere ADD COLUMN x INT;\n");
        // Step 003 is written after second was built and install still runs it, so install reads
        // the folder at call time.
        QVERIFY(!second.install(&error));
        // The error begins with the failing script's file name and a colon, and the recorded
        // version stays 2, so step 003 is not counted as done.
        QVERIFY2(error.startsWith("10_broken.sql:"), qPrintable(error));
        QCOMPARE(second.installedVersion(&error), 2);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
