/*
 * Tests the find feature: FindQuery searches either a SQL statement with a {column} placeholder or
 * an opened Dataset held in memory, and FindPanel wraps it in a widget. Each test sets a query's
 * choices, column, operator and text, then calls findNext repeatedly. Each Found outcome yields a
 * key, and the walk ends with NotFound, NoMoreMatches, EmptyText or Failed. All tests share one
 * TestDatabase, which initTestCase seeds once with seven student rows. User messages go through a
 * ScriptedPrompter, and the panel test reads back the last one.
 */
#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "widgets/FindPanel.h"
#include "widgets/FindQuery.h"
#include "widgets/Prompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using edvora::Dataset;
using edvora::FindPanel;
using edvora::FindQuery;
using Op = FindQuery::Operator;
using Outcome = FindQuery::Outcome;

namespace {

// The {column} placeholder is replaced by the chosen column, as the CAST(Name ...) check below
// shows, and :find carries the search value. Casting to CHAR and upper-casing lets numeric columns
// be compared as text and makes the match case-blind.
const QString studentSearch = QStringLiteral(
    "SELECT StudId, Name FROM studmast WHERE UPPER(CAST({column} AS CHAR(40))) LIKE :find ORDER BY StudId");
// Each choice pairs a caption with a column name. With no choice set, a query searches the first
// valid choice, which is AdmNo here.
const QList<FindQuery::Choice> studentChoices = {{"Admn. No.", "AdmNo"}, {"Name", "Name"}};

// Presses Find until the search ends; returns the keys found and the outcome that ended it.
QPair<QList<int>, Outcome> walk(FindQuery &query)
{
    QList<int> keys;
    // The guard caps the walk at 20 presses, so a search that keeps reporting Found ends as Failed
    // instead of looping forever. With seven rows, a correct search never reaches the cap.
    for (int guard = 0; guard < 20; ++guard) {
        const Outcome outcome = query.findNext();
        if (outcome != Outcome::Found)
            return {keys, outcome};
        // foundKey is read right after each Found outcome and gives the StudId of the matched row.
        keys << query.foundKey().toInt();
    }
    return {keys, Outcome::Failed};
}

} // namespace

