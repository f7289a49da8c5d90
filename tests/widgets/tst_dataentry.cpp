// Data entry as a clerk does it, typed key by key at a person's pace: grid
// cells, empty dates, number fields, required fields, the database's refusals
// put in the office's words, and edits that are never dropped silently.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "dataset/Dataset.h"
#include "errors/ServerErrorMessages.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"
#include "widgets/ScreenDialog.h"
#include "widgets/StatusLine.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace edvora;

namespace {

// A person types about eight keys a second.
constexpr int keyDelay = 60;

// Keys go where the keyboard focus is, as they do for a person: a grid
// hands them to the cell editor it opens.
void typeKeys(const QString &text)
{
    // The focus widget is read again before each key because a click or an earlier key may open a
    // cell editor that takes focus; the wait lets the event loop run between keys.
    for (const QChar ch : text) {
        QTest::qWait(keyDelay);
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
}

// A key that may close the widget it goes to (Enter in a cell editor).
void pressKey(Qt::Key key)
{
    QTest::qWait(keyDelay);
    // QPointer turns null if the press closes and deletes the widget, so the release goes only to
    // a widget that still exists.
    QPointer<QWidget> target = QApplication::focusWidget();
    QTest::keyPress(target, key);
    if (target)
        QTest::keyRelease(target, key);
}

// Returns the first column of the first row, or an invalid QVariant when the statement fails or
// yields no row.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// A small screen over one table: a code, a name, an amount, a date and a grid.
class EntryScreen : public ScreenDialog {
public:
    // Binds code, amount and date to the fields code, amount and dt. descr is reached only through
    // the grid. after is unbound and exists to receive focus when Tab leaves the date; creation
    // order gives the tab order.
    explicit EntryScreen(Dataset &rows)
    {
        setWindowTitle(QStringLiteral("Entry"));
        auto *layout = new QVBoxLayout(this);
        code = new QLineEdit(this);
        amount = new QLineEdit(this);
        date = new QDateEdit(this);
        date->setCalendarPopup(true);
        // With keyboard tracking off, the spin-box family reports a typed value when editing
        // finishes, not after each digit.
        date->setKeyboardTracking(false);
        after = new QLineEdit(this);
        grid = new DataGrid(this);
        grid->setEditable(true);
        // Column specs give field, title and optionally a width in pixels.
        grid->setColumns({{QStringLiteral("code"), QStringLiteral("Code")},
                          {QStringLiteral("descr"), QStringLiteral("Description")},
                          {QStringLiteral("amount"), QStringLiteral("Amount"), 90}});
        grid->setDataset(&rows);
        navigator = new RecordNavigator(this);
        navigator->setDataset(&rows);
        for (QWidget *widget : std::initializer_list<QWidget *>{code, amount, date, after, grid, navigator})
            layout->addWidget(widget);
        auto *binder = new FieldBinder(this, &rows);
        binder->bind(code, QStringLiteral("code"));
        binder->bind(amount, QStringLiteral("amount"));
        binder->bind(date, QStringLiteral("dt"));
        // The size leaves room for every column and for the row cells the tests click on.
        resize(520, 420);
    }

    // Members are public so tests can focus, type into and click each part directly.
    QLineEdit *code;
    QLineEdit *amount;
    QDateEdit *date;
    QLineEdit *after;
    DataGrid *grid;
    RecordNavigator *navigator;
};

} // namespace

class TestDataEntry : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    // Rebuilt in init and dropped in cleanup, so each test starts from a freshly opened dataset
    // over the reseeded rows.
    std::unique_ptr<Dataset> m_rows;
    QSqlDatabase db() const { return m_db.connection(); }

    void exec(const QString &sql)
    {
        QSqlQuery query(db());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }

