/*
 * Drives each master screen built from a master description against a database loaded with the
 * demo school, working through its grids, line edits, buttons and record navigator, and checks the
 * effect with SQL on the test's own connection. The helpers find controls by object name, type
 * into line edits, give a grid focus as a click would, and pick entries in a grid's drop-down
 * editors. TMyData and its settings file in a temporary folder are created once for the whole
 * case, and no test resets the data, so rows such as category 77 or subject 5000 stay for the
 * tests that follow. ScriptedPrompter records every message a screen shows, so an empty list means
 * no prompt appeared.
 */
#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "db/SchemaInstaller.h"
#include "masters/logic/AboutInfo.h"
#include "masters/logic/MasterDescription.h"
#include "masters/ui/MasterScreens.h"
#include "masters/ui/TfrmAbout.h"
#include "masters/ui/TfrmMaster.h"
#include "module/TMyData.h"
#include "settings/AppSettings.h"
#include "widgets/DataGrid.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;
using Nav = RecordNavigator;

namespace {

// Stops the whole run with qFatal and the control's name when no child of that type and name
// exists, rather than returning null.
template <typename T>
T *control(const QWidget &screen, const QString &name)
{
    T *widget = screen.findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

void click(const QWidget &screen, const QString &name) { control<QAbstractButton>(screen, name)->click(); }

// What typing into a field does.
void type(const QWidget &screen, const QString &name, const QString &text)
{
    // Selecting all first means the typed text replaces what the field held.
    auto *edit = control<QLineEdit>(screen, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Gives a grid the focus the way a click into it does.
bool focus(QWidget &screen, QWidget *grid)
{
    // Focus only takes effect in an active window, so this waits for activation and returns false
    // if the window does not become active in time.
    screen.activateWindow();
    if (!QTest::qWaitForWindowActive(&screen))
        return false;
    grid->setFocus(Qt::MouseFocusReason);
    return grid->hasFocus();
}

// Chooses an entry in the drop-down editor of a looked-up grid cell.
bool chooseInCell(DataGrid *grid, int row, const QString &field, const QString &text)
{
    // Editing the cell opens the delegate's combo box inside the grid's viewport. Returns false if
    // no combo appears or the text is not among its entries.
    const QModelIndex cell = grid->model()->index(row, grid->dataset()->fieldIndex(field));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *combo = grid->viewport()->findChild<QComboBox *>();
    if (!combo)
        return false;
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents(); // the choice is committed from the event loop
    return true;
}

} // namespace

class TestMasters : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<TMyData> m_data;

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("edvora.ini")); }

