/*
 * Tests the shared preview window's print path. Each test points the text printer setting at a
 * file in a fresh temporary folder, fills the window, clicks its print button, and then checks
 * either the bytes written or the message a scripted prompter recorded. init switches the working
 * folder before writing the setting, because settings live there, and cleanup restores it before
 * deleting the folder. The same window instance is reused by every test.
 */
#include "print/TextPrinter.h"
#include "widgets/TfrmPreview.h"
#include "settings/AppSettings.h"
#include "widgets/Prompter.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

class TestPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void printsWhatTheAreaHolds();
    void nothingToPrint();
    void printerNotResponding();

private:
    QByteArray printed() const;
    void click(const char *button);

    // Held by pointer so each init creates a new empty folder and cleanup can delete it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousFolder;
    QString m_out;
};

void TestPreview::init()
{
    // The program keeps its settings file in the working folder.
    m_dir = std::make_unique<QTemporaryDir>();
    // Saved so cleanup can return here before the temporary folder is deleted.
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_out = m_dir->filePath("printer.prn");
    QVERIFY(AppSettings().setText(SettingKeys::TextPrinterTarget, m_out));
}

void TestPreview::cleanup()
{
    QDir::setCurrent(m_previousFolder);
    m_dir.reset();
}

QByteArray TestPreview::printed() const
{
    QFile file(m_out);
    // A missing file reads as empty, so callers can tell that nothing was printed.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPreview::click(const char *button)
{
    auto *b = TfrmPreview::shared().findChild<QPushButton *>(button);
    // On a missing button, QVERIFY records the failure and returns from this helper only, not from
    // the calling test.
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

void TestPreview::printsWhatTheAreaHolds()
{
    ScriptedPrompter prompter;
    TfrmPreview &preview = TfrmPreview::shared();
    QCOMPARE(&TfrmPreview::shared(), &preview);
    QCOMPARE(preview.windowTitle(), QStringLiteral("Preview"));
    QCOMPARE(preview.findChild<QPushButton *>("btnPrint")->text(), QStringLiteral("&Print"));

    // The first line opens with the double-width control byte and the last holds a non-ASCII
    // letter, so both the pass-through and the byte mapping on output are checked.
    preview.setLines({QStringLiteral("\x0eRECEIPT"), QStringLiteral("Fee  1500.00"), QStringLiteral("Caf\u00e9")});
    preview.show();
    // The user may correct the text before printing.
    auto *area = preview.findChild<QPlainTextEdit *>("mmPreview");
    QVERIFY(area);
    // The double-width code prints but shows only as a faint marker.
    QVERIFY(!area->toPlainText().contains(QChar(14)));
    QVERIFY(area->toPlainText().startsWith(QChar(0x240E)));
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, "!");

    click("btnPrint");
    QCOMPARE(prompter.shown, QStringList());
    // Each line ends in CR LF, the control byte passes through unchanged, the accented letter
    // becomes a single byte, and the typed mark lands on the last line.
    QCOMPARE(printed(), QByteArray("\x0eRECEIPT\r\nFee  1500.00\r\nCaf\x82!\r\n"));
    QVERIFY(preview.isVisible());
    click("btnClose");
    QVERIFY(!preview.isVisible());
}

void TestPreview::nothingToPrint()
{
    ScriptedPrompter prompter;
    TfrmPreview &preview = TfrmPreview::shared();
    // Even one visible character is refused with the information message, and no output file is
    // created.
    preview.setText(QStringLiteral("x"));
    click("btnPrint");
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("information: Nothing to print")});
    QVERIFY(!QFile::exists(m_out));
}

void TestPreview::printerNotResponding()
{
    ScriptedPrompter prompter;
    // The parent folder does not exist, so writing to the printer target fails.
    QVERIFY(AppSettings().setText(SettingKeys::TextPrinterTarget, m_dir->filePath("gone/printer.prn")));
    TfrmPreview &preview = TfrmPreview::shared();
    preview.setText(QStringLiteral("a report"));
    click("btnPrint");
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: Printer not responding")});
    // The window keeps its text after the failed print.
    QCOMPARE(preview.text(), QStringLiteral("a report"));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
