// Fee collection typed as the office types it: a cash receipt keeps no
// cheque, a bounced cheque ends its carry-over, Tab goes the way a receipt is
// taken, an unknown student number is said at once, the bounced-cheque search
// takes a new number cleanly, and rows in use are not deleted.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "db/SchemaInstaller.h"
#include "fees/logic/FeeSession.h"
#include "fees/logic/ReceiptTables.h"
#include "fees/logic/AdhocCharges.h"
#include "fees/ui/TfrmAdHoc.h"
#include "fees/ui/TfrmBounce.h"
#include "fees/ui/TfrmFee.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"

#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace edvora;

namespace {

// Milliseconds between simulated keys and clicks, so the event loop runs between them as it would
// for a clerk typing.
constexpr int keyDelay = 60;

// Runs a prepared statement with positional bind values and returns the first column of the first
// row. When the statement fails or finds no row, it returns the error text in angle brackets
// instead. A comparison with a number then fails, showing that text rather than a silent null.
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

// Picks the item with the given key as a user would. Setting the index alone does not emit
// activated, so the signal is emitted by hand for the screen's handlers to run. Returns false when
// the key is not in the list.
bool choose(LookupCombo *combo, const QVariant &key)
{
    const int index = combo->items().indexOfKey(key);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    return true;
}

// Finds a widget of the screen by object name. When none is found, it logs the name and returns
// null, so the log shows which widget was looked for.
template <typename T>
T *child(QWidget &screen, const char *name)
{
    T *found = screen.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

} // namespace

// All slots share one demo database, one TMyData connection and a clock fixed at 5 Dec 2026. The
// student and bank are chosen once in initTestCase and used by several slots.
class TestFeeEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Creates the "feeentry" database, installs the demo and connects TMyData through an ini file
    // in a temporary folder. It then picks the first student with a non-zero category, NSO 0 and 1
    // to 6 terms paid, and the lowest bank code.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("feeentry"), &error), qPrintable(error));
        QVERIFY2(SchemaInstaller(m_db.connection()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
        m_data = std::make_unique<TMyData>(m_dir.filePath(QStringLiteral("edvora.ini")));
        QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
        // Held as a member, so the fixed date lasts for every slot, not just for this function.
        m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
        QSqlQuery query(db());
        QVERIFY(query.exec(QStringLiteral("SELECT s.STUDID FROM studmast s WHERE s.CATCODE <> 0 AND s.NSO = 0 "
                                          "AND s.NOTERMS BETWEEN 1 AND 6 ORDER BY s.STUDID LIMIT 1"))
                && query.next());
        m_student = query.value(0).toInt();
        QVERIFY(query.exec(QStringLiteral("SELECT BCODE FROM bmast ORDER BY BCODE LIMIT 1")) && query.next());
        m_bank = query.value(0).toInt();
    }

    // Releases TMyData and its connection at the end of the run.
    void cleanupTestCase() { m_data.reset(); }

    // Ticking CASH on a receipt that started with the carried cheque used to
    // hide the cheque but store it; the receipt then turned up under that
    // cheque. A cheque that bounces ends its carry-over.
    void cashReceiptKeepsNoChequeAndBounceEndsCarry()
    {
        // Collects every message the screens would show; an empty list means no message box came
        // up.
        ScriptedPrompter prompter;
        // Seeds the shared session as if an earlier receipt had been paid by cheque 777001 for
        // 50000 with 40000 left to carry. A new receipt starts with these cheque details.
        FeeSession &session = FeeSession::shared();
        session.lastchqno = QStringLiteral("777001");
        session.lastchqamt = 50000;
        session.lastbank = m_bank;
        session.lastbranch = 1;
        session.bal_fee = 40000;

        TfrmFee screen(*m_data);
        screen.show();
        child<QToolButton>(screen, "btnNew")->click();
        auto *chequeNo = child<QLineEdit>(screen, "edtChqNo");
        // The new receipt starts with the carried cheque number already in the field.
        QCOMPARE(chequeNo->text(), QStringLiteral("777001"));
        QVERIFY(choose(child<LookupCombo>(screen, "cmbStudName"), m_student));
        // A real mouse click, so the checkbox's toggle handling runs just as it does for the
        // office.
        QTest::mouseClick(child<QCheckBox>(screen, "chkCash"), Qt::LeftButton);
        ReceiptTable &fee = screen.tables()->tbfee();
        // Each cheque field must be null in the record itself, not merely hidden on the screen.
        for (const char *field : {"CHQ_NO", "CHQ_AMT", "DRAWN_ON", "BRANCH"})
            QVERIFY2(fee.value(QString::fromLatin1(field)).isNull(), field);
        child<QPushButton>(screen, "btnAuto")->click();
        child<QToolButton>(screen, "btnSave")->click();
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join('\n')));
        const QString cashReceipt = fee.value(QStringLiteral("MR_NO")).toString();
        // CASH plus the four cheque columns read as zero when null. The sum is 1 only when CASH is
        // 1 and no cheque value was stored.
        QCOMPARE(scalar(db(), "SELECT CASH + IFNULL(CHQ_NO, 0) + IFNULL(CHQ_AMT, 0) + IFNULL(DRAWN_ON, 0) FROM fee "
                              "WHERE MR_NO = ?", {cashReceipt}).toInt(), 1);
        QVERIFY(session.carriesCheque()); // a cash receipt leaves the carry alone

