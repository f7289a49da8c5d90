// Ad-hoc reports: numbered parameters bound as values, the read-only run,
// the stored reports; the spreadsheet export read back cell by cell.

#include "TestDatabase.h"
#include "XlsxReader.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "reports/logic/adhoc/AdhocQuery.h"
#include "reports/logic/adhoc/XlsxExport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

// Checks AdhocQuery's marker binding and its read-only run, the stored-report lookup, and
// xlsxexport's column naming and written workbooks. It uses a scratch database seeded once in
// initTestCase and a temporary folder for the exported files.
class TestAdhoc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void binding_data();
    void binding();
    void runsWithAnswersAsValues();
    void neverChangesData();
    void storedReports();
    void columnLetters_data();
    void columnLetters();
    void exportReadsBack();
    void exportWideAndEmpty();
    void exportToUnwritableFolder();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    TestDatabase m_db;
    // QTemporaryDir removes the folder and the exported workbooks when the test object is
    // destroyed.
    QTemporaryDir m_folder;
};

void TestAdhoc::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("adhoc"), &error), qPrintable(error));
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION) VALUES (5, 'STD.V')")));
    // Student 2's name has an apostrophe and student 3's contains ":_", so quotes and marker text
    // inside data and answers can be checked. Student 2's NULL DOB backs the blank-cell check in
    // exportReadsBack.
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, DOB, CATCODE) VALUES"
        " (1, '501', 'Zoya Ansari', 5, 'A', '2016-01-30', 1), (2, '502', 'Aman O''Brien', 5, 'A', NULL, 1),"
        " (3, '503', 'Meera :_ Iyer', 5, 'B', '2015-05-05', 1)")));
    // Report 1 has two markers, one bare and one inside quotes. Report 2 has none.
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO edvora_repmast (repid, rep_head, rep_sql) VALUES"
        " (1, 'Students of a class', 'SELECT NAME FROM studmast WHERE CLCODE = :_ AND SECTION = '':_'' ORDER BY NAME'),"
        " (2, 'All students', 'SELECT STUDID, NAME FROM studmast ORDER BY STUDID')")));
}

void TestAdhoc::binding_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    // In each row the stored text and the answers go in, and the statement with ? placeholders and
    // the bound values come out. Here the quoted ':_' becomes a bare ?, and '%:_%' is split into
    // CONCAT of the literal pieces around a ?. Values line up with the markers from left to right.
    QTest::newRow("three markers, left to right")
        << "SELECT * FROM t WHERE a = :_ AND b = ':_' AND c LIKE '%:_%'" << QStringList{"1", "B", "x"}
        << "SELECT * FROM t WHERE a = ? AND b = ? AND c LIKE CONCAT('%', ?, '%')" << QVariantList{"1", "B", "x"};
    QTest::newRow("no markers") << "SELECT 1" << QStringList{} << "SELECT 1" << QVariantList{};
    // Answers holding quotes or ":_" come back unchanged as values, and the statement still has
    // exactly two placeholders.
    QTest::newRow("answers with quotes and markers")
        << "SELECT * FROM t WHERE n = ':_' OR m = :_" << QStringList{"O'Brien", "x :_ ' OR 1=1 --"}
        << "SELECT * FROM t WHERE n = ? OR m = ?" << QVariantList{"O'Brien", "x :_ ' OR 1=1 --"};
    // A doubled quote stays inside its literal. The ":_" inside double quotes is still counted as
    // a marker.
    QTest::newRow("quotes inside a literal")
        << "SELECT 'it''s :_' , \":_\"" << QStringList{"a", "b"}
        << "SELECT CONCAT('it''s ', ?) , ?" << QVariantList{"a", "b"};
    // With one marker and no answers, the missing answer is bound as an empty string.
    QTest::newRow("cancelled answer is empty") << "SELECT :_" << QStringList{} << "SELECT ?" << QVariantList{""};
}

