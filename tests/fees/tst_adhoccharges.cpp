// The ad-hoc charges grid (sorting, filter row, search box, row count) and
// the due-date list.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "fees/logic/AdhocCharges.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace edvora;

namespace {

// Four charges on three heads for three students; only slno 2 is paid, by receipt 2026-27/000005,
// whose fee row and single line exist so that deleting the charge can be checked against them.
// Head 17's name holds a percent sign and an underscore for the wildcard case.
const char *const fixture[] = {
    "INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY) VALUES"
    " (15, 'Excursion', 'A', 0), (16, 'Diary and ID Card', 'A', 0), (17, 'Lab 100%_Deposit', 'A', 0)",
    "INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE) VALUES"
    " (1, 'Meera Iyer', 5, 1), (2, 'Kabir Khan', 5, 1), (3, 'Zoya Ansari', 5, 1)",
    "INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, FEE_AMT, CASH, ADHOC) VALUES"
    " ('2026-27/000005', '2026-11-12', 2, 1, 750, 1, 1)",
    "INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES ('2026-27/000005', 15, 750, 750)",
    "INSERT INTO adhocfee (slno, studid, ac_no, amount, dt, paid, mr_no) VALUES"
    " (1, 1, 15, 750, '2026-11-10', 0, NULL),"
    " (2, 2, 15, 750, '2026-11-10', 1, '2026-27/000005'),"
    " (3, 3, 16, 250, '2026-11-28', 0, NULL),"
    " (4, 1, 17, 100, '2026-12-01', 0, NULL)",
};

// The student numbers of the rows in the order shown.
QString shown(Dataset &ds)
{
    // Builds the text from each row's slno in dataset order, so Meera Iyer's two charges show as 1
    // and 4 rather than as one name twice.
    QStringList ids;
    for (int row = 0; row < ds.recordCount(); ++row)
        ids << QString::number(ds.valueAt(row, QStringLiteral("slno")).toInt());
    return ids.join(QLatin1Char(','));
}

} // namespace

class TestAdhocCharges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sortsByAnyColumn();
    void filtersAndSearches_data();
    void filtersAndSearches();
    // QtTest runs the slots in declared order; this one adds a row and deletes slno 2, so the
    // earlier slots' counts of four rows rely on running before it.
    void newRowsAndDeletedCharges();
    void dueDates();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    TestDatabase m_db;
};

void TestAdhocCharges::initTestCase()
{
    // The India English locale reads dates day first, which the filter row's '10/11/2026' needs in
    // order to mean 10 November.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("adhoccharges"), &error), qPrintable(error));
    QSqlQuery query(db());
    for (const char *sql : fixture)
        QVERIFY2(query.exec(QString::fromUtf8(sql)), qPrintable(query.lastError().text()));
}

void TestAdhocCharges::sortsByAnyColumn()
{
    AdhocCharges grid(db());
    QString error;
    QVERIFY2(grid.open(&error), qPrintable(error));
    QCOMPARE(grid.rowCount(), 4);
    QCOMPARE(grid.adhocfee().value(QStringLiteral("Name")).toString(), QStringLiteral("Meera Iyer"));
    QCOMPARE(grid.adhocfee().value(QStringLiteral("Head")).toString(), QStringLiteral("Excursion"));

    // By a looked-up name, then the other way round on a second click.
    QVERIFY2(grid.sortBy(QStringLiteral("Name"), &error), qPrintable(error));
    // Ascending by name gives Kabir (2), Meera (1, 4), Zoya (3); Meera's two rows keep slno order.
    QCOMPARE(shown(grid.adhocfee()), QStringLiteral("2,1,4,3"));
    QVERIFY(grid.sortBy(QStringLiteral("Name")));
    QVERIFY(!grid.sortAscending());
    // The second click reverses only the names: Meera's rows still read 1,4, so ties are not
    // flipped.
    QCOMPARE(shown(grid.adhocfee()), QStringLiteral("3,1,4,2"));
    QVERIFY(grid.sortBy(QStringLiteral("amount")));
    // A new column starts ascending even after a descending sort: 100 (4), 250 (3), 750 (1, 2).
    QCOMPARE(shown(grid.adhocfee()), QStringLiteral("4,3,1,2"));
    QVERIFY(grid.sortBy(QStringLiteral("Head")));
    // Sorts by the looked-up head name: Diary (3), Excursion (1, 2), Lab (4).
    QCOMPARE(shown(grid.adhocfee()), QStringLiteral("3,1,2,4"));
}

