// The three fee report screens on the demo school, driven through their
// controls: what the report area shows is what the registers produce, the
// page reports open in the preview, and "&Export" saves the voucher file.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "db/SchemaInstaller.h"
#include "fees/logic/reports/FeeRegisters.h"
#include "fees/logic/reports/FeeStatements.h"
#include "fees/logic/reports/VoucherFile.h"
#include "fees/ui/reports/TDlgRepo.h"
#include "fees/ui/reports/TfrmOtherRep.h"
#include "fees/ui/reports/TfrmRepo.h"
#include "module/TMyData.h"
#include "print/TextPrinter.h"
#include "reports/logic/TemplateFiles.h"
#include "reports/ui/ReportPreview.h"
#include "widgets/Prompter.h"
#include "widgets/ReportPane.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace edvora;

namespace {

// Closes the next page-report preview that opens and tells how many pages
// it had (0: none opened).
class PreviewCloser {
public:
    // Polls every 20 ms for a modal ReportPreview. It has to start before the click, because the
    // click only returns once the preview is closed. When a preview shows up, the timer stores its
    // page count, saves a screenshot if asked, rejects the preview and stops, so only the first
    // preview is handled.
    PreviewCloser()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                pages = preview->report().pageCount();
                if (!qEnvironmentVariableIsEmpty("EDVORA_SCREENSHOTS"))
                    preview->grab().save(qEnvironmentVariable("EDVORA_SCREENSHOTS") + "/preview.png");
                preview->reject();
                m_timer.stop();
            }
        });
        m_timer.start();
    }
    // Stays 0 if no preview became the active modal widget before the caller reads it.
    int pages = 0;

private:
    QTimer m_timer;
};

void shoot(QWidget *screen, const char *name)
{
    // Screenshots for looking at the screens by eye, when asked for.
    if (!qEnvironmentVariableIsEmpty("EDVORA_SCREENSHOTS"))
        screen->grab().save(qEnvironmentVariable("EDVORA_SCREENSHOTS") + "/" + name + ".png");
}

// Blanks each line that starts with "Report printed on" so the print timestamp can't break a
// comparison. The line is kept empty rather than removed, so line counts and positions still line
// up.
QStringList withoutPrintTime(QStringList lines)
{
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("Report printed on")))
            line.clear();
    return lines;
}

} // namespace

class TestFeeReportScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void reportsScreen();
    void otherReportsScreen();
    void otherReportsDialog();

private:
    QSqlDatabase db() const { return m_data->myconn(); }

    TestDatabase m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<TMyData> m_data;
    std::unique_ptr<ScopedClock> m_clock;
};

