// The examination screens on a small school (ExamFixture.h), driven through
// their controls: the two masters, sheet preparation, marks entry with the
// lock and password, and the report screen.

#include "ExamFixture.h"
#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "exams/logic/Texmdata.h"
#include "exams/ui/ExamList.h"
#include "exams/ui/TfrmExmmast.h"
#include "exams/ui/TfrmExsubmast.h"
#include "exams/ui/TfrmNSheet.h"
#include "exams/ui/TfrmRptCrd.h"
#include "exams/ui/TfrmSearch.h"
#include "exams/ui/TfrmSheet.h"
#include "module/TMyData.h"
#include "security/PasswordHash.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"
#include "widgets/ReportPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace edvora;

namespace {

// Runs the statement and returns the first column of its first row. On a failed query or an empty
// result it returns the error text in angle brackets instead. A comparison then fails and shows
// the message, where a null value would hide the cause.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<%1>").arg(query.lastError().text());
    return query.value(0);
}

// Selects the item whose key matches and emits activated by hand, because setCurrentIndex alone
// does not emit activated, and the screens react to that signal. If the key is not among the
// items, the combo is left unchanged and the function returns false.
bool choose(LookupCombo *combo, const QVariant &key)
{
    const int index = combo->items().indexOfKey(key);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    return true;
}

// Treats columnOf's result as a visual position and maps it through the header to the model's
// logical column. The lookup still finds the field if the header sections have been moved.
QModelIndex cell(DataGrid *grid, int row, const QString &field)
{
    return grid->model()->index(row, grid->horizontalHeader()->logicalIndex(grid->columnOf(field)));
}

// Looks up a control by object name. On a miss it logs the name and returns null, so the QVERIFY
// over the pointers fails and names the control that is absent.
template <typename T>
T *child(QWidget &screen, const char *name)
{
    T *found = screen.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

} // namespace

// QtTest runs these slots in declaration order. The order matters because the preparation test
// creates the sheet that the marks-entry test opens through m_sheet.
class TestExamScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void examMasterShowsExamsAndClasses();
    void subjectMasterFollowsTheClass();
    void preparationMakesFillsAndGuardsASheet();
    void marksEntryUnlocksAndTypesMarks();
    void reportScreenBuildsCards();
    void searchFindsASheet();
    void studentCardThroughTheExamSelection();

private:
    // Queries go through the same connection the screens use, so checks read exactly what the
    // screens wrote.
    QSqlDatabase db() const { return m_data->myconn(); }

    TestDatabase m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<TMyData> m_data;
    int m_sheet = 0; // made by the preparation test, typed on by the entry test
};

// Creates the database and loads the fixture before TMyData connects, so every screen opens on the
// school's data. TMyData keeps its ini file in the temporary folder. An empty string from load
// means the fixture went in without error.
void TestExamScreens::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("examscreens"), &error), qPrintable(error));
    QCOMPARE(examfixture::load(m_db.connection()), QString());
    m_data = std::make_unique<TMyData>(m_dir.filePath(QStringLiteral("edvora.ini")));
    QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
}

// Releases the screens' data module and its connection at the end of the run.
void TestExamScreens::cleanupTestCase()
{
    m_data.reset();
}

