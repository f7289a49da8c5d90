// The certificate, class-list and ad-hoc export screens driven through
// their controls on a small school.

#include "ReportTestSupport.h"
#include "TestDatabase.h"
#include "XlsxReader.h"

#include "core/Clock.h"
#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"
#include "reports/logic/certificates/BirthRegister.h"
#include "reports/logic/certificates/TransferCertificates.h"
#include "reports/ui/adhoc/ExportGrid.h"
#include "reports/ui/adhoc/TfrmRepMast.h"
#include "reports/ui/adhoc/TfrmXlreport.h"
#include "reports/ui/certificates/TfrmBirth.h"
#include "reports/ui/certificates/TfrmTC.h"
#include "reports/ui/classlists/TfrmClList.h"
#include "widgets/FindPanel.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace edvora;

namespace {

// Three students in two classes serve every screen: Zoya and Aman in class 5 section A, and Meera
// in class 10 section B. The saved ad-hoc query has three :_ markers. The tests below expect the
// export screen to ask for them as numbered questions, and the headless command to fill them from
// --param values in the same order.
const char *const fixture[] = {
    "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (5, 'STD.V', 'Class Five'), (10, 'STD-X', 'Class Ten')",
    "INSERT INTO fee_prof (code, descr) VALUES (1, 'General'), (2, 'BPL')",
    "INSERT INTO catgrmast (CATCODE, DESCR) VALUES (1, 'Regular'), (2, 'Free ship')",
    "INSERT INTO studmast (STUDID, ADMNO, NAME, FNAME, DOB, DOA, CLCODE, SECTION, SEX, CASTE, CATCODE, FEE_PROF_CODE,"
    " ROLLNO) VALUES"
    " (1, '501', 'Zoya Ansari', 'Imran Ansari', '2016-01-30', '2021-04-01', 5, 'A', 'F', 'SC', 1, 1, 4),"
    " (2, '502', 'Aman Verma', 'Raj Verma', '2015-08-12', '2021-04-01', 5, 'A', 'M', 'General', 2, 1, 8),"
    " (3, '503', 'Meera Iyer', 'Ravi Iyer', '2005-05-05', '2011-04-01', 10, 'B', 'F', 'General', 1, 2, 1)",
    "INSERT INTO edvora_repmast (repid, rep_head, rep_sql) VALUES"
    " (1, 'Students by section', 'SELECT ADMNO, NAME FROM studmast WHERE CLCODE = :_ AND SECTION = '':_'' "
    "AND NAME LIKE ''%:_%'' ORDER BY NAME')",
};

// Finds a named child of a screen. A missing name prints a warning naming it and returns null, so
// a renamed control shows up in the test log before the QVERIFY over all the pointers fails.
template <typename T>
T *child(QWidget &screen, const char *name)
{
    auto *widget = screen.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

// Collects the item texts of every page, one per line, so a check can search the whole report at
// once; a report with no pages gives an empty string.
QString allTexts(const PreparedReport &report)
{
    QStringList texts;
    for (int page = 0; page < report.pageCount(); ++page)
        texts << reporttest::itemTexts(report, page);
    return texts.join(QLatin1Char('\n'));
}

// Returns the first column of the first row as an int, or -1 when the query fails or finds no row.
// A broken query therefore fails the comparisons against 0, 1 or 2 instead of passing by chance.
int scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// QtTest runs the slots in their declared order against one shared database, and later slots see
// what earlier ones wrote. transferCertificate sets Meera's CATCODE to 0, classListDialog
// renumbers class 5's rolls, and adhocMasterAndExport saves a second ad-hoc report.
class TestReportScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void transferCertificate();
    void transferCertificateBatchAndFind();
    void birthRegister();
    void classListDialog();
    void adhocMasterAndExport();
    void headlessCommands();

private:
    // Checks read through the program's own connection, so they see exactly what the screens wrote
    // through it, while the fixture itself went in through m_db.
    QSqlDatabase db() const { return m_data->myconn(); }
    // Owns the test database for the whole run; initTestCase fills it and hands its connection
    // parameters to TMyData.
    TestDatabase m_db;
    // Working folder for the screens: templates, edvora.ini and the exported workbooks all land
    // here.
    QTemporaryDir m_dir;
    // The folder current before the run, restored in cleanupTestCase.
    QString m_startFolder;
    // Built only after the working folder is changed, because it reads edvora.ini from there.
    std::unique_ptr<TMyData> m_data;
    // Pins today to 5 December 2026 for the whole run, so the issue dates and defaults the screens
    // fill in stay fixed.
    std::unique_ptr<ScopedClock> m_clock;
};

void TestReportScreens::initTestCase()
{
    QString error;
    // The headless test's ini names the database t_reportscreens, so this name and that one must
    // stay in step.
    QVERIFY2(m_db.create(QStringLiteral("reportscreens"), &error), qPrintable(error));
    QSqlQuery query(m_db.connection());
    // Every fixture statement must succeed. A failed insert stops the run with the SQL error,
    // instead of letting later tests fail on missing rows.
    for (const char *statement : fixture)
        QVERIFY2(query.exec(QString::fromLatin1(statement)), qPrintable(query.lastError().text()));
    // The screens read templates and settings from the working folder.
    QStringList installed;
    // Templates are copied into the temporary folder before it becomes current, so the screens
    // find them by relative name.
    QVERIFY2(installTemplates(m_dir.path(), &installed, &error), qPrintable(error));
    m_startFolder = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    m_data = std::make_unique<TMyData>(m_dir.filePath(QStringLiteral("edvora.ini")));
    QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    // Set last, after the connection is made, so that nothing before it depends on the pinned
    // date.
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
}

void TestReportScreens::cleanupTestCase()
{
    // TMyData is released while the temporary folder is still current; the clock stays until the
    // test object is destroyed.
    m_data.reset();
    QDir::setCurrent(m_startFolder);
}

void TestReportScreens::transferCertificate()
{
    ScriptedPrompter prompter;
    TfrmTC screen(*m_data);
    QStringList printed;
    // Stands in for the real preview and print. It prepares the report and records "print N" or
    // "preview N" with the page count. A failing QVERIFY here returns only from the lambda, but
    // the failure is still recorded.
    screen.showReport = [&](PageReport &report, bool toPrinter) {
        auto pages = report.prepare();
        QVERIFY2(pages, qPrintable(report.error()));
        printed << QStringLiteral("%1 %2").arg(toPrinter ? "print" : "preview").arg(pages->pageCount());
    };
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Scholar's Transfer Certificate"));
    auto *navigator = child<RecordNavigator>(screen, "navTC");
    auto *slno = child<QLineEdit>(screen, "edtSlNo");
    auto *tcno = child<QLineEdit>(screen, "edtTcNo");
    auto *admno = child<QLineEdit>(screen, "edtAdmNo");
    auto *name = child<LookupCombo>(screen, "cmbName");
    auto *checkedOut = child<QCheckBox>(screen, "chkTcFlag");
    auto *issued = child<QDateEdit>(screen, "dtIssue");
    auto *reason = child<QLineEdit>(screen, "edtReason");
    QVERIFY(navigator && slno && tcno && admno && name && checkedOut && issued && reason);
    // The third button of the certificate group, the transfer certificate, is the default choice
    // when the screen opens.
    QVERIFY(child<QRadioButton>(screen, "rgCertificate2")->isChecked()); // TC

    // With no certificates on file yet, a new record is given serial 1 and T.C. number 1.
    navigator->trigger(RecordNavigator::Insert);
    QCOMPARE(slno->text(), QStringLiteral("1"));
    QCOMPARE(tcno->text(), QStringLiteral("1"));
    // Choosing a name stores the student's number; an unsaved record prints nothing.
    name->setCurrentIndex(name->findText(QStringLiteral("Meera Iyer")));
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand to act like a
    // user's choice.
    Q_EMIT name->activated(name->currentIndex());
    // The field shows STUDID 3, not Meera's admission number 503.
    QCOMPARE(admno->text(), QStringLiteral("3"));
    QVERIFY(!screen.preview());
    QVERIFY(printed.isEmpty());
    QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Nothing to print"));
    // Cleared so that the isEmpty check after Post sees only the messages raised by Post itself.
    prompter.shown.clear();

    issued->setDate(QDate(2026, 12, 5));
    reason->setText(QStringLiteral("Family moved"));
    // setText does not emit textEdited, and the screen copies typed values into the record only on
    // that signal.
    Q_EMIT reason->textEdited(reason->text());
    checkedOut->setChecked(true);
    navigator->trigger(RecordNavigator::Post);
    QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    // Posting with the checked-out box ticked sets the student's CATCODE to 0; Meera's was 1 in
    // the fixture.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT CATCODE FROM studmast WHERE STUDID = 3")), 0);
    // Printing goes through the same hook with toPrinter true, and the saved certificate fills
    // exactly one page.
    QVERIFY(screen.print());
    QCOMPARE(printed.last(), QStringLiteral("print 1"));

    // Another certificate with the taken T.C. number: a clear message, the
    // record stays for correction and the student stays on the roll.
    navigator->trigger(RecordNavigator::Insert);
    // Typing admission field 1 by hand selects Zoya Ansari (STUDID 1) in the name list.
    admno->setText(QStringLiteral("1"));
    Q_EMIT admno->textEdited(admno->text());
    QCOMPARE(name->currentText(), QStringLiteral("Zoya Ansari"));
    tcno->setText(QStringLiteral("1"));
    Q_EMIT tcno->textEdited(tcno->text());
    checkedOut->setChecked(true);
    navigator->trigger(RecordNavigator::Post);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: T.C. No. 1 is already used by another certificate."));
    // The refused record stays in insert mode, so the user can correct the number and post again.
    QVERIFY(screen.certificates()->certificates().isEditing());
    // Zoya's category is still 1, which means a refused post does not check the student out.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT CATCODE FROM studmast WHERE STUDID = 1")), 1);
    // Cancel throws away the pending insert before the dialog closes, so it cannot be posted
    // later.
    navigator->trigger(RecordNavigator::Cancel);
    screen.reject();
}

void TestReportScreens::transferCertificateBatchAndFind()
{
    QSqlQuery query(db());
    // Starts from exactly three certificates. Serial 30 lies outside the range 1-10, so that row
    // is the one the batch filter should drop.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM tcdata")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO tcdata (SLNO, ADMNO, TCNO) VALUES (1, '1', 1), (2, '2', 2), (30, '3', 3)")));
    ScriptedPrompter prompter;
    TfrmTC screen(*m_data);
    int pages = -1;
    screen.showReport = [&](PageReport &report, bool) {
        auto prepared = report.prepare();
        pages = prepared ? prepared->pageCount() : -1;
    };
    screen.show();
    auto *batch = child<QCheckBox>(screen, "chkBatch");
    // Cancelling the range question takes the default 1-10.
    batch->setChecked(true);
    // With the default range 1-10, serials 1 and 2 remain; serial 30 is left out.
    QCOMPARE(screen.certificates()->certificates().recordCount(), 2);
    QVERIFY(screen.preview());
    // The batch preview prints one page for each of the two filtered certificates.
    QCOMPARE(pages, 2);
    batch->setChecked(false);
    // Unticking batch removes the range filter again, and all three records come back.
    QCOMPARE(screen.certificates()->certificates().recordCount(), 3);
    // A range that is not two numbers is refused with a message.
    prompter.inputAnswers << QStringLiteral("1-10; DROP TABLE tcdata");
    batch->setChecked(true);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: ") + SerialRange::invalidMessage());
    // The refused range also unticks the batch box, so the list is left unfiltered.
    QVERIFY(!batch->isChecked());

    // Find by name moves to the certificate of that student.
    FindPanel *find = screen.findPanel();
    // Lower-case "aman" with Like still finds Aman Verma, whose certificate is serial 2 (ADMNO
    // '2').
    QVERIFY(find->setChoiceByColumn(QStringLiteral("Name")));
    find->setOperator(FindQuery::Operator::Like);
    find->setText(QStringLiteral("aman"));
    QCOMPARE(find->find(), FindQuery::Outcome::Found);
    QCOMPARE(screen.certificates()->certificates().value(QStringLiteral("SLNO")).toInt(), 2);
    screen.reject();
}

void TestReportScreens::birthRegister()
{
    ScriptedPrompter prompter;
    TfrmBirth screen(*m_data);
    QString shownTemplate;
    screen.showReport = [&](PageReport &report, bool) {
        // The hook checks that a template has been loaded before the report is prepared.
        QVERIFY(report.reportTemplate());
        auto prepared = report.prepare();
        QVERIFY2(prepared, qPrintable(report.error()));
        shownTemplate = QStringLiteral("%1 pages").arg(prepared->pageCount());
    };
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Confirmation of Date of Birth"));
    auto *navigator = child<RecordNavigator>(screen, "navBirth");
    auto *slno = child<QLineEdit>(screen, "edtSlNo");
    auto *admno = child<QLineEdit>(screen, "edtAdmNo");
    auto *name = child<LookupCombo>(screen, "cmbName");
    auto *father = child<QLabel>(screen, "lblFather");
    auto *dob = child<QLabel>(screen, "lblDob");
    QVERIFY(navigator && slno && admno && name && father && dob);
    navigator->trigger(RecordNavigator::Insert);
    QVERIFY(!screen.preview()); // nothing saved yet
    QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Nothing to print"));
    prompter.shown.clear();
    slno->setText(QStringLiteral("1"));
    // The serial number is typed by hand here, while the certificate screen filled it in itself.
    Q_EMIT slno->textEdited(slno->text());
    name->setCurrentIndex(name->findText(QStringLiteral("Aman Verma")));
    Q_EMIT name->activated(name->currentIndex());
    // Choosing Aman fills STUDID 2, his father's name, and his birth date 2015-08-12 written as
    // day, month name and year with no spaces.
    QCOMPARE(admno->text(), QStringLiteral("2"));
    QCOMPARE(father->text(), QStringLiteral("Raj Verma"));
    QCOMPARE(dob->text(), QStringLiteral("12August2015"));
    navigator->trigger(RecordNavigator::Post);
    QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    QVERIFY(screen.preview());
    QCOMPARE(shownTemplate, QStringLiteral("1 pages"));

    // The character certificate option switches the register to its own template.
    child<QRadioButton>(screen, "rgCertificate1")->click(); // Character
    QCOMPARE(screen.register_()->templateName(), QStringLiteral("frxcharc.fr3"));
    screen.reject();
    // Showing the screen again resets it to the birth certificate and its first option button.
    screen.show(); // re-opened: the birth certificate again
    QCOMPARE(screen.register_()->templateName(), QStringLiteral("frxbirth.fr3"));
    QVERIFY(child<QRadioButton>(screen, "rgCertificate0")->isChecked());
    screen.reject();
}

void TestReportScreens::classListDialog()
{
    ScriptedPrompter prompter;
    TfrmClList screen(*m_data);
    QStringList text;
    bool wide = false;
    QStringList reports;
    // Captures the plain-text listing and whether it was laid out wide, instead of showing it.
    screen.showText = [&](const QStringList &lines, bool isWide) {
        text = lines;
        wide = isWide;
    };
    // Records either the text of every page or the report's error, so one list holds the outcome
    // of each printed form.
    screen.showReport = [&](PageReport &report) {
        auto prepared = report.prepare();
        reports << (prepared ? allTexts(*prepared) : report.error());
    };
    screen.show();
    auto *classes = child<LookupCombo>(screen, "cmbClass");
    auto *section = child<QComboBox>(screen, "cmbSection");
    auto *allocate = child<QCheckBox>(screen, "chkAllocate");
    auto *category = child<QComboBox>(screen, "cmbCategory");
    auto *gender = child<QComboBox>(screen, "cmbGender");
    QVERIFY(classes && section && allocate && category && gender);
    QCOMPARE(category->count(), 3); // ALL and the two categories

    // Allocation needs a class and a section.
    allocate->setChecked(true);
    // Allocation with no class and no section is refused before anything is run.
    QVERIFY(!screen.run());
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: ") + ClassList::allocationRefusedMessage());

    classes->setKey(5);
    section->setCurrentText(QStringLiteral("A"));
    QVERIFY(screen.run());
    QVERIFY(wide);
    QVERIFY2(text.at(7).contains(QStringLiteral("Aman Verma")) && text.at(8).contains(QStringLiteral("Zoya Ansari")),
             qPrintable(text.join(QLatin1Char('\n'))));
    // Allocation renumbered the rolls by name: Aman, first alphabetically, now has roll 1 instead
    // of the fixture's 8.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT ROLLNO FROM studmast WHERE STUDID = 2")), 1);

    // Ink jet, teachers' form, girls only; then the export of the rows.
    allocate->setChecked(false);
    child<QRadioButton>(screen, "rgPrinter1")->setChecked(true);
    child<QRadioButton>(screen, "rgListFor1")->setChecked(true);
    gender->setCurrentText(QStringLiteral("FEMALE"));
    child<QCheckBox>(screen, "chkExcel")->setChecked(true);
    const QString file = m_dir.filePath(QStringLiteral("classlist.xlsx"));
    // The queued answer stands in for the path the save dialog would return.
    prompter.fileAnswers << file;
    // The zero-delay call runs only once control reaches an event loop, here while run() is
    // showing the export screen. The grid is exported and the screen accepted from inside that
    // loop.
    QTimer::singleShot(0, &screen, [&] {
        QVERIFY(screen.exportScreen()->grid()->exportToExcel());
        screen.exportScreen()->accept();
    });
    QVERIFY(screen.run());
    QCOMPARE(reports.size(), 1);
    // The girls-only filter keeps Zoya and drops Aman.
    QVERIFY2(reports[0].contains(QStringLiteral("Zoya Ansari")) && !reports[0].contains(QStringLiteral("Aman")),
             qPrintable(reports[0]));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("information: File exported successfully"));
    const auto cells = xlsxtest::cells(file);
    QCOMPARE(cells.value(QStringLiteral("E1")), QStringLiteral("Name"));
    QCOMPARE(cells.value(QStringLiteral("E2")), QStringLiteral("Zoya Ansari"));
    // The sheet has one header row and one data row, so row 3 is empty.
    QVERIFY(!cells.contains(QStringLiteral("E3")));

