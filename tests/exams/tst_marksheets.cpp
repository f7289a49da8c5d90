// Marks-entry sheets: one sheet per exam, class, section and subject, the
// roll copied at preparation, the lock and the hashed password, the mark
// range, and the sheet search.

#include "ExamFixture.h"
#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "exams/logic/MarkCode.h"
#include "exams/logic/MarkSheets.h"
#include "exams/logic/SheetSearch.h"
#include "exams/logic/Texmdata.h"
#include "security/PasswordHash.h"

#include <QtTest>

using namespace edvora;

namespace {

// Runs a prepared statement with positional bind values and returns the first column of the first
// row. On failure it returns the error text in angle brackets, so the test shows the cause.
QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return QStringLiteral("<%1>").arg(query.lastError().text());
    return query.value(0);
}

} // namespace

class TestMarkSheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void oneSheetPerChoice();
    void populateCopiesTheRollOnce();
    void lockAndPassword();
    void passwordTypedOnTheSheetIsHashed();
    void markCoding_data();
    void markCoding();
    void searchBindsTheText();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    TestDatabase m_db;
};

// Every test in this class works on one database loaded once from the exam fixture. Later tests
// see the sheets and lines earlier ones left behind.
void TestMarkSheets::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("marksheets"), &error), qPrintable(error));
    QCOMPARE(examfixture::load(db()), QString());
}

// A sheet that is not found gives an empty optional and leaves the error empty, so absence is not
// an error. A second create with the same four values returns the same id. The one row it made
// starts unlocked.
void TestMarkSheets::oneSheetPerChoice()
{
    const MarkSheets sheets(db());
    const SheetChoice choice{2, 1, QStringLiteral("B"), 9};
    QString error;
    QVERIFY(!sheets.find(choice, &error));
    QCOMPARE(error, QString());
    const std::optional<int> created = sheets.create(choice, &error);
    QVERIFY2(created, qPrintable(error));
    QCOMPARE(sheets.find(choice), created);
    // Created again (another computer, a second click): still the one sheet.
    QCOMPARE(sheets.create(choice), created);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM sheet WHERE EXMID = 2 AND CLCODE = 1 AND SECTION = 'B' "
                                         "AND SUBID = 9")).toInt(), 1);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT locked FROM sheet WHERE SHEETID = ?"), {*created}).toInt(), 0);
    // Another subject is another sheet.
    QVERIFY(sheets.create({2, 1, QStringLiteral("B"), 12}) != created);
}

// The roll comes from the section passed to populate, matched without regard to case, and not from
// the sheet's own section. Lines come back in roll order: the first is student 101 with admission
// number A101 and roll 1, and its marks are null until typed.
void TestMarkSheets::populateCopiesTheRollOnce()
{
    const MarkSheets sheets(db());
    // A sheet made for section C and filled while the box shows "a": the
    // box decides the roll (in any case), not the sheet's own section.
    const int sheet = *sheets.create({3, 1, QStringLiteral("C"), 12});
    int lines = 0;
    QString error;
    QCOMPARE(sheets.populate(sheet, 1, QStringLiteral("a"), &lines, &error), MarkSheets::PopulateResult::Populated);
    QCOMPARE(lines, 2); // Asha and Ravi; Old Boy (category 0) is on no roll
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("SELECT STUDID, ADMNO, RLNO, MARKS FROM sheetdet WHERE SHEETID = %1 ORDER BY RLNO")
                           .arg(sheet)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 101);
    QCOMPARE(query.value(1).toString(), QStringLiteral("A101"));
    QCOMPARE(query.value(2).toInt(), 1);
    QVERIFY(query.value(3).isNull());

    // A sheet that already has lines is refused and keeps its two lines.
    QCOMPARE(sheets.populate(sheet, 1, QStringLiteral("A"), &lines), MarkSheets::PopulateResult::AlreadyPopulated);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM sheetdet WHERE SHEETID = ?"), {sheet}).toInt(), 2);

    // A section without students leaves the sheet empty.
    const int other = *sheets.create({2, 1, QStringLiteral("C"), 12});
    // Section D has no students, so the sheet stays empty. Populating the same sheet from section
    // B then adds only student 103.
    QCOMPARE(sheets.populate(other, 1, QStringLiteral("D")), MarkSheets::PopulateResult::InvalidSection);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM sheetdet WHERE SHEETID = ?"), {other}).toInt(), 0);
    QCOMPARE(sheets.populate(other, 1, QStringLiteral("B"), &lines), MarkSheets::PopulateResult::Populated);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT STUDID FROM sheetdet WHERE SHEETID = ?"), {other}).toInt(), 103);
}

