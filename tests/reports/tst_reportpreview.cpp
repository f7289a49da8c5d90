// The page-report preview: page navigation, zoom, saving as PDF through the
// prompter, printing to a printer, and a report that cannot be prepared.

#include "ReportTestSupport.h"

#include "reports/logic/PageReport.h"
#include "reports/ui/ReportPreview.h"
#include "widgets/Prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace edvora;
using namespace reporttest;

namespace {

// Tests the report preview dialog and the printing helpers on a small prepared report. With 60 mm
// rows and a 6 mm footer, kList fits three rows on each A5 page, so the seven rows from threePages
// fill three pages. Widgets are found by object name, and ScriptedPrompter supplies file answers
// and records each dialog and message in shown. The last two tests check showPageReport, which
// prepares the report and either reports the error or opens the preview modally.
const QByteArray kList = R"(
page size=A5 margins=10
band page-footer height=6
  text x=0 y=0 w=128 h=5 align=right | Sheet {{page}} of {{pages}}
band data name=rows dataset=frxDBrows height=60
  text x=0 y=0 w=100 h=6 | {{Name}}
)";

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT

private:
    // Working folder holding frxList.fr3 and the PDFs written by the export and print tests.
    QTemporaryDir m_folder;

    // Returns null when the template cannot be loaded, so each caller's QVERIFY(prepared) stops
    // the test.
    std::shared_ptr<PreparedReport> threePages()
    {
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        if (!report.load(QStringLiteral("frxList.fr3")))
            return nullptr;
        report.setData(QStringLiteral("frxDBrows"), RowListData({"Name"}, {{"Asha"}, {"Ravi"}, {"Meera"}, {"Kiran"},
                                                                         {"Zoya"}, {"Aman"}, {"Ishaan"}}));
        return report.prepare();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        writeFile(m_folder.path(), QStringLiteral("frxList.fr3"), kList);
    }

    void navigatesPages()
    {
        const auto prepared = threePages();
        QVERIFY(prepared);
        QCOMPARE(prepared->pageCount(), 3);
        ReportPreview preview(prepared);
        auto *label = preview.findChild<QLabel *>(QStringLiteral("lblPage"));
        auto *first = preview.findChild<QPushButton *>(QStringLiteral("btnFirst"));
        auto *prior = preview.findChild<QPushButton *>(QStringLiteral("btnPrior"));
        auto *next = preview.findChild<QPushButton *>(QStringLiteral("btnNext"));
        auto *last = preview.findChild<QPushButton *>(QStringLiteral("btnLast"));
        QVERIFY(label && first && prior && next && last);

        // On the first page the first and prior buttons are disabled and next is enabled.
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 3"));
        QVERIFY(!first->isEnabled() && !prior->isEnabled() && next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(preview.currentPage(), 1);
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(preview.currentPage(), 2);
        QCOMPARE(label->text(), QStringLiteral("Page 3 of 3"));
        QVERIFY(!next->isEnabled() && !last->isEnabled());
        QTest::mouseClick(prior, Qt::LeftButton);
        QCOMPARE(preview.currentPage(), 1);
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(preview.currentPage(), 0);
        // A page past the end is clamped to the last page, index 2.
        preview.showPage(99);
        QCOMPARE(preview.currentPage(), 2);
    }

    void zoomChangesThePageSize()
    {
        const auto prepared = threePages();
        QVERIFY(prepared);
        ReportPreview preview(prepared);
        auto *image = preview.findChild<QLabel *>(QStringLiteral("lblPageImage"));
        auto *zoomIn = preview.findChild<QPushButton *>(QStringLiteral("btnZoomIn"));
        auto *zoomOut = preview.findChild<QPushButton *>(QStringLiteral("btnZoomOut"));
        auto *zoomBox = preview.findChild<QComboBox *>(QStringLiteral("cbZoom"));
        QVERIFY(image && zoomIn && zoomOut && zoomBox);
        // Width at the starting zoom of 100 %, the A5 paper width of 148 mm at the screen's dpi.
        const int width = image->pixmap().width();
        // At 100 % the page is as wide as the paper on the screen.
        QCOMPARE(width, qRound(148 / 25.4 * preview.logicalDpiX()));
        QTest::mouseClick(zoomIn, Qt::LeftButton);
        // One step in from 100 % goes to 125 %, and the combo box shows the new step.
        QCOMPARE(preview.zoom(), 1.25);
        QCOMPARE(image->pixmap().width(), qRound(148 / 25.4 * preview.logicalDpiX() * 1.25));
        QCOMPARE(zoomBox->currentText(), QStringLiteral("125%"));
        // Ten clicks are more than the steps below 125 %; the zoom stops at the smallest step.
        for (int i = 0; i < 10; ++i)
            QTest::mouseClick(zoomOut, Qt::LeftButton);
        QCOMPARE(preview.zoom(), ReportPreview::zoomSteps().first());
        QVERIFY(image->pixmap().width() < width);
    }

    void exportsThroughThePrompter()
    {
        const auto prepared = threePages();
        QVERIFY(prepared);
        ReportPreview preview(prepared);
        ScriptedPrompter prompter;
        const QString chosen = m_folder.filePath(QStringLiteral("saved")); // ".pdf" is added
        // One answer is queued: the first export takes it, and the next dialog is answered as
        // cancelled.
        prompter.fileAnswers = {chosen};
        QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("btnExportPdf")), Qt::LeftButton);
        const QStringList pages = pdfPages(chosen + QStringLiteral(".pdf"));
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages.at(2).contains(QLatin1String("Sheet 3 of 3")));
        QVERIFY(pages.at(0).contains(QLatin1String("Asha")));

        // Cancelling the file dialog saves nothing and says nothing more.
        QVERIFY(!preview.exportPdf());
        // Both dialogs are recorded, and the cancelled export adds no message.
        QCOMPARE(prompter.shown, (QStringList{"save file: Export to PDF", "save file: Export to PDF"}));

        // A file that cannot be written is reported.
        prompter.fileAnswers = {m_folder.filePath(QStringLiteral("no-such-folder/out.pdf"))};
        QVERIFY(!preview.exportPdf());
        // The write failure is shown as an error naming the path that could not be written.
        QVERIFY2(prompter.lastMessage().startsWith(QLatin1String("error: The file ")), qPrintable(prompter.lastMessage()));
        QVERIFY(prompter.lastMessage().contains(QLatin1String("no-such-folder")));
    }

    void printsChosenPages()
    {
        const auto prepared = threePages();
        QVERIFY(prepared);
        QPrinter printer(QPrinter::HighResolution);
        const QString file = m_folder.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        // Pages 2 to 3 are one-based, so the printed file holds two pages, starting with Sheet 2
        // of 3.
        printer.setFromTo(2, 3);
        QString error;
        QVERIFY2(printPreparedReport(*prepared, printer, &error), qPrintable(error));
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages.at(0).contains(QLatin1String("Sheet 2 of 3")));
    }

    void reportThatCannotBePreparedOpensNothing()
    {
        // The prompter receives the error, so no real message box opens.
        ScriptedPrompter prompter;
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        report.load(QStringLiteral(".\\frxMissing.fr3"));
        // The missing template makes showPageReport return false after one error naming the file,
        // and no modal preview is left open.
        QVERIFY(!showPageReport(nullptr, report));
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.shown.first().startsWith(QLatin1String("error: ")), qPrintable(prompter.shown.first()));
        QVERIFY(prompter.shown.first().contains(QLatin1String("frxMissing.fr3")));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void showOpensTheModalPreview()
    {
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        QVERIFY(report.load(QStringLiteral("frxList.fr3")));
        report.setData(QStringLiteral("frxDBrows"), RowListData({"Name"}, {{"Asha"}}));
        QString seen;
        // The zero-delay timer fires once the preview's modal loop is running; it reads the page
        // label and accepts the dialog, which lets showPageReport return true.
        QTimer::singleShot(0, [&seen] {
            if (auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                seen = preview->findChild<QLabel *>(QStringLiteral("lblPage"))->text();
                preview->accept();
            }
        });
        QVERIFY(showPageReport(nullptr, report));
        QCOMPARE(seen, QStringLiteral("Page 1 of 1"));
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
