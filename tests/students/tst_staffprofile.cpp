/*
 * Drives the staff application screen TfrmStfAppln and its StaffProfile through named widgets,
 * simulated keys and clicks, against the demo schema. The application row lives in stfappln, and
 * six child tables hold its detail rows under the same number, named APPL_NO in refs and books.
 * acadprof rows split between two grids by FLAG, and lang rows by TB_FLAG. Each test starts with
 * applications 101 and 102 fully seeded, opens the screen on a TMyData connection, and checks rows
 * per table through rowsUnder and the messages ScriptedPrompter recorded. The tests cover claiming
 * and releasing the shared New/Save, per-flag grids, saving, cascading delete, abandoning a new
 * entry, and refusing a number already in use.
 */
#include "TestDatabase.h"
#include "db/SchemaInstaller.h"
#include "module/TMyData.h"
#include "students/logic/staff/StaffProfile.h"
#include "students/ui/staff/TfrmStfAppln.h"
#include "widgets/DataGrid.h"
#include "widgets/Prompter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

namespace {

// Looks a child widget up by object name. A missing one ends the whole run with qFatal, because
// nothing useful follows without it.
template <typename T>
T *control(const QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

void click(const QWidget &form, const char *name) { control<QAbstractButton>(form, name)->click(); }

// Types the number and leaves the field as the user would (Return).
void typeNumber(const QWidget &form, const QString &number)
{
    // Clearing first keeps earlier text out of the number. Return commits the field as leaving it
    // would; a number set without it escapes the refusal on entry but is caught at post and Save
    // (see duplicateNumberRefused).
    auto *edit = control<QLineEdit>(form, "edtAPPLN_NO");
    edit->clear();
    QTest::keyClicks(edit, number);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Starts a row in the grid with the Insert key and types its cells.
void addRow(DataGrid *grid, const QVariantMap &cells)
{
    // Insert starts a row and the dataset must then be in Insert state. Each cell is set through
    // the grid's model at the current row and the field's column, and every setData must be
    // accepted.
    QTest::keyClick(grid, Qt::Key_Insert);
    Dataset *ds = grid->dataset();
    QVERIFY2(ds->state() == DatasetState::Insert, qPrintable(grid->objectName()));
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const QModelIndex cell = grid->model()->index(ds->currentRow(), ds->fieldIndex(it.key()));
        QVERIFY2(grid->model()->setData(cell, it.value()), qPrintable(grid->objectName() + " " + it.key()));
    }
}

// What a grid shows in one column, top to bottom.
QStringList shown(const DataGrid *grid, const QString &field)
{
    QStringList values;
    const Dataset *ds = grid->dataset();
    // Reads the displayed text of every model row, so it reflects whatever filter the grid
    // currently applies.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, ds->fieldIndex(field)).data().toString();
    return values;
}

} // namespace

class TestStaffProfile : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    // Holds the edvora.ini that TMyData is created with; m_data is built in initTestCase once the
    // database exists.
    QTemporaryDir m_dir;
    std::unique_ptr<TMyData> m_data;

    QSqlDatabase db() const { return m_db.connection(); }

    void exec(const QString &sql)
    {
        QSqlQuery query(db());
        // QVERIFY2 in a helper ends only the helper; the test continues with the failure recorded.
        QVERIFY2(query.exec(sql), qPrintable(sql + ": " + query.lastError().text()));
    }

    int count(const QString &sql)
    {
        QSqlQuery query(db());
        // Fails with qFatal rather than QVERIFY because a count must be returned.
        if (!query.exec(sql) || !query.next())
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query.value(0).toInt();
    }