// The first exam record is Unit 1 with two classes. Next moves to Half Yrly, which has one class.
void TestExamScreens::examMasterShowsExamsAndClasses()
{
    TfrmExmmast screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Exam master"));
    auto *description = child<QLineEdit>(screen, "edtExmDesc");
    auto *classes = child<DataGrid>(screen, "grdClasses");
    auto *navigator = child<RecordNavigator>(screen, "navExam");
    QVERIFY(description && classes && navigator && child<QLineEdit>(screen, "edtExmId"));
    QCOMPARE(description->text(), QStringLiteral("Unit 1"));
    QCOMPARE(description->maxLength(), 10);
    QCOMPARE(classes->model()->rowCount(), 2);
    QCOMPARE(cell(classes, 1, QStringLiteral("Class")).data().toString(), QStringLiteral("VI"));
    navigator->trigger(RecordNavigator::Next);
    QCOMPARE(description->text(), QStringLiteral("Half Yrly"));
    QCOMPARE(classes->model()->rowCount(), 1);

    // A class added in the grid takes the current exam.
    classes->setFocus();
    QTest::mouseClick(child<QPushButton>(screen, "btnNew"), Qt::LeftButton);
    Dataset &examClasses = screen.exams()->excldet();
    QCOMPARE(examClasses.state(), DatasetState::Insert);
    QVERIFY(examClasses.setValue(QStringLiteral("CLID"), 2));
    classes->setFocus();
    QTest::mouseClick(child<QPushButton>(screen, "btnSave"), Qt::LeftButton);
    // Two rows: the one class Half Yrly already had, plus class 2 added here.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM excldet WHERE EXID = 2")).toInt(), 2);
    // The added row is removed again, because the preparation test expects only class V to be
    // listed for exam 2.
    QVERIFY(examClasses.remove());
    screen.reject();
    // Once the screen is rejected it gives up its exam data, so exams() returns null.
    QVERIFY(!screen.exams());
}

// The subject grid follows the class navigator: class V has three subjects and class VI has five.
void TestExamScreens::subjectMasterFollowsTheClass()
{
    TfrmExsubmast screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Class wise subject master for exam"));
    auto *caption = child<QLineEdit>(screen, "edtClCaption");
    auto *subjects = child<DataGrid>(screen, "grdSubjects");
    auto *navigator = child<RecordNavigator>(screen, "navClass");
    QVERIFY(caption && subjects && navigator && child<RecordNavigator>(screen, "navSubjects"));
    QCOMPARE(caption->text(), QStringLiteral("V"));
    QCOMPARE(subjects->model()->rowCount(), 3);
    QCOMPARE(cell(subjects, 0, QStringLiteral("SUBGROUP")).data().toString(), QStringLiteral("Scholastic"));
    navigator->trigger(RecordNavigator::Next);
    QCOMPARE(caption->text(), QStringLiteral("VI"));
    QCOMPARE(subjects->model()->rowCount(), 5);
    screen.reject();
}

