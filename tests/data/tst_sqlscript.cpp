/*
 * Table-driven QtTest cases for splitSqlScript. splits_data adds one row per script, holding the
 * statement list the script must yield, and splits runs once per row and compares the whole list.
 * The rows check three things: a delimiter inside quotes or inside a comment does not split,
 * comments outside statements disappear, and a DELIMITER line changes the terminator.
 */
#include "db/SqlScript.h"

#include <QtTest>

using edvora::splitSqlScript;

class TestSqlScript : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splits_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << "create table a (x int);\ninsert into a values (1);\n"
                               << QStringList{"create table a (x int)", "insert into a values (1)"};
        QTest::newRow("delimiter in quotes")
            << "insert into t values ('a;b', \"c;d\", `e;f`);\nselect 1;"
            << QStringList{"insert into t values ('a;b', \"c;d\", `e;f`)", "select 1"};
        QTest::newRow("escaped and doubled quotes")
            << "select 'it''s; fine', 'back\\'slash;';\nselect 2;"
            << QStringList{"select 'it''s; fine', 'back\\'slash;'", "select 2"};
        QTest::newRow("comments outside are dropped")
            << "-- heading; with a semicolon\n/* block; */\n# hash; comment\nselect 1;\n-- trailing\n"
            << QStringList{"select 1"};
        // The routine body keeps its inner semicolons and its comment because $$ is the terminator
        // until DELIMITER ; restores it. The DELIMITER lines themselves yield no statement.
        QTest::newRow("routine with delimiter switch")
            << "DROP FUNCTION IF EXISTS f;\nDELIMITER $$\nCREATE FUNCTION f() RETURNS INT\nBEGIN\n"
               "  -- keep; this\n  RETURN 1;\nEND$$\nDELIMITER ;\nselect f();\n"
            << QStringList{"DROP FUNCTION IF EXISTS f",
                           "CREATE FUNCTION f() RETURNS INT\nBEGIN\n  -- keep; this\n  RETURN 1;\nEND",
                           "select f()"};
        QTest::newRow("comment before delimiter switch")
            << "-- the next routine\nDELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END//\nDELIMITER ;\n"
            << QStringList{"CREATE PROCEDURE p() BEGIN SELECT 1; END"};
        QTest::newRow("last statement without delimiter") << "select 1" << QStringList{"select 1"};
        // A double dash with no space after it is not read as a comment, so 5--2 stays in the
        // statement.
        QTest::newRow("double dash without space is an operator")
            << "select 5--2;" << QStringList{"select 5--2"};
    }
    void splits()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QCOMPARE(splitSqlScript(script), expected);
    }
};

QTEST_APPLESS_MAIN(TestSqlScript)
#include "tst_sqlscript.moc"