    // Activation resets the allocation box and the form.
    screen.reject();
    // Ticking the box while the screen is hidden checks that showing the screen clears it.
    allocate->setChecked(true);
    screen.show();
    QVERIFY(!allocate->isChecked());
    QVERIFY(child<QRadioButton>(screen, "rgListFor0")->isChecked());
    screen.reject();
}

void TestReportScreens::adhocMasterAndExport()
{
    ScriptedPrompter prompter;
    {
        TfrmRepMast master(*m_data);
        master.show();
        auto *id = child<QLineEdit>(master, "edtRepId");
        auto *title = child<QLineEdit>(master, "edtRepHead");
        auto *sql = child<QPlainTextEdit>(master, "memSql");
        QVERIFY(id && title && sql);
        // The screen opens on the first saved report from the fixture.
        QCOMPARE(title->text(), QStringLiteral("Students by section"));
        child<QPushButton>(master, "btnNew")->click();
        id->setText(QStringLiteral("2"));
        Q_EMIT id->textEdited(id->text());
        title->setText(QStringLiteral("Everybody"));
        Q_EMIT title->textEdited(title->text());
        sql->setPlainText(QStringLiteral("SELECT STUDID, NAME FROM studmast ORDER BY STUDID"));
        child<QPushButton>(master, "btnSave")->click();
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
        // Saving the new report brings the table to two rows.
        QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM edvora_repmast")), 2);
        master.reject();
    }

    TfrmXlreport screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Ad-hoc Excel export"));
    auto *choice = child<LookupCombo>(screen, "cmbReport");
    auto *grid = child<QTableView>(screen, "grdResult");
    QVERIFY(choice && grid);
    // Three markers, three numbered questions, answers bound in order.
    choice->setKey(1);
    // The answers 5, A and o fill class, section and name in turn. Of the two pupils in 5-A, only
    // Zoya Ansari has an "o" in her name, so one row is expected.
    prompter.inputAnswers << QStringLiteral("5") << QStringLiteral("A") << QStringLiteral("o");
    QVERIFY(screen.openReport());
    QVERIFY(prompter.shown.contains(QStringLiteral("input: Input parameter 1 :")));
    QVERIFY(prompter.shown.contains(QStringLiteral("input: Input parameter 3 :")));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Zoya Ansari"));
    // Column headers come from the query's own column names.
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));

    // No markers: runs at once.
    prompter.shown.clear();
    choice->setKey(2);
    // Report 2 has no markers, so it runs without asking anything.
    QVERIFY(screen.openReport());
    QVERIFY(prompter.shown.isEmpty());
    QCOMPARE(grid->model()->rowCount(), 3);
    // The name is given without an extension, and the workbook is expected as adhoc.xlsx.
    const QString file = m_dir.filePath(QStringLiteral("adhoc"));
    prompter.fileAnswers << file;
    child<QPushButton>(screen, "btnExport")->click();
    QCOMPARE(prompter.lastMessage(), QStringLiteral("information: File exported successfully"));
    const auto cells = xlsxtest::cells(file + QStringLiteral(".xlsx"));
    QCOMPARE(cells.value(QStringLiteral("B1")), QStringLiteral("STUDID"));
    // The query orders rows by STUDID. Row 4 is the third data row, Meera's, and her name is in
    // column C.
    QCOMPARE(cells.value(QStringLiteral("C4")), QStringLiteral("Meera Iyer"));
    // Cancelling the file dialog writes nothing.
    const QStringList before = prompter.shown;
    child<QPushButton>(screen, "btnExport")->click();
    // No file answer is queued, so the dialog counts as cancelled. Only the dialog itself is added
    // to the messages, with no success message.
    QCOMPARE(prompter.shown.size(), before.size() + 1); // the dialog only
    screen.reject();
}

