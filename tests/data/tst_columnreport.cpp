/*
 * Checks the plain-text column report line by line against exact expected output. layout_data
 * lists cases, each made of a report style, column names, rows, a ColumnLayout, the expected
 * success flag and the expected lines. layout feeds each case through ListReportRows into
 * ColumnReport, with the clock fixed at m_printedAt, and compares every line. The other two tests
 * cover the row-number column past 999 and reading a live QSqlQuery from wherever it stands,
 * including one that failed to run. The UK locale set in initTestCase, together with the
 * ScopedClock in each test, makes the printed heading equal `heading`.
 */
#include "TestDatabase.h"

#include "core/Clock.h"
#include "print/ColumnReport.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

// QTest columns and QFETCH can only carry these two types once they are registered as metatypes.
Q_DECLARE_METATYPE(edvora::ReportStyle)
Q_DECLARE_METATYPE(edvora::ColumnLayout)

namespace {

// Matches m_printedAt (5 March 2024, 14:07:09) in day/month/year form, so changing the locale or
// that time breaks every layout row.
const QString heading = QStringLiteral("Report printed on :   05/03/2024  at :  14:07:09");
// The line a caller already had in its target; the expected lists show that the report is appended
// after it rather than replacing it.
const QString callersLine = QStringLiteral("ST. MARY'S SCHOOL");

QString sp(int n) { return QString(n, QLatin1Char(' ')); }
QString rule(int n) { return QString(n, QLatin1Char('~')); }

// What every report starts with, after the caller's own line.
QStringList head(ReportStyle style)
{
    // Register output has one more blank line after the heading than Statement output; callersLine
    // comes first because layout() seeds target with it.
    QStringList lines{callersLine, heading, QString()};
    if (style == ReportStyle::Register)
        lines << QString();
    return lines;
}

} // namespace

class TestColumnReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void layout_data();
    void layout();
    void rowNumbersWidenPast999();
    void printsAnOpenQuery();

private:
    // Each test installs this moment through ScopedClock before printing.
    QDateTime m_printedAt{QDate(2024, 3, 5), QTime(14, 7, 9)};
};

