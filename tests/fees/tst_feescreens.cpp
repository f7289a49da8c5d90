// The fee screens on the demo school, driven through their controls: the fee
// matrix, the fee collection from a new receipt to its deletion, the ad-hoc
// charges grid, the due dates and the bounced cheque.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "db/SchemaInstaller.h"
#include "fees/logic/AdhocCharges.h"
#include "fees/logic/BouncedCheque.h"
#include "fees/logic/ReceiptDocument.h"
#include "fees/logic/ReceiptTables.h"
#include "fees/logic/ReceiptText.h"
#include "fees/ui/TfrmAdHoc.h"
#include "fees/ui/TfrmBounce.h"
#include "fees/ui/TfrmDueDt.h"
#include "fees/ui/TfrmFee.h"
#include "widgets/TfrmPreview.h"
#include "fees/ui/Tfrmfeematrix.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/FindPanel.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace edvora;

namespace {

// Runs one prepared query with the values bound by position and returns the first column of its
// first row. If the query fails or finds no row, it returns the driver's error text in angle
// brackets, so a comparison against it fails and shows that text instead of a silent null.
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

// Executes the statements in order on one query and stops at the first that fails, returning that
// statement with its error. An empty string means every statement ran, which is why callers
// compare the result with QString().
QString execAll(QSqlDatabase db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &sql : statements)
        if (!query.exec(sql))
            return sql + QStringLiteral(": ") + query.lastError().text();
    return {};
}

// Chooses an entry of a drop-down as the user does.
bool choose(LookupCombo *combo, const QVariant &key)
{
    // A key missing from the drop-down's items gives a negative index; the function then returns
    // false without touching the combo, so the caller's QVERIFY fails.
    const int index = combo->items().indexOfKey(key);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    // For a combo box, setCurrentIndex alone does not emit activated, which only a user's pick
    // sends. Emitting it here runs the screen's handlers for a chosen entry, such as filling in
    // the linked fields.
    Q_EMIT combo->activated(index);
    return true;
}

// Runs an action that opens the shared text preview modally and returns
// what the preview showed.
QString previewOf(const std::function<void()> &action)
{
    // Keeps this marker if the timer never finds an open preview, so a receipt that opened nothing
    // fails the comparison visibly.
    QString shown = QStringLiteral("<no preview>");
    // The zero-delay timer is queued before the action and fires once the modal preview's event
    // loop spins. It copies the preview text and rejects the dialog so that exec returns and the
    // action can finish. Without the reject, the test would hang in the modal loop.
    QTimer::singleShot(0, [&shown] {
        shown = TfrmPreview::shared().text();
        TfrmPreview::shared().reject();
    });
    action();
    return shown;
}

// The grid's cell of a field as shown (the grid shows the dataset's columns
// in its own order).
QModelIndex cell(DataGrid *grid, int row, const QString &field)
{
    // columnOf gives the field's position as displayed, and logicalIndex turns that position into
    // the model column. Reading the model with the displayed position would pick the wrong field
    // once the grid reorders columns.
    return grid->model()->index(row, grid->horizontalHeader()->logicalIndex(grid->columnOf(field)));
}

// Typed keys alone send neither Return nor a focus change, so editingFinished is emitted by hand.
// This runs the screen's handlers that react to a finished entry. Clearing first makes the typed
// text replace, not extend, what was there.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
    Q_EMIT edit->editingFinished();
}

} // namespace

// QtTest runs these slots in declaration order against one shared database and data module. Later
// tests therefore see rows left by earlier ones; for example, the navigator test counts every fee
// row, including the bounced-cheque fixture.
class TestFeeScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void feeMatrixGridsFollowTheProfile();
    void newReceiptAutoSavePreviewDelete();
    void receiptScreenRulesAndLookups();
    void adhocGridSortsFiltersSearches();
    void dueDatesAreEdited();
    void bouncedChequeSearchAndCancel();
    void navigatorBrowsesEveryReceipt();

private:
    // Queries go through the data module's own connection, the one the screens use. This lets the
    // checks read the screens' writes, and the server timestamp set at start applies to them too.
    QSqlDatabase db() const { return m_data->myconn(); }

    TestDatabase m_db;
    QTemporaryDir m_dir;
    // The data module every screen is built on, created after the schema is installed and reset at
    // the end of the run.
    std::unique_ptr<TMyData> m_data;
    // Held for the whole run so that every test sees the same fixed day.
    std::unique_ptr<ScopedClock> m_clock;
};