    // The grid model numbers its columns by dataset field index, so the field is looked up through
    // m_rows; visualRect is in viewport coordinates, which clicks on viewport() expect.
    QPoint cellCentre(DataGrid *grid, int row, const QString &field)
    {
        const QModelIndex index = grid->model()->index(row, m_rows->fieldIndex(field));
        return grid->visualRect(index).center();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("dataentry"), &error), qPrintable(error));
        // descr holds at most 20 characters and amount two decimal places, which the length and
        // number checks below depend on; dt may be NULL.
        exec("CREATE TABLE entry_rows (code INT NOT NULL PRIMARY KEY, descr VARCHAR(20) NULL, "
             "amount DECIMAL(10,2) NULL, dt DATE NULL)");
    }

    void init()
    {
        exec("DELETE FROM entry_rows");
        // All dates start NULL, so the date editor begins blank.
        exec("INSERT INTO entry_rows VALUES (1, 'Tuition', 750, NULL), (2, 'Activity Fee', 100, NULL), "
             "(3, 'Bus', 500, NULL)");
        m_rows = std::make_unique<Dataset>(db());
        m_rows->setTable(QStringLiteral("entry_rows"));
        m_rows->setOrderBy(QStringLiteral("code"));
        // The display label and record name feed the messages checked below, such as "Category
        // code is required" and "Item 2 Activity Fee", where the row's code and descr follow the
        // record name.
        m_rows->setDisplayLabel(QStringLiteral("code"), QStringLiteral("Category code"));
        m_rows->setRecordName(QStringLiteral("Item"), QStringLiteral("descr"));
        QVERIFY(m_rows->open());
    }

    void cleanup() { m_rows.reset(); }

    // Clicking a cell of the selected row and typing at once used to search
    // for a row starting with the first key and store the rest there.
    void typingInTheSelectedRowEditsThatCell()
    {
        EntryScreen screen(*m_rows);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        DataGrid *grid = screen.grid;
        QCOMPARE(m_rows->currentRow(), 0);

        // Row 0 is current, so the click lands in the selected row; the keys go to the cell
        // editor, Return commits it and Down leaves the row, posting it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, QStringLiteral("amount")));
        typeKeys(QStringLiteral("1500"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Down); // leaving the row saves it

        QCOMPARE(scalar(db(), "SELECT amount FROM entry_rows WHERE code = 1").toDouble(), 1500.0);
        // Code 2 keeps 100, showing the keys reached no other row.
        QCOMPARE(scalar(db(), "SELECT amount FROM entry_rows WHERE code = 2").toDouble(), 100.0);

        // Letters never reach a number cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, QStringLiteral("amount")));
        // The x and o are refused, so only "25" reaches the cell.
        typeKeys(QStringLiteral("2x5o"));
        pressKey(Qt::Key_Return);
        QTest::qWait(keyDelay); // the cell's value is handed over from the event loop
        // The grid stays on row 1, so the change is posted by hand.
        QVERIFY(m_rows->post());
        QCOMPARE(scalar(db(), "SELECT amount FROM entry_rows WHERE code = 2").toDouble(), 25.0);
    }

    void gridShowsAddAndDeleteButtons()
    {
        ScriptedPrompter prompter;
        EntryScreen screen(*m_rows);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The grid supplies its own add and delete buttons, whose tooltips name the Insert and
        // Ctrl+Delete shortcuts.
        QToolButton *add = screen.grid->addButton();
        QToolButton *remove = screen.grid->deleteButton();
        QVERIFY(add->isVisible() && remove->isVisible());
        QVERIFY(add->toolTip().contains(QStringLiteral("Insert")));
        QVERIFY(remove->toolTip().contains(QStringLiteral("Ctrl+Delete")));
        // The buttons sit under the rows, inside the grid.
        QVERIFY(screen.grid->rect().contains(add->mapTo(screen.grid, add->rect().center())));
        // The header model uses dataset field indices, so descr's column carries the grid title,
        // not the field name.
        QCOMPARE(screen.grid->horizontalHeader()->model()->headerData(m_rows->fieldIndex("descr"), Qt::Horizontal),
                 QVariant(QStringLiteral("Description")));

        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(m_rows->state(), DatasetState::Insert);
        QTest::mouseClick(remove, Qt::LeftButton); // a row never stored just goes
        // The unstored row goes without a prompt, leaving three rows.
        QCOMPARE(m_rows->recordCount(), 3);

        // Row 1 is code 2, Activity Fee; the single false answer declines the confirmation, so
        // nothing is deleted.
        m_rows->setCurrentRow(1);
        prompter.confirmAnswers = {false};
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("confirm: Delete Item 2 Activity Fee?")});
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM entry_rows").toInt(), 3);
    }

    // An empty date takes digits in the short date format, Tab leaves it and
    // its calendar opens on today, not in 1752.
    void emptyDateIsTypedAndLeftWithTab()
    {
        // A school office's short date format: day, month and year in digits.
        const QLocale saved;
        // India's English locale writes short dates day first; the guard restores the default
        // locale even when a check fails and returns early.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        auto restore = qScopeGuard([saved] { QLocale::setDefault(saved); });
        // Fixes today's date so the calendar checks below do not depend on when they run.
        ScopedClock clock(QDate(2026, 12, 5));
        EntryScreen screen(*m_rows);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // An empty date shows as the editor's minimum date, which is held at 1900 or later.
        QVERIFY(screen.date->date() == screen.date->minimumDate()); // blank
        QVERIFY(screen.date->minimumDate().year() >= 1900);

        screen.date->setFocus();
        const QDate wanted(2010, 3, 15);
        // The digits come from the same formatter the screen uses, with separators stripped, so
        // they follow the locale's order of day, month and year.
        QString digits = LocaleFormats::formatDate(wanted);
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        QTest::keyClicks(screen.date, digits, {}, keyDelay);
        QTest::keyClick(screen.date, Qt::Key_Tab, {}, keyDelay);
        // Tab must both move focus on to after and hand the finished date to the dataset.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(screen.after));
        QCOMPARE(m_rows->value(QStringLiteral("dt")).toDate(), wanted);

        // Cancel restores the stored NULL, which the editor shows as blank again.
        m_rows->cancel();
        QVERIFY(screen.date->date() == screen.date->minimumDate());
        // The drop-down arrow at the right end opens the calendar.
        QTest::mouseClick(screen.date, Qt::LeftButton, {}, QPoint(screen.date->width() - 6, screen.date->height() / 2));
        QTRY_VERIFY(screen.date->calendarWidget()->isVisible());
        // A blank date opens its calendar on the year and month of the fixed today.
        QCOMPARE(screen.date->calendarWidget()->yearShown(), 2026);
        QCOMPARE(screen.date->calendarWidget()->monthShown(), 12);
        // The calendar lives in its own popup window, hidden here so it does not outlast the test.
        screen.date->calendarWidget()->window()->hide();
    }

    void numberFieldsTakeNumbersOnly()
    {
        EntryScreen screen(*m_rows);
        screen.show();
        screen.amount->setFocus();
        // Letters are refused outright, so the stored 750 still shows, with the two decimal places
        // of the column.
        QTest::keyClicks(screen.amount, QStringLiteral("abc"), {}, keyDelay);
        QCOMPARE(screen.amount->text(), QStringLiteral("750.00")); // an amount shows its paise
        screen.amount->selectAll();
        // Letters are dropped, leaving 12.50.
        QTest::keyClicks(screen.amount, QStringLiteral("12a.5x0"), {}, keyDelay);
        QCOMPARE(screen.amount->text(), QStringLiteral("12.50"));
        screen.code->setFocus();
        screen.code->selectAll();
        // code is an integer column, so the dot is dropped and "7.5" becomes 75.
        QTest::keyClicks(screen.code, QStringLiteral("7.5"), {}, keyDelay);
        QCOMPARE(screen.code->text(), QStringLiteral("75"));
        // The typing put the row in Edit; cancel leaves it unposted.
        m_rows->cancel();
    }

    void keyFieldIsRequired()
    {
        ScriptedPrompter prompter;
        EntryScreen screen(*m_rows);
        screen.show();
        // Insert opens a blank row; only amount is typed, leaving the required code empty.
        screen.navigator->trigger(RecordNavigator::Insert);
        QTest::keyClicks(screen.amount, QStringLiteral("40"), {}, keyDelay);
        screen.navigator->trigger(RecordNavigator::Post);
        // The message uses the display label, not the column name, and the row stays in Insert
        // with nothing stored.
        QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Category code is required"));
        QCOMPARE(m_rows->state(), DatasetState::Insert);
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM entry_rows").toInt(), 3);
        m_rows->cancel();
    }

    // The server's words go to the details; the message names the field.
    void serverRefusalsNameTheField()
    {
        ScriptedPrompter prompter;
        EntryScreen screen(*m_rows);
        screen.show();
        // Row 1 is current, and code 2 belongs to another row, so posting collides with the
        // primary key.
        QVERIFY(m_rows->setValue(QStringLiteral("code"), 2)); // a code already in use
        screen.navigator->trigger(RecordNavigator::Post);
        // The message names the field by its label and value, then, after a blank line, gives the
        // server's own text as details.
        QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("error: Category code 2 already exists\n\nDetails: "
                                                                  "Duplicate entry '2'")),
                 qPrintable(prompter.lastMessage()));
        m_rows->cancel();
        // The text has 29 characters against descr's limit of 20; post fails and lastError begins
        // with the column's caption rather than the server's words.
        QVERIFY(m_rows->setValue(QStringLiteral("descr"), QStringLiteral("A name far longer than twenty")));
        QVERIFY(!m_rows->post());
        QVERIFY2(m_rows->lastError().startsWith(QStringLiteral("Description is too long")), qPrintable(m_rows->lastError()));
        m_rows->cancel();
    }

    void serverMessages_data()
    {
        // Each row gives a server error number, the server's text and the message expected for the
        // user.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("message");
        // Column names are read from the backquoted qualified form and from the quoted form, then
        // mapped through the captions.
        QTest::newRow("whole number") << 1366
                                      << "Incorrect integer value: 'abc' for column `t`.`catgrmast`.`CATCODE` at row 1"
                                      << "Category code must be a whole number";
        QTest::newRow("number") << 1366 << "Incorrect decimal value: 'x' for column `t`.`clmast`.`MFEE` at row 1"
                                << "Monthly Fee must be a number";
        QTest::newRow("no default") << 1364 << "Field 'CATCODE' doesn't have a default value"
                                    << "Category code is required";
        QTest::newRow("truncated") << 1265 << "Data truncated for column 'MFEE' at row 1"
                                   << "Monthly Fee has a value that is not valid here";
        // A duplicate on PRIMARY names no column in its text; the message uses the caption of the
        // key column passed to explain, UID.
        QTest::newRow("duplicate") << 1062 << "Duplicate entry 'CLERK' for key 'PRIMARY'" << "Login id CLERK already exists";
        // A key name carrying its table prefix still gives the same message.
        QTest::newRow("newer server") << 1062 << "Duplicate entry 'CLERK' for key 'usertb.PRIMARY'"
                                      << "Login id CLERK already exists";
        // A message raised on purpose by the database passes through unchanged.
        QTest::newRow("check") << 1644 << "Student 201 has 2 receipts; record a transfer certificate instead"
                               << "Student 201 has 2 receipts; record a transfer certificate instead";
        // A conflict gets a fixed message asking the clerk to save again.
        QTest::newRow("conflict") << 1213 << "Deadlock found when trying to get lock; try restarting transaction"
                                  << "Another computer was changing the same record at the same moment; nothing was "
                                     "stored. Save it again.";
    }

    void serverMessages()
    {
        QFETCH(int, number);
        QFETCH(QString, server);
        QFETCH(QString, message);
        const QHash<QString, QString> captions{{QStringLiteral("CATCODE"), QStringLiteral("Category code")},
                                               {QStringLiteral("MFEE"), QStringLiteral("Monthly Fee")},
                                               {QStringLiteral("UID"), QStringLiteral("Login id")}};
        // The lookup returns an empty caption for any column not listed; the last argument lists
        // the key columns.
        const ServerErrorMessage explained = ServerErrorMessages::explain(
            number, server, [&captions](const QString &column) { return captions.value(column); },
            {QStringLiteral("UID")});
        QCOMPARE(explained.message, message);
        // Details carry the server's text, except for error 1644, whose text already is the
        // message.
        QCOMPARE(explained.details, number == 1644 ? QString() : server);
    }

    // Escape (or closing the window) with changes asks; Cancel stays, Yes
    // saves and says so on the status line, No drops the change.
    void pendingEditsAreNeverDroppedSilently()
    {
        ScriptedPrompter prompter;
        EntryScreen screen(*m_rows);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Typing 900 over Tuition's 750 puts row 1 in Edit.
        screen.amount->setFocus();
        screen.amount->selectAll();
        QTest::keyClicks(screen.amount, QStringLiteral("900"), {}, keyDelay);

        prompter.askAnswers = {Prompter::Answer::Cancel};
        // Escape with a pending edit asks first; Cancel keeps the window open and the edit
        // pending.
        QTest::keyClick(&screen, Qt::Key_Escape);
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("ask: Save changes to Item 1 Tuition?")});
        QVERIFY(screen.isVisible());

        prompter.askAnswers = {Prompter::Answer::Yes};
        // Closing the window asks the same way; Yes posts the row, hides the screen and reports
        // the save on the shared status line.
        screen.close();
        QVERIFY(!screen.isVisible());
        QCOMPARE(scalar(db(), "SELECT amount FROM entry_rows WHERE code = 1").toDouble(), 900.0);
        QCOMPARE(StatusLine::shared().lastMessage(), QStringLiteral("Saved Item 1 Tuition"));

        screen.show();
        screen.amount->setFocus();
        screen.amount->selectAll();
        // A fresh edit answered No closes the window and drops the change, so the table keeps 900.
        QTest::keyClicks(screen.amount, QStringLiteral("1"), {}, keyDelay);
        prompter.askAnswers = {Prompter::Answer::No};
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
        QCOMPARE(scalar(db(), "SELECT amount FROM entry_rows WHERE code = 1").toDouble(), 900.0);
    }
};

// QTEST_MAIN provides main() with the QApplication the widgets need.
QTEST_MAIN(TestDataEntry)
#include "tst_dataentry.moc"
