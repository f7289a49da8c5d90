// The page-report engine: finding templates, its messages, and the layout
// features the shipped templates are built from (pages, groups, details,
// cross tables, pictures, text fields). Templates are written inline into
// a scratch working folder; plain row lists stand in for the database,
// except in the one test of a screen's datasets.

#include "ReportTestSupport.h"
#include "TestDatabase.h"

#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "dataset/Dataset.h"
#include "format/TextFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;
using namespace reporttest;

namespace {

// Tests the page-report engine from template lookup to printed pages. Templates are written as
// text into a scratch school folder, loaded by name through PageReport, filled with row lists or,
// in one test, live Datasets, then prepared into pages whose item texts, rectangles and PDF output
// are checked. initTestCase must run first: it fixes the clock and writes the settings and header
// files behind school_name, page_header, today and age. Most tests go through prepareTemplate,
// which always reuses one scratch template file, while kPlainTemplate backs the lookup and message
// tests.
const QByteArray kPlainTemplate = R"(
page size=A4 margins=10
band title height=10
  text name=mmTitle x=0 y=0 w=190 h=8 | Title
band data name=rows dataset=frxDBrows height=6
  text x=0 y=0 w=100 h=6 | {{Name}}
)";

// Builds a one-column "Name" row list with three-digit zero-padded serials, so names(3) gives
// Student 001, Student 002 and Student 003. pagesCarryHeadersAndNumbers rebuilds the same strings
// to find each row in the PDF; a count of zero gives a list with the column and no rows.
RowListData names(int count)
{
    QVector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("Student %1").arg(i, 3, 10, QLatin1Char('0'))});
    return RowListData({QStringLiteral("Name")}, rows);
}

} // namespace

// Fixture shared by every slot: a scratch root with a school subfolder used as the working folder,
// plus a clock held for the whole run so date-based text fields give fixed results.
class TestPageReport : public QObject {
    Q_OBJECT

private:
    // Root of the scratch area; it holds outside.fr3 one level above the working folder, and the
    // PDFs, so written output never lands among the templates.
    QTemporaryDir m_root;
    QString m_folder;
    // Lives from initTestCase to cleanupTestCase so every test sees the same fixed day.
    std::unique_ptr<ScopedClock> m_clock;

    QString folder() const { return m_folder; }

    // Overwrites frxCase.fr3 on each call, so no test sees another's template. fill runs after
    // load and before prepare, the only point where data, texts, variables and band visibility can
    // be set. On failure the engine's message is logged and null returned, so the caller's
    // QVERIFY(prepared) fails with the reason in the output.
    std::shared_ptr<PreparedReport> prepareTemplate(const QByteArray &text, const std::function<void(PageReport &)> &fill)
    {
        writeFile(m_folder, QStringLiteral("frxCase.fr3"), text);
        PageReport report;
        report.setWorkingFolder(m_folder);
        // The ".\" prefix is accepted as the working folder itself, as the templateNames rows
        // confirm.
        report.load(QStringLiteral(".\\frxCase.fr3"));
        fill(report);
        auto prepared = report.prepare();
        if (!prepared)
            qWarning("%s", qPrintable(report.error()));
        return prepared;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // A subfolder is the working folder so that outside.fr3 can sit in its parent, the target
        // of the parent-path rows in templateNames.
        QDir(m_root.path()).mkdir(QStringLiteral("school"));
        m_folder = QDir(m_root.path()).filePath(QStringLiteral("school"));
        m_clock = std::make_unique<ScopedClock>(QDate(2025, 9, 5));
        // orgnm becomes school_name and the header file's text becomes page_header; the expected
        // text in textFields has no trailing CR LF, so the line ending is expected to be dropped.
        writeFile(m_folder, QStringLiteral("edvora.ini"), "[General]\norgnm=Green Valley School\n");
        writeFile(m_folder, QStringLiteral("edvoraHeader.txt"), "Hill Road, Shimla 171001\r\n");
        writeFile(m_folder, QStringLiteral("frxTc.fr3"), kPlainTemplate);
        // A file whose name differs only in letter case, found by ".\mixed.fr3".
        writeFile(m_folder, QStringLiteral("Mixed.FR3"), kPlainTemplate);
        // Outside the working folder; every path reaching it must be refused.
        writeFile(m_root.path(), QStringLiteral("outside.fr3"), kPlainTemplate);
    }

    void cleanupTestCase() { m_clock.reset(); }

