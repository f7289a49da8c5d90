// The page report cards and the class master sheet through the shipped
// templates, read back from the PDF files; the admin tool's report cards.

#include "ExamFixture.h"
#include "TestDatabase.h"
#include "../reports/ReportTestSupport.h"

#include "exams/logic/ReportCardData.h"
#include "exams/logic/ReportCardPages.h"
#include "exams/logic/ReportCardText.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

// Each test exports the page reports to a PDF and reads its page text back.
class TestReportCardPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cardsOfASection();
    void masterSheetOfAClass();
    void adminToolPrintsTheScreensCards();

private:
    // Fills either the master sheet or the cards for class 1 and the given section, then exports
    // the PDF. It returns the first error from filling or exporting, or an empty string with the
    // page texts stored in pages.
    QString pdfOf(bool masterSheet, const QString &section, QStringList *pages);

    TestDatabase m_db;
    QTemporaryDir m_dir;
};

// The templates are installed into the temporary folder, which pdfOf then uses as the report's
// working folder.
void TestReportCardPages::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("reportcardpages"), &error), qPrintable(error));
    QCOMPARE(examfixture::load(m_db.connection()), QString());
    QStringList installed;
    QVERIFY2(installTemplates(m_dir.path(), &installed, &error), qPrintable(error));
}

QString TestReportCardPages::pdfOf(bool masterSheet, const QString &section, QStringList *pages)
{
    PageReport report;
    report.setWorkingFolder(m_dir.path());
    QString error;
    const bool filled = masterSheet ? ReportCardPages::fillMasterSheet(report, m_db.connection(), 1, section, &error)
                                    : ReportCardPages::fillCards(report, m_db.connection(), 1, section, &error);
    if (!filled)
        return error;
    const QString pdf = m_dir.filePath(QStringLiteral("out.pdf"));
    if (!report.exportPdf(pdf))
        return report.error();
    *pages = reporttest::pdfPages(pdf);
    return {};
}

// Section A yields one page per student on its roll, in the order Asha Rao then Ravi Kumar. Each
// page carries the marks table with its totals, the graded co-scholastic group with its legend,
// and the signature lines.
void TestReportCardPages::cardsOfASection()
{
    QStringList pages;
    QCOMPARE(pdfOf(false, QStringLiteral("A"), &pages), QString());
    // One card per student on the roll of the section; Old Boy (category 0) has none.
    QCOMPARE(pages.size(), 2);
    const QString asha = reporttest::squeezed(pages.at(0));
    QVERIFY2(asha.contains(QStringLiteral("Name : ASHA RAO")), qPrintable(asha));
    QVERIFY(asha.contains(QStringLiteral("Unit 1")) && asha.contains(QStringLiteral("Half Yrly")));
    QVERIFY(asha.contains(QStringLiteral("English 100 Absent 40 50")));
    QVERIFY(asha.contains(QStringLiteral("Maths 50 72.5 72.5 0")));
    // Totals of the marks table, then the graded group with its legend.
    QVERIFY(asha.contains(QStringLiteral("Total 72.5 112.5 50")));
    QVERIFY(asha.contains(QStringLiteral("Co-Scholastic")));
    QVERIFY(asha.contains(QStringLiteral("A+ Outstanding A Excellent")));
    QVERIFY(asha.contains(QStringLiteral("Art A A A+")));
    QVERIFY(asha.contains(QStringLiteral("Class Teacher")) && asha.contains(QStringLiteral("Principal")));
    QVERIFY(!asha.contains(QStringLiteral("RAVI")));
    QVERIFY(reporttest::squeezed(pages.at(1)).contains(QStringLiteral("Name : RAVI KUMAR")));
    // Class VI's subjects of the same names never appear.
    QVERIFY(!asha.contains(QStringLiteral("Hindi")) && !asha.contains(QStringLiteral("Music")));
}

// An empty section gives the whole class on one page. In Asha's row, 235 equals 90 + 145, the two
// figures after it.
void TestReportCardPages::masterSheetOfAClass()
{
    QStringList pages;
    QCOMPARE(pdfOf(true, QString(), &pages), QString());
    QCOMPARE(pages.size(), 1);
    const QString sheet = reporttest::squeezed(pages.at(0));
    QVERIFY2(sheet.contains(QStringLiteral("MASTER SHEET")), qPrintable(sheet));
    // Marks of 0 and more summed over the exams; grades left out.
    QVERIFY2(sheet.contains(QStringLiteral("1 ASHA RAO 235 90 145")), qPrintable(sheet));
    QVERIFY(sheet.contains(QStringLiteral("MEENA DAS")));
    QVERIFY(sheet.contains(QStringLiteral("Unit 1")));
}

// Writes the admin tool's ini so that it reaches this test's database with session 4. Session 4 is
// then passed to ReportCardRun::load, so both sides read the same data.
void TestReportCardPages::adminToolPrintsTheScreensCards()
{
    reporttest::writeFile(m_dir.path(), "edvora.ini",
                          "[Connection]\nHost=localhost\nDatabase=t_reportcardpages\nPrivateServer="
                              + TestDatabase::serverDir().toUtf8() + "\n[Session]\nsession=4\n");
    // Runs the admin tool's report-cards command in the temporary folder. It returns the exit
    // code, or -1 if the tool has not finished within 60 seconds, and gives standard error only
    // when asked.
    const auto admin = [&](const QStringList &args, QByteArray *out, QByteArray *err = nullptr) {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(EDVORA_ADMIN_PATH), QStringList{QStringLiteral("report-cards")} + args);
        if (!process.waitForFinished(60000))
            return -1;
        *out = process.readAllStandardOutput();
        if (err)
            *err = process.readAllStandardError();
        return process.exitCode();
    };

    // The text cards as the report screen's pane holds them.
    QByteArray out;
    QCOMPARE(admin({QStringLiteral("--class"), QStringLiteral("V"), QStringLiteral("--section"), QStringLiteral("a"),
                    QStringLiteral("--dot-matrix"), QStringLiteral("--lines"), QStringLiteral("40"),
                    QStringLiteral("--spacing"), QStringLiteral("1.5")},
                   &out),
             0);
    ReportCardRun run;
    QString error;
    // Builds the same cards in-process for class 1 section A with matching options. The tool was
    // given section "a", so the section is taken in any case. The built text uses CRLF line ends,
    // which are turned into LF before comparing with the tool's output.
    QVERIFY(ReportCardRun::load(m_db.connection(), {1, QStringLiteral("A"), {}}, 4, &run, &error));
    ReportCardOptions options;
    options.dotMatrix = true;
    options.linesPerPage = 40;
    options.spacing = ReportCardOptions::OneAndHalf;
    QCOMPARE(QString::fromUtf8(out), ReportCardText::build(run, options).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Page cards to a file; an unknown class is refused.
    const QString pdf = m_dir.filePath(QStringLiteral("admin.pdf"));
    // Without a section the PDF covers the whole class, three students across sections A and B. An
    // unknown class exits with code 1 and names the class on standard error.
    QCOMPARE(admin({QStringLiteral("--class"), QStringLiteral("V"), QStringLiteral("--pdf"), pdf}, &out), 0);
    const QStringList pages = reporttest::pdfPages(pdf);
    QCOMPARE(pages.size(), 3); // Asha, Ravi (section A) and Meena (section B)
    QByteArray err;
    QCOMPARE(admin({QStringLiteral("--class"), QStringLiteral("IX")}, &out, &err), 1);
    QVERIFY(err.contains("There is no class \"IX\""));
}

QTEST_MAIN(TestReportCardPages)
#include "tst_reportcardpages.moc"