class TestFindPanel : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QSqlDatabase db() const { return m_db.connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("widgets_find", &error), qPrintable(error));
        QSqlQuery query(db());
        // These rows cover the edge cases. AdmNo 112, 12 and 120 all contain "12", but only one
        // equals it. A_1 and AX1 tell a literal underscore apart from a wildcard. The doubled
        // quote stores O'Brien, and the last name holds a sharp s and an umlaut for case folding.
        QVERIFY2(query.exec("INSERT INTO studmast (STUDID, ADMNO, NAME) VALUES "
                            "(1, '112', 'Asha'), (2, '12', 'Babu'), (3, '120', 'Chitra'), "
                            "(4, 'A_1', 'Dev'), (5, 'AX1', 'Esha'), (6, '7', 'O''Brien'), "
                            "(7, 'B7', 'Straße Müller')"),
                 qPrintable(query.lastError().text()));
    }

    // The database search and the in-memory search of a dataset agree.
    void matches_data()
    {
        QTest::addColumn<bool>("onDataset");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");

        struct Case {
            const char *name;
            const char *column;
            Op op;
            const char *text;
            QList<int> expected;
        };
        // Expected keys are StudIds in ascending order, which is the order given by both the
        // statement and the dataset's order-by. For example, Like "12" on AdmNo matches 112, 12
        // and 120, which are keys 1, 2 and 3.
        const Case cases[] = {
            {"equal is the whole text", "AdmNo", Op::Equal, "12", {2}},
            {"like is any part of the text form", "AdmNo", Op::Like, "12", {1, 2, 3}},
            {"case does not matter", "Name", Op::Equal, "asha", {1}},
            {"like on names", "Name", Op::Like, "sh", {1, 5}},
            {"typed underscore is no wildcard", "AdmNo", Op::Equal, "a_1", {4}},
            {"typed percent is no wildcard", "AdmNo", Op::Like, "%", {}},
            {"quote is just a character", "Name", Op::Equal, "o'brien", {6}},
            {"statement text is just a value", "Name", Op::Like, "' OR 1=1 -- ", {}},
            {"sharp s in any case", "Name", Op::Like, "straße", {7}},
        };
        // Each case runs twice, once against the database statement and once against the dataset,
        // so the two search paths must agree row for row.
        for (bool onDataset : {false, true}) {
            for (const Case &c : cases) {
                QTest::addRow("%s, %s", onDataset ? "dataset" : "database", c.name)
                    << onDataset << c.column << int(c.op) << c.text << c.expected;
            }
        }
    }

    void matches()
    {
        QFETCH(bool, onDataset);
        QFETCH(QString, column);
        QFETCH(int, op);
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);

        Dataset students(db());
        students.setTable("studmast");
        students.setOrderBy("STUDID");
        FindQuery query;
        if (onDataset) {
            QVERIFY(students.open());
            // The dataset is opened first so there are rows to scan. STUDID names the field whose
            // value is reported as the found key.
            query.setDataset(&students, "STUDID");
        } else {
            query.setStatement(db(), studentSearch);
        }
        query.setChoices(studentChoices);
        QVERIFY(query.setChoiceByColumn(column));
        query.setOperator(Op(op));
        query.setText(text);

        const auto [keys, end] = walk(query);
        QVERIFY2(end != Outcome::Failed, qPrintable(query.errorText()));
        QCOMPARE(keys, expected);
        // A search with no hit ends as NotFound. A search that found at least one row ends as
        // NoMoreMatches on the next press.
        QCOMPARE(end, expected.isEmpty() ? Outcome::NotFound : Outcome::NoMoreMatches);
        QCOMPARE(query.text(), QString()); // both endings clear the text
    }

    void stepsThroughMatchesAndStartsOver()
    {
        FindQuery query;
        query.setStatement(db(), studentSearch);
        query.setChoices(studentChoices);
        QList<QVariant> located;
        // The locate callback receives each found key. Recording the keys shows which rows the
        // screen is moved to, and returning true lets the search carry on.
        query.locate = [&](const QVariant &key) {
            located << key;
            return true;
        };

        // With no text set, findNext answers EmptyText without searching.
        QCOMPARE(query.findNext(), Outcome::EmptyText);
        QCOMPARE(query.message(Outcome::EmptyText), QStringLiteral("Enter search string!"));

        query.setOperator(Op::Like);
        query.setText("12");
        QCOMPARE(query.findNext(), Outcome::Found);
        QCOMPARE(query.findNext(), Outcome::Found);
        // Changing the comparison starts again from the first match.
        query.setOperator(Op::Equal);
        QCOMPARE(query.findNext(), Outcome::Found);
        QCOMPARE(query.findNext(), Outcome::NoMoreMatches);
        QCOMPARE(query.message(Outcome::NoMoreMatches), QStringLiteral("No more matches"));
        // Like "12" located keys 1 and then 2. Switching to Equal restarted the search and found
        // only key 2, so the located keys are 1, 2, 2.
        QCOMPARE(located, (QList<QVariant>{1, 2, 2}));

        // The text was cleared; typed again, the search starts over.
        QCOMPARE(query.findNext(), Outcome::EmptyText);
        // After NoMoreMatches cleared the text, typing "12" again with Equal starts from the top
        // and finds key 2 once more.
        query.setText("12");
        QCOMPARE(query.findNext(), Outcome::Found);
        QCOMPARE(query.foundKey().toInt(), 2);

        query.setText("nobody");
        QCOMPARE(query.findNext(), Outcome::NotFound);
        QCOMPARE(query.message(Outcome::NotFound), QStringLiteral("Not found"));
    }

    void columnsComeOnlyFromTheChoices()
    {
        FindQuery query;
        query.setStatement(db(), studentSearch);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a column name"));
        // The first choice's column is not a plain column name, so setChoices drops it with the
        // warning this test expects. Only the Name choice remains.
        query.setChoices({{"Bad", "Name) OR (1=1"}, {"Name", "Name"}});
        QCOMPARE(query.choices().size(), 1);
        // StudId appears in the statement but not among the choices, so it cannot be selected and
        // the column stays Name.
        QVERIFY(!query.setChoiceByColumn("StudId"));
        QCOMPARE(query.column(), QStringLiteral("Name"));
        QVERIFY(query.statement().contains("CAST(Name AS CHAR(40))"));
    }

    void panelMovesTheScreenAndShowsTheMessages()
    {
        edvora::ScriptedPrompter prompter;
        Dataset students(db());
        students.setTable("studmast");
        students.setOrderBy("STUDID");
        QVERIFY(students.open());

        FindPanel panel;
        panel.setStatement(db(), studentSearch, studentChoices);
        // The panel's locate moves the opened dataset to the found StudId, so the current row's
        // NAME shows where each press landed.
        panel.setLocate([&](const QVariant &key) { return students.locate("STUDID", key); });
        QSignalSpy choices(&panel, &FindPanel::choiceChanged);

        // The child widgets are looked up by object name, so this test depends on those names.
        auto *edit = panel.findChild<QLineEdit *>("edtSearch");
        auto *button = panel.findChild<QPushButton *>("btnSearch");
        auto *byName = panel.findChild<QRadioButton *>("rbLookFor2");
        QVERIFY(edit && button && byName);
        QCOMPARE(button->text(), QStringLiteral("&Find"));
        QCOMPARE(button->toolTip(), QStringLiteral("Search"));

        button->click();
        QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Enter search string!"));

        // Clicking the second radio button selects the Name choice and emits choiceChanged once,
        // carrying that column.
        byName->click();
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices.at(0).at(0).toString(), QStringLiteral("Name"));
        panel.setOperator(Op::Like);
        // With Like, "sh" matches Asha (key 1) and Esha (key 5) in StudId order. The third press
        // ends the walk and clears the edit box.
        QTest::keyClicks(edit, "sh");
        button->click();
        QCOMPARE(students.value("NAME").toString(), QStringLiteral("Asha"));
        button->click();
        QCOMPARE(students.value("NAME").toString(), QStringLiteral("Esha"));
        button->click();
        QCOMPARE(prompter.lastMessage(), QStringLiteral("information: No more matches"));
        QCOMPARE(edit->text(), QString());

        QTest::keyClicks(edit, "zz");
        button->click();
        QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Not found"));
        QCOMPARE(edit->text(), QString());

        // A statement the server refuses shows the server's message.
        panel.setStatement(db(), "SELECT StudId FROM no_such_table WHERE {column} LIKE :find", studentChoices);
        QTest::keyClicks(edit, "a");
        // find() is called directly here. Because the table is missing, the outcome is Failed and
        // the prompter shows the server's text as an error.
        QCOMPARE(panel.find(), Outcome::Failed);
        QVERIFY2(prompter.lastMessage().startsWith("error: ") && prompter.lastMessage().contains("no_such_table"),
                 qPrintable(prompter.lastMessage()));
    }
};

QTEST_MAIN(TestFindPanel)
#include "tst_findpanel.moc"