void TestAdhoc::binding()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, answers);
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    // parameterCount must agree with how many values bind produces.
    QCOMPARE(AdhocQuery::parameterCount(stored), int(values.size()));
    const AdhocQuery bound = AdhocQuery::bind(stored, answers);
    QCOMPARE(bound.sql, sql);
    QCOMPARE(bound.values.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(bound.values[i].toString(), values[i].toString());
}

void TestAdhoc::runsWithAnswersAsValues()
{
    RowListData rows;
    QString error;
    // With Zoya and Aman O'Brien, 'Zoya%' matches Zoya Ansari and the equality matches Aman
    // O'Brien exactly. That gives 2 rows ordered by name, with Aman first.
    const QString stored = QStringLiteral("SELECT NAME FROM studmast WHERE NAME LIKE ':_%' OR NAME = ':_' ORDER BY NAME");
    QVERIFY2(AdhocQuery::run(db(), stored, {QStringLiteral("Zoya"), QStringLiteral("Aman O'Brien")}, &rows, &error),
             qPrintable(error));
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.value(0, QStringLiteral("NAME")).toString(), QStringLiteral("Aman O'Brien"));
    // 'Meera :_%' matches student 3 because ":_" in an answer stays literal text. The quoted
    // second answer matches no name, so only 1 row comes back.
    QVERIFY2(AdhocQuery::run(db(), stored, {QStringLiteral("Meera :_"), QStringLiteral("x' OR '1'='1")}, &rows, &error),
             qPrintable(error));
    QCOMPARE(rows.rowCount(), 1);

    // An SQL error ends the run with the server's message.
    QVERIFY(!AdhocQuery::run(db(), QStringLiteral("SELECT nosuchcolumn FROM studmast"), {}, &rows, &error));
    QVERIFY2(error.contains(QStringLiteral("nosuchcolumn")), qPrintable(error));
}

void TestAdhoc::neverChangesData()
{
    RowListData rows;
    QString error;
    for (const char *statement : {"UPDATE studmast SET NAME = 'x'", "DROP TABLE studmast",
                                  "DELETE FROM studmast"}) {
        // Each changing statement is refused with notAQueryMessage. The count below then shows
        // that the UPDATE left no name set to 'x'.
        QVERIFY(!AdhocQuery::run(db(), QString::fromLatin1(statement), {}, &rows, &error));
        QCOMPARE(error, AdhocQuery::notAQueryMessage());
    }
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM studmast WHERE NAME = 'x'")) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

void TestAdhoc::storedReports()
{
    QString sql, error;
    QVERIFY2(adhocreports::storedSql(db(), QStringLiteral("Students of a class"), &sql, &error), qPrintable(error));
    // The markers stand for CLCODE and the quoted SECTION. Answers 5 and A select Zoya and Aman, 2
    // rows.
    QCOMPARE(AdhocQuery::parameterCount(sql), 2);
    RowListData rows;
    QVERIFY2(AdhocQuery::run(db(), sql, {QStringLiteral("5"), QStringLiteral("A")}, &rows, &error), qPrintable(error));
    QCOMPARE(rows.rowCount(), 2);
    QVERIFY(adhocreports::storedSql(db(), QStringLiteral("2"), &sql, &error));
    QCOMPARE(AdhocQuery::parameterCount(sql), 0);
    // A heading with no stored report makes storedSql return false.
    QVERIFY(!adhocreports::storedSql(db(), QStringLiteral("Missing"), &sql, &error));
}

void TestAdhoc::columnLetters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("letters");
    // Letters count in base 26 with no zero digit. For example 27 is AA, 31 is AA plus four, AE,
    // and 53 comes right after AZ as BA.
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("31") << 31 << "AE";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
}

void TestAdhoc::columnLetters()
{
    QFETCH(int, column);
    QFETCH(QString, letters);
    QCOMPARE(xlsxexport::columnLetters(column), letters);
}