// Builds the demo database and writes the ini file before TMyData is built on it. Templates go
// into the same folder, then the connection is opened.
void TestFeeReportScreens::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("feereportscreens"), &error), qPrintable(error));
    QVERIFY2(SchemaInstaller(m_db.connection()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
    QFile ini(m_dir.filePath(QStringLiteral("edvora.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\norgnm=ST. MARY'S SCHOOL\nterms=1\nFeeLastDt=25\n[Session]\nsession=4\n"
              "[Accounts]\nBankLedger=State Bank, Arera Colony\n");
    ini.close();
    QVERIFY2(installTemplates(m_dir.path(), nullptr, &error), qPrintable(error));
    m_data = std::make_unique<TMyData>(m_dir.filePath(QStringLiteral("edvora.ini")));
    QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    // Fixes the date at 5 Dec 2026 so default dates are predictable: reportsScreen expects a start
    // date of 5 Dec, and otherReportsScreen expects 1–30 Nov, the previous month.
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
}

void TestFeeReportScreens::cleanupTestCase()
{
    // Releases TMyData and its connection here, at the end of the test case.
    m_data.reset();
}

void TestFeeReportScreens::reportsScreen()
{
    // Each test ends by checking that prompter.shown is empty, so any message raised through the
    // prompter fails the test.
    ScriptedPrompter prompter;
    TfrmRepo screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Reports"));
    auto *start = screen.findChild<QDateEdit *>("dtpStart");
    auto *end = screen.findChild<QDateEdit *>("dtpEnd");
    auto *cls = screen.findChild<QComboBox *>("cmbClass");
    QVERIFY(start && end && cls);
    QCOMPARE(start->date(), QDate(2026, 12, 5));
    QCOMPARE(cls->currentText(), QString());
    QVERIFY(cls->count() > 1);

    // A month of the demo school's receipts, all classes, then one.
    start->setDate(QDate(2026, 11, 1));
    end->setDate(QDate(2026, 11, 30));
    screen.findChild<QPushButton *>("btnFeeCollection")->click();
    // The expected text comes straight from FeeRegisters over the same range the controls were set
    // to. Requiring more than 10 lines keeps an empty register from matching an empty pane.
    const TextReport all = FeeRegisters(db()).feeCollection({QDate(2026, 11, 1), QDate(2026, 11, 30)});
    QVERIFY(all.lines.size() > 10);
    QCOMPARE(withoutPrintTime(textLines(screen.pane()->reportText())), withoutPrintTime(all.lines));

    // findText returns -1 if "Class V" is missing, which would clear the selection instead of
    // picking a class.
    cls->setCurrentIndex(cls->findText(QStringLiteral("Class V")));
    screen.findChild<QPushButton *>("btnClass")->click();
    QCOMPARE(withoutPrintTime(textLines(screen.pane()->reportText())),
             withoutPrintTime(FeeRegisters(db()).classCollection({QDate(2026, 11, 1), QDate(2026, 11, 30)},
                                                                 QStringLiteral("Class V"))
                                  .lines));
    screen.findChild<QPushButton *>("btnFeeHeadWise")->click();
    QVERIFY(screen.pane()->reportText().contains(QStringLiteral("Head Separation register")));
    shoot(&screen, "reports");

    // The defaulter summary opens in the page preview.
    PreviewCloser closer;
    screen.findChild<QPushButton *>("btnDefaulter")->click();
    // On failure, prints whatever the prompter recorded, which shows why no preview opened.
    QVERIFY2(closer.pages > 0, qPrintable(prompter.shown.join('\n')));
    QVERIFY(prompter.shown.isEmpty());
    screen.reject();
}

void TestFeeReportScreens::otherReportsScreen()
{
    ScriptedPrompter prompter;
    TfrmOtherRep screen(*m_data);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Other Reports"));
    // Opened on the whole of last month.
    QCOMPARE(screen.findChild<QDateEdit *>("dtpStart")->date(), QDate(2026, 11, 1));
    QCOMPARE(screen.findChild<QDateEdit *>("dtpEnd")->date(), QDate(2026, 11, 30));
    QCOMPARE(screen.findChild<QPushButton *>("btnIncome")->toolTip(), QStringLiteral("Transcation wise"));

    screen.findChild<QPushButton *>("btnIncome")->click();
    const FeeStatements statements(db(), QStringLiteral("ST. MARY'S SCHOOL"));
    QCOMPARE(withoutPrintTime(textLines(screen.pane()->reportText())),
             withoutPrintTime(statements.income({QDate(2026, 11, 1), QDate(2026, 11, 30)}).lines));
    // The income report starts with character code 14, then eleven spaces, then the orgnm name
    // written to the ini in initTestCase.
    QVERIFY(screen.pane()->reportText().startsWith(QChar(14) + QString(11, ' ') + "ST. MARY'S SCHOOL"));
    screen.findChild<QPushButton *>("btnItem")->click();
    shoot(&screen, "otherreports");
    screen.findChild<QPushButton *>("btnYearly")->click();
    QVERIFY(prompter.shown.isEmpty());
    screen.reject();
}

void TestFeeReportScreens::otherReportsDialog()
{
    ScriptedPrompter prompter;
    TDlgRepo dialog(*m_data);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Other reports"));
    QTreeWidget *tree = dialog.tree();
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Other reports"));
    // Thirteen entries; child 4 is the one the defaulter run below selects.
    QCOMPARE(tree->topLevelItem(0)->childCount(), 13);
    QCOMPARE(tree->topLevelItem(0)->child(4)->text(0), QStringLiteral("Defaulter list"));
    shoot(&dialog, "dlgrepo");

    // "Defaulter list" with "Show defaulter for" 2 and "Greater".
    tree->setCurrentItem(tree->topLevelItem(0)->child(4));
    dialog.findChild<QSpinBox *>("spnDefaulter")->setValue(2);
    dialog.findChild<QComboBox *>("cmbOption")->setCurrentIndex(2);
    {
        PreviewCloser closer;
        dialog.findChild<QPushButton *>("btnShow")->click();
        QVERIFY2(closer.pages > 0, qPrintable(prompter.shown.join('\n')));
    }
    // After a run, the title is rebuilt from the spin box value, here 2.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Defaulter list for 2 months"));

    // The group of classes asks for two class captions; a wrong one is named.
    tree->setCurrentItem(tree->topLevelItem(0)->child(9));
    // The input answers are used in order, so "LKG" is accepted and "STD-Z" produces the error
    // checked below.
    prompter.inputAnswers = {QStringLiteral("LKG"), QStringLiteral("STD-Z")};
    dialog.findChild<QPushButton *>("btnShow")->click();
    QCOMPARE(prompter.lastMessage(), QStringLiteral("error: There is no class \"STD-Z\"."));

    // "&Export": the starting date's receipts, saved where the user says.
    QSqlQuery day(db());
    // Picks the date with the most receipts, with ties going to the earliest date, so the export
    // is not empty.
    QVERIFY(day.exec("SELECT MR_DATE FROM fee GROUP BY MR_DATE ORDER BY COUNT(*) DESC, MR_DATE LIMIT 1") && day.next());
    const QDate busy = day.value(0).toDate();
    dialog.findChild<QDateEdit *>("dtpStart")->setDate(busy);
    const QString path = m_dir.filePath(QStringLiteral("day"));
    // The answer has no extension; the saved file gets ".xml" appended.
    prompter.fileAnswers = {path};
    dialog.findChild<QPushButton *>("btnExport")->click();
    QFile file(path + QStringLiteral(".xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read as Latin-1 and split on CRLF. Because the file ends with CRLF, the split leaves a
    // trailing empty string, which is checked and dropped.
    QStringList saved = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(saved.takeLast(), QString());
    QStringList expected;
    QString error;
    // Builds the expected lines with a reference generator that always returns "REF". The saved
    // file's generated references are then rewritten to REF by the expression below so both can be
    // compared line for line.
    QVERIFY(VoucherFile::build(db(), busy, QStringLiteral("State Bank, Arera Colony"), &expected, &error,
                               [] { return QStringLiteral("REF"); }));
    QVERIFY(expected.size() > 2);
    static const QRegularExpression reference(QStringLiteral("<NAME>[0-9A-F-]{36}38</NAME>"));
    for (QString &line : saved)
        line.replace(reference, QStringLiteral("<NAME>REF</NAME>"));
    QCOMPARE(saved, expected);
    // The dialog's output area must show the same number of lines as the saved voucher file.
    QCOMPARE(textLines(dialog.output()->toPlainText()).size(), expected.size());
    dialog.reject();
}

QTEST_MAIN(TestFeeReportScreens)
#include "tst_feereportscreens.moc"