void TestColumnReport::initTestCase()
{
    // Day-month-year with a 24-hour clock, so the heading reads the same everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestColumnReport::layout_data()
{
    QTest::addColumn<ReportStyle>("style");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<ColumnLayout>("layout");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("expected");

    const auto R = ReportStyle::Register;
    const auto S = ReportStyle::Statement;

    QTest::newRow("register without rows")
        << R << QStringList{"a", "b"} << QList<QVariantList>{}
        << ColumnLayout{{5, -4}, {}, {"Name", "Amt"}, {}, {}} << true
        << head(R) + QStringList{"Sl. Name  Amt ", rule(13), rule(13)};

    QTest::newRow("statement without rows totals zero")
        << S << QStringList{"Class", "Amount"} << QList<QVariantList>{}
        << ColumnLayout{{15, -25}, {1}, {"Class", "Amount"}, {0}, {-40}} << true
        << head(S) + QStringList{"Sl. Class" + sp(10) + sp(19) + "Amount ", rule(44), rule(44),
                                 "  Total : " + sp(36) + "0.00 "};

    // "ABCDEF" overflows the 3-wide column and pushes the rest of its line right instead of being
    // cut.
    QTest::newRow("long value shifts the line, right-aligned cells are one wider")
        << R << QStringList{"a", "b", "c"} << QList<QVariantList>{{"ABCDEF", "xy", "z"}}
        << ColumnLayout{{3, -4, 5}, {}, {"A", "B", "C"}, {}, {}} << true
        << head(R) + QStringList{"Sl. A     B C    ", rule(16), "  1 ABCDEF  xy z    ", rule(16)};

    QTest::newRow("width 0 drops the column everywhere")
        << R << QStringList{"a", "b", "c"} << QList<QVariantList>{{"ab", "secret", "7"}}
        << ColumnLayout{{4, 0, -3}, {}, {"A", "Hidden", "C"}, {}, {}} << true
        << head(R) + QStringList{"Sl. A     C ", rule(11), "  1 ab    7 ", rule(11)};

    // The first totals entry is column 0 and no total line is printed, so totalling is off even
    // though column 1 is listed.
    QTest::newRow("empty captions print column names, first total 0 means no totals")
        << R << QStringList{"Qty", "Tag"} << QList<QVariantList>{{1, "a"}}
        << ColumnLayout{{-5, 4}, {0, 1}, {}, {}, {}} << true
        << head(R) + QStringList{"Sl.   Qty Tag ", rule(13), "  1     1 a   ", rule(13)};

    // Rows round half up (100.5 gives 101.00), but the total rounds the raw sum 1335.1 to 1335.00,
    // not the sum of the rounded rows, which would be 1336.
    QTest::newRow("whole rupees round in rows and total")
        << R << QStringList{"Class", "Amount"} << QList<QVariantList>{{"V", 1234.6}, {"VI", "100.5"}}
        << ColumnLayout{{6, -8}, {1}, {"Class", "Amount"}, {0}, {-14}} << true
        << head(R) + QStringList{"Sl. Class   Amount ", rule(18), "  1 V      1235.00 ",
                                 "  2 VI      101.00 ", rule(18), "Total : " + sp(7) + "1335.00 "};

    // Position 3 names no totalled column, since only one is totalled, so Amount keeps its own
    // text, 1234.6, in the row and in the total.
    QTest::newRow("without whole rupees the column's own text, amount positions outside totals ignored")
        << R << QStringList{"Class", "Amount"} << QList<QVariantList>{{"V", 1234.6}}
        << ColumnLayout{{6, -8}, {1}, {"Class", "Amount"}, {3}, {-14}} << true
        << head(R) + QStringList{"Sl. Class   Amount ", rule(18), "  1 V       1234.6 ", rule(18),
                                 "Total : " + sp(8) + "1234.6 "};

    // s(0) = 11 gives -2; s(1) = 18 gives |-2| - 18 = -16. A total as wide as
    // its cell gets no trailing space.
    QTest::newRow("total widths worked out")
        << R << QStringList{"n", "a", "b"} << QList<QVariantList>{{"x", 4, "6"}, {"y", 6, 14}}
        << ColumnLayout{{5, -6, -7}, {1, 2}, {"N", "A", "B"}, {}, {0}} << true
        << head(R) + QStringList{"Sl. N         A       B ", rule(22), "  1 x         4       6 ",
                                 "  2 y         6      14 ", rule(22), "Total : 10" + sp(14) + "20 "};

    // Amount format position 1 is the second totalled column (Late_Fee), not column 1.
    QTest::newRow("income statement")
        << S << QStringList{"RecNo", "Billno", "Date", "Name", "Amount", "Late_Fee"}
        << QList<QVariantList>{{7, "B-1", QDate(2024, 3, 1), "Asha", 1500.5, 20.4},
                               {8, "B-2", QDate(2024, 3, 2), "Ravi", 250, 9.6}}
        << ColumnLayout{{-4, 10, 12, 30, -10, -10},
                        {4, 5},
                        {"RecNo", "Bill no", "Date", "Name", "Amount", "Late_Fee"},
                        {1},
                        {-26, -30}}
        << true
        << head(S)
               + QStringList{"Sl. RecNoBill no   Date        Name" + sp(26) + "    Amount   Late_Fee ",
                             rule(80),
                             "  1    7 B-1       01/03/2024  Asha" + sp(26) + "    1500.5      20.00 ",
                             "  2    8 B-2       02/03/2024  Ravi" + sp(26) + "       250      10.00 ",
                             rule(80), "  Total : " + sp(20) + "1750.5 " + sp(25) + "30.00 "};

    // The NULL prints as blanks and adds nothing; 2.5 rounds to 3.00 both in its row and in the
    // total.
    QTest::newRow("NULL counts as nothing and prints blank")
        << R << QStringList{"n", "a"} << QList<QVariantList>{{"a", QVariant()}, {"b", 2.5}}
        << ColumnLayout{{4, -6}, {1}, {"Name", "Amt"}, {0}, {-10}} << true
        << head(R) + QStringList{"Sl. Name   Amt ", rule(14), "  1 a   " + sp(7), "  2 b     3.00 ", rule(14),
                                 "Total : " + sp(6) + "3.00 "};

    // Without whole-rupee formatting the bad row is still printed; then the report fails with no
    // closing rule or total.
    QTest::newRow("text to total stops after its row")
        << R << QStringList{"n", "a"} << QList<QVariantList>{{"a", "5"}, {"b", "five"}, {"c", "1"}}
        << ColumnLayout{{4, -6}, {1}, {"Name", "Amt"}, {}, {-10}} << false
        << head(R) + QStringList{"Sl. Name   Amt ", rule(14), "  1 a        5 ", "  2 b     five "};

    // With whole-rupee formatting the report fails before printing the bad row, so only row "a"
    // appears.
    QTest::newRow("text in a whole-rupee column stops before its row")
        << R << QStringList{"n", "a"} << QList<QVariantList>{{"a", "5"}, {"b", "five"}, {"c", "1"}}
        << ColumnLayout{{4, -6}, {1}, {"Name", "Amt"}, {0}, {-10}} << false
        << head(R) + QStringList{"Sl. Name   Amt ", rule(14), "  1 a     5.00 "};

    // A mismatched layout appends nothing, not even the heading, so only callersLine remains.
    QTest::newRow("fewer widths than columns prints nothing")
        << R << QStringList{"n", "a"} << QList<QVariantList>{{"a", "5"}}
        << ColumnLayout{{4}, {}, {}, {}, {}} << false << QStringList{callersLine};
}

void TestColumnReport::layout()
{
    QFETCH(ReportStyle, style);
    QFETCH(QStringList, columns);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(ColumnLayout, layout);
    QFETCH(bool, ok);
    QFETCH(QStringList, expected);

    ScopedClock clock(m_printedAt);
    ListReportRows source(columns, rows);
    QStringList target{callersLine};
    QString error;
    // Success, the printed lines and a non-empty error must agree: every failing case must also
    // set error.
    QCOMPARE(ColumnReport(target, source, layout, style, &error), ok);
    QCOMPARE(target, expected);
    QCOMPARE(error.isEmpty(), ok);
}

void TestColumnReport::rowNumbersWidenPast999()
{
    ScopedClock clock(m_printedAt);
    QList<QVariantList> rows;
    for (int i = 0; i < 1000; ++i)
        rows << QVariantList{"x"};
    ListReportRows source({"a"}, rows);
    QStringList target;
    // Statement style with an empty target puts row 1 at index 4, after the heading, one blank
    // line, the caption and the rule.
    QVERIFY(ColumnReport(target, source, {{2}, {}, {}, {}, {}}, ReportStyle::Statement));
    // heading, one empty line, caption and rule come first
    QCOMPARE(target.at(4), QStringLiteral("  1 x "));
    QCOMPARE(target.at(4 + 998), QStringLiteral("999 x "));
    // Row 1000 widens the number field by one character rather than truncating it, shifting the
    // rest of the line.
    QCOMPARE(target.at(4 + 999), QStringLiteral("1000 x "));
}

void TestColumnReport::printsAnOpenQuery()
{
    TestDatabase db;
    QString error;
    QVERIFY2(db.create("columnreport", &error, false), qPrintable(error));
    ScopedClock clock(m_printedAt);
    // With no captions, the query's aliases Name and Amt head the columns; position 0 rounds Amt,
    // so 12.5 prints as 13.00 and the total 14.5 prints as 15.00.
    const ColumnLayout layout{{4, -7}, {1}, {}, {0}, {-12}};
    const QStringList body{"Sl. Name    Amt ", rule(15), "  1 A     13.00 ", "  2 B   " + sp(8),
                           "  3 C      2.00 ", rule(15), "Total : " + sp(7) + "15.00 "};

    const QString sql = QStringLiteral(
        "SELECT 'A' AS Name, CAST(12.5 AS DECIMAL(8,2)) AS Amt UNION ALL SELECT 'B', NULL "
        "UNION ALL SELECT 'C', CAST(2 AS DECIMAL(8,2))");

    // Straight after exec() the query sits before its first row.
    QSqlQuery fresh(db.connection());
    QVERIFY2(fresh.exec(sql), qPrintable(fresh.lastError().text()));
    QStringList target;
    QVERIFY2(ColumnReport(target, fresh, layout, ReportStyle::Register, &error), qPrintable(error));
    // Target started empty, so mid(1) drops callersLine from the expected head.
    QCOMPARE(target, head(ReportStyle::Register).mid(1) + body);
    // Reading every row leaves the query past its last record, so it is no longer valid.
    QVERIFY(!fresh.isValid());

    // A query the screen already stepped onto its first row keeps that row.
    QSqlQuery stepped(db.connection());
    QVERIFY(stepped.exec(sql) && stepped.next());
    target.clear();
    QVERIFY(ColumnReport(target, stepped, layout, ReportStyle::Register));
    // Target index 5 and body index 2 both hold row 1, so the already-current row "A" is printed,
    // not skipped.
    QCOMPARE(target.mid(5, 3), body.mid(2, 3));

    QSqlQuery broken(db.connection());
    QVERIFY(!broken.exec(QStringLiteral("SELECT nothing FROM nowhere")));
    target.clear();
    // A query that failed to run yields false, an empty target with no heading, and an error text.
    QVERIFY(!ColumnReport(target, broken, layout, ReportStyle::Register, &error));
    QVERIFY(target.isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestColumnReport)
#include "tst_columnreport.moc"