void TestAdhoc::exportReadsBack()
{
    RowListData rows;
    QString error;
    QVERIFY(AdhocQuery::run(db(), QStringLiteral("SELECT STUDID, NAME, DOB FROM studmast ORDER BY STUDID"), {}, &rows,
                            &error));
    // The name is given without an extension, so the read-back below adds .xlsx itself.
    const QString file = m_folder.filePath(QStringLiteral("students")); // extension added
    QVERIFY2(xlsxexport::write(file, rows, rows.fields(), &error), qPrintable(error));
    QStringList sheets;
    const auto cells = xlsxtest::cells(file + QStringLiteral(".xlsx"), &sheets);
    QCOMPARE(sheets.size(), 1);
    // Headings sit in row 1 starting at column B, and data starts in row 2. So student 1's id is
    // at B2, and student 2 (Aman) is on row 3.
    QCOMPARE(cells.value(QStringLiteral("B1")), QStringLiteral("STUDID"));
    QCOMPARE(cells.value(QStringLiteral("C1")), QStringLiteral("NAME"));
    QCOMPARE(cells.value(QStringLiteral("D1")), QStringLiteral("DOB"));
    QCOMPARE(cells.value(QStringLiteral("B2")), QStringLiteral("1"));
    QCOMPARE(cells.value(QStringLiteral("C3")), QStringLiteral("Aman O'Brien"));
    // Dates are written as text in LocaleFormats' date format.
    QCOMPARE(cells.value(QStringLiteral("D2")), LocaleFormats::formatDate(QDate(2016, 1, 30)));
    QVERIFY(!cells.contains(QStringLiteral("D3"))); // no date
    for (auto it = cells.begin(); it != cells.end(); ++it) // column A stays blank
        QVERIFY2(!(it.key().startsWith(QLatin1Char('A')) && it.key().at(1).isDigit()), qPrintable(it.key()));
    // 3 headings plus 3 rows of 3 fields, minus the empty DOB cell, makes 11.
    QCOMPARE(cells.size(), 3 + 3 * 3 - 1);
}

void TestAdhoc::exportWideAndEmpty()
{
    // 30 fields end at AE, 51 at AZ; an empty result has its headings only.
    for (int width : {30, 51}) {
        QStringList columns;
        for (int i = 1; i <= width; ++i)
            columns << QStringLiteral("%1 AS f%1").arg(i);
        RowListData rows;
        QString error;
        // WHERE 1 = 0 returns no rows but keeps all the field names, so the workbook holds only
        // headings, one cell per field.
        QVERIFY2(AdhocQuery::run(db(), QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                                          + QStringLiteral(" FROM studmast WHERE 1 = 0"),
                                 {}, &rows, &error),
                 qPrintable(error));
        const QString file = m_folder.filePath(QStringLiteral("wide%1.xlsx").arg(width));
        QVERIFY2(xlsxexport::write(file, rows, rows.fields(), &error), qPrintable(error));
        const auto cells = xlsxtest::cells(file);
        QCOMPARE(cells.size(), width);
        // Column A stays blank, so field n lands in column n + 1. Field 30 goes in column 31 (AE)
        // and field 51 in column 52 (AZ).
        const QString last = xlsxexport::columnLetters(width + 1);
        QCOMPARE(last, width == 30 ? QStringLiteral("AE") : QStringLiteral("AZ"));
        QCOMPARE(cells.value(last + QStringLiteral("1")), QStringLiteral("f%1").arg(width));
    }
}

void TestAdhoc::exportToUnwritableFolder()
{
    RowListData rows(QStringList{QStringLiteral("a")}, {{1}});
    QString error;
    // The folder does not exist, so write must return false and set a message.
    QVERIFY(!xlsxexport::write(QStringLiteral("/nonexistent/folder/x.xlsx"), rows, rows.fields(), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestAdhoc)
#include "tst_adhoc.moc"
