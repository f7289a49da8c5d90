/*
 * Checks, with Qt Test, that editors bound by FieldBinder, a LookupCombo and a DataGrid stay in
 * step with a Dataset over the studmast and clmast tables. initTestCase builds the database once
 * and seeds two classes. init reloads the same three students before every test, so each test may
 * edit, post and delete freely. Each test opens its own Dataset objects on the shared connection
 * and drives them through widgets or dataset calls. It then reads the table back with plain SQL to
 * see what was really stored.
 */
#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using edvora::Dataset;
using edvora::DatasetState;
using edvora::DataGrid;
using edvora::FieldBinder;
using edvora::LookupCombo;

namespace {

// Returns the first column of the first row, or an invalid QVariant when the statement fails or
// yields no row; a NULL column comes back as a null QVariant, which the NULL checks below rely on.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// What a user's choice in the drop-down does.
void choose(LookupCombo &combo, const QString &text)
{
    // findText gives -1 when no item matches; QVERIFY2 then fails the running test with the
    // missing text and returns from this helper only.
    const int index = combo.findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo.setCurrentIndex(index);
    // setCurrentIndex alone never emits activated, which Qt sends only for user picks, so the
    // signal is raised by hand to reach whatever listens for a real choice.
    Q_EMIT combo.activated(index);
}

} // namespace

class TestDataBound : public QObject {
    Q_OBJECT

private:
    // Holds the test database for the whole run; db() hands its connection to every Dataset and
    // query.
    TestDatabase m_db;
    QSqlDatabase db() const { return m_db.connection(); }