void TestReportScreens::headlessCommands()
{
    // A separate folder of its own, with templates and an ini that points the admin tool at the
    // test server and database.
    QTemporaryDir folder;
    QStringList installed;
    QString error;
    QVERIFY2(installTemplates(folder.path(), &installed, &error), qPrintable(error));
    QFile ini(QDir(folder.path()).filePath(QStringLiteral("edvora.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Connection]\nHost=localhost\nDatabase=t_reportscreens\nPrivateServer=" + TestDatabase::serverDir().toUtf8()
              + "\n[General]\norgnm=Green Valley School\n");
    ini.close();
    // Runs the admin tool in that folder and waits up to 60 seconds. It returns an empty string on
    // exit code 0, otherwise the tool's error output, or "failed" if that output is empty.
    auto admin = [&](const QStringList &args, QString *out = nullptr) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(EDVORA_ADMIN_PATH), args);
        process.waitForFinished(60000);
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode() == 0 ? QString() : err.isEmpty() ? QStringLiteral("failed") : err;
    };

    QString text;
    // An empty result means success. The teachers' form prints to standard output, with class
    // 5-A's heading and its two pupils.
    QCOMPARE(admin({QStringLiteral("class-list"), QStringLiteral("--class"), QStringLiteral("STD.V"),
                    QStringLiteral("--section"), QStringLiteral("A"), QStringLiteral("--form"), QStringLiteral("teachers")},
                   &text),
             QString());
    QVERIFY2(text.contains(QStringLiteral("Class list for STD.V A")) && text.contains(QStringLiteral("Zoya Ansari"))
                 && text.contains(QStringLiteral("Total number of students : 2")),
             qPrintable(text));
    const QString pdf = folder.filePath(QStringLiteral("cards.pdf"));
    QCOMPARE(admin({QStringLiteral("class-list"), QStringLiteral("--class"), QStringLiteral("STD.V"),
                    QStringLiteral("--section"), QStringLiteral("A"), QStringLiteral("--form"), QStringLiteral("idcard"),
                    QStringLiteral("--pdf"), pdf}),
             QString());
    QVERIFY(reporttest::squeezed(reporttest::pdfPages(pdf).join(QLatin1Char('\n'))).contains(QStringLiteral("Aman Verma")));
    // The extended form is asked for without a section, so the tool must fail with a message.
    QVERIFY(!admin({QStringLiteral("class-list"), QStringLiteral("--class"), QStringLiteral("STD.V"),
                    QStringLiteral("--form"), QStringLiteral("extended"), QStringLiteral("--pdf"), pdf})
                 .isEmpty()); // needs a section

    const QString xlsx = folder.filePath(QStringLiteral("section.xlsx"));
    // The answers 5, A and v select class 5-A pupils whose names contain v. Only Aman Verma is
    // expected, in row 2 of column C.
    QCOMPARE(admin({QStringLiteral("adhoc"), QStringLiteral("Students by section"), QStringLiteral("--param"),
                    QStringLiteral("5"), QStringLiteral("--param"), QStringLiteral("A"), QStringLiteral("--param"),
                    QStringLiteral("v"), QStringLiteral("--xlsx"), xlsx}),
             QString());
    QCOMPARE(xlsxtest::cells(xlsx).value(QStringLiteral("C2")), QStringLiteral("Aman Verma"));
    // With no --param values, the tool reports that the query needs three.
    QVERIFY(admin({QStringLiteral("adhoc"), QStringLiteral("Students by section"), QStringLiteral("--xlsx"), xlsx})
                .contains(QStringLiteral("asks for 3 value(s)")));

    // A certificate for ADMNO '2' carries the reason that the PDF must show.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO tcdata (SLNO, ADMNO, TCNO, reason) VALUES (90, '2', 90, 'Moved away')"));
    const QString tc = folder.filePath(QStringLiteral("tc.pdf"));
    QCOMPARE(admin({QStringLiteral("certificate"), QStringLiteral("tc"), QStringLiteral("--admno"), QStringLiteral("2"),
                    QStringLiteral("--pdf"), tc}),
             QString());
    const QString page = reporttest::squeezed(reporttest::pdfPages(tc).join(QLatin1Char('\n')));
    QVERIFY2(page.contains(QStringLiteral("TRANSFER CERTIFICATE")) && page.contains(QStringLiteral("Moved away")),
             qPrintable(page));
    // No certificate exists for admission 99, so the tool must fail naming the missing record.
    QVERIFY(admin({QStringLiteral("certificate"), QStringLiteral("tc"), QStringLiteral("--admno"), QStringLiteral("99"),
                   QStringLiteral("--pdf"), tc})
                .contains(QStringLiteral("no transfer-certificate record")));
}

QTEST_MAIN(TestReportScreens)
#include "tst_reportscreens.moc"