// Password rules in order: a sheet without a password opens only with an empty one. Once set, the
// password is stored as a hash, must match exactly, and an empty one is refused. A lock refuses
// even the right password, and an unknown id gives NoSheet.
void TestMarkSheets::lockAndPassword()
{
    const MarkSheets sheets(db());
    const int sheet = *sheets.create({3, 1, QStringLiteral("B"), 9});
    using R = MarkSheets::EntryResult;
    // No password: an empty one opens it, anything else does not.
    QCOMPARE(sheets.checkEntry(sheet, QString()), R::Unlocked);
    QCOMPARE(sheets.checkEntry(sheet, QStringLiteral("x")), R::WrongPassword);

    QVERIFY(sheets.setPassword(sheet, QStringLiteral("Maths#7")));
    const QString stored = scalar(db(), QStringLiteral("SELECT passwd FROM sheet WHERE SHEETID = ?"), {sheet}).toString();
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(!stored.contains(QStringLiteral("Maths#7")));
    QCOMPARE(sheets.checkEntry(sheet, QStringLiteral("Maths#7")), R::Unlocked);
    QCOMPARE(sheets.checkEntry(sheet, QStringLiteral("maths#7")), R::WrongPassword); // case counts
    QCOMPARE(sheets.checkEntry(sheet, QString()), R::WrongPassword);

    // Locked: not even the right password opens it.
    QVERIFY(sheets.setLocked(sheet, true));
    QCOMPARE(sheets.checkEntry(sheet, QStringLiteral("Maths#7")), R::Locked);
    QCOMPARE(MarkSheets::message(R::Locked), QStringLiteral("This sheet locked by administrator"));
    QVERIFY(sheets.setLocked(sheet, false));
    QCOMPARE(sheets.checkEntry(sheet, QStringLiteral("Maths#7")), R::Unlocked);

    QCOMPARE(sheets.checkEntry(99999, QString()), R::NoSheet);
}

// Uses the dataset layer rather than MarkSheets. Posting a plain password on the sheet record
// stores its hash, and a later post that changes only the lock keeps the stored hash unchanged.
// Sheet 1 is unlocked again afterwards for the checks that follow.
void TestMarkSheets::passwordTypedOnTheSheetIsHashed()
{
    // The preparation screen types the password into the sheet record.
    Texmdata data(db());
    QString error;
    QVERIFY2(data.open({&data.sheet(), &data.sheetdet()}, &error), qPrintable(error));
    QVERIFY(data.sheet().locate(QStringLiteral("SHEETID"), 1));
    QCOMPARE(data.sheet().value(QStringLiteral("CLDES")).toString(), QStringLiteral("V"));
    QCOMPARE(data.sheet().value(QStringLiteral("SUBDES")).toString(), QStringLiteral("English"));
    QVERIFY(data.sheet().setValue(QStringLiteral("passwd"), QStringLiteral("open sesame")));
    QVERIFY(data.sheet().post());
    QVERIFY(PasswordHash::isHash(data.sheet().value(QStringLiteral("passwd")).toString()));
    QCOMPARE(MarkSheets(db()).checkEntry(1, QStringLiteral("open sesame")), MarkSheets::EntryResult::Unlocked);
    // Saving the sheet again (the lock ticked) keeps the same hash.
    const QVariant hash = data.sheet().value(QStringLiteral("passwd"));
    QVERIFY(data.sheet().setValue(QStringLiteral("locked"), 1));
    QVERIFY(data.sheet().post());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT passwd FROM sheet WHERE SHEETID = 1")), hash);
    QVERIFY(MarkSheets(db()).setLocked(1, false));

    // The lines in roll order while a sheet screen is open.
    data.close();
    data.setLinesInRollOrder(true);
    QVERIFY(data.open({&data.sheet(), &data.sheetdet()}, &error));
    QVERIFY(data.sheet().locate(QStringLiteral("SHEETID"), 1));
    QCOMPARE(data.sheetdet().recordCount(), 2);
    QCOMPARE(data.sheetdet().valueAt(0, QStringLiteral("STUDNAME")).toString(), QStringLiteral("ASHA RAO"));
    // Marks out of range are refused by the line; -26 and empty are fine.
    QVERIFY(!data.sheetdet().setValue(QStringLiteral("MARKS"), 101));
    QVERIFY(!data.sheetdet().setValue(QStringLiteral("MARKS"), -27));
    QVERIFY(data.sheetdet().setValue(QStringLiteral("MARKS"), -26));
    QVERIFY(data.sheetdet().setValue(QStringLiteral("MARKS"), QString()));
    QVERIFY(data.sheetdet().post());
    QVERIFY(scalar(db(), QStringLiteral("SELECT MARKS FROM sheetdet WHERE SHEETID = 1 AND STUDID = 101")).isNull());
}

