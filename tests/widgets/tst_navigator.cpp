/*
 * Tests RecordNavigator, a button bar over a Dataset. It checks which buttons are enabled for each
 * row position and dataset state, that Delete asks the prompter before removing a row, and that a
 * failed post is reported exactly once. It also checks that the bar acts on whichever dataset it
 * was last given. init reseeds bmast with three banks and brmast with one branch before every
 * test, so each test starts from the same rows.
 */
#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QAbstractButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using edvora::Dataset;
using edvora::DatasetState;
using edvora::RecordNavigator;
using Nav = RecordNavigator;

namespace {

// Returns the first column of the first row, or -1 when the statement fails or returns no rows, so
// a failed count never equals an expected count.
int scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

// Collects the enabled buttons among the eight listed into one flag set, so a whole enabled state
// can be compared as a single int.
RecordNavigator::Buttons enabledButtons(const RecordNavigator &navigator)
{
    RecordNavigator::Buttons enabled;
    for (auto b : {Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Post, Nav::Cancel})
        if (navigator.button(b)->isEnabled())
            enabled |= b;
    return enabled;
}

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QSqlDatabase db() const { return m_db.connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("widgets_nav", &error), qPrintable(error));
    }

    void init()
    {
        QSqlQuery query(db());
        QVERIFY(query.exec("DELETE FROM bmast"));
        QVERIFY(query.exec("DELETE FROM brmast"));
        QVERIFY(query.exec("INSERT INTO bmast (BCODE, DESCR) VALUES (1, 'State Bank'), (2, 'Union Bank'), (3, 'City Bank')"));
        QVERIFY(query.exec("INSERT INTO brmast (BCODE, DESCR) VALUES (10, 'Main Road')"));
    }

    void enablesButtonsByPositionAndState_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("expected");
        // Insert and Delete appear in most expected sets, so they are combined once here.
        const int edit = Nav::Insert | Nav::Delete;
        QTest::newRow("first row") << "first" << int(Nav::Next | Nav::Last | edit);
        QTest::newRow("middle row") << "middle" << int(Nav::Moves | edit);
        QTest::newRow("last row") << "last" << int(Nav::First | Nav::Prior | edit);
        // Editing the first row keeps Next and Last and adds Post and Cancel.
        QTest::newRow("editing") << "edit" << int(Nav::Next | Nav::Last | edit | Nav::Post | Nav::Cancel);
        // While inserting, First and Prior are the only moves enabled, the same as on the last
        // row.
        QTest::newRow("inserting") << "insert" << int(Nav::First | Nav::Prior | edit | Nav::Post | Nav::Cancel);
        // A filter that no row passes leaves an open but empty dataset, where Insert is the only
        // button enabled.
        QTest::newRow("empty table") << "empty" << int(Nav::Insert);
        // A dataset built from a query enables only moves: Insert and Delete stay off. The query
        // orders its own rows, so no order-by is set.
        QTest::newRow("read-only query") << "query" << int(Nav::Next | Nav::Last);
        // A closed dataset and no dataset at all both leave every button disabled.
        QTest::newRow("closed") << "closed" << 0;
        QTest::newRow("no dataset") << "none" << 0;
    }

    void enablesButtonsByPositionAndState()
    {
        QFETCH(QString, where);
        QFETCH(int, expected);

        Dataset banks(db());
        if (where == "query")
            banks.setQuery("SELECT BCODE, DESCR FROM bmast ORDER BY BCODE");
        else
            banks.setTable("bmast");
        banks.setOrderBy(where == "query" ? QString() : "BCODE");
        if (where == "empty")
            banks.setFilter("BCODE < 0");
        if (where != "closed")
            QVERIFY(banks.open());

        RecordNavigator navigator;
        // The dataset is handed over before the moves and edits below, so the buttons must follow
        // later changes in the dataset.
        navigator.setDataset(where == "none" ? nullptr : &banks);
        if (where == "middle")
            banks.next();
        else if (where == "last")
            banks.last();
        else if (where == "edit")
            banks.setValue("DESCR", "Changed");
        else if (where == "insert")
            banks.insert();

        QCOMPARE(int(enabledButtons(navigator)), expected);
    }

    void deleteAsksFirst()
    {
        edvora::ScriptedPrompter prompter;
        // The prompter answers the first confirmation No and the second Yes.
        prompter.confirmAnswers = {false, true};
        Dataset banks(db());
        banks.setTable("bmast");
        banks.setOrderBy("BCODE");
        QVERIFY(banks.open());
        RecordNavigator navigator(Nav::Moves | Nav::Delete | Nav::Cancel);
        navigator.setDataset(&banks);
        QSignalSpy clicked(&navigator, &RecordNavigator::clicked);

        navigator.button(Nav::Next)->click();
        navigator.button(Nav::Delete)->click(); // No
        QCOMPARE(prompter.shown, QStringList{"confirm: Delete record 2?"}); // the question names the row
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM bmast"), 3);
        // clicked is emitted only for actions that ran, so the refused Delete adds nothing.
        QCOMPARE(clicked.size(), 1); // only Next ran

        navigator.button(Nav::Delete)->click(); // Yes
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM bmast WHERE BCODE = 2"), 0);
        QCOMPARE(banks.recordCount(), 2);
        // After BCODE 2 is deleted, the dataset rests on the following row, BCODE 3.
        QCOMPARE(banks.value("BCODE").toInt(), 3);
        QCOMPARE(clicked.size(), 2);
    }

    // The database's message reaches the user once: through the screen's
    // handler when it has one, else through the Prompter.
    void failedPostIsShownOnce()
    {
        edvora::ScriptedPrompter prompter;
        Dataset banks(db());
        banks.setTable("bmast");
        QVERIFY(banks.open());
        RecordNavigator navigator;
        navigator.setDataset(&banks);

        navigator.button(Nav::Insert)->click();
        QCOMPARE(banks.state(), DatasetState::Insert);
        // BCODE 1 already exists, so posting this new row fails and the row stays in insert state.
        banks.setValue("BCODE", 1); // taken
        navigator.button(Nav::Post)->click();
        QCOMPARE(prompter.shown.size(), 1);
        // The field is named; the server's words follow as details.
        QVERIFY2(prompter.lastMessage().startsWith("error: BCODE 1 already exists"), qPrintable(prompter.lastMessage()));
        QVERIFY(prompter.lastMessage().contains("Details: Duplicate entry"));
        QCOMPARE(banks.state(), DatasetState::Insert);

        QStringList handled;
        // Once the dataset has an onError handler, errors go there instead, and the prompter count
        // stays at one.
        banks.onError = [&](const QString &message) { handled << message; };
        navigator.button(Nav::First)->click(); // leaving the row posts it, which fails again
        QCOMPARE(handled.size(), 1);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(banks.state(), DatasetState::Insert);

        // Cancel drops the unposted row, leaving the three seeded banks.
        navigator.button(Nav::Cancel)->click();
        QCOMPARE(banks.state(), DatasetState::Browse);
        QCOMPARE(banks.recordCount(), 3);
    }

    // One navigator serving two grids: it acts on whichever dataset it is given.
    void followsTheDatasetItIsGiven()
    {
        Dataset banks(db());
        banks.setTable("bmast");
        Dataset branches(db());
        branches.setTable("brmast");
        QVERIFY(banks.open());
        QVERIFY(branches.open());

        RecordNavigator navigator;
        // With no dataset, every button is disabled.
        QCOMPARE(int(enabledButtons(navigator)), 0);
        navigator.setDataset(&branches);
        navigator.button(Nav::Insert)->click();
        QCOMPARE(branches.state(), DatasetState::Insert);
        QCOMPARE(banks.state(), DatasetState::Browse);
        branches.cancel();

        navigator.setDataset(&banks);
        // branches is no longer followed, so its insert leaves Post disabled, while the insert on
        // banks enables it.
        branches.insert(); // no longer followed
        QVERIFY(!navigator.button(Nav::Post)->isEnabled());
        banks.insert();
        QVERIFY(navigator.button(Nav::Post)->isEnabled());

        // A screen can take over an action (e.g. to delete detail rows first).
        navigator.beforeAction = [&](Nav::Button b) { return b != Nav::Cancel; };
        navigator.trigger(Nav::Cancel);
        QCOMPARE(banks.state(), DatasetState::Insert);
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