    void templateNames_data()
    {
        QTest::addColumn<QString>("name");
        // Rows with an empty found column expect an empty path and a non-empty error.
        QTest::addColumn<QString>("found"); // file name found, empty when refused or missing
        QTest::newRow("backslash prefix") << ".\\frxTc.fr3" << "frxTc.fr3";
        QTest::newRow("slash prefix") << "./frxTc.fr3" << "frxTc.fr3";
        QTest::newRow("plain") << "frxTc.fr3" << "frxTc.fr3";
        QTest::newRow("other letter case") << "FRXTC.FR3" << "frxTc.fr3";
        QTest::newRow("file in other case") << ".\\mixed.fr3" << "Mixed.FR3";
        // Each row from here to "drive" would leave the working folder or name a subfolder or
        // drive, and each must be refused, even though outside.fr3 exists.
        QTest::newRow("parent, backslash") << "..\\outside.fr3" << "";
        QTest::newRow("parent, slash") << "../outside.fr3" << "";
        QTest::newRow("prefix then parent") << ".\\..\\outside.fr3" << "";
        QTest::newRow("sub folder") << "sub\\frxTc.fr3" << "";
        // A drive-relative name is refused although frxTc.fr3 exists in the folder.
        QTest::newRow("drive") << "C:frxTc.fr3" << "";
        QTest::newRow("missing") << "frxNone.fr3" << "";
    }