// Each lookup narrows the next: the exam limits the classes, and the class limits the subjects. A
// new sheet asks for confirmation once; a second Get Sheet finds the same sheet silently. The
// sheet id is kept in m_sheet for the marks-entry test.
void TestExamScreens::preparationMakesFillsAndGuardsASheet()
{
    // The scripted prompter records every message the screen shows. lastMessage gives the latest
    // as its kind, a colon and the text.
    ScriptedPrompter prompter;
    TfrmNSheet screen(*m_data);
    screen.show();
    auto *exam = child<LookupCombo>(screen, "cboExam");
    auto *classBox = child<LookupCombo>(screen, "cboClass");
    auto *section = child<QComboBox>(screen, "cboSection");
    auto *subject = child<LookupCombo>(screen, "cboSubject");
    auto *sheetNo = child<QLabel>(screen, "lblSheetNo");
    auto *lines = child<DataGrid>(screen, "grdLines");
    auto *password = child<QLineEdit>(screen, "edtPassword");
    QVERIFY(exam && classBox && section && subject && sheetNo && lines && password);
    QCOMPARE(section->currentText(), QStringLiteral("A"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);

    QVERIFY(choose(exam, 2));
    QCOMPARE(classBox->items().size(), 1); // only class V sits the half-yearly
    QVERIFY(choose(classBox, 1));
    QCOMPARE(subject->items().size(), 3);   // class V's subjects
    QVERIFY(choose(subject, 9));
    section->setCurrentText(QStringLiteral("B"));
    QTest::mouseClick(child<QPushButton>(screen, "btnGetSheet"), Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("confirm: Do you want to generate this sheet"));
    // The number shown on the label must be the id of the only sheet row for exam 2, class 1,
    // section B and subject 9.
    m_sheet = sheetNo->text().toInt();
    QCOMPARE(m_sheet, scalar(db(), QStringLiteral("SELECT SHEETID FROM sheet WHERE EXMID = 2 AND CLCODE = 1 AND "
                                                  "SECTION = 'B' AND SUBID = 9")).toInt());
    QCOMPARE(child<QLabel>(screen, "lblSubject")->text(), QStringLiteral("Maths"));

    // Get Sheet again finds it without asking.
    prompter.shown.clear();
    QTest::mouseClick(child<QPushButton>(screen, "btnGetSheet"), Qt::LeftButton);
    QVERIFY(prompter.shown.isEmpty());
    QCOMPARE(sheetNo->text().toInt(), m_sheet);

    // Populate copies the roll of class V section B, which holds one student. A second press adds
    // no lines and only reports that the sheet is already filled.
    QTest::mouseClick(child<QPushButton>(screen, "btnPopulate"), Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Successfully populated"));
    QCOMPARE(lines->model()->rowCount(), 1);
    QCOMPARE(cell(lines, 0, QStringLiteral("STUDNAME")).data().toString(), QStringLiteral("MEENA DAS"));
    QTest::mouseClick(child<QPushButton>(screen, "btnPopulate"), Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Already populated "));
    QCOMPARE(lines->model()->rowCount(), 1);

    // The password is stored as its hash.
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("Chalk42"));
    QTest::mouseClick(child<QPushButton>(screen, "btnSave"), Qt::LeftButton);
    const QString stored = scalar(db(), QStringLiteral("SELECT passwd FROM sheet WHERE SHEETID = %1").arg(m_sheet)).toString();
    QVERIFY(PasswordHash::verify(QStringLiteral("Chalk42"), stored));
    QVERIFY(password->text().isEmpty());
    screen.reject();
}

// Depends on the sheet made in the preparation test, which runs just before it.
void TestExamScreens::marksEntryUnlocksAndTypesMarks()
{
    QVERIFY(m_sheet > 0);
    ScriptedPrompter prompter;
    TfrmSheet screen(*m_data);
    screen.show();
    auto *sheetNo = child<QLineEdit>(screen, "edtSheetNo");
    auto *password = child<QLineEdit>(screen, "edtPassword");
    auto *lines = child<DataGrid>(screen, "grdLines");
    auto *getSheet = child<QPushButton>(screen, "btnGetSheet");
    auto *enter = child<QPushButton>(screen, "btnEnterMarks");
    QVERIFY(sheetNo && password && lines && getSheet && enter && child<QLineEdit>(screen, "edtChangePassword"));
    QCOMPARE(sheetNo->text(), QStringLiteral("0"));

    // Text that is not a number is refused with a message. An unknown id reports an invalid sheet
    // and leaves the password field disabled.
    sheetNo->setText(QStringLiteral("abc"));
    QTest::mouseClick(getSheet, Qt::LeftButton);
    QVERIFY(prompter.lastMessage().contains(QStringLiteral("not a valid integer")));
    sheetNo->setText(QStringLiteral("999"));
    QTest::mouseClick(getSheet, Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Invalid sheet id"));
    QVERIFY(!password->isEnabled());

    sheetNo->setText(QString::number(m_sheet));
    QTest::mouseClick(getSheet, Qt::LeftButton);
    QVERIFY(password->isEnabled());
    QCOMPARE(child<QLabel>(screen, "lblSection")->text(), QStringLiteral("B"));
    // The lower-case form of the saved password is refused, so the check is case-sensitive, and
    // the grid stays read-only.
    password->setText(QStringLiteral("chalk42"));
    QTest::mouseClick(enter, Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Incorrect passowrd for marks entry"));
    QVERIFY(!lines->isEditable());

    password->setText(QStringLiteral("Chalk42"));
    QTest::mouseClick(enter, Qt::LeftButton);
    QVERIFY(screen.isUnlocked());
    QVERIFY(lines->isEditable());
    // Out of range refused, -26 .. 100 taken; saved with the Save button.
    QVERIFY(!lines->model()->setData(cell(lines, 0, QStringLiteral("MARKS")), QStringLiteral("101")));
    QVERIFY(!lines->model()->setData(cell(lines, 0, QStringLiteral("MARKS")), QStringLiteral("-27")));
    QVERIFY(lines->model()->setData(cell(lines, 0, QStringLiteral("MARKS")), QStringLiteral("47.5")));
    QTest::mouseClick(child<QPushButton>(screen, "btnSave"), Qt::LeftButton);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT MARKS FROM sheetdet WHERE SHEETID = %1").arg(m_sheet)).toDouble(), 47.5);

    // Another sheet (or the same one again) starts read-only; a locked one
    // never opens, even with the right password.
    QSqlQuery lock(db());
    QVERIFY(lock.exec(QStringLiteral("UPDATE sheet SET locked = 1 WHERE SHEETID = %1").arg(m_sheet)));
    QTest::mouseClick(getSheet, Qt::LeftButton);
    QVERIFY(!lines->isEditable());
    password->setText(QStringLiteral("Chalk42"));
    QTest::mouseClick(enter, Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: This sheet locked by administrator"));
    QVERIFY(!lines->isEditable());
    screen.reject();
}

// Marks exams 1 and 2 as selected before the screen opens. The exam list first shows only those
// two; toggling its filter shows all three.
void TestExamScreens::reportScreenBuildsCards()
{
    QCOMPARE(examfixture::select(db(), QStringLiteral("1, 2")), QString());
    ScriptedPrompter prompter;
    TfrmRptCrd screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Reports"));
    auto *classBox = child<LookupCombo>(screen, "cboClass");
    auto *section = child<QComboBox>(screen, "cboSection");
    auto *exams = child<ExamList>(screen, "grdExams");
    auto *build = child<QPushButton>(screen, "btnReportCard");
    QVERIFY(classBox && section && exams && build && child<QCheckBox>(screen, "chkDotMatrix"));
    QCOMPARE(build->text(), QStringLiteral("&Report\nCard  "));
    QVERIFY(classBox->key().isNull());

    // Both Report Card and Master Sheet refuse to run while no class is chosen.
    QTest::mouseClick(build, Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Please select some class"));
    QTest::mouseClick(child<QPushButton>(screen, "btnMasterSheet"), Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Please select some class"));

    // Selected exams only at first; a double-click shows them all.
    QCOMPARE(exams->model()->rowCount(), 2);
    exams->toggleFilter();
    QCOMPARE(exams->model()->rowCount(), 3);

    // Class V section A gives cards that begin with Asha Rao and include Ravi Kumar. Unit 2 is
    // missing because exam 3 is not yet selected.
    QVERIFY(choose(classBox, 1));
    section->setCurrentText(QStringLiteral("A"));
    QTest::mouseClick(build, Qt::LeftButton);
    QString text = screen.pane()->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral(" Name : <b>ASHA RAO</b>")), qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral("RAVI KUMAR")));
    QVERIFY(!text.contains(QStringLiteral("Unit 2")));

    // Ticking a third exam: on the cards once they are built again.
    const int third = 2; // the list shows all three, in exam id order
    // Ticking the box writes SLCT = 1 to exmmast at once. The cards in the pane change only when
    // Report Card is pressed again.
    QVERIFY(exams->model()->setData(cell(exams, third, QStringLiteral("SLCT")), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!screen.pane()->toPlainText().contains(QStringLiteral("Unit 2")));
    QTest::mouseClick(build, Qt::LeftButton);
    QVERIFY(screen.pane()->toPlainText().contains(QStringLiteral("Unit 2")));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT SLCT FROM exmmast WHERE EXMID = 3")).toInt(), 1);

    // The page cards need a section.
    section->setCurrentText(QString());
    QTest::mouseClick(child<QPushButton>(screen, "btnPrint"), Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Please select some section"));
    screen.reject();
}

// chooseSheet blocks in its own event loop, so the zero-delay timer drives the dialog once it is
// open. The lambda searches subjects Like "aTh", moves to sheet 5 and double-clicks it, which ends
// the loop with that id. A failing QCOMPARE or QVERIFY inside the lambda only returns from the
// lambda; the checks after chooseSheet catch the failure.
void TestExamScreens::searchFindsASheet()
{
    ScriptedPrompter prompter;
    TfrmSearch search(db());
    std::optional<int> chosen;
    int listed = -1;
    QTimer::singleShot(0, [&] {
        QCOMPARE(search.windowTitle(), QStringLiteral("Search Form"));
        child<QComboBox>(search, "cboSearchBy")->setCurrentText(QStringLiteral("SUBJDESC"));
        child<QComboBox>(search, "cboCriteria")->setCurrentText(QStringLiteral("Like"));
        child<QLineEdit>(search, "edtSearch")->setText(QStringLiteral("aTh")); // Maths, any case
        QTest::mouseClick(child<QPushButton>(search, "btnSearch"), Qt::LeftButton);
        listed = search.results().recordCount();
        QVERIFY(child<QLabel>(search, "lblCount")->text().endsWith(QString::number(listed)));
        auto *grid = child<DataGrid>(search, "grdSheets");
        QVERIFY(search.results().locate(QStringLiteral("SHEETID"), 5));
        Q_EMIT grid->doubleClicked(grid->currentIndex());
    });
    chosen = search.chooseSheet();
    // The listed count must equal the number of sheets for Maths, so the Like search ignores case.
    QCOMPARE(listed, scalar(db(), QStringLiteral("SELECT COUNT(*) FROM sheet s JOIN exsubmast x ON x.SUBJID = s.SUBID "
                                                 "WHERE x.SUBJDESC = 'Maths'")).toInt());
    QCOMPARE(chosen, std::optional<int>(5));
}

// Only exam 1 is marked selected, so the selection dialog lists one exam until its filter is
// toggled. Row 1 of the full list is ticked, and its title shows up on the card as Half Yrly.
void TestExamScreens::studentCardThroughTheExamSelection()
{
    QCOMPARE(examfixture::select(db(), QStringLiteral("1")), QString());
    ScriptedPrompter prompter;
    TfrmRptCrd report(*m_data);
    TfrmXmSlct selection(*m_data, report);
    QString card;
    // The selection shows the selected exam; ticking a second one and OK
    // builds the card of the student handed over on the report screen.
    QTimer::singleShot(0, [&] {
        auto *exams = child<ExamList>(selection, "grdExams");
        QCOMPARE(exams->model()->rowCount(), 1);
        exams->toggleFilter();
        QCOMPARE(exams->model()->rowCount(), 3);
        QVERIFY(exams->model()->setData(cell(exams, 1, QStringLiteral("SLCT")), Qt::Checked, Qt::CheckStateRole));
        // This timer is queued before OK is clicked. Once the report screen has built the card, it
        // reads the pane and closes both dialogs, which lets openFor return.
        QTimer::singleShot(50, [&] {
            card = report.pane()->toPlainText();
            report.reject();
            selection.reject();
        });
        QTest::mouseClick(child<QPushButton>(selection, "btnOK"), Qt::LeftButton);
    });
    // Opens the selection for class 1 and student 102. The card must be that student's alone, with
    // no other student such as Asha on it.
    selection.openFor(1, 102);
    QVERIFY2(card.startsWith(QStringLiteral(" Name : <b>RAVI KUMAR</b>")), qPrintable(card.left(100)));
    QVERIFY(card.contains(QStringLiteral("Half Yrly")));
    QVERIFY(!card.contains(QStringLiteral("ASHA")));
}

QTEST_MAIN(TestExamScreens)
#include "tst_examscreens.moc"