    // A failed statement records a failure with the server's message for the running test, but
    // only this helper returns, so the caller carries on.
    void exec(const QString &sql)
    {
        QSqlQuery query(db());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }

private Q_SLOTS:
    // Runs once before any test; the two classes seeded here (code 1 NUR / Nursery, code 2 LKG /
    // Lower KG) are what every lookup below reads.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("widgets_bound", &error), qPrintable(error));
        exec("INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (1, 'NUR', 'Nursery'), (2, 'LKG', 'Lower KG')");
    }

    // Runs before each test and replaces the students wholesale, so edits and deletes in one test
    // cannot leak into the next. The third student has NULL date, sex, roll number, religion and
    // section to exercise blank editors; REMARK is left to its column default.
    void init()
    {
        exec("DELETE FROM studmast");
        exec("INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, DOB, SEX, NSO, ROLLNO, RELIGION, SECTION) VALUES "
             "(1, 'A1', 'Asha', 1, '2015-04-01', 'F', 0, 4, 'Hindu', 'A'), "
             "(2, 'A2', 'Babu', 2, '2014-06-30', 'M', 1, 7, 'Sikh', 'B'), "
             "(3, 'A3', 'Chitra', 2, NULL, NULL, 0, NULL, NULL, NULL)");
    }

    // Editors show the current row, follow moves, and what is typed is
    // stored through the dataset and posted.
    void editorsRoundTrip()
    {
        // The class list is opened before the screen is built, so the lookup combo already holds
        // both classes when the binder first shows a row.
        Dataset classes(db());
        classes.setTable("clmast");
        classes.setOrderBy("CLCODE");
        QVERIFY(classes.open());
        Dataset students(db());
        students.setTable("studmast");
        students.setOrderBy("STUDID");
        QVERIFY(students.open());

        // Every editor is parented to screen, which deletes them when the test returns.
        QWidget screen;
        auto *name = new QLineEdit(&screen);
        auto *dob = new QDateEdit(&screen);
        auto *nso = new QCheckBox(&screen);
        auto *rollNo = new QSpinBox(&screen);
        auto *remark = new QPlainTextEdit(&screen);
        auto *religion = new QComboBox(&screen);
        religion->setEditable(true);
        religion->addItems({"Christian", "Hindu", "Muslim", "Sikh", "Other"});
        auto *classBox = new LookupCombo(&screen);
        classBox->setSource(&classes, "CLCODE", "CLCAPTION");
        auto *male = new QRadioButton("&Male", &screen);
        auto *female = new QRadioButton("&Female", &screen);
        // Group ids pair by position with the list given to bind: id 0 stores "M", id 1 stores
        // "F".
        auto *gender = new QButtonGroup(&screen);
        gender->addButton(male, 0);
        gender->addButton(female, 1);

        FieldBinder binder(&screen, &students);
        binder.bind(name, "NAME");
        binder.bind(dob, "DOB");
        binder.bind(nso, "NSO");
        binder.bind(rollNo, "ROLLNO");
        binder.bind(remark, "REMARK");
        binder.bind(religion, "RELIGION");
        binder.bind(classBox, "CLCODE");
        binder.bind(gender, "SEX", {"M", "F"});

        // Binding fills the editors from the current row at once: Asha is stored as 'F', id 1, so
        // the female button is checked, and her CLCODE 1 shows as NUR.
        QCOMPARE(name->text(), QStringLiteral("Asha"));
        QCOMPARE(dob->date(), QDate(2015, 4, 1));
        QVERIFY(!nso->isChecked());
        QCOMPARE(classBox->currentText(), QStringLiteral("NUR"));
        QCOMPARE(religion->currentText(), QStringLiteral("Hindu"));
        QVERIFY(female->isChecked());

        // Moving the dataset alone refreshes every editor; Babu's NSO 1 checks the box and his
        // CLCODE 2 shows LKG.
        students.next();
        QCOMPARE(name->text(), QStringLiteral("Babu"));
        QVERIFY(nso->isChecked());
        QCOMPARE(rollNo->value(), 7);
        QCOMPARE(classBox->currentText(), QStringLiteral("LKG"));
        QVERIFY(male->isChecked());

        // A row with empty columns shows empty editors.
        students.next();
        // Chitra's NULL date shows as blank text and her NULL sex leaves both buttons off; her
        // CLCODE is 2, not NULL, so the combo still reads LKG.
        QCOMPARE(dob->text().trimmed(), QString());
        QVERIFY(!male->isChecked() && !female->isChecked());
        QCOMPARE(classBox->currentText(), QStringLiteral("LKG"));

        // Back on the first row, select-all then typing replaces the name, and the typing alone
        // moves the dataset into Edit.
        students.first();
        name->selectAll();
        QTest::keyClicks(name, "Asha Rani");
        QCOMPARE(students.state(), DatasetState::Edit);
        dob->setDate(QDate(2015, 5, 2));
        // The box was clear for Asha, so one click stores NSO as 1.
        nso->click();
        rollNo->setValue(9);
        QTest::keyClicks(remark, "Left early");
        // Goes through choose so the combo's activation fires as it does for a user.
        choose(*classBox, "LKG");
        religion->setCurrentIndex(religion->findText("Muslim"));
        male->click();
        // One post writes every changed field; lastError is shown if it refuses.
        QVERIFY2(students.post(), qPrintable(students.lastError()));

        // The row is read back with plain SQL rather than through the dataset, so the checks see
        // what the table holds; the male button is id 0, hence "M".
        QSqlQuery row(db());
        QVERIFY(row.exec("SELECT NAME, DOB, NSO, ROLLNO, REMARK, CLCODE, SEX, RELIGION FROM studmast WHERE STUDID = 1"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("Asha Rani"));
        QCOMPARE(row.value(1).toDate(), QDate(2015, 5, 2));
        QCOMPARE(row.value(2).toInt(), 1);
        QCOMPARE(row.value(3).toInt(), 9);
        QCOMPARE(row.value(4).toString(), QStringLiteral("Left early"));
        QCOMPARE(row.value(5).toInt(), 2);
        QCOMPARE(row.value(6).toString(), QStringLiteral("M"));
        QCOMPARE(row.value(7).toString(), QStringLiteral("Muslim"));

        // Emptied text and date are stored as NULL.
        name->clear();
        // clear() emits no textEdited, a signal Qt sends only for user edits, so it is raised by
        // hand for the binder to see the empty text.
        Q_EMIT name->textEdited(QString());
        // The minimum date is what an empty date editor shows, so setting it stores NULL.
        dob->setDate(dob->minimumDate());
        QVERIFY(students.post());
        QVERIFY(scalar(db(), "SELECT NAME FROM studmast WHERE STUDID = 1").isNull());
        QVERIFY(scalar(db(), "SELECT DOB FROM studmast WHERE STUDID = 1").isNull());
    }

    // A value the rules refuse is reported once and the editor shows the
    // stored value again; a value the rules change shows as changed.
    void refusedValueReverts()
    {
        // The scripted prompter records each message it would show, prefixed with its kind, in
        // shown.
        edvora::ScriptedPrompter prompter;
        Dataset students(db());
        students.setTable("studmast");
        students.setOrderBy("STUDID");
        // The hook sees the field name and the value by reference: returning false with an error
        // refuses the value, while writing to value changes what is stored. Names are compared
        // without case.
        students.validate = [](Dataset &, const QString &field, QVariant &value, QString *error) {
            if (field.compare("DOB", Qt::CaseInsensitive) == 0 && value.toDate() > QDate::currentDate()) {
                *error = "Invalid Value for date";
                return false;
            }
            if (field.compare("SECTION", Qt::CaseInsensitive) == 0)
                value = value.toString().toUpper();
            return true;
        };
        QVERIFY(students.open());

        QWidget screen;
        auto *dob = new QDateEdit(&screen);
        auto *section = new QLineEdit(&screen);
        FieldBinder binder(&screen, &students);
        binder.bind(dob, "DOB");
        binder.bind(section, "SECTION");

        // Three days after today fails the rule, so the prompter shows the error once and both
        // editor and dataset keep Asha's stored birth date.
        dob->setDate(QDate::currentDate().addDays(3));
        QCOMPARE(prompter.shown, QStringList{"error: Invalid Value for date"});
        QCOMPARE(dob->date(), QDate(2015, 4, 1));
        QCOMPARE(students.value("DOB").toDate(), QDate(2015, 4, 1));

        QStringList handled;
        // With onError set the message goes to the handler instead of the prompter, whose count
        // stays at one.
        students.onError = [&](const QString &message) { handled << message; };
        dob->setDate(QDate::currentDate().addDays(1));
        QCOMPARE(handled, QStringList{"Invalid Value for date"});
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(dob->date(), QDate(2015, 4, 1));

        section->clear();
        // The rule upper-cases the typed "c", and the editor shows the rewritten "C" rather than
        // what was typed.
        QTest::keyClicks(section, "c");
        QCOMPARE(section->text(), QStringLiteral("C"));
        QCOMPARE(students.value("SECTION").toString(), QStringLiteral("C"));

        // Cancelling shows the stored values again.
        students.cancel();
        // cancel drops the pending "C", and the editor shows the stored "A" again.
        QCOMPARE(section->text(), QStringLiteral("A"));
    }

    void lookupComboStoresTheKey()
    {
        Dataset classes(db());
        classes.setTable("clmast");
        classes.setOrderBy("CLCODE");
        // Built on a dataset that is not open yet, the combo is empty; opening the source fills it
        // with both classes, shown by DESCR.
        LookupCombo combo;
        combo.setSource(&classes, "CLCODE", "DESCR");
        QCOMPARE(combo.count(), 0);
        QVERIFY(classes.open()); // follows its source
        QCOMPARE(combo.count(), 2);

        // Choosing "Lower KG" yields key 2, and keyActivated fires exactly once carrying that key.
        QSignalSpy activated(&combo, &LookupCombo::keyActivated);
        choose(combo, "Lower KG");
        QCOMPARE(combo.key().toInt(), 2);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), 2);

        // setKey picks the item by key; a null key clears the selection to -1 and key() reads back
        // null.
        combo.setKey(1);
        QCOMPARE(combo.currentText(), QStringLiteral("Nursery"));
        combo.setKey(QVariant());
        QCOMPARE(combo.currentIndex(), -1);
        QVERIFY(combo.key().isNull());

        // A list read from a statement; the key outlives a reload.
        LookupCombo fromSql;
        // The statement's first column gives the key and the second the text, so key 2 shows LKG.
        QVERIFY(fromSql.setQuery(db(), "SELECT CLCODE, CLCAPTION FROM clmast ORDER BY CLCODE"));
        fromSql.setKey(2);
        // Code 0 sorts first, so LKG moves from index 1 to 2; reload keeps key 2 selected and
        // still shows LKG, not NUR, which now sits at index 1.
        exec("INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (0, 'PRE', 'Pre-school')");
        QVERIFY(fromSql.reload());
        QCOMPARE(fromSql.count(), 3);
        QCOMPARE(fromSql.currentText(), QStringLiteral("LKG"));
        // clmast is seeded only once per run, so the extra class is removed here to leave later
        // tests with two.
        exec("DELETE FROM clmast WHERE CLCODE = 0");
    }

    void gridAndDatasetShareTheCurrentRow()
    {
        edvora::ScriptedPrompter prompter;
        Dataset students(db());
        students.setTable("studmast");
        students.setOrderBy("STUDID");
        // ClassName is a lookup field: the student's CLCODE is matched to clmast.CLCODE and that
        // row's DESCR shown.
        students.addLookupField("ClassName", "CLCODE", "clmast", "CLCODE", "DESCR");

        DataGrid grid;
        grid.setDataset(&students);
        // Each column names a field and a title, optionally a width in pixels; NAME takes the
        // defaults.
        grid.setColumns({{"ADMNO", "Admn. No", 70}, {"NAME", "Name"}, {"ClassName", "Class"}, {"NSO", "NSO", -1, false, true}});
        QVERIFY(students.open());

        // Only the chosen fields, in order, under the grid's titles.
        QCOMPARE(grid.columnOf("NAME"), 1);
        // columnOf gives the visual position among the chosen fields, so NAME is 1 and the
        // unchosen DOB is -1.
        QCOMPARE(grid.columnOf("DOB"), -1);
        QHeaderView *header = grid.horizontalHeader();
        // The model keeps the dataset's field numbering, so visual position 2 is mapped through
        // the header to its model column, whose header text is the grid title "Class".
        QCOMPARE(grid.model()->headerData(header->logicalIndex(2), Qt::Horizontal).toString(), QStringLiteral("Class"));
        QCOMPARE(grid.columnWidth(header->logicalIndex(0)), 70);
        QCOMPARE(grid.currentIndex().row(), 0);

        // Grid model columns are dataset field indices, hence fieldIndex; choosing grid row 2
        // moves the dataset there, and prior() moves the grid back to row 1.
        grid.setCurrentIndex(grid.model()->index(2, students.fieldIndex("NAME")));
        QCOMPARE(students.currentRow(), 2);
        students.prior();
        QCOMPARE(grid.currentIndex().row(), 1);

        // Editing in place goes through the dataset; flags show as check boxes.
        grid.setEditable(true);
        // Row 1 is Babu, whose NSO 1 shows as Checked in the check state role.
        const QModelIndex nso = grid.model()->index(1, students.fieldIndex("NSO"));
        QCOMPARE(nso.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(grid.model()->setData(nso, Qt::Unchecked, Qt::CheckStateRole));
        // Both edits pass through the dataset, which enters Edit.
        QVERIFY(grid.model()->setData(grid.model()->index(1, students.fieldIndex("NAME")), "Babu Lal"));
        QCOMPARE(students.state(), DatasetState::Edit);
        // The lookup column is taken from clmast, so its cells are not editable.
        QVERIFY(!(grid.model()->flags(grid.model()->index(1, students.fieldIndex("ClassName"))) & Qt::ItemIsEditable));

        // Leaving the row posts it; a refused post keeps the grid on the row.
        students.beforePost = [](Dataset &, QString *error) {
            *error = "Check the record";
            return false;
        };
        // Moving to row 0 tries to post Babu's edits; beforePost refuses, the prompter shows its
        // error once, and both dataset and grid stay on row 1.
        grid.setCurrentIndex(grid.model()->index(0, students.fieldIndex("NAME")));
        QCOMPARE(prompter.shown, QStringList{"error: Check the record"});
        QCOMPARE(students.currentRow(), 1);
        QCOMPARE(grid.currentIndex().row(), 1);
        // With the hook cleared the same move posts: Babu becomes Babu Lal with NSO 0.
        students.beforePost = nullptr;
        grid.setCurrentIndex(grid.model()->index(0, students.fieldIndex("NAME")));
        QCOMPARE(students.currentRow(), 0);
        QCOMPARE(scalar(db(), "SELECT NAME FROM studmast WHERE STUDID = 2").toString(), QStringLiteral("Babu Lal"));
        QCOMPARE(scalar(db(), "SELECT NSO FROM studmast WHERE STUDID = 2").toInt(), 0);

        // Rows appearing and going while the grid watches.
        grid.setCurrentIndex(grid.model()->index(1, 0));
        // Insert adds a fourth row, index 3 after the three stored ones, and the grid follows it.
        QVERIFY(students.insert());
        QCOMPARE(grid.currentIndex().row(), 3);
        students.setValue("STUDID", 9);
        students.cancel(); // the grid moving off the vanishing row must not post it
        // cancel drops the new row unposted: no STUDID 9 row, no new prompt, three records, and
        // the grid's row matching the dataset's.
        QCOMPARE(students.state(), DatasetState::Browse);
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM studmast WHERE STUDID = 9").toInt(), 0);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(students.recordCount(), 3);
        QCOMPARE(grid.currentIndex().row(), students.currentRow());
        // remove deletes the current row from the table too, leaving two, and the grid follows the
        // dataset's new current row.
        QVERIFY(students.remove());
        QCOMPARE(students.recordCount(), 2);
        QCOMPARE(grid.currentIndex().row(), students.currentRow());
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM studmast").toInt(), 2);
    }
};

// QTEST_MAIN provides main(), which builds the QApplication widgets need and runs the private
// slots in declaration order.
QTEST_MAIN(TestDataBound)
#include "tst_databound.moc"