    void templateNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        QString error;
        // Returns the resolved path, or an empty path with the reason written to error.
        const QString path = templatePath(name, folder(), &error);
        if (found.isEmpty()) {
            QVERIFY(path.isEmpty());
            QVERIFY2(!error.isEmpty(), "a refused or missing name says why");
        } else {
            QCOMPARE(QFileInfo(path).fileName(), found);
            // The parent must be the working folder itself, so case-folded matches still resolve
            // inside it.
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder()).absoluteFilePath());
        }
        // An absolute path would reach any file; it is refused even for a file in the folder.
        const QString absolute = QDir(folder()).filePath(QStringLiteral("frxTc.fr3"));
        // Checked on every data row, independent of that row's name.
        QVERIFY(templatePath(absolute, folder(), &error).isEmpty());
    }

    void errorsNameFileAndObject_data()
    {
        // Each fault number selects one case in the switch below; every string in mentions must
        // appear in the final error.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("missing file") << 0 << QStringList{"frxNone.fr3", "not found"};
        QTest::newRow("missing text object") << 1 << QStringList{"frxTc.fr3", "mmInfo"};
        QTest::newRow("missing band") << 2 << QStringList{"frxTc.fr3", "ddAcad"};
        QTest::newRow("data not provided") << 3 << QStringList{"frxTc.fr3", "frxDBrows"};
        QTest::newRow("faulty line") << 4 << QStringList{"frxBad.fr3", "line 4", "colour"};
        QTest::newRow("unclosed section") << 5 << QStringList{"frxBad.fr3", "line 3"};
        QTest::newRow("group field missing") << 6 << QStringList{"frxBad.fr3", "House", "frxDBrows"};
    }

    void errorsNameFileAndObject()
    {
        QFETCH(int, fault);
        QFETCH(QStringList, mentions);
        PageReport report;
        report.setWorkingFolder(folder());
        // Cases that must load verify load() is true, so their problem surfaces later, at setText,
        // setBandVisible or prepare.
        switch (fault) {
        case 0:
            // The load fails, and the later setText must not replace that message: the error still
            // names the file and "not found".
            report.load(QStringLiteral("frxNone.fr3"));
            report.setText(QStringLiteral("mmInfo"), QStringLiteral("x"));
            break;
        case 1:
            QVERIFY(report.load(QStringLiteral("frxTc.fr3")));
            report.setData(QStringLiteral("frxDBrows"), names(3));
            // An unknown object makes setText return false, yet a known one still succeeds
            // afterwards; the recorded problem still blocks prepare and export.
            QVERIFY(!report.setText(QStringLiteral("mmInfo"), QStringLiteral("Payment for the month of April")));
            QVERIFY(report.setText(QStringLiteral("mmTitle"), QStringLiteral("still fine")));
            break;
        case 2:
            QVERIFY(report.load(QStringLiteral("frxTc.fr3")));
            report.setData(QStringLiteral("frxDBrows"), names(3));
            QVERIFY(!report.setBandVisible(QStringLiteral("ddAcad"), false));
            break;
        case 3:
            QVERIFY(report.load(QStringLiteral("frxTc.fr3")));
            // No setData call, so frxDBrows is never provided and prepare must name it.
            break;
        case 4:
            writeFile(folder(), QStringLiteral("frxBad.fr3"),
                      "page size=A4\n# comment\nband title height=5\n  text x=0 y=0 w=5 h=5 colour=purplish | x\n");
            report.load(QStringLiteral("frxBad.fr3"));
            break;
        case 5:
            writeFile(folder(), QStringLiteral("frxBad.fr3"),
                      "page size=A4\nband title height=5\n  text x=0 y=0 w=5 h=5 | {{#a}} never closed\n");
            report.load(QStringLiteral("frxBad.fr3"));
            break;
        case 6:
            // The group key House is not a column of names(), so the error names both the field
            // and the dataset.
            writeFile(folder(), QStringLiteral("frxBad.fr3"),
                      "band group-header name=g for=rows by=House height=5\n"
                      "band data name=rows dataset=frxDBrows height=5\n");
            QVERIFY(report.load(QStringLiteral("frxBad.fr3")));
            report.setData(QStringLiteral("frxDBrows"), names(3));
            break;
        }
        // Export must fail before writing anything, and prepare must fail with the same message.
        const QString pdf = QDir(m_root.path()).filePath(QStringLiteral("never.pdf"));
        QVERIFY(!report.exportPdf(pdf));
        QVERIFY2(!QFile::exists(pdf), "nothing is half printed");
        QVERIFY(!report.prepare());
        for (const QString &mention : mentions)
            QVERIFY2(report.error().contains(mention), qPrintable(report.error()));
    }

    // 120 rows of 6 mm need 720 mm of page, far more than one A5 page holds inside its margins, so
    // the roster spreads over several pages; the check asks for at least three.
    void pagesCarryHeadersAndNumbers()
    {
        writeFile(folder(), QStringLiteral("frxRoster.fr3"), R"(
page size=A5 margins=10
band page-header height=8
  text x=0 y=0 w=128 h=6 bold | Roster of {{school_name}}
band page-footer height=6
  text x=0 y=0 w=128 h=5 align=right | Page {{page}} of {{pages}}
band data-header for=rows repeat=yes height=6
  text x=0 y=0 w=60 h=5 bold | Serial and name
band data name=rows dataset=frxDBrows height=6
  text x=0 y=0 w=100 h=6 | {{line}}. {{Name}}
band summary height=8
  text x=0 y=1 w=100 h=6 | Total {{count}}
)");
        PageReport report;
        report.setWorkingFolder(folder());
        QVERIFY(report.load(QStringLiteral("frxRoster.fr3")));
        report.setData(QStringLiteral("frxDBrows"), names(120));
        const QString pdf = QDir(m_root.path()).filePath(QStringLiteral("roster.pdf"));
        // exportPdf prepares the report itself; no separate prepare call is made here.
        QVERIFY2(report.exportPdf(pdf), qPrintable(report.error()));
        const QStringList pages = pdfPages(pdf);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        QString all;
        for (int p = 0; p < pages.size(); ++p) {
            const QString page = squeezed(pages.at(p));
            // Every page must show its own number and the total, the header with the school name,
            // and the data-header repeated by repeat=yes.
            QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())), qPrintable(page));
            QVERIFY2(page.contains(QLatin1String("Roster of Green Valley School")), qPrintable(page));
            QVERIFY2(page.contains(QLatin1String("Serial and name")), qPrintable(page));
            all += page;
        }
        // at moves forward to each match, so the serials must appear in order across page breaks;
        // {{line}} keeps counting from 1 through the whole list rather than restarting per page.
        int at = 0;
        for (int i = 1; i <= 120; ++i) {
            const QString line = QStringLiteral("%1. Student %2").arg(i).arg(i, 3, 10, QLatin1Char('0'));
            const int found = int(all.indexOf(line, at));
            QVERIFY2(found >= 0, qPrintable(line));
            at = found;
        }
        // The summary band prints once, after the last row, so it appears with the full count only
        // on the last page.
        QVERIFY(squeezed(pages.last()).contains(QLatin1String("Total 120")));
    }

    void groupsCountAndSum()
    {
        // Rows out of order: sort= puts them in class (as numbers) and
        // section order before the groups are formed.
        const RowListData rows({QStringLiteral("Class"), QStringLiteral("Section"), QStringLiteral("Name"),
                                QStringLiteral("fee")},
                               {{10, "A", "Zoya", 100.0},
                                {9, "B", "Ravi", 250.5},
                                {10, "A", "Aman", 100.0},
                                {9, "A", "Meera", 200.0},
                                {10, "B", "Kiran", 50.0},
                                {9, "B", "Arjun", 250.0}});
        // Group headers nest in the order declared: class outside section, and each footer is tied
        // to its header by for=. In the class header {{line}} counts class groups (1, 2) and
        // {{count}} is already that group's row count, so counts are known before the rows print.
        const auto prepared = prepareTemplate(R"(
band group-header name=class for=rows by=Class height=5
  text x=0 y=0 w=100 h=5 | Class {{line}}: {{Class}} ({{count}})
band group-header name=section for=rows by=Section height=5
  text x=0 y=0 w=100 h=5 | Section {{Section}}
band data name=rows dataset=frxDBrows sort=Class,Section,Name height=5
  text x=0 y=0 w=100 h=5 | {{Name}}
band group-footer for=section height=5
  text x=0 y=0 w=150 h=5 | {{Section}}: {{count}} students, {{#money}}{{#sum}}fee{{/sum}}{{/money}}
band group-footer for=class height=5
  text x=0 y=0 w=150 h=5 | Class {{Class}}: {{count}}
band summary height=5
  text x=0 y=0 w=100 h=5 | All: {{count}}, {{#money}}{{#sum}}fee{{/sum}}{{/money}}
)",
                                             [&](PageReport &r) { r.setData(QStringLiteral("frxDBrows"), rows); });
        QVERIFY(prepared);
        // Class 9 prints before class 10, so Class sorts as a number, not as text. Worked sums:
        // class 9 section B is 250.5 + 250 = 500.50, and the whole list is 100 + 250.5 + 100 + 200
        // + 50 + 250 = 950.50; within a section the names are sorted, as Arjun before Ravi shows.
        const QStringList expected{
            "Class 1: 9 (3)", "Section A", "Meera", "A: 1 students, 200.00",
            "Section B", "Arjun", "Ravi", "B: 2 students, 500.50", "Class 9: 3",
            "Class 2: 10 (3)", "Section A", "Aman", "Zoya", "A: 2 students, 200.00",
            "Section B", "Kiran", "B: 1 students, 50.00", "Class 10: 3",
            "All: 6, 950.50"};
        QCOMPARE(itemTexts(*prepared, 0), expected);
    }

    void hiddenBands_data()
    {
        // An empty band name leaves the template as written; visible=no keeps the extra band
        // hidden until setBandVisible shows it.
        QTest::addColumn<QString>("band");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("as written") << "" << false << QStringList{"Note", "Heading", "Asha", "Ravi"};
        QTest::newRow("hide a band") << "notes" << false << QStringList{"Heading", "Asha", "Ravi"};
        QTest::newRow("show a hidden band") << "extra" << true
                                            << QStringList{"Note", "Extra", "Heading", "Asha", "Ravi"};
        // Hiding the data band also drops the data-header tied to it by for=, leaving only the
        // title.
        QTest::newRow("hide a list with its heading") << "rows" << false << QStringList{"Note"};
    }

    void hiddenBands()
    {
        QFETCH(QString, band);
        QFETCH(bool, visible);
        QFETCH(QStringList, texts);
        const auto prepared = prepareTemplate(R"(
band title name=notes height=5
  text x=0 y=0 w=100 h=5 | Note
band title name=extra visible=no height=5
  text x=0 y=0 w=100 h=5 | Extra
band data-header for=rows height=5
  text x=0 y=0 w=100 h=5 | Heading
band data name=rows dataset=frxDBrows height=5
  text x=0 y=0 w=100 h=5 | {{Name}}
)",
                                             [&](PageReport &r) {
                                                 r.setData(QStringLiteral("frxDBrows"),
                                                           RowListData({"Name"}, {{"Asha"}, {"Ravi"}}));
                                                 // setBandVisible returns true for a band that
                                                 // exists; the unknown-band case is in
                                                 // errorsNameFileAndObject.
                                                 if (!band.isEmpty())
                                                     QVERIFY(r.setBandVisible(band, visible));
                                             });
        QVERIFY(prepared);
        QCOMPARE(itemTexts(*prepared, 0), texts);
    }

    void masterDetailFollowsLinks()
    {
        // Nobody has no group rows but still prints; an empty detail does not drop the master row.
        const RowListData students({"StudId", "Name"}, {{1, "Asha"}, {2, "Ravi"}, {3, "Nobody"}});
        // Field names differ only in case between levels (studid, StudId), and the links still
        // match, so link fields are compared without regard to case.
        const RowListData groups({"studid", "subgrpid", "SUBGROUP"},
                                 {{1, 10, "Languages"}, {1, 20, "Arts"}, {2, 10, "Languages"}});
        // Linked on two fields from two levels: the student and the group.
        const RowListData grades({"STUDID", "SUBGRPID", "SUBJDESC", "MARKS"},
                                 {{1, 10, "English", "A"},
                                  {2, 10, "English", "C"},
                                  {1, 20, "Drawing", "A"},
                                  {1, 10, "Hindi", "B"},
                                  {2, 20, "Drawing", "B"}}); // Ravi has no Arts group: not printed
        // link= lists detail=master pairs. The grades band matches both fields against the current
        // group row, which carries the student's id too. {{Name}} in the groups band is not a
        // groups column and so resolves from the master student row.
        const auto prepared = prepareTemplate(R"(
band data name=students dataset=frxDBstudents height=5
  text x=0 y=0 w=100 h=5 | {{Name}}
band data name=groups dataset=frxDBgroups master=students link=studid=StudId height=5
  text x=5 y=0 w=100 h=5 | {{SUBGROUP}} of {{Name}}
band data name=grades dataset=frxDBgrades master=groups link=STUDID=studid,SUBGRPID=subgrpid height=5
  text x=10 y=0 w=100 h=5 | {{SUBJDESC}} {{MARKS}}
)",
                                             [&](PageReport &r) {
                                                 r.setData(QStringLiteral("frxDBstudents"), students);
                                                 r.setData(QStringLiteral("frxDBgroups"), groups);
                                                 r.setData(QStringLiteral("frxDBgrades"), grades);
                                             });
        QVERIFY(prepared);
        // Details keep their data order within each master row: English before Hindi in Asha's
        // Languages group. Ravi's Drawing grade has no matching group row and is absent.
        const QStringList expected{"Asha",        "Languages of Asha", "English A", "Hindi B",
                                   "Arts of Asha", "Drawing A",        "Ravi",      "Languages of Ravi",
                                   "English C",   "Nobody"};
        QCOMPARE(itemTexts(*prepared, 0), expected);
    }

    void crossTable()
    {
        const RowListData marks({"SUBJDESC", "EXMDESC", "MARKS"}, {{"English", "Unit 1", 40},
                                                                   {"English", "Half yearly", 70},
                                                                   {"Maths", "Unit 1", 35},
                                                                   {"Science", "Half yearly", 60},
                                                                   {"Science", "Unit 1", 45}});
        // lines= makes one printed line per distinct SUBJDESC and columns= one column per distinct
        // EXMDESC. Items marked each-column repeat once per column, shifted by column-width rather
        // than their own w=20. Sums on a line add across its columns, while the footer's
        // each-column sums add down one column.
        const auto prepared = prepareTemplate(R"(
page size=A4 margins=10
band data-header for=marks height=6
  text x=0 y=0 w=40 h=6 | Subject
  text x=40 y=0 w=20 h=6 each-column | {{EXMDESC}}
band data name=marks dataset=frxDBmarks lines=SUBJDESC columns=EXMDESC column-width=25 height=6
  text x=0 y=0 w=40 h=6 | {{SUBJDESC}} ({{#sum}}MARKS{{/sum}})
  text x=40 y=0 w=20 h=6 each-column | {{MARKS}}
band data-footer for=marks height=6
  text x=0 y=0 w=40 h=6 | Total
  text x=40 y=0 w=20 h=6 each-column | {{#sum}}MARKS{{/sum}} in {{count}}
)",
                                             [&](PageReport &r) { r.setData(QStringLiteral("frxDBmarks"), marks); });
        QVERIFY(prepared);
        // Worked values: English 40 + 70 = 110; Unit 1 totals 40 + 35 + 45 = 120 over 3 subjects
        // and Half yearly 70 + 60 = 130 over 2. Maths has no Half yearly mark, so that cell prints
        // empty. Unit 1 comes before Half yearly, following the data rather than alphabetical
        // order.
        const QStringList expected{"Subject",     "Unit 1", "Half yearly", "English (110)", "40",       "70",
                                   "Maths (35)",  "35",     "",            "Science (105)", "45",       "60",
                                   "Total",       "120 in 3", "130 in 2"};
        QCOMPARE(itemTexts(*prepared, 0), expected);
        // The second column stands one column width to the right of the first.
        QRectF unit, half;
        for (const PageItem &item : prepared->pages.at(0)) {
            if (item.text == QLatin1String("Unit 1"))
                unit = item.rect;
            if (item.text == QLatin1String("Half yearly"))
                half = item.rect;
        }
        // The step between columns is column-width=25, not the item width of 20.
        QCOMPARE(half.x() - unit.x(), 25.0);
        QCOMPARE(unit.x(), 50.0); // left margin 10 + 40
    }

    void picturesFromFieldsAndFiles()
    {
        // A solid blue file picture, so the pixel check below can tell it from the photograph.
        QImage emblem(30, 30, QImage::Format_RGB32);
        emblem.fill(Qt::blue);
        QVERIFY(emblem.save(QDir(folder()).filePath(QStringLiteral("emblem.png"))));
        // Asha's photo comes from the PHOTO field as PNG bytes; Ravi's field is null.
        const RowListData students({"Name", "PHOTO"}, {{"Asha", pngBytes(Qt::darkGreen)}, {"Ravi", QVariant()}});
        writeFile(folder(), QStringLiteral("frxPictures.fr3"), R"(
page size=A5 margins=10
band title height=25
  picture x=0 y=0 w=20 h=20 file=emblem.png
  picture x=30 y=0 w=20 h=20 file=no-such-picture.png frame
band data name=rows dataset=frxDBrows height=30
  text x=0 y=0 w=60 h=6 | {{Name}}
  picture x=70 y=0 w=20 h=25 field=PHOTO frame
)");
        PageReport report;
        report.setWorkingFolder(folder());
        QVERIFY(report.load(QStringLiteral("frxPictures.fr3")));
        report.setData(QStringLiteral("frxDBrows"), students);
        const auto prepared = report.prepare();
        QVERIFY2(prepared, qPrintable(report.error()));
        const QString pdf = QDir(m_root.path()).filePath(QStringLiteral("pictures.pdf"));
        QString error;
        // Written from the already prepared pages, with the reason passed back through error.
        QVERIFY2(prepared->writePdf(pdf, &error), qPrintable(error));
        QCOMPARE(pdfImageCount(pdf), 2); // the emblem and Asha's photograph; a missing file draws nothing

        // The photograph is drawn in its box: the box's middle is its colour.
        const double dpi = 72;
        const QImage page = prepared->pageImage(0, dpi);
        // Converts millimetres to pixels at the given dpi, as mm / 25.4 * dpi. Worked: the photo
        // box middle is 10 margin + 70 + half of 20 = 90 mm across and 10 + 25 title + half of 25
        // = 47.5 mm down, which is about pixel (255, 135) at 72 dpi.
        auto pixel = [&](double xMm, double yMm) { return page.pixelColor(qRound(xMm / 25.4 * dpi), qRound(yMm / 25.4 * dpi)); };
        QCOMPARE(pixel(10 + 70 + 10, 10 + 25 + 12.5), QColor(Qt::darkGreen));
        // Middle of the emblem's 20 mm box, after the 10 mm margin.
        QCOMPARE(pixel(10 + 10, 10 + 10), QColor(Qt::blue));
        // Ravi's row is one 30 mm band lower; with a null field nothing is drawn in the box's
        // middle.
        QCOMPARE(pixel(10 + 70 + 10, 10 + 25 + 30 + 12.5), QColor(Qt::white)); // Ravi has none
    }

    void textFields_data()
    {
        // Each row gives the text of one title item, the single value of the field value, and the
        // text expected on the page.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const QDate born(2005, 5, 5);
        // money always shows two decimals, even for an integer value.
        QTest::newRow("money") << "{{#money}}value{{/money}}" << QVariant(1500) << "1500.00";
        QTest::newRow("money of a filled text") << "{{#money}}{{value}}{{/money}}" << QVariant(12.5) << "12.50";
        // The expected text comes from the same AmountInWords function, so this row checks that
        // words uses it with these arguments.
        QTest::newRow("words") << "{{#words}}value{{/words}}" << QVariant(1500.0) << AmountInWords(1500, true);
        QTest::newRow("date") << "{{value}}" << QVariant(born) << LocaleFormats::formatDate(born);
        QTest::newRow("long date") << "{{#longdate}}value{{/longdate}}" << QVariant(born) << "05 May 2005";
        // A date held as ISO text is read as a date before formatting.
        QTest::newRow("long date of text") << "{{#longdate}}value{{/longdate}}" << QVariant("2005-05-05") << "05 May 2005";
        // Age is measured against the fixed clock: a birth one day after the clock's day is still
        // short of the 15th birthday, and the row below, born on that day, reaches it.
        QTest::newRow("age on the day") << "{{#age}}value{{/age}}" << QVariant(QDate(2010, 9, 6)) << "14";
        QTest::newRow("age on the birthday") << "{{#age}}value{{/age}}" << QVariant(QDate(2010, 9, 5)) << "15";
        // A whole double prints without decimals; a fractional one keeps only its digits.
        QTest::newRow("whole number") << "{{value}}" << QVariant(12.0) << "12";
        QTest::newRow("fraction") << "{{value}}" << QVariant(45.5) << "45.5";
        QTest::newRow("flag") << "{{value}}" << QVariant(true) << "Yes";
        // {{#value}} prints its body only when value is set, {{^value}} only when it is empty, and
        // both are closed by {{/value}}.
        QTest::newRow("shown when set") << "{{#value}}Cheque {{value}}{{/value}}{{^value}}Cash{{/value}}"
                                        << QVariant("123456") << "Cheque 123456";
        QTest::newRow("other part when empty") << "{{#value}}Cheque {{value}}{{/value}}{{^value}}Cash{{/value}}"
                                               << QVariant("") << "Cash";
        QTest::newRow("null is empty") << "[{{value}}]" << QVariant() << "[]";
        QTest::newRow("field name in any case") << "{{VALUE}}-{{Value}}" << QVariant("x") << "x-x";
        // A field may be qualified with its dataset name.
        QTest::newRow("data name and field") << "{{frxDBrows.value}}" << QVariant("q") << "q";
        // An unknown name prints as nothing rather than stopping the report.
        QTest::newRow("unknown name") << "[{{nothing}}]" << QVariant("x") << "[]";
        // colhead comes from setVariable in the fill below, not from the row.
        QTest::newRow("variable") << "{{colhead}}" << QVariant() << "Unit 1";
        QTest::newRow("school") << "{{school_name}} / {{page_header}}" << QVariant()
                                << "Green Valley School / Hill Road, Shimla 171001";
        QTest::newRow("today") << "{{today}}" << QVariant() << LocaleFormats::formatDate(QDate(2025, 9, 5));
        // lines drops the separating commas and the trailing newline: "12 Asha\n,13 Ravi\n"
        // becomes "12 Asha\n13 Ravi".
        QTest::newRow("list lines") << "{{#lines}}value{{/lines}}" << QVariant("12 Asha\n,13 Ravi\n")
                                    << "12 Asha\n13 Ravi";
        // Nested helpers apply from the inside out: trim first, then upper.
        QTest::newRow("trim upper") << "{{#upper}}{{#trim}}{{value}}{{/trim}}{{/upper}}" << QVariant("  abc ")
                                    << "ABC";
    }

    void textFields()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // A zero-height data band is added so frxDBrows is bound and the title item can read its
        // single row's fields without the data band printing anything.
        const QByteArray tmpl = "band title height=10\n  text x=0 y=0 w=100 h=8 | " + text.toUtf8()
                                + "\nband data name=rows dataset=frxDBrows height=0\n";
        const auto prepared = prepareTemplate(tmpl, [&](PageReport &r) {
            r.setData(QStringLiteral("frxDBrows"), RowListData({"value"}, {{value}}));
            r.setVariable(QStringLiteral("colhead"), QStringLiteral("Unit 1"));
        });
        QVERIFY(prepared);
        // value(0) yields an empty string when nothing was printed, so a missing item fails the
        // comparison instead of crashing.
        QCOMPARE(itemTexts(*prepared, 0).value(0), expected);
    }

    void programTextsAreTakenLiterally()
    {
        const auto prepared = prepareTemplate(R"(
band title height=20
  text name=mmInfo x=0 y=0 w=100 h=8 | {{value}}
  text name=mmRich x=0 y=10 w=100 h=8 html | <b>{{value}}</b>
band data name=rows dataset=frxDBrows height=0
)",
                                             [&](PageReport &r) {
                                                 r.setData(QStringLiteral("frxDBrows"),
                                                           RowListData({"value"}, {{"<i>Asha & Co</i>"}}));
                                                 // Object names match without regard to case (mminfo
                                                 // for mmInfo), and text set from the program is
                                                 // printed as given, placeholders and percent sign
                                                 // included.
                                                 QVERIFY(r.setText(QStringLiteral("mminfo"), QStringLiteral("{{value}} 50%")));
                                             });
        QVERIFY(prepared);
        const QStringList texts = itemTexts(*prepared, 0);
        QCOMPARE(texts.value(0), QStringLiteral("{{value}} 50%"));
        // Values put into rich text are shown as written, not read as tags.
        QCOMPARE(texts.value(1), QStringLiteral("<b>&lt;i&gt;Asha &amp; Co&lt;/i&gt;</b>"));
    }

    // wrap grow lets the text grow past h=6, the band grows with it and the next row starts at its
    // new foot; the stretch rule grows to the same foot.
    void growingTextPushesTheNextRowDown()
    {
        const QString longText = QStringLiteral("A long address that cannot fit on one line of a narrow column "
                                                "and so takes several lines of the page");
        const auto prepared = prepareTemplate(R"(
page size=A4 margins=10
band data name=rows dataset=frxDBrows height=6
  text x=0 y=0 w=30 h=6 wrap grow | {{value}}
  line x1=40 y1=0 x2=40 y2=6 stretch
)",
                                             [&](PageReport &r) {
                                                 r.setData(QStringLiteral("frxDBrows"),
                                                           RowListData({"value"}, {{longText}, {"short"}, {"end"}}));
                                             });
        QVERIFY(prepared);
        QVector<QRectF> texts;
        QVector<QLineF> rules;
        for (const PageItem &item : prepared->pages.at(0)) {
            if (item.kind == PageItem::Kind::Text)
                texts.append(item.rect);
            else if (item.kind == PageItem::Kind::Line)
                rules.append(item.line);
        }
        QCOMPARE(texts.size(), 3);
        // More than 12 mm is more than twice the written 6 mm height, so the text took several
        // lines.
        QVERIFY2(texts[0].height() > 12, "the long text is several lines high");
        QCOMPARE(texts[1].y(), texts[0].bottom());
        QCOMPARE(texts[1].height(), 6.0);
        // Rows after the grown one keep their written 6 mm height.
        QCOMPARE(texts[2].y(), texts[1].y() + 6);
        QCOMPARE(rules[0].y2(), texts[0].bottom()); // a stretched rule reaches the grown band's foot
    }

    void cardsSideBySide()
    {
        // across=2 places two rows side by side 95 mm apart. A4's 297 mm less 20 mm of margins
        // holds four 60 mm rows, so eight cards fit on a page and the ninth starts page two.
        const auto prepared = prepareTemplate(R"(
page size=A4 margins=10
band data name=rows dataset=frxDBrows across=2 across-width=95 height=60
  text x=0 y=0 w=80 h=6 | {{Name}}
)",
                                             [&](PageReport &r) { r.setData(QStringLiteral("frxDBrows"), names(9)); });
        QVERIFY(prepared);
        QCOMPARE(prepared->pageCount(), 2); // four rows of two a page
        QVector<QPointF> places;
        for (const PageItem &item : prepared->pages.at(0))
            places.append(item.rect.topLeft());
        // x is 10 margin or 10 + 95 = 105; y steps by the 60 mm band height from the 10 mm margin.
        const QVector<QPointF> expected{{10, 10}, {105, 10}, {10, 70}, {105, 70},
                                        {10, 130}, {105, 130}, {10, 190}, {105, 190}};
        QCOMPARE(places, expected);
        QCOMPARE(itemTexts(*prepared, 1), QStringList{"Student 009"});
    }

    void installNeverOverwritesTheSchoolsCopies()
    {
        QTemporaryDir target;
        // Present only in upper case; the installer must treat it as frxTc.fr3 already installed.
        writeFile(target.path(), QStringLiteral("FRXTC.FR3"), "# the school's own certificate\n");
        writeFile(target.path(), QStringLiteral("frxFeeRec.fr3"), "# edited receipt\n");
        QStringList installed;
        QString error;
        // installed lists only the files actually written, so both existing copies are left out of
        // it.
        QVERIFY2(installTemplates(target.path(), &installed, &error), qPrintable(error));
        const QStringList shipped = shippedTemplateNames();
        QVERIFY(shipped.contains(QStringLiteral("frxTc.fr3")));
        QCOMPARE(installed.size(), shipped.size() - 2);
        QVERIFY(!installed.contains(QStringLiteral("frxTc.fr3")));
        QVERIFY(!installed.contains(QStringLiteral("frxFeeRec.fr3")));
        // Either no lower-case copy was written, or on a file system that ignores case it is the
        // school's short file, well under 40 bytes, not a shipped template.
        QVERIFY(!QFile::exists(QDir(target.path()).filePath(QStringLiteral("frxTc.fr3")))
                || QFileInfo(QDir(target.path()).filePath(QStringLiteral("frxTc.fr3"))).size() < 40);
        QFile edited(QDir(target.path()).filePath(QStringLiteral("frxFeeRec.fr3")));
        QVERIFY(edited.open(QIODevice::ReadOnly));
        QCOMPARE(edited.readAll(), QByteArray("# edited receipt\n"));
        // Installed copies belong to the school: it may edit them.
        QVERIFY(QFileInfo(QDir(target.path()).filePath(QStringLiteral("frxbirth.fr3"))).isWritable());

        // A second run finds every template present and installs none; a target folder that does
        // not exist makes the call fail.
        installed.clear();
        QVERIFY(installTemplates(target.path(), &installed, &error));
        QVERIFY(installed.isEmpty());
        QVERIFY(!installTemplates(QDir(target.path()).filePath(QStringLiteral("no-such-folder")), &installed, &error));
    }

    void screenDatasetsAsReportData()
    {
        TestDatabase db;
        QString error;
        QVERIFY2(db.create(QStringLiteral("reportdata"), &error), qPrintable(error));
        QSqlQuery query(db.connection());
        for (const char *sql : {"CREATE TABLE rep_cls (CLCODE INT PRIMARY KEY, CLCAPTION VARCHAR(20))",
                                "CREATE TABLE rep_std (STUDID INT PRIMARY KEY, CLCODE INT, NAME VARCHAR(40))",
                                "INSERT INTO rep_cls VALUES (1, 'STD-I'), (2, 'STD-II')",
                                "INSERT INTO rep_std VALUES (11, 1, 'Asha'), (12, 2, 'Ravi'), (13, 1, 'Meera')"})
            QVERIFY2(query.exec(QString::fromLatin1(sql)), qPrintable(query.lastError().text()));

        Dataset classes(db.connection());
        classes.setQuery(QStringLiteral("SELECT CLCODE, CLCAPTION FROM rep_cls ORDER BY CLCODE"));
        Dataset students(db.connection());
        students.setQuery(QStringLiteral("SELECT STUDID, CLCODE, NAME FROM rep_std"));
        students.setOrderBy(QStringLiteral("STUDID"));
        // Links students to the current class row by CLCODE; the report relies on this link
        // because the template gives no link=.
        students.setMaster(&classes, {{QStringLiteral("CLCODE"), QStringLiteral("CLCODE")}});
        QVERIFY2(classes.open(), qPrintable(classes.lastError()));
        QVERIFY2(students.open(), qPrintable(students.lastError()));
        // Moves the screen's class dataset to its last row, so the check at the end can see that
        // the position is restored after printing.
        QVERIFY(classes.last());

        // No link= in the template: the screen's own master/detail decides.
        const auto prepared = prepareTemplate(R"(
band data name=classes dataset=frxDBclasses height=5
  text x=0 y=0 w=100 h=5 | {{clcaption}}
band data name=students dataset=frxDBstudents master=classes height=5
  text x=5 y=0 w=100 h=5 | {{studid}} {{name}}
)",
                                             [&](PageReport &r) {
                                                 r.setData(QStringLiteral("frxDBclasses"), &classes);
                                                 r.setData(QStringLiteral("frxDBstudents"), &students);
                                             });
        QVERIFY(prepared);
        // Each class prints its own students in STUDID order: 11 and 13 under STD-I, 12 under
        // STD-II.
        QCOMPARE(itemTexts(*prepared, 0), (QStringList{"STD-I", "11 Asha", "13 Meera", "STD-II", "12 Ravi"}));
        // Row 1 is the last of the two class rows, where the dataset stood before preparing.
        QCOMPARE(classes.currentRow(), 1); // the screen's position is given back
    }
};

QTEST_MAIN(TestPageReport)
#include "tst_pagereport.moc"