// Builds a fresh database, installs the demo folder into it, and then connects the data module
// with its settings file in a temporary folder. Each step stops the run with the error text if it
// fails, because every later test relies on it.
void TestFeeScreens::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("feescreens"), &error), qPrintable(error));
    QVERIFY2(SchemaInstaller(m_db.connection()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
    m_data = std::make_unique<TMyData>(m_dir.filePath(QStringLiteral("edvora.ini")));
    QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    // The demo data must yield a late-fee code on connect; the check stops the run here if it does
    // not.
    QVERIFY(m_data->late_feecode > 0);
    // A December day of the demo school's year, on both sides.
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
    // MySQL's session timestamp pins NOW() and related functions on this connection to the same
    // December day as the program clock. Dates written by SQL and by code then agree.
    QCOMPARE(execAll(db(), {QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-12-05 10:00:00')")}), QString());
}

void TestFeeScreens::cleanupTestCase()
{
    // Drops the data module, and with it the connection, when the last test has run.
    m_data.reset();
}

void TestFeeScreens::feeMatrixGridsFollowTheProfile()
{
    Tfrmfeematrix screen(*m_data);
    screen.show();
    // The screen holds its tables only while open; the check after reject confirms it releases
    // them on close.
    QVERIFY(screen.tables());
    auto *code = screen.findChild<QLineEdit *>(QStringLiteral("edtCode"));
    auto *descr = screen.findChild<QLineEdit *>(QStringLiteral("edtDescr"));
    auto *matrix = screen.findChild<DataGrid *>(QStringLiteral("grdFeeMatrix"));
    auto *classes = screen.findChild<DataGrid *>(QStringLiteral("grdClasses"));
    auto *navigator = screen.findChild<RecordNavigator *>(QStringLiteral("navFeeProf"));
    QVERIFY(code && descr && matrix && classes && navigator);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Fee Matrix"));

    // At least two profiles are needed so that Next really moves between them.
    const int profiles = scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_prof")).toInt();
    QVERIFY(profiles > 1);
    // One step per profile. Each pass compares what is shown against counts taken straight from
    // the tables for the profile in the code box, then moves on.
    for (int step = 0; step < profiles; ++step) {
        const QString profile = code->text();
        QCOMPARE(descr->text(),
                 scalar(db(), QStringLiteral("SELECT descr FROM fee_prof WHERE code = ?"), {profile}).toString());
        QCOMPARE(matrix->model()->rowCount(),
                 scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_matrix WHERE FEE_PROF_CODE = ?"), {profile}).toInt());
        QCOMPARE(classes->model()->rowCount(),
                 scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_prof_det WHERE fee_prof_code = ?"), {profile}).toInt());
        // The head's name beside its code, the class caption in the class grid.
        const QModelIndex head = cell(matrix, 0, QStringLiteral("AC_NAME"));
        const QModelIndex headNo = cell(matrix, 0, QStringLiteral("AC_NO"));
        QCOMPARE(head.data().toString(), scalar(db(), QStringLiteral("SELECT AC_NAME FROM ac_master WHERE AC_NO = ?"),
                                                {headNo.data()}).toString());
        // Moves to the next profile so the next pass checks different grids.
        navigator->trigger(RecordNavigator::Next);
    }
    screen.reject();
    QVERIFY(!screen.tables());
}

void TestFeeScreens::newReceiptAutoSavePreviewDelete()
{
    // A student on the roll who has paid some terms and has no charge waiting.
    QSqlQuery query(db());
    // ORDER BY STUDID with LIMIT 1 makes the pick repeatable, and the terms range leaves room to
    // pay two more.
    QVERIFY(query.exec(QStringLiteral(
                "SELECT s.STUDID, s.NOTERMS, s.NAME FROM studmast s WHERE s.CATCODE <> 0 AND s.NSO = 0 "
                "AND s.NOTERMS BETWEEN 1 AND 6 AND NOT EXISTS (SELECT 1 FROM adhocfee a WHERE a.studid = s.STUDID "
                "AND a.paid = 0) ORDER BY s.STUDID LIMIT 1"))
            && query.next());
    const int studId = query.value(0).toInt();
    const int counter = query.value(1).toInt();
    const QString name = query.value(2).toString();

    // Records each message the screens would show in the "kind: text" form the asserts compare,
    // such as "confirm: ...". While it lives, dialogs need no user.
    ScriptedPrompter prompter;
    TfrmFee screen(*m_data);
    screen.show();
    QVERIFY(screen.tables());
    QCOMPARE(screen.windowTitle(), QStringLiteral("Fee Collection"));
    // While the fee screen is open, the data module's active dataset is the screen's receipt
    // table.
    QCOMPARE(m_data->actlstds(), static_cast<ClaimableDataset *>(&screen.tables()->tbfee()));
    auto *insert = screen.findChild<QToolButton *>(QStringLiteral("btnNew"));
    auto *save = screen.findChild<QToolButton *>(QStringLiteral("btnSave"));
    auto *mrNo = screen.findChild<QLineEdit *>(QStringLiteral("edtMrNo"));
    auto *names = screen.findChild<LookupCombo *>(QStringLiteral("cmbStudName"));
    auto *admNo = screen.findChild<LookupCombo *>(QStringLiteral("cmbAdmNo"));
    auto *studIdEdit = screen.findChild<QLineEdit *>(QStringLiteral("edtStudId"));
    auto *terms = screen.findChild<QSpinBox *>(QStringLiteral("spnNoterm"));
    auto *termsPaid = screen.findChild<QLineEdit *>(QStringLiteral("edtTermsPaid"));
    auto *cash = screen.findChild<QCheckBox *>(QStringLiteral("chkCash"));
    auto *chequeGroup = screen.findChild<QGroupBox *>(QStringLiteral("grpCheque"));
    auto *autoFill = screen.findChild<QPushButton *>(QStringLiteral("btnAuto"));
    auto *lines = screen.findChild<DataGrid *>(QStringLiteral("grdFeeDetail"));
    auto *total = screen.findChild<QLineEdit *>(QStringLiteral("edtTotal"));
    auto *preview = screen.findChild<QPushButton *>(QStringLiteral("btnPreview"));
    auto *navigator = screen.findChild<RecordNavigator *>(QStringLiteral("navFee"));
    QVERIFY(insert && save && mrNo && names && admNo && studIdEdit && terms && termsPaid && cash && chequeGroup
            && autoFill && lines && total && preview && navigator);

    // New: a temporary number, one term, by cheque.
    QVERIFY(insert->isEnabled() && !save->isEnabled());
    insert->click();
    QVERIFY(screen.tables()->tbfee().isNew());
    // A new receipt carries a temporary number starting with TMP until it is saved.
    QVERIFY2(mrNo->text().startsWith(QLatin1String("TMP")), qPrintable(mrNo->text()));
    QCOMPARE(terms->value(), 1);
    QVERIFY(!cash->isChecked() && !chequeGroup->isHidden());
    QVERIFY(save->isEnabled());

    // The student from the name list; the number and admission number follow.
    QVERIFY(choose(names, studId));
    QCOMPARE(studIdEdit->text(), QString::number(studId));
    QCOMPARE(admNo->key().toInt(), studId);
    QCOMPARE(termsPaid->text(), QString::number(counter));
    // Two terms are paid, so after the save both the student's counter and the receipt's TERM must
    // be the starting counter plus two.
    terms->setValue(2);
    cash->click();
    QVERIFY(chequeGroup->isHidden());

    autoFill->click();
    QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    // Auto-fill has already written the detail lines under the temporary number, so counts taken
    // from fee_detail match the grid before any save.
    const QString temporary = mrNo->text();
    const int lineCount = scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = ?"), {temporary}).toInt();
    QVERIFY(lineCount > 0);
    QCOMPARE(lines->model()->rowCount(), lineCount);
    const double sum = scalar(db(), QStringLiteral("SELECT SUM(AC_AMTPAID) FROM fee_detail WHERE MR_NO = ?"), {temporary}).toDouble();
    QVERIFY(sum > 0);
    // The total is formatted in the default locale with two decimals, so it is compared through
    // the same formatting.
    QCOMPARE(total->text(), QLocale().toString(sum, 'f', 2));

    // Save: the final number, the counter moved on by the terms paid.
    save->click();
    QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    const QString number = mrNo->text();
    // A final number has the form "2026-27/900001": four digits, a dash, two digits, a slash and
    // six digits. It replaces the TMP number on save.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}/\\d{6}$")).match(number).hasMatch(), qPrintable(number));
    QVERIFY(!screen.tables()->tbfee().isNew());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = ?"), {studId}).toInt(), counter + 2);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT TERM FROM fee WHERE MR_NO = ?"), {number}).toInt(), counter + 2);
    // The detail lines move from the temporary number to the final one, keeping their count.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = ?"), {number}).toInt(), lineCount);
    QCOMPARE(termsPaid->text(), QString::number(counter + 2));
    QVERIFY(insert->isEnabled() && !save->isEnabled());

    // Preview: the text receipt of the stored receipt, line for line.
    ReceiptDocument stored;
    QString error;
    QVERIFY2(ReceiptDocument::load(db(), number, &stored, &error), qPrintable(error));
    // The expected text comes from the stored receipt through the same text formatter, with the
    // heading read from the folder. The preview must match it line for line.
    const QString expected = ReceiptText::lines(stored, ReceiptText::headingFromFolder()).join(QLatin1Char('\n'));
    const QString shown = previewOf([&] { preview->click(); });
    QCOMPARE(shown, expected);
    QVERIFY(shown.contains(QStringLiteral("Rec No.: %1 for the month of").arg(number)));
    QVERIFY(shown.contains(name));
    auto *noHeading = screen.findChild<QCheckBox *>(QStringLiteral("chkNoHeading"));
    noHeading->setChecked(true);
    // Without a heading, the text opens with two empty lines and then the date line.
    QVERIFY(previewOf([&] { preview->click(); }).startsWith(QStringLiteral("\n\nDate :")));
    noHeading->setChecked(false);

    // The find panel brings the receipt back after moving away.
    navigator->trigger(RecordNavigator::First);
    auto *find = screen.findChild<FindPanel *>(QStringLiteral("pnlFind"));
    QVERIFY(find);
    QCOMPARE(find->column(), QStringLiteral("MR_NO"));
    find->setText(number);
    // The panel searches the MR_NO column it reports, landing on the saved receipt.
    QCOMPARE(find->find(), FindQuery::Outcome::Found);
    QCOMPARE(mrNo->text(), number);

    // Delete asks, then the receipt, its lines and its terms go.
    navigator->trigger(RecordNavigator::Delete);
    // Exactly one confirm is shown. The rows are gone afterwards, so the prompter's default answer
    // accepted the delete.
    QVERIFY2(prompter.shown.size() == 1 && prompter.shown.first().startsWith(QLatin1String("confirm: ")),
             qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee WHERE MR_NO = ?"), {number}).toInt(), 0);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = ?"), {number}).toInt(), 0);
    // Deleting gives the two terms back: the student's counter returns to where it started.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = ?"), {studId}).toInt(), counter);

    screen.reject();
    // Closing releases the main claim and clears the student filter, so later screens start
    // unclaimed and unfiltered.
    QVERIFY(!m_data->isClaimed(TMyData::Claim::Main));
    QVERIFY(m_data->datasets().studmast().filter().isEmpty());
}

void TestFeeScreens::receiptScreenRulesAndLookups()
{
    ScriptedPrompter prompter;
    TfrmFee screen(*m_data);
    screen.show();
    auto *insert = screen.findChild<QToolButton *>(QStringLiteral("btnNew"));
    auto *mrNo = screen.findChild<QLineEdit *>(QStringLiteral("edtMrNo"));
    auto *autoFill = screen.findChild<QPushButton *>(QStringLiteral("btnAuto"));
    auto *additional = screen.findChild<QCheckBox *>(QStringLiteral("chkAdhoc"));
    auto *cash = screen.findChild<QCheckBox *>(QStringLiteral("chkCash"));
    auto *navigator = screen.findChild<RecordNavigator *>(QStringLiteral("navFee"));
    auto *bank = screen.findChild<LookupCombo *>(QStringLiteral("cmbBank"));
    auto *chequeNo = screen.findChild<QLineEdit *>(QStringLiteral("edtChqNo"));
    auto *status = screen.findChild<QLabel *>(QStringLiteral("lblStatus"));
    QVERIFY(insert && mrNo && autoFill && additional && cash && navigator && bank && chequeNo && status);
    // A status of four dots means nothing has been looked up yet.
    QCOMPARE(status->text(), QStringLiteral("...."));

    // "&Auto" without a student.
    insert->click();
    // Remembered so the cancel check can look for rows left under it.
    const QString temporary = mrNo->text();
    autoFill->click();
    // Auto-fill with no student stops with one error and adds nothing.
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: Student ID not selected")});

    // "Additional fee collection": cash, no "&Auto"; cleared, back again.
    additional->click();
    // An additional collection forces cash, disables auto-fill and sets ADHOC to 1 on the receipt;
    // unticking undoes all three.
    QVERIFY(additional->isChecked() && cash->isChecked() && !autoFill->isEnabled());
    QCOMPARE(screen.tables()->tbfee().value(QStringLiteral("ADHOC")).toInt(), 1);
    additional->click();
    QVERIFY(!additional->isChecked() && !cash->isChecked() && autoFill->isEnabled());
    QCOMPARE(screen.tables()->tbfee().value(QStringLiteral("ADHOC")).toInt(), 0);

    // Leaving the cheque number shows what that cheque has paid so far.
    QSqlQuery query(db());
    // Picks any stored cheque receipt group with its number, bank code, paid total and bank
    // description. The status line must then report that total.
    QVERIFY(query.exec(QStringLiteral("SELECT CHQ_NO, DRAWN_ON, SUM(FEE_AMT), (SELECT DESCR FROM bmast WHERE BCODE = DRAWN_ON) "
                                      "FROM fee WHERE CHQ_NO <> '' AND CASH = 0 GROUP BY CHQ_NO, DRAWN_ON LIMIT 1"))
            && query.next());
    QVERIFY(choose(bank, query.value(1)));
    // Leaving the cheque number triggers the lookup that fills the status line.
    typeInto(chequeNo, query.value(0).toString());
    // The amount here uses QString::number with two decimals, a fixed format independent of the
    // locale, unlike the total box.
    QCOMPARE(status->text(), QStringLiteral("Chq no.: %1 Bank : %2 Total amount : %3")
                                 .arg(query.value(0).toString(), query.value(3).toString(),
                                      QString::number(query.value(2).toDouble(), 'f', 2)));

    // Cancel: the receipt and anything under its temporary number are gone.
    navigator->trigger(RecordNavigator::Cancel);
    QVERIFY(!screen.tables()->tbfee().isNew());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee WHERE MR_NO = ?"), {temporary}).toInt(), 0);
    QCOMPARE(prompter.shown.size(), 1);
    screen.reject();
}

void TestFeeScreens::adhocGridSortsFiltersSearches()
{
    ScriptedPrompter prompter;
    TfrmAdHoc screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Ad Hoc Charges"));
    auto *grid = screen.findChild<DataGrid *>(QStringLiteral("grdAdHoc"));
    auto *count = screen.findChild<QLabel *>(QStringLiteral("lblRowCount"));
    auto *search = screen.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    QVERIFY(grid && count && search);
    // The header titles in display order; logicalIndex maps each displayed column to the model
    // section that holds its title.
    const QStringList titles{QStringLiteral("Date"), QStringLiteral("STUDID"), QStringLiteral("Name"),
                             QStringLiteral("Head"), QStringLiteral("Amount"), QStringLiteral("Paid"),
                             QStringLiteral("MR_NO")};
    for (int column = 0; column < titles.size(); ++column)
        QCOMPARE(grid->model()
                     ->headerData(grid->horizontalHeader()->logicalIndex(column), Qt::Horizontal)
                     .toString(),
                 titles.at(column));

    const int all = scalar(db(), QStringLiteral("SELECT COUNT(*) FROM adhocfee")).toInt();
    // More than two rows are needed so that each filter can narrow the grid to some rows but not
    // all.
    QVERIFY(all > 2);
    QCOMPARE(count->text(), QStringLiteral("Rows: %1").arg(all));

    // A click on "Amount" sorts up, a second one down.
    const int amount = grid->horizontalHeader()->logicalIndex(grid->columnOf(QStringLiteral("amount")));
    auto firstAmount = [&] { return grid->model()->index(0, amount).data().toDouble(); };
    // Emitting sectionClicked acts as a header click. The first sorts ascending, so row 0 holds
    // the minimum; a second click sorts descending, so it holds the maximum.
    Q_EMIT grid->horizontalHeader()->sectionClicked(amount);
    QCOMPARE(firstAmount(), scalar(db(), QStringLiteral("SELECT MIN(amount) FROM adhocfee")).toDouble());
    Q_EMIT grid->horizontalHeader()->sectionClicked(amount);
    QCOMPARE(firstAmount(), scalar(db(), QStringLiteral("SELECT MAX(amount) FROM adhocfee")).toDouble());

    // The filter row and the search box narrow the rows; cleared, all come back.
    const QString someName = scalar(db(), QStringLiteral("SELECT s.NAME FROM adhocfee a JOIN studmast s "
                                                         "ON s.STUDID = a.studid ORDER BY a.slno LIMIT 1")).toString();
    // Each case names a text box, the text to type and the SQL that counts the rows it should
    // leave. Typing "no" in the Paid filter must leave the unpaid rows, and the name boxes must
    // match by substring.
    const struct {
        const char *box;
        QString text;
        QString countSql;
    } cases[] = {
        {"edtFilter_paid", QStringLiteral("no"), QStringLiteral("SELECT COUNT(*) FROM adhocfee WHERE paid = 0")},
        {"edtFilter_Name", someName, QStringLiteral("SELECT COUNT(*) FROM adhocfee a JOIN studmast s ON s.STUDID = a.studid "
                                                    "WHERE s.NAME LIKE CONCAT('%', ?, '%')")},
        {"edtSearch", someName, QStringLiteral("SELECT COUNT(*) FROM adhocfee a JOIN studmast s ON s.STUDID = a.studid "
                                               "WHERE s.NAME LIKE CONCAT('%', ?, '%')")},
    };
    for (const auto &c : cases) {
        auto *box = screen.findChild<QLineEdit *>(QString::fromLatin1(c.box));
        QVERIFY2(box, c.box);
        typeInto(box, c.text);
        // Only queries with a placeholder get the typed text bound.
        const QVariantList values = c.countSql.contains(QLatin1Char('?')) ? QVariantList{c.text} : QVariantList{};
        const int expected = scalar(db(), c.countSql, values).toInt();
        // The expected count must lie strictly between zero and the full count, so that each case
        // really narrows the rows.
        QVERIFY2(expected > 0 && expected < all, c.box);
        QCOMPARE(count->text(), QStringLiteral("Rows: %1").arg(expected));
        QCOMPARE(grid->model()->rowCount(), expected);
        // Clearing the box must bring back every row before the next case, so the cases do not
        // stack.
        typeInto(box, QString());
        QCOMPARE(count->text(), QStringLiteral("Rows: %1").arg(all));
    }
    QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    screen.reject();
}

void TestFeeScreens::dueDatesAreEdited()
{
    ScriptedPrompter prompter;
    TfrmDueDt screen(*m_data);
    screen.show();
    // The title is compared exactly, including its trailing space.
    QCOMPARE(screen.windowTitle(), QStringLiteral("Due date "));
    auto *grid = screen.findChild<DataGrid *>(QStringLiteral("grdDueDt"));
    auto *navigator = screen.findChild<RecordNavigator *>(QStringLiteral("navDueDt"));
    QVERIFY(grid && navigator);
    QCOMPARE(grid->model()->rowCount(), scalar(db(), QStringLiteral("SELECT COUNT(*) FROM edvora_fees_duedt")).toInt());
    QVERIFY(grid->model()->rowCount() > 1);

    navigator->trigger(RecordNavigator::First);
    // The month is kept as the key to read back, because the stored row is found by month, not by
    // grid position.
    const int month = cell(grid, 0, QStringLiteral("mnth")).data().toInt();
    // The edit changes only the grid's row; the navigator step after it writes the row to the
    // table.
    QVERIFY(grid->model()->setData(cell(grid, 0, QStringLiteral("fee_dt")), 17));
    navigator->trigger(RecordNavigator::Next); // leaving the row stores it
    QCOMPARE(scalar(db(), QStringLiteral("SELECT fee_dt FROM edvora_fees_duedt WHERE mnth = ?"), {month}).toInt(), 17);

    // A day that no month has is refused with its message.
    QVERIFY(!grid->model()->setData(cell(grid, 1, QStringLiteral("fee_dt")), 40));
    QVERIFY2(prompter.lastMessage().startsWith(QLatin1String("error: ")), qPrintable(prompter.lastMessage()));
    screen.reject();
    // Like the other screens, it releases its dataset on close.
    QVERIFY(!screen.dueDates());
}

void TestFeeScreens::bouncedChequeSearchAndCancel()
{
    // Three children paid their latest receipts with one cheque; a fourth
    // child's cheque receipt has a later receipt after it.
    QSqlQuery query(db());
    // Four students with the highest IDs who are on the roll and have paid between one and nine
    // terms.
    QVERIFY(query.exec(QStringLiteral("SELECT STUDID, NOTERMS FROM studmast WHERE CATCODE <> 0 AND NOTERMS BETWEEN 1 AND 9 "
                                      "ORDER BY STUDID DESC LIMIT 4")));
    QList<int> ids;
    QList<int> counters;
    while (query.next()) {
        ids << query.value(0).toInt();
        counters << query.value(1).toInt();
    }
    QCOMPARE(ids.size(), 4);
    QStringList fixture;
    // Child i gets receipt 90000(i+1) for i+1 terms on cheque BNC777, bank 1, and their counter
    // rises by i+1, so the receipt's TERM equals the new counter. For example, the third child
    // gets "2026-27/900003" for three terms with TERM at their counter plus three.
    for (int i = 0; i < 3; ++i)
        fixture << QStringLiteral("INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, LATE_FEE, CASH, CHQ_NO, "
                                  "CHQ_AMT, DRAWN_ON, BRANCH, ADHOC) VALUES ('2026-27/90000%1', '2027-02-01', %2, %3, %4, "
                                  "1000, 0, 0, 'BNC777', 6000, 1, 1, 0)")
                       .arg(i + 1).arg(ids[i]).arg(i + 1).arg(counters[i] + i + 1)
                << QStringLiteral("UPDATE studmast SET NOTERMS = NOTERMS + %1 WHERE STUDID = %2").arg(i + 1).arg(ids[i]);
    // The fourth child pays on cheque BNC888 and then by cash the next day, so the cheque receipt
    // is not their latest.
    fixture << QStringLiteral("INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, FEE_AMT, CASH, CHQ_NO, DRAWN_ON, ADHOC) "
                              "VALUES ('2026-27/900004', '2027-02-01', %1, 1, 500, 0, 'BNC888', 1, 0), "
                              "('2026-27/900005', '2027-02-02', %1, 1, 500, 1, '', NULL, 0)").arg(ids[3]);
    QCOMPARE(execAll(db(), fixture), QString());
    // Reads the three children's current term counters from studmast.
    auto countersNow = [&] {
        QList<int> now;
        for (int i = 0; i < 3; ++i)
            now << scalar(db(), QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = ?"), {ids[i]}).toInt();
        return now;
    };

    ScriptedPrompter prompter;
    TfrmBounce screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Bounced cheque"));
    auto *chequeNo = screen.findChild<QLineEdit *>(QStringLiteral("edtChqNo"));
    auto *bank = screen.findChild<LookupCombo *>(QStringLiteral("cmbBank"));
    auto *search = screen.findChild<QPushButton *>(QStringLiteral("btnSearch"));
    auto *cancel = screen.findChild<QPushButton *>(QStringLiteral("btnCancelFees"));
    auto *grid = screen.findChild<DataGrid *>(QStringLiteral("grdReceipts"));
    QVERIFY(chequeNo && bank && search && cancel && grid);
    // The receipts grid selects whole rows.
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);

    // No bank, or another bank: nothing found.
    chequeNo->setText(QStringLiteral("BNC777"));
    search->click();
    QCOMPARE(grid->model()->rowCount(), 0);
    QVERIFY(choose(bank, 2));
    search->click();
    QCOMPARE(grid->model()->rowCount(), 0);
    // Each empty search adds one message, two so far; clearing the list lets the next checks count
    // from zero.
    QCOMPARE(prompter.shown.size(), 2); // each search that finds nothing says so
    prompter.shown.clear();

    // A receipt that is not its student's latest stops everything.
    chequeNo->setText(QStringLiteral("BNC888"));
    QVERIFY(choose(bank, 1));
    search->click();
    QCOMPARE(grid->model()->rowCount(), 1);
    // Cancel refuses because the fourth child has a later receipt. ADHOC stays 0, so nothing was
    // marked.
    cancel->click();
    QCOMPARE(prompter.shown,
             QStringList{QStringLiteral("information: Auto cancellation not possible. Cancel Manually .")});
    QCOMPARE(scalar(db(), QStringLiteral("SELECT ADHOC FROM fee WHERE MR_NO = '2026-27/900004'")).toInt(), 0);

    // The three children's receipts: the question, then all cancelled and
    // each counter back by its receipt's terms; a second run changes nothing.
    chequeNo->setText(QStringLiteral("BNC777"));
    search->click();
    QCOMPARE(grid->model()->rowCount(), 3);
    const QList<int> before = countersNow();
    prompter.shown.clear();
    // The first confirm is declined, so nothing changes; the next clicks are accepted.
    prompter.confirmAnswers = {false, true, true};
    cancel->click();
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("confirm: Want to cancel all fees ?")});
    QCOMPARE(countersNow(), before);
    cancel->click();
    // Each counter drops by its receipt's NOTERM, 1, 2 and 3, and all three receipts now carry
    // ADHOC 2.
    QCOMPARE(countersNow(), (QList<int>{before[0] - 1, before[1] - 2, before[2] - 3}));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee WHERE CHQ_NO = 'BNC777' AND ADHOC = 2")).toInt(), 3);
    // The search still lists the three cancelled receipts. Cancelling them again adds one more
    // message, three in all since the clear, and leaves the counters as they were.
    search->click();
    QCOMPARE(grid->model()->rowCount(), 3);
    cancel->click();
    QCOMPARE(countersNow(), (QList<int>{before[0] - 1, before[1] - 2, before[2] - 3}));
    QCOMPARE(prompter.shown.size(), 3);
    screen.reject();
}