void TestAdhocCharges::filtersAndSearches_data()
{
    QTest::addColumn<QStringList>("filters"); // column=text pairs
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("rows");

    QTest::newRow("nothing") << QStringList{} << "" << "1,2,3,4";
    QTest::newRow("name part, any case") << QStringList{"Name=iyer"} << "" << "1,4";
    QTest::newRow("head and unpaid") << QStringList{"Head=excursion", "paid=no"} << "" << "1";
    QTest::newRow("paid") << QStringList{"paid=Yes"} << "" << "2";
    QTest::newRow("date in the office's format") << QStringList{"dt=10/11/2026"} << "" << "1,2";
    QTest::newRow("receipt number") << QStringList{"mr_no=000005"} << "" << "2";
    QTest::newRow("search any column") << QStringList{} << "kabir" << "2";
    QTest::newRow("search an amount") << QStringList{} << "250" << "3";
    // 'Name=a' keeps all three students, since each name holds an a, and the search for 750 then
    // leaves rows 1 and 2.
    QTest::newRow("search and filter together") << QStringList{"Name=a"} << "750" << "1,2";
    // '100%_' matches only the head that holds those characters, so % and _ do not act as
    // patterns.
    QTest::newRow("wildcards match themselves") << QStringList{} << "100%_" << "4";
    QTest::newRow("no match") << QStringList{"Name=nobody"} << "" << "";
}

void TestAdhocCharges::filtersAndSearches()
{
    QFETCH(QStringList, filters);
    QFETCH(QString, search);
    QFETCH(QString, rows);

    AdhocCharges grid(db());
    QString error;
    QVERIFY(grid.open(&error));
    // section splits at the first '=' only: the part before it names the column and everything
    // after it is the text.
    for (const QString &filter : filters)
        QVERIFY2(grid.setColumnFilter(filter.section(QLatin1Char('='), 0, 0), filter.section(QLatin1Char('='), 1), &error),
                 qPrintable(error));
    QVERIFY2(grid.setSearchText(search, &error), qPrintable(error));
    QCOMPARE(shown(grid.adhocfee()), rows);
    // Counts rows from the expected text: '1,4' has one comma, so 2; an empty text means 0.
    QCOMPARE(grid.rowCount(), rows.isEmpty() ? 0 : int(rows.count(QLatin1Char(',')) + 1));

    QVERIFY(grid.clearFilters(&error));
    QCOMPARE(grid.rowCount(), 4);
}

void TestAdhocCharges::newRowsAndDeletedCharges()
{
    // The pinned clock lets the new row's dt default be compared with 7 December 2026.
    ScopedClock clock(QDate(2026, 12, 7));
    AdhocCharges grid(db());
    QString error;
    QVERIFY(grid.open(&error));
    Dataset &charges = grid.adhocfee();
    QVERIFY(charges.insert());
    QCOMPARE(charges.value(QStringLiteral("dt")).toDate(), QDate(2026, 12, 7));
    QVERIFY(charges.setValue(QStringLiteral("studid"), 3));
    QVERIFY(charges.setValue(QStringLiteral("ac_no"), 15));
    QVERIFY(charges.setValue(QStringLiteral("amount"), 750));
    QVERIFY2(charges.post(), qPrintable(charges.lastError()));
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("SELECT paid, mr_no FROM adhocfee WHERE studid = 3 AND ac_no = 15")) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    QVERIFY(query.value(1).isNull());
    // The paid column is not editable, although the row was just posted with paid 0 and no
    // receipt.
    QVERIFY(!(charges.flags(charges.index(0, charges.fieldIndex(QStringLiteral("paid")))) & Qt::ItemIsEditable));

    // Deleting the collected charge leaves its receipt as it is.
    QVERIFY(charges.locate(QStringLiteral("slno"), 2));
    // Removing slno 2 deletes only the charge; the receipt's 750 and its one line are checked
    // next.
    QVERIFY(charges.remove());
    QVERIFY(query.exec(QStringLiteral("SELECT FEE_AMT, (SELECT COUNT(*) FROM fee_detail WHERE MR_NO = fee.MR_NO) "
                                      "FROM fee WHERE MR_NO = '2026-27/000005'")) && query.next());
    QCOMPARE(query.value(0).toDouble(), 750.0);
    QCOMPARE(query.value(1).toInt(), 1);
}

void TestAdhocCharges::dueDates()
{
    DueDates dates(db());
    QString error;
    QVERIFY2(dates.open(&error), qPrintable(error));
    Dataset &table = dates.duedt();
    QString refused;
    // Captures the refusal text so a refused value is checked as reported, not only as a false
    // return.
    table.onError = [&](const QString &message) { refused = message; };
    for (int month : {4, 1}) {
        QVERIFY(table.insert());
        QVERIFY(table.setValue(QStringLiteral("mnth"), month));
        QVERIFY(table.setValue(QStringLiteral("fee_dt"), 10));
        QVERIFY(table.post());
    }
    QVERIFY(table.insert());
    // 13 is no month, so setValue fails and the message reaches onError.
    QVERIFY(!table.setValue(QStringLiteral("mnth"), 13));
    QVERIFY(!refused.isEmpty());
    QVERIFY(table.setValue(QStringLiteral("mnth"), 5));
    QVERIFY(!table.setValue(QStringLiteral("fee_dt"), 32));
    // Cancelling drops the half-filled third row, so only months 4 and 1 remain after reopening.
    table.cancel();
    QVERIFY(dates.open(&error));
    QCOMPARE(table.recordCount(), 2);
    // Month 1 comes first on reopening, although month 4 was posted first.
    QCOMPARE(table.valueAt(0, QStringLiteral("mnth")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestAdhocCharges)
#include "tst_adhoccharges.moc"