    // Rows under the number in the application table and each child table.
    QString rowsUnder(int number)
    {
        // Result is one "table=count" pair per table, space-separated, e.g. "stfappln=1 acadprof=3
        // lang=2 workex=1 refs=1 books=1 semcor=1".
        QStringList counts;
        for (const auto &[table, column] :
             {std::pair{"stfappln", "APPLN_NO"}, std::pair{"acadprof", "APPLN_NO"}, std::pair{"lang", "APPLN_NO"},
              std::pair{"workex", "APPLN_NO"}, std::pair{"refs", "APPL_NO"}, std::pair{"books", "APPL_NO"},
              std::pair{"semcor", "APPLN_NO"}})
            counts << QStringLiteral("%1=%2").arg(QLatin1String(table))
                          .arg(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                         .arg(QLatin1String(table), QLatin1String(column))
                                         .arg(number)));
        return counts.join(QLatin1Char(' '));
    }

    // An application with rows in every list (two academic ones).
    void seedApplication(int number, const QString &name)
    {
        const QString n = QString::number(number);
        exec("INSERT INTO stfappln (APPLN_NO, NAME_1, JOB_1) VALUES (" + n + ", '" + name + "', 'PRT')");
        // Two academic rows (FLAG 'a') and one professional row ('p'), each text ending in the
        // number, so the grids for different applications can be told apart.
        exec("INSERT INTO acadprof (APPLN_NO, SL_NO, FLAG, QUALFN) VALUES (" + n + ", 1, 'a', 'B.Sc " + n + "'), ("
             + n + ", 2, 'a', 'M.Sc " + n + "'), (" + n + ", 1, 'p', 'B.Ed " + n + "')");
        // One lang row under 'p' and one under 'h', for the two language grids.
        exec("INSERT INTO lang (APPLN_NO, SL_NO, TB_FLAG, LANGUAGE, LREAD) VALUES (" + n + ", 1, 'p', 'Hindi " + n
             + "', 'Yes'), (" + n + ", 1, 'h', 'Punjabi " + n + "', NULL)");
        exec("INSERT INTO workex (APPLN_NO, SL_NO, INSTITUTE) VALUES (" + n + ", 1, 'DAV School')");
        exec("INSERT INTO refs (APPL_NO, SLNO, NAME) VALUES (" + n + ", 1, 'Mr. Mehta')");
        exec("INSERT INTO books (APPL_NO, SL_NO, TITLE) VALUES (" + n + ", 1, 'Godan')");
        exec("INSERT INTO semcor (APPLN_NO, SL_NO, SEMINAR) VALUES (" + n + ", 1, 'CBSE CCE')");
    }

    static QString everyTable(int application, int child)
    {
        // The expected rowsUnder text for a number holding a given number of seeded sets: the
        // factors 3 and 2 match seedApplication's acadprof and lang rows. everyTable(0, 0) means
        // nothing at all is left under the number.
        return QStringLiteral("stfappln=%1 acadprof=%2 lang=%3 workex=%4 refs=%4 books=%4 semcor=%4")
            .arg(application)
            .arg(child * 3)
            .arg(child * 2)
            .arg(child);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("students_staff"), &error), qPrintable(error));
        // The demo folder supplies the screen's masters; dsgmast's first entry is expected to be
        // "Principal".
        QVERIFY2(SchemaInstaller(db()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
        QVERIFY(m_dir.isValid());
        m_data = std::make_unique<TMyData>(m_dir.filePath(QStringLiteral("edvora.ini")));
        QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    }

    void init()
    {
        // Every test starts with exactly applications 101 and 102 and nothing else in these
        // tables.
        for (const char *table : {"acadprof", "lang", "workex", "refs", "books", "semcor", "stfappln"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        seedApplication(101, QStringLiteral("Anita Rao"));
        seedApplication(102, QStringLiteral("Balbir Singh"));
    }

    // Opening claims the shared New/Save for the applications and opens
    // every list; closing hands them back and closes everything.
    void opensAndCloses()
    {
        // Records each message as "kind: text" in shown instead of opening a dialog; every test
        // creates one before the screen.
        ScriptedPrompter prompter;
        TfrmStfAppln screen(*m_data);
        StaffProfile &profile = screen.profile();
        screen.show();

        // The claimed dataset is the application dataset itself, and the application and every
        // detail dataset are open as soon as the screen shows.
        QCOMPARE(m_data->actlstds(), static_cast<ClaimableDataset *>(&profile.application()));
        QVERIFY(profile.application().isActive());
        for (int list = 0; list < StaffProfile::ListCount; ++list)
            QVERIFY(profile.details(StaffProfile::List(list)).isActive());
        QCOMPARE(control<QTabWidget>(screen, "pgcStaff")->currentIndex(), 0);
        QCOMPARE(screen.focusWidget(), control<QLineEdit>(screen, "edtAPPLN_NO"));
        // The screen opens on the first application, with its name in the label.
        QCOMPARE(control<QLabel>(screen, "lblName")->text(), QStringLiteral("Anita Rao"));
        QVERIFY(control<QAbstractButton>(screen, "btnNew")->isEnabled());
        // Save stays disabled until something is changed.
        QVERIFY(!control<QAbstractButton>(screen, "btnSave")->isEnabled());

        // The post fields offer the designation master's entries.
        auto *post = control<QComboBox>(screen, "cmbJOB_1");
        // The post combo has one item per dsgmast row, and the seeded JOB_1 'PRT' is selected.
        QCOMPARE(post->count(), count("SELECT COUNT(*) FROM dsgmast"));
        QCOMPARE(post->itemText(0), QStringLiteral("Principal"));
        QCOMPARE(post->currentText(), QStringLiteral("PRT"));

        // A missing scanned-application path is refused before any viewer opens.
        click(screen, "btnPreview");
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("information: Invalid file name")});

        screen.reject();
        // Closing releases the Main claim and closes every dataset.
        QVERIFY(!m_data->isClaimed(TMyData::Claim::Main));
        QVERIFY(!profile.application().isActive());
        for (int list = 0; list < StaffProfile::ListCount; ++list)
            QVERIFY(!profile.details(StaffProfile::List(list)).isActive());
    }

    // Each grid shows the current application's rows of its own flag only.
    void gridsShowTheirOwnRows()
    {
        ScriptedPrompter prompter;
        TfrmStfAppln screen(*m_data);
        screen.show();
        // A row under a flag no list shows.
        exec("INSERT INTO acadprof (APPLN_NO, SL_NO, FLAG, QUALFN) VALUES (102, 5, 'x', 'Stray')");

        const struct {
            const char *grid;
            const char *field;
            QStringList rows101;
            QStringList rows102;
        } cases[] = {
            {"grdAcad", "QUALFN", {"B.Sc 101", "M.Sc 101"}, {"B.Sc 102", "M.Sc 102"}},
            {"grdProf", "QUALFN", {"B.Ed 101"}, {"B.Ed 102"}},
            {"grdLang1", "LANGUAGE", {"Hindi 101"}, {"Hindi 102"}},
            {"grdLang2", "LANGUAGE", {"Punjabi 101"}, {"Punjabi 102"}},
        };
        Dataset &app = screen.profile().application();
        QVERIFY(app.locate("APPLN_NO", 101));
        // Each grid shows only its own flag's rows, and only for the current application.
        for (const auto &c : cases)
            QCOMPARE(shown(control<DataGrid>(screen, c.grid), c.field), c.rows101);
        click(screen, "btnNavNext");
        QCOMPARE(app.value("APPLN_NO").toInt(), 102);
        for (const auto &c : cases)
            QCOMPARE(shown(control<DataGrid>(screen, c.grid), c.field), c.rows102);
        screen.reject();
    }

    // A new application with rows typed into every grid: each row is saved
    // under the application's number with its grid's flag, and shows again
    // in its own grid only.
    void newApplicationWithEveryList()
    {
        ScriptedPrompter prompter;
        TfrmStfAppln screen(*m_data);
        screen.show();
        StaffProfile &profile = screen.profile();
        auto *number = control<QLineEdit>(screen, "edtAPPLN_NO");
        // The number is read-only while browsing and becomes editable on New.
        QVERIFY(number->isReadOnly());

        click(screen, "btnNew");
        QVERIFY(!number->isReadOnly());
        typeNumber(screen, QStringLiteral("501"));
        QTest::keyClicks(control<QLineEdit>(screen, "edtNAME_1"), QStringLiteral("Chitra Das"));

        auto *academic = control<DataGrid>(screen, "grdAcad");
        addRow(academic, {{"SL_NO", 1}, {"QUALFN", "B.A."}, {"YEAR", 2001}, {"MARKS", 61.5}});
        // Starting the next row saves the first under the new number, which
        // from then on cannot change.
        addRow(academic, {{"SL_NO", 2}, {"QUALFN", "M.A."}});
        // Only the first row is in the table; the second is still being typed.
        QCOMPARE(count("SELECT COUNT(*) FROM acadprof WHERE APPLN_NO = 501 AND FLAG = 'a'"), 1);
        QVERIFY(number->isReadOnly());
        // Once a detail row is saved under 501, the number is locked in both the field and the
        // dataset, and the refusal names the number.
        QVERIFY(!profile.application().setValue("APPLN_NO", 502));
        QCOMPARE(prompter.lastMessage(),
                 "error: " + StaffProfile::numberHoldsDetailsMessage(501));

        addRow(control<DataGrid>(screen, "grdProf"), {{"SL_NO", 1}, {"QUALFN", "B.Ed"}});
        addRow(control<DataGrid>(screen, "grdLang1"),
               {{"SL_NO", 1}, {"LANGUAGE", "English"}, {"LREAD", "Yes"}, {"LWRITE", "Yes"}, {"LSPEAK", "No"}});
        addRow(control<DataGrid>(screen, "grdLang2"), {{"SL_NO", 1}, {"LANGUAGE", "Bengali"}});
        addRow(control<DataGrid>(screen, "grdWorkEx"),
               {{"SL_NO", 1}, {"INSTITUTE", "KV No. 1"}, {"DFROM", QDate(2005, 7, 1)}, {"POST", "TGT"}});
        addRow(control<DataGrid>(screen, "grdSemCor"), {{"SL_NO", 1}, {"SEMINAR", "Phonics"}, {"DESCR", "Two days"}});
        addRow(control<DataGrid>(screen, "grdBooks"), {{"SL_NO", 1}, {"TITLE", "Gitanjali"}, {"AUTHORS", "Tagore"}});
        addRow(control<DataGrid>(screen, "grdRefs"),
               {{"SLNO", 1}, {"NAME", "Dr. Sen"}, {"ADDR", "Park Street"}, {"TEL_NO", "98300"}});

        // Save takes the rows still being typed along.
        click(screen, "btnSave");
        // The single message is the refused renumbering; Save itself raised none and took the
        // unposted detail rows along.
        QCOMPARE(prompter.shown.size(), 1); // only the refused renumbering
        QCOMPARE(profile.application().state(), DatasetState::Browse);
        // acadprof=3 is the two academic rows plus the professional one; lang=2 is one row from
        // each language grid.
        QCOMPARE(rowsUnder(501), QStringLiteral("stfappln=1 acadprof=3 lang=2 workex=1 refs=1 books=1 semcor=1"));
        QCOMPARE(count("SELECT COUNT(*) FROM stfappln WHERE APPLN_NO = 501 AND NAME_1 = 'Chitra Das'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM acadprof WHERE APPLN_NO = 501 AND FLAG = 'a' AND YEAR = 2001"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM acadprof WHERE APPLN_NO = 501 AND FLAG = 'p' AND QUALFN = 'B.Ed'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM lang WHERE APPLN_NO = 501 AND TB_FLAG = 'p' AND LANGUAGE = 'English' "
                       "AND LREAD = 'Yes' AND LSPEAK = 'No'"),
                 1);
        QCOMPARE(count("SELECT COUNT(*) FROM lang WHERE APPLN_NO = 501 AND TB_FLAG = 'h' AND LANGUAGE = 'Bengali'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM workex WHERE APPLN_NO = 501 AND DFROM = '2005-07-01'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM refs WHERE APPL_NO = 501 AND ADDR = 'Park Street'"), 1);
        screen.reject();

        // Read again, every row is back in its own grid.
        screen.show();
        QVERIFY(screen.profile().application().locate("APPLN_NO", 501));
        QCOMPARE(shown(academic, "QUALFN"), (QStringList{"B.A.", "M.A."}));
        QCOMPARE(shown(control<DataGrid>(screen, "grdProf"), "QUALFN"), QStringList{"B.Ed"});
        QCOMPARE(shown(control<DataGrid>(screen, "grdLang1"), "LANGUAGE"), QStringList{"English"});
        QCOMPARE(shown(control<DataGrid>(screen, "grdLang2"), "LANGUAGE"), QStringList{"Bengali"});
        QCOMPARE(shown(control<DataGrid>(screen, "grdBooks"), "TITLE"), QStringList{"Gitanjali"});
        screen.reject();
    }

    // Delete takes every detail row of the application along, rows of other
    // applications stay; when the application row cannot be deleted, the
    // database's message is shown and nothing is deleted at all.
    void deleteRemovesDetails()
    {
        // A row under a flag no grid shows must go with the application too, so the delete is by
        // number rather than by grid.
        exec("INSERT INTO acadprof (APPLN_NO, SL_NO, FLAG, QUALFN) VALUES (101, 5, 'x', 'Stray')");
        ScriptedPrompter prompter;
        TfrmStfAppln screen(*m_data);
        screen.show();
        Dataset &app = screen.profile().application();
        QVERIFY(app.locate("APPLN_NO", 101));

        click(screen, "btnNavDelete");
        // One confirmation, then every row under 101 is gone, 102 is untouched, and the screen
        // moves to 102.
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("confirm: Delete record 101?")});
        QCOMPARE(rowsUnder(101), everyTable(0, 0));
        QCOMPARE(rowsUnder(102), everyTable(1, 1));
        QCOMPARE(app.recordCount(), 1);
        QCOMPARE(shown(control<DataGrid>(screen, "grdAcad"), "QUALFN"), (QStringList{"B.Sc 102", "M.Sc 102"}));

        // The trigger makes the application row's delete fail. It is dropped straight after the
        // click, before any check that could end the test and leave it in place.
        exec("CREATE TRIGGER keep_102 BEFORE DELETE ON stfappln FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Application is kept'");
        click(screen, "btnNavDelete");
        exec("DROP TRIGGER keep_102");
        QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Application is kept"));
        QCOMPARE(rowsUnder(102), everyTable(1, 1));
        QCOMPARE(app.recordCount(), 1);
        // The details of 102 survive the failed delete, and the screen still shows them.
        QCOMPARE(shown(control<DataGrid>(screen, "grdAcad"), "QUALFN"), (QStringList{"B.Sc 102", "M.Sc 102"}));
        screen.reject();
    }

    void cancelNewRemovesItsDetails_data()
    {
        // Cancel from the navigator and closing the screen must both clean up the same way.
        QTest::addColumn<bool>("closeScreen");
        QTest::newRow("navigator Cancel") << false;
        QTest::newRow("screen closed") << true;
    }

    // Abandoning a new application removes the detail rows already saved
    // under its number, and nothing else.
    void cancelNewRemovesItsDetails()
    {
        QFETCH(bool, closeScreen);
        ScriptedPrompter prompter;
        TfrmStfAppln screen(*m_data);
        screen.show();
        StaffProfile &profile = screen.profile();
        Dataset &app = profile.application();

        click(screen, "btnNew");
        typeNumber(screen, QStringLiteral("601"));
        auto *academic = control<DataGrid>(screen, "grdAcad");
        addRow(academic, {{"SL_NO", 1}, {"QUALFN", "B.Com"}});
        addRow(academic, {{"SL_NO", 2}, {"QUALFN", "M.Com"}});
        // Detail rows are posted before any application row exists, which the count below shows as
        // stfappln=0.
        QVERIFY(profile.details(StaffProfile::Academic).post());
        addRow(control<DataGrid>(screen, "grdBooks"), {{"SL_NO", 1}, {"TITLE", "Malgudi Days"}});
        QVERIFY(profile.details(StaffProfile::Books).post());
        // A row still being typed is dropped with the application.
        addRow(control<DataGrid>(screen, "grdSemCor"), {{"SL_NO", 1}, {"SEMINAR", "Unsaved"}});
        QCOMPARE(rowsUnder(601), QStringLiteral("stfappln=0 acadprof=2 lang=0 workex=0 refs=0 books=1 semcor=0"));

        if (closeScreen) {
            // Closing asks about the unsaved application; No drops it.
            prompter.askAnswers = {Prompter::Answer::No};
            screen.reject();
            QVERIFY2(prompter.shown.size() == 1, qPrintable(prompter.shown.join('|')));
            QVERIFY(prompter.shown.first().startsWith(QStringLiteral("ask: Save changes to ")));
        } else {
            click(screen, "btnNavCancel");
            // Cancel drops the new entry without asking anything.
            QCOMPARE(prompter.shown, QStringList());
        }
        // Every row under 601, posted or not, is gone, and the seeded applications are untouched.
        QCOMPARE(rowsUnder(601), everyTable(0, 0));
        QCOMPARE(rowsUnder(101), everyTable(1, 1));
        QCOMPARE(rowsUnder(102), everyTable(1, 1));
        if (closeScreen)
            return;

        // Cancelling an edit of a saved application only restores it; its
        // number cannot be changed at all.
        QCOMPARE(app.state(), DatasetState::Browse);
        QVERIFY(app.locate("APPLN_NO", 101));
        QCOMPARE(shown(academic, "QUALFN"), (QStringList{"B.Sc 101", "M.Sc 101"}));
        // Typing in a field of a saved application puts the dataset into Edit.
        QTest::keyClicks(control<QLineEdit>(screen, "edtNAME_1"), QStringLiteral("X"));
        QCOMPARE(app.state(), DatasetState::Edit);
        QVERIFY(control<QLineEdit>(screen, "edtAPPLN_NO")->isReadOnly());
        // A saved application's number cannot change even while editing, and the refusal uses its
        // own message.
        QVERIFY(!app.setValue("APPLN_NO", 999));
        QCOMPARE(prompter.lastMessage(), "error: " + StaffProfile::numberFixedMessage());
        click(screen, "btnNavCancel");
        // Cancel restores the typed name, and no detail row of 101 is touched.
        QCOMPARE(app.value("NAME_1").toString(), QStringLiteral("Anita Rao"));
        QCOMPARE(rowsUnder(101), everyTable(1, 1));
        screen.reject();
    }

    // A number that is already in use, by an application or by stray detail
    // rows, is refused as soon as it is entered; no detail row and no
    // application can then be saved under it, and abandoning the entry
    // leaves those rows alone.
    void duplicateNumberRefused_data()
    {
        QTest::addColumn<int>("number");
        // 101 is taken by a full application; 777 holds only a semcor row.
        QTest::newRow("saved application") << 101;
        QTest::newRow("stray detail rows") << 777;
    }

    void duplicateNumberRefused()
    {
        QFETCH(int, number);
        // Added in both cases; before is taken afterwards, so each case compares against its own
        // starting rows.
        exec("INSERT INTO semcor (APPLN_NO, SL_NO, SEMINAR) VALUES (777, 1, 'Left behind')");
        const QString before = rowsUnder(number);
        ScriptedPrompter prompter;
        TfrmStfAppln screen(*m_data);
        screen.show();
        Dataset &app = screen.profile().application();
        const QString refusal = "error: " + StaffProfile::numberInUseMessage(number);

        click(screen, "btnNew");
        typeNumber(screen, QString::number(number));
        // Leaving the field with a used number shows only the refusal, empties the field and
        // leaves the dataset's number null.
        QCOMPARE(prompter.shown, QStringList{refusal});
        QCOMPARE(control<QLineEdit>(screen, "edtAPPLN_NO")->text(), QString());
        QVERIFY(app.value("APPLN_NO").isNull());

        // Without a number no detail row is saved.
        Dataset &academic = screen.profile().details(StaffProfile::Academic);
        addRow(control<DataGrid>(screen, "grdAcad"), {{"SL_NO", 7}, {"QUALFN", "Ph.D"}});
        // A detail row cannot be saved with no number, and the message says the number is missing.
        QVERIFY(!academic.post());
        QCOMPARE(prompter.lastMessage(), "error: " + StaffProfile::numberMissingMessage());

        // Nor with the number put in without leaving the field, nor the application.
        QVERIFY(app.setValue("APPLN_NO", number));
        QVERIFY(!academic.post());
        QCOMPARE(prompter.lastMessage(), refusal);
        click(screen, "btnSave");
        QCOMPARE(prompter.lastMessage(), refusal);
        QCOMPARE(app.state(), DatasetState::Insert);

        click(screen, "btnNavCancel");
        QCOMPARE(app.state(), DatasetState::Browse);
        // Abandoning the entry, and then closing the screen, leave the rows that already stood
        // under the number as they were.
        QCOMPARE(rowsUnder(number), before);
        screen.reject();
        QCOMPARE(rowsUnder(number), before);
    }
};

// The screen needs widgets, so a full GUI application object is created.
QTEST_MAIN(TestStaffProfile)
#include "tst_staffprofile.moc"