void TestFeeScreens::navigatorBrowsesEveryReceipt()
{
    // Years of receipts, more than one page of them.
    QStringList rows;
    const int studentId = scalar(db(), QStringLiteral("SELECT MIN(STUDID) FROM studmast")).toInt();
    // Makes 250 receipts, OLD/0001 to OLD/0250, three per day from 2019-04-01, since i/3 is
    // integer division. For example, i = 1 and 2 fall on day 0, and i = 250 falls 83 days later.
    // The four-digit padding makes text order match number order within a date.
    for (int i = 1; i <= 250; ++i)
        rows << QStringLiteral("('OLD/%1', '%2', %3, 1, 100, 1, 0)")
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(QDate(2019, 4, 1).addDays(i / 3).toString(Qt::ISODate))
                    .arg(studentId);
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, FEE_AMT, CASH, ADHOC) VALUES ")
                            + rows.join(QLatin1Char(','))}),
             QString());
    // Gives the receipt number at a position in date-then-number order, the order the navigator
    // must follow.
    auto receiptAt = [this](int offset) {
        return scalar(db(), QStringLiteral("SELECT MR_NO FROM fee ORDER BY MR_DATE, MR_NO LIMIT 1 OFFSET %1").arg(offset))
            .toString();
    };
    // The total includes the demo receipts and those left by earlier tests, not just the 250 added
    // here.
    const int total = scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee")).toInt();

    ScriptedPrompter prompter;
    TfrmFee screen(*m_data);
    screen.show();
    auto *mrNo = screen.findChild<QLineEdit *>(QStringLiteral("edtMrNo"));
    auto *navigator = screen.findChild<RecordNavigator *>(QStringLiteral("navFee"));
    QVERIFY(mrNo && navigator);
    QAbstractButton *first = navigator->button(RecordNavigator::First);
    QAbstractButton *prior = navigator->button(RecordNavigator::Prior);
    QAbstractButton *next = navigator->button(RecordNavigator::Next);
    QAbstractButton *last = navigator->button(RecordNavigator::Last);

    // Opens on the newest; First reaches the oldest; Next reads on past a page.
    QCOMPARE(mrNo->text(), receiptAt(total - 1));
    QVERIFY(!next->isEnabled() && first->isEnabled());
    first->click();
    // OLD/0001 carries the earliest date and the lowest number, so First lands on it.
    QCOMPARE(mrNo->text(), QStringLiteral("OLD/0001"));
    QVERIFY(!prior->isEnabled() && next->isEnabled());
    // 130 Next clicks from position 0 reach position 130, reading past the first batch of loaded
    // rows.
    for (int i = 0; i < 130; ++i)
        next->click();
    QCOMPARE(mrNo->text(), receiptAt(130));
    last->click();
    QCOMPARE(mrNo->text(), receiptAt(total - 1));
    // Three Prior clicks from the last receipt, at position total minus 1, land on position total
    // minus 4.
    for (int i = 0; i < 3; ++i)
        prior->click();
    QCOMPARE(mrNo->text(), receiptAt(total - 4));
    QVERIFY(prompter.shown.isEmpty());
    screen.reject();
}

QTEST_MAIN(TestFeeScreens)
#include "tst_feescreens.moc"