    // On failure it returns a "<no row: ...>" text in place of the value, so a comparison shows
    // the database error.
    QVariant scalar(const QString &sql) const
    {
        QSqlQuery query(m_db.connection());
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("<no row: %1>").arg(query.lastError().text());
        return query.value(0);
    }
    // A failing QVERIFY2 only returns from this helper; the failure is still recorded for the
    // running test.
    void exec(const QString &sql)
    {
        QSqlQuery query(m_db.connection());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }
    std::unique_ptr<TfrmMaster> screen(const QString &menuItem)
    {
        const masters::MasterDescription *description = masters::masterDescription(menuItem);
        if (!description)
            qFatal("no master screen for %s", qPrintable(menuItem));
        return std::make_unique<TfrmMaster>(*description, *m_data);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("masters", &error), qPrintable(error));
        QVERIFY2(SchemaInstaller(m_db.connection()).runFolder("demo", &error), qPrintable(error));
        m_data = std::make_unique<TMyData>(settingsPath());
        QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    }

    void cleanupTestCase() { m_data.reset(); }

    // Every member opens on the demo school with rows in its grids, saves an
    // edit through its own buttons, and closes its tables when it is closed.
    void everyMemberShowsRowsAndSavesAnEdit_data()
    {
        // textField is a text column shown in the screen's first grid, and key is the column that
        // picks out the edited row for reading it back; the teacher screen is edited through its
        // edtDESCR field instead.
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("textField"); // edited in the first grid
        QTest::addColumn<QString>("key");
        QTest::newRow("class") << "mnuClassMaster" << "clmast" << "DESCR" << "CLCODE";
        QTest::newRow("category") << "mnuCategoryMaster" << "catgrmast" << "DESCR" << "CATCODE";
        QTest::newRow("department") << "mnuDepartmentMaster" << "depmast" << "DESCR" << "DCODE";
        QTest::newRow("designation") << "mnuDesignationMaster" << "dsgmast" << "DESCR" << "DCODE";
        QTest::newRow("subject") << "mnuSubjectMaster" << "submast" << "Descr" << "SID";
        QTest::newRow("subject groups") << "mnuSubjectGroups" << "exsubgroup" << "SUBGROUP" << "SUBGRPID";
        QTest::newRow("item") << "mnuItemMaster" << "ac_master" << "AC_NAME" << "AC_NO";
        QTest::newRow("bank and branch") << "mnuBankAndBranch" << "bmast" << "DESCR" << "BCODE";
        QTest::newRow("document types") << "mnuDocumentTypes" << "doc_type" << "doc_descr" << "doc_code";
        QTest::newRow("relations") << "mnuRelations" << "relmast" << "relinfo" << "relcode";
        QTest::newRow("company") << "mnuCompany" << "compmast" << "cmpname" << "cmp_id";
        QTest::newRow("handicap") << "mnuHandicapTypes" << "edvora_handicap" << "descr" << "id";
        QTest::newRow("locations") << "mnuLocationMaster" << "edvora_locmast" << "location" << "loc_id";
        QTest::newRow("class rooms") << "mnuClassRoomsMaster" << "tbclmast" << "DESCR" << "CLCODE";
        QTest::newRow("teacher") << "mnuTeachersMaster" << "teacher" << "DESCR" << "TID";
    }

    void everyMemberShowsRowsAndSavesAnEdit()
    {
        QFETCH(QString, menuItem);
        QFETCH(QString, table);
        QFETCH(QString, textField);
        QFETCH(QString, key);
        ScriptedPrompter prompter;
        auto form = screen(menuItem);
        form->show();

        const QList<DataGrid *> grids = form->findChildren<DataGrid *>();
        QVERIFY(!grids.isEmpty());
        for (DataGrid *grid : grids)
            QVERIFY2(grid->model()->rowCount() > 0, qPrintable(grid->objectName()));

        // The edit goes into the first row of the screen's first table.
        DataGrid *grid = grids.first();
        for (DataGrid *candidate : grids)
            if (candidate->objectName() == form->description().grids.first().objectName)
                grid = candidate;
        Dataset *ds = grid->dataset();
        // On screens whose navigator follows focus, the navigator acts only on a grid that has had
        // focus.
        if (form->description().navigatorFollowsFocus)
            QVERIFY(focus(*form, grid));
        if (table == "teacher") {
            ds = form->dataset("tbTeacher");
            type(*form, "edtDESCR", "Edited name");
        } else {
            const int column = ds->fieldIndex(textField);
            QVERIFY(grid->model()->setData(grid->model()->index(0, column), "Edited name"));
        }
        QCOMPARE(ds->state(), DatasetState::Edit);
        // The key is read while the row is still being edited, so the stored row can be found
        // after the save.
        const QVariant firstKey = ds->value(key);

        RecordNavigator *navigator = form->navigator();
        // The edit is saved through the navigator's Post when it is shown, otherwise through a
        // Save button, and otherwise by moving to the second row. Each path must leave the dataset
        // in Browse state with no prompt shown.
        if (navigator && navigator->visibleButtons().testFlag(Nav::Post))
            navigator->button(Nav::Post)->click();
        else if (auto *save = form->findChild<QAbstractButton *>("btnSave"))
            save->click();
        else
            grid->setCurrentIndex(grid->model()->index(1, grid->currentIndex().column()));

        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join('\n')));
        QCOMPARE(ds->state(), DatasetState::Browse);
        QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                            .arg(textField, table, key, firstKey.toString())).toString(),
                 QStringLiteral("Edited name"));

        form->reject();
        // Closing the screen must deactivate every dataset its description lists.
        for (const masters::MasterDataset &spec : form->description().datasets)
            QVERIFY2(!form->dataset(spec.name)->isActive(), qPrintable(spec.name));
    }

    void everyScreenHasItsMenuItem()
    {
        QWidget parent;
        QStringList items;
        // createMasterScreens gives pairs of menu item and screen; the list fixes both the set of
        // items and their order, with About last.
        for (const auto &entry : createMasterScreens(*m_data, &parent))
            items << entry.first;
        QCOMPARE(items, (QStringList{"mnuClassMaster", "mnuCategoryMaster", "mnuDepartmentMaster",
                                     "mnuDesignationMaster", "mnuSubjectMaster", "mnuSubjectGroups",
                                     "mnuItemMaster", "mnuBankAndBranch", "mnuDocumentTypes", "mnuRelations",
                                     "mnuCompany", "mnuHandicapTypes", "mnuLocationMaster",
                                     "mnuClassRoomsMaster", "mnuTeachersMaster", "mnuAbout"}));
    }

    void failedPostShowsTheDatabaseMessageAndStaysInEdit()
    {
        ScriptedPrompter prompter;
        auto form = screen("mnuCategoryMaster");
        form->show();
        click(*form, "btnNew");
        type(*form, "edtCatCode", "1"); // taken by "General"
        type(*form, "edtDESCR", "Duplicate");
        click(*form, "btnSave");

        // One error is shown: the screen's own message, with the server's "Duplicate entry" text
        // under Details.
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.shown.first().startsWith("error: SlNo 1 already exists"), qPrintable(prompter.shown.first()));
        QVERIFY(prompter.shown.first().contains("Details: Duplicate entry"));
        Dataset *categories = form->dataset("tbCatgrmast");
        // The row stays in Insert state with Save enabled, so the user can correct the code and
        // save again.
        QCOMPARE(categories->state(), DatasetState::Insert);
        QVERIFY(control<QAbstractButton>(*form, "btnSave")->isEnabled());

        // Corrected, the same row saves.
        type(*form, "edtCatCode", "77");
        click(*form, "btnSave");
        QCOMPARE(categories->state(), DatasetState::Browse);
        QCOMPARE(scalar("SELECT DESCR FROM catgrmast WHERE CATCODE = 77").toString(), QStringLiteral("Duplicate"));
        form->reject();
    }

    void classMasterCalculatesTheMonthlyFee_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<double>("expected");
        // Profile 1: tuition 1500 + activity 150 + smart class 200 are the
        // compulsory term heads; the bus fee (not compulsory), the annual and
        // admission heads and a row without a head are not counted.
        QTest::newRow("first profile") << "INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (999, 1, 50)"
                                       << 1850.0;
        // This row runs after "first profile" in the same database, with that inserted row still
        // present; with no term head compulsory, every class's fee becomes 0.
        QTest::newRow("no compulsory term heads")
            << "UPDATE ac_master SET AC_MANDATORY = 0 WHERE AC_MODE = 'T'" << 0.0;
    }

    void classMasterCalculatesTheMonthlyFee()
    {
        QFETCH(QString, change);
        QFETCH(double, expected);
        exec(change);
        ScriptedPrompter prompter;
        auto form = screen("mnuClassMaster");
        form->show();
        auto *calculate = control<QAbstractButton>(*form, "btnCalculate");
        QCOMPARE(calculate->text(), QStringLiteral("&Calculate"));
        QCOMPARE(calculate->toolTip(), QStringLiteral("Calculate Monthly Fee"));

        calculate->click(); // asks first (Yes)
        QVERIFY2(prompter.shown.size() == 1 && prompter.shown.first().startsWith("confirm: Set the monthly fee of "),
                 qPrintable(prompter.shown.join('\n')));
        // Every class, and not only the current one, must have the expected fee, and the screen's
        // dataset must hold every class.
        QCOMPARE(scalar("SELECT COUNT(*) FROM clmast WHERE MFEE <> " + QString::number(expected)).toInt(), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM clmast").toInt(), form->dataset("ClMast1")->recordCount());
        QCOMPARE(control<QLineEdit>(*form, "edtMfee")->text().toDouble(), expected);
        form->reject();
    }

    void subjectMasterHidesSubjectZeroAndNumbersNewSubjects()
    {
        // Adds subject 0 and sets the last subject number to 5000, which the screen offers to the
        // next new subject.
        exec("INSERT INTO submast (SID, CID, DESCR) VALUES (0, 0, 'Free')");
        AppSettings(settingsPath()).setInteger(SettingKeys::LastSubjectId, 5000);
        ScriptedPrompter prompter;
        auto form = screen("mnuSubjectMaster");
        form->show();

        Dataset *subjects = form->dataset("tbSubMast");
        QCOMPARE(subjects, &m_data->datasets().tbSubmast());
        // The screen hides subject 0, so it shows one row fewer than the table holds.
        QCOMPARE(subjects->recordCount(), scalar("SELECT COUNT(*) FROM submast").toInt() - 1);
        QVERIFY(!subjects->locate("SID", 0));

        click(*form, "btnNew");
        QCOMPARE(control<QLineEdit>(*form, "edtSID")->text(), QStringLiteral("5000"));
        // The setting still holds 5000 while the new subject is unsaved; only the save moves it to
        // 5001.
        QCOMPARE(AppSettings(settingsPath()).integer(SettingKeys::LastSubjectId, -1), 5000); // not before saving
        type(*form, "edtDescr", "Yoga");
        click(*form, "btnSave");
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join('\n')));
        QCOMPARE(scalar("SELECT DESCR FROM submast WHERE SID = 5000").toString(), QStringLiteral("Yoga"));
        QCOMPARE(AppSettings(settingsPath()).integer(SettingKeys::LastSubjectId, -1), 5001);

        // Others using the subjects see subject 0 again.
        form->reject();
        // The screen uses TMyData's shared subject dataset, so on closing it must deactivate that
        // dataset and clear its filter.
        QVERIFY(!subjects->isActive());
        QVERIFY(subjects->filter().isEmpty());
    }

    void bankAndBranchNavigatorFollowsTheFocusedGrid()
    {
        ScriptedPrompter prompter;
        auto form = screen("mnuBankAndBranch");
        form->show();
        RecordNavigator *navigator = form->navigator();
        auto *banks = control<DataGrid>(*form, "grdBanks");
        auto *branches = control<DataGrid>(*form, "grdBranches");

        // Until a grid has had the focus the navigator does nothing.
        QCOMPARE(navigator->dataset(), nullptr);
        QVERIFY(!navigator->button(Nav::Insert)->isEnabled());
        navigator->trigger(Nav::Insert);
        QCOMPARE(banks->dataset()->state(), DatasetState::Browse);
        QCOMPARE(branches->dataset()->state(), DatasetState::Browse);

        // Insert after clicking into the branches inserts a branch.
        QVERIFY(focus(*form, branches));
        QCOMPARE(navigator->dataset(), branches->dataset());
        navigator->button(Nav::Insert)->click();
        QCOMPARE(branches->dataset()->state(), DatasetState::Insert);
        QCOMPARE(banks->dataset()->state(), DatasetState::Browse);
        Dataset *branch = branches->dataset();
        const int row = branch->currentRow();
        // The branch is given code 42; the check on bmast below confirms the insert did not reach
        // the banks.
        QVERIFY(branches->model()->setData(branches->model()->index(row, branch->fieldIndex("BCODE")), 42));
        QVERIFY(branches->model()->setData(branches->model()->index(row, branch->fieldIndex("DESCR")), "Lake View"));
        navigator->button(Nav::Post)->click();
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join('\n')));
        QCOMPARE(scalar("SELECT DESCR FROM brmast WHERE BCODE = 42").toString(), QStringLiteral("Lake View"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM bmast WHERE BCODE = 42").toInt(), 0);

        // Back in the banks, the navigator moves the banks.
        QVERIFY(focus(*form, banks));
        QCOMPARE(navigator->dataset(), banks->dataset());
        navigator->button(Nav::Last)->click();
        QCOMPARE(banks->dataset()->currentRow(), banks->dataset()->recordCount() - 1);
        // Moving through the banks leaves the branch dataset on the row it was on.
        QCOMPARE(branch->currentRow(), row);

        // A new opening starts unbound again.
        form->reject();
        form->show();
        // Showing the screen again unbinds the navigator until a grid gets focus once more.
        QCOMPARE(navigator->dataset(), nullptr);
        form->reject();
    }

    void teacherMasterShowsSubjectsAndTheirClasses()
    {
        ScriptedPrompter prompter;
        auto form = screen("mnuTeachersMaster");
        form->show();
        Dataset *teachers = form->dataset("tbTeacher");
        auto *subjectGrid = control<DataGrid>(*form, "grdSubjects");
        auto *classGrid = control<DataGrid>(*form, "grdClasses");
        Dataset *subjects = subjectGrid->dataset();
        Dataset *classes = classGrid->dataset();

        // Teacher 1's subjects; the classes of the selected subject row.
        QCOMPARE(teachers->value("TID").toInt(), 1);
        QCOMPARE(subjects->recordCount(), scalar("SELECT COUNT(*) FROM subdet WHERE TID = 1").toInt());
        QCOMPARE(subjects->value("subdesc").toString(),
                 scalar("SELECT s.DESCR FROM subdet d JOIN submast s ON s.SID = d.SID WHERE d.TID = 1 ORDER BY d.SLNO LIMIT 1").toString());
        // Selecting the third subject row makes the class grid follow that row's SLNO.
        subjectGrid->setCurrentIndex(subjectGrid->model()->index(2, subjects->fieldIndex("subdesc")));
        const int slno = subjects->value("SLNO").toInt();
        QCOMPARE(classes->recordCount(), scalar(QStringLiteral("SELECT COUNT(*) FROM classdet WHERE SLNO = %1").arg(slno)).toInt());
        QCOMPARE(classes->value("cldesc").toString(),
                 scalar(QStringLiteral("SELECT c.DESCR FROM classdet d JOIN clmast c ON c.CLCODE = d.CID WHERE d.SLNO = %1").arg(slno)).toString());

        // The next teacher brings his own subjects.
        form->navigator()->button(Nav::Next)->click();
        QCOMPARE(teachers->value("TID").toInt(), 2);
        QCOMPARE(subjects->value("TID").toInt(), 2);
        QCOMPARE(subjects->recordCount(), scalar("SELECT COUNT(*) FROM subdet WHERE TID = 2").toInt());

        // A subject added in the grid belongs to the teacher; a class added
        // under it belongs to that subject row.
        subjectGrid->setFocus();
        // Insert in the focused grid starts a subject row for the current teacher. The entry is
        // then chosen by the text its drop-down shows.
        QTest::keyClick(subjectGrid, Qt::Key_Insert);
        QCOMPARE(subjects->state(), DatasetState::Insert);
        QVERIFY(chooseInCell(subjectGrid, subjects->currentRow(), "subdesc", "Physics - STD.XI(SC)"));
        QVERIFY2(subjects->post(), qPrintable(subjects->lastError()));
        const int newSlno = subjects->value("SLNO").toInt();
        QVERIFY(newSlno > 0);
        QCOMPARE(classes->recordCount(), 0);
        classGrid->setFocus();
        QTest::keyClick(classGrid, Qt::Key_Insert);
        QVERIFY(chooseInCell(classGrid, classes->currentRow(), "cldesc", "Class XI Sci."));
        QVERIFY2(classes->post(), qPrintable(classes->lastError()));
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join('\n')));
        // The new subject row must belong to teacher 2 and hold the subject chosen by that text,
        // and the class row must hold the class chosen under it, with the codes the demo data
        // gives those entries.
        QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(TID, '/', SID) FROM subdet WHERE SLNO = %1").arg(newSlno)).toString(),
                 QStringLiteral("2/1402"));
        QCOMPARE(scalar(QStringLiteral("SELECT CID FROM classdet WHERE SLNO = %1").arg(newSlno)).toInt(), 14);
        form->reject();
    }

    void aboutShowsTheProgramsVersionAndCopyright()
    {
        // The label shows the application version. With the version reset to empty, programVersion
        // gives the EDVORA_VERSION build definition instead.
        QCoreApplication::setApplicationVersion(QStringLiteral("3.2.1"));
        TfrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(control<QLabel>(about, "lblVersion")->text(), QStringLiteral("3.2.1"));
        QCOMPARE(control<QLabel>(about, "lblCopyright")->text(), masters::copyrightNotice());
        QVERIFY(masters::copyrightNotice().contains(QStringLiteral("Edvora")));
        QCoreApplication::setApplicationVersion(QString());
        QCOMPARE(masters::programVersion(), QStringLiteral(EDVORA_VERSION));
    }
};

QTEST_MAIN(TestMasters)
#include "tst_masters.moc"