// Negative entries are codes printed as grades, -26 is accepted but prints nothing, and an empty
// entry prints Absent. Anything outside -26 to 100, or not a number, is refused.
void TestMarkSheets::markCoding_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("printed");
    QTest::newRow("mark") << QStringLiteral("45") << true << QStringLiteral("45");
    QTest::newRow("half mark") << QStringLiteral("45.5") << true << QStringLiteral("45.5");
    QTest::newRow("zero") << QStringLiteral("0") << true << QStringLiteral("0");
    QTest::newRow("absent") << QString() << true << QStringLiteral("Absent");
    QTest::newRow("grade B+") << QStringLiteral("-3") << true << QStringLiteral("B+");
    QTest::newRow("grade H") << QStringLiteral("-14") << true << QStringLiteral("H");
    QTest::newRow("code without a grade") << QStringLiteral("-26") << true << QString();
    QTest::newRow("full") << QStringLiteral("100") << true << QStringLiteral("100");
    QTest::newRow("above") << QStringLiteral("101") << false << QString();
    QTest::newRow("below") << QStringLiteral("-27") << false << QString();
    QTest::newRow("not a number") << QStringLiteral("AB") << false << QString();
}

// When the text is refused, parse must fill in an error message.
void TestMarkSheets::markCoding()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, printed);
    QVariant stored;
    QString error;
    QCOMPARE(MarkCode::parse(typed, &stored, &error), accepted);
    if (accepted)
        QCOMPARE(MarkCode::text(stored), printed);
    else
        QVERIFY(!error.isEmpty());
}

// Renames subject 12 so that the Like text "ab" can be checked against that subject's sheet count.
// The count lambda prepares the search's statement, binds :text only when a condition is set, and
// returns -1 if the query fails.
void TestMarkSheets::searchBindsTheText()
{
    QSqlQuery extra(db());
    QVERIFY(extra.exec(QStringLiteral("UPDATE exsubmast SET SUBJDESC = 'Lab Work' WHERE SUBJID = 12")));
    SheetSearch search;
    QString error;
    const auto count = [&]() {
        QSqlQuery query(db());
        query.prepare(search.statement());
        if (search.hasText())
            query.bindValue(QStringLiteral(":text"), search.values().constFirst());
        if (!query.exec())
            return -1;
        int rows = 0;
        while (query.next())
            ++rows;
        return rows;
    };
    const int all = count();
    QVERIFY(all > 0);
    QVERIFY(search.setCondition(QStringLiteral("SUBJDESC"), QStringLiteral("Like"), QStringLiteral("ab"), &error));
    QCOMPARE(count(), scalar(db(), QStringLiteral("SELECT COUNT(*) FROM sheet WHERE SUBID = 12")).toInt());
    QVERIFY(search.setCondition(QStringLiteral("SECTION"), QStringLiteral("="), QStringLiteral("B"), &error));
    QCOMPARE(count(), scalar(db(), QStringLiteral("SELECT COUNT(*) FROM sheet WHERE SECTION = 'B'")).toInt());
    // Text that would change the statement is only a value to compare with.
    QVERIFY(search.setCondition(QStringLiteral("SECTION"), QStringLiteral("="), QStringLiteral("B' OR '1'='1"), &error));
    QCOMPARE(count(), 0);
    // Columns and comparisons come from the lists only.
    QVERIFY(!search.setCondition(QStringLiteral("1=1 OR SHEETID"), QStringLiteral("="), QStringLiteral("1"), &error));
    QVERIFY(!search.setCondition(QStringLiteral("SECTION"), QStringLiteral("= '' OR"), QStringLiteral("1"), &error));
    QVERIFY(!search.setOrder(QStringLiteral("SLEEP(5)")));
    QVERIFY(search.setOrder(QStringLiteral("subjdesc")));
    QVERIFY(search.setCondition(QString(), QString(), QString(), &error));
    QCOMPARE(count(), all);
}

QTEST_GUILESS_MAIN(TestMarkSheets)
#include "tst_marksheets.moc"