        // The next receipt is paid by the carried cheque; then it bounces.
        child<QToolButton>(screen, "btnNew")->click();
        // This time cash is left unticked, so the receipt is paid by the carried cheque.
        QVERIFY(choose(child<LookupCombo>(screen, "cmbStudName"), m_student));
        child<QPushButton>(screen, "btnAuto")->click();
        child<QToolButton>(screen, "btnSave")->click();
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join('\n')));
        QVERIFY(session.carriesCheque());
        screen.reject();

        // The bounce search by cheque 777001 and the chosen bank must find exactly one receipt.
        // The cash receipt stored no cheque, so it must not appear.
        TfrmBounce bounce(*m_data);
        bounce.show();
        QTest::keyClicks(child<QLineEdit>(bounce, "edtChqNo"), QStringLiteral("777001"), {}, keyDelay);
        QVERIFY(choose(child<LookupCombo>(bounce, "cmbBank"), m_bank));
        child<QPushButton>(bounce, "btnSearch")->click();
        QCOMPARE(child<DataGrid>(bounce, "grdReceipts")->model()->rowCount(), 1);
        // Cancelling the fees of the bounced cheque ends the carry in the shared session.
        child<QPushButton>(bounce, "btnCancelFees")->click();
        QVERIFY(!session.carriesCheque());
        bounce.reject();

        // A fresh fee screen opened after the bounce starts with an empty cheque number.
        TfrmFee again(*m_data);
        again.show();
        child<QToolButton>(again, "btnNew")->click();
        QVERIFY(child<QLineEdit>(again, "edtChqNo")->text().isEmpty());
        again.reject();
    }

    // Typed at a clerk's pace into the amount of the selected charge, the
    // number lands in that charge and nowhere else.
    void adhocAmountTypedIntoItsOwnRow()
    {
        // Edits the amount of the first unpaid ad-hoc charge through the grid. It then checks that
        // only that row's amount changed in the database.
        ScriptedPrompter prompter;
        TfrmAdHoc screen(*m_data);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        Dataset &charges = screen.charges()->adhocfee();
        QVERIFY(charges.recordCount() >= 3);
        int row = 0;
        // Skips paid rows; the chosen row must not be the last one.
        while (row < charges.recordCount() && charges.valueAt(row, QStringLiteral("paid")).toInt() != 0)
            ++row;
        QVERIFY(row < charges.recordCount() - 1);
        QVERIFY(charges.setCurrentRow(row));
        const QVariant slno = charges.value(QStringLiteral("slno"));
        // The total of every other charge, taken before the edit, to be compared afterwards.
        const double others = scalar(db(), "SELECT SUM(amount) FROM adhocfee WHERE slno <> ?", {slno}).toDouble();

        auto *grid = child<DataGrid>(screen, "grdAdHoc");
        const QModelIndex amount = grid->model()->index(row, charges.fieldIndex(QStringLiteral("amount")));
        grid->scrollTo(amount);
        // Clicks the centre of the amount cell so that the grid gives that cell the focus.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(amount).center());
        for (const char key : {'7', '5', '0'}) {
            QTest::qWait(keyDelay);
            // Each key goes to whichever widget has the focus at that moment, so it reaches the
            // editor the click opened.
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        QTest::qWait(keyDelay);
        // Return may commit and delete the editor, so the key release is sent only if the editor
        // still exists.
        QPointer<QWidget> editor = QApplication::focusWidget();
        QTest::keyPress(editor, Qt::Key_Return);
        if (editor)
            QTest::keyRelease(editor, Qt::Key_Return);
        QTest::qWait(keyDelay);
        QVERIFY(charges.post());
        QCOMPARE(scalar(db(), "SELECT amount FROM adhocfee WHERE slno = ?", {slno}).toDouble(), 750.0);
        QCOMPARE(scalar(db(), "SELECT SUM(amount) FROM adhocfee WHERE slno <> ?", {slno}).toDouble(), others);
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join('|')));
        screen.reject();
    }

    // Checks the screen's height and its Tab order through a new receipt. It also checks the
    // message for an unknown student number, and the name list's order and search by part of a
    // name.
    void feeCollectionKeyboardFlow()
    {
        ScriptedPrompter prompter;
        TfrmFee screen(*m_data);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Fits a 1366 x 768 display with a taskbar.
        QVERIFY2(screen.height() <= 700 && screen.minimumSizeHint().height() <= 700,
                 qPrintable(QString::number(screen.minimumSizeHint().height())));

        // Tab: student, terms, Auto, lines, payment, Save.
        const QStringList expected{"edtStudId", "cmbAdmNo",  "cmbStudName", "spnNoterm", "btnAuto", "grdFeeDetail",
                                   "chkCash",   "cmbBank",   "cmbBranch",   "edtChqAmt", "edtChqNo", "btnSave"};
        child<QToolButton>(screen, "btnNew")->click();
        // The walk starts from Stud Id, so 11 Tab presses visit the remaining 11 names in the
        // expected list.
        QWidget *at = child<QWidget>(screen, "edtStudId");
        at->setFocus();
        QStringList visited{at->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, {}, keyDelay);
            QWidget *now = QApplication::focusWidget();
            // Focus inside a drop-down lands on an unnamed child, so the walk climbs to the
            // nearest named ancestor.
            while (now && now->objectName().isEmpty() && now->parentWidget())
                now = now->parentWidget(); // the edit line inside a drop-down
            visited << (now ? now->objectName() : QString());
        }
        QCOMPARE(visited, expected);

        // An unknown number is said when the field is left.
        auto *studId = child<QLineEdit>(screen, "edtStudId");
        studId->setFocus();
        // Selecting all first makes the typed number replace whatever the field held.
        studId->selectAll();
        QTest::keyClicks(studId, QStringLiteral("999999"), {}, keyDelay);
        QTest::keyClick(studId, Qt::Key_Tab, {}, keyDelay);
        // Leaving the field gives exactly one message, naming the unknown number.
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: There is no student with Stud Id 999999 on the roll")});

        // The names are alphabetical and found by typing part of one.
        auto *names = child<LookupCombo>(screen, "cmbStudName");
        QStringList texts;
        for (const auto &item : names->items().items())
            texts << item.text;
        // The list passes only if its order matches a case-insensitive sort of the same texts.
        QStringList sorted = texts;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(texts, sorted);
        const QString name = scalar(db(), "SELECT NAME FROM studmast WHERE STUDID = ?", {m_student}).toString();
        names->setFocus();
        // Types six characters from the second letter onwards, lowercased. A name like "Asha
        // Verma" is searched by "sha ve", so matching must work within names and ignore case.
        QTest::keyClicks(names->lineEdit(), name.mid(1, 6).toLower(), {}, keyDelay);
        QCompleter *completer = names->completer();
        QVERIFY(completer->completionCount() >= 1);
        int row = 0;
        // Steps through the completions until the full name of the chosen student is current; a
        // row past the end means it was never offered.
        for (; row < completer->completionCount(); ++row) {
            completer->setCurrentRow(row);
            if (completer->currentCompletion() == name)
                break;
        }
        QVERIFY(row < completer->completionCount());
        // Picking the completion must set STUDID on the receipt being entered.
        Q_EMIT completer->activated(completer->currentIndex());
        QCOMPARE(screen.tables()->tbfee().value(QStringLiteral("STUDID")).toInt(), m_student);
        screen.reject();
    }

    // Searches a cheque number no receipt used and expects one information message naming it. It
    // then leaves the field, returns and types a new number, which must stand alone in the field.
    void bouncedSearchTakesANewNumberAndSaysNothingFound()
    {
        ScriptedPrompter prompter;
        TfrmBounce screen(*m_data);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *chequeNo = child<QLineEdit>(screen, "edtChqNo");
        QVERIFY(choose(child<LookupCombo>(screen, "cmbBank"), m_bank));
        chequeNo->setFocus();
        QTest::keyClicks(chequeNo, QStringLiteral("111"), {}, keyDelay);
        child<QPushButton>(screen, "btnSearch")->click();
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.shown.first().startsWith(QStringLiteral("information: No receipt was paid with cheque 111 of ")),
                 qPrintable(prompter.shown.first()));

        // The field is left and entered again, as a clerk would before a second search; the short
        // wait lets the focus events be handled.
        child<QLineEdit>(screen, "edtChqNo")->clearFocus();
        chequeNo->setFocus();
        QTest::qWait(20);
        QTest::keyClicks(chequeNo, QStringLiteral("222"), {}, keyDelay);
        // The field must hold exactly "222", with nothing left of "111".
        QCOMPARE(chequeNo->text(), QStringLiteral("222"));
        screen.reject();
    }

    // A student with receipts, a bank on receipts, a fee head on receipt
    // lines: the database refuses the delete with a sentence naming what uses
    // the row, and nothing is lost.
    void rowsInUseAreNotDeleted_data()
    {
        // Each row gives a table, its key column, a query that finds a key value in use elsewhere,
        // and the message template expected when the delete is refused.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("message");
        QTest::newRow("student") << "studmast" << "STUDID" << "SELECT STUDID FROM fee GROUP BY STUDID LIMIT 1"
                                 << "Student %1 has %2 receipt";
        QTest::newRow("bank") << "bmast" << "BCODE" << "SELECT DRAWN_ON FROM fee WHERE DRAWN_ON IS NOT NULL LIMIT 1"
                              << "Bank %1 is used by %2 receipt";
        QTest::newRow("fee head") << "ac_master" << "AC_NO" << "SELECT AC_NO FROM fee_detail LIMIT 1"
                                  << "Fee head %1 is used by %2 receipt line";
        QTest::newRow("class") << "clmast" << "CLCODE" << "SELECT CLCODE FROM studmast LIMIT 1"
                               << "Class %1 is used by %2 student";
    }

    void rowsInUseAreNotDeleted()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, used);
        QFETCH(QString, message);
        // The key value in use, taken from the row's own query, such as a STUDID that has
        // receipts.
        const QVariant value = scalar(db(), used);
        const QString countSql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key);
        // The row with that key must exist exactly once before the delete is tried, and again
        // after it.
        QCOMPARE(scalar(db(), countSql, {value}).toInt(), 1);

        Dataset rows(db());
        rows.setTable(table);
        QVERIFY(rows.open());
        QVERIFY(rows.locate(key, value));
        QVERIFY(!rows.remove());
        // Only the first three words are compared, because the count varies. "Student %1 has %2
        // receipt" with 101 gives "Student 101 has".
        const QString expected = message.arg(value.toString()).section(QLatin1Char(' '), 0, 2);
        QVERIFY2(rows.lastError().startsWith(expected), qPrintable(rows.lastError()));
        // The refusal must come as the plain sentence, without a details part.
        QVERIFY2(!rows.lastError().contains(QStringLiteral("Details")), qPrintable(rows.lastError()));
        QCOMPARE(scalar(db(), countSql, {value}).toInt(), 1);

        // Nor may its key change under the rows that use it.
        QSqlQuery query(db());
        // Moving the key to 32000 must also be refused, with the server's text saying it cannot be
        // changed.
        QVERIFY(!query.exec(QStringLiteral("UPDATE %1 SET %2 = 32000 WHERE %2 = %3").arg(table, key, value.toString())));
        QVERIFY(query.lastError().databaseText().contains(QStringLiteral("cannot be changed")));
    }

private:
    // Tests query through TMyData's connection, the same one the screens use.
    QSqlDatabase db() const { return m_data->myconn(); }

    TestDatabase m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<TMyData> m_data;
    std::unique_ptr<ScopedClock> m_clock;
    // The student and bank are picked in initTestCase and used by the receipt and bounce tests.
    int m_student = 0;
    int m_bank = 0;
};

// A full application is created, since these tests drive real widgets.
QTEST_MAIN(TestFeeEntry)
#include "tst_feeentry.moc"
