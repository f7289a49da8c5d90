// Every layout the program ships, checked as printed: no two texts of a band
// drawn over each other, no caption cut by its box, nothing past the paper.

#include "reports/logic/TemplateFiles.h"
#include "reports/logic/TemplateLayoutCheck.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

// Each layout the program carries is loaded, shipped ones from disk and built-in ones from code,
// and passed to TemplateLayoutCheck. The test expects no problems for any of them. A hand-written
// fixture then shows that the checker reports each kind of fault.
class TestTemplateLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // installTemplates writes the shipped templates into the temporary folder, so layoutIsClean
    // can load them by name from m_folder. The list of installed files is not used afterwards.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QStringList installed;
        QString error;
        QVERIFY2(installTemplates(m_folder.path(), &installed, &error), qPrintable(error));
    }

    // There is one row per shipped template name with builtin false, then one row for each of the
    // four built-in reports with builtin true. Each row is named after its template.
    void layoutIsClean_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("builtin");
        for (const QString &name : shippedTemplateNames())
            QTest::newRow(qPrintable(name)) << name << false;
        for (const char *name : {BuiltinReports::GeneralClassList, BuiltinReports::TeachersClassList,
                                 BuiltinReports::HouseWiseList, BuiltinReports::ClassSectionTotals})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
    }

    void layoutIsClean()
    {
        QFETCH(QString, name);
        QFETCH(bool, builtin);
        QString error;
        // builtin decides whether the layout is built in code or read from m_folder. Either call
        // returns nothing and fills error on failure, and QVERIFY2 then shows that error.
        const auto layout = builtin ? builtinTemplate(name, &error) : loadTemplate(name, m_folder.path(), &error);
        QVERIFY2(layout, qPrintable(error));
        const QStringList problems = TemplateLayoutCheck::problems(*layout);
        // The problems are joined one per line, so a failing layout reports all of its faults in
        // one run.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The check itself: a fixture with each fault once.
    void findsEachKindOfFault()
    {
        // The page is A4 portrait with 10 mm margins, so the printable width is 210 - 2×10 = 190
        // mm. "Sex" sits in a 3 mm box and is bold. "Roll No." spans 20–50 mm and overlaps "Name"
        // at 40 mm. "Phone" spans 180–200 mm, past 190. The two data-band boxes at 0–30 and 30–60
        // only touch, so they add nothing.
        const QString text = QStringLiteral(
            "page size=A4 orientation=portrait margins=10\n"
            "band data-header for=rows height=6\n"
            "  text x=0 y=0 w=3 h=5 bold | Sex\n"
            "  text x=20 y=0 w=30 h=5 | Roll No.\n"
            "  text x=40 y=0 w=30 h=5 | Name\n"
            "  text x=180 y=0 w=20 h=5 | Phone\n"
            "band data name=rows dataset=d height=5\n"
            "  text x=0 y=0 w=30 h=5 | {{Name}}\n"
            "  text x=30 y=0 w=30 h=5 | {{Class}}\n");
        QString error;
        const auto layout = PageReportTemplate::parse(text, QStringLiteral("t.fr3"), &error);
        QVERIFY2(layout, qPrintable(error));
        const QStringList problems = TemplateLayoutCheck::problems(*layout);
        // Exactly three problems, one per fault, in the order of the text lines. Each problem
        // names the file given to parse and the 1-based line of the text.
        QCOMPARE(problems.size(), 3);
        QVERIFY2(problems.at(0).startsWith(QStringLiteral("t.fr3 line 3 (\"Sex\"): the text needs")), qPrintable(problems.at(0)));
        QVERIFY2(problems.at(1).contains(QStringLiteral("line 4 (\"Roll No.\") overlaps line 5 (\"Name\")")), qPrintable(problems.at(1)));
        QVERIFY2(problems.at(2).contains(QStringLiteral("past the printable width of 190.0 mm")), qPrintable(problems.at(2)));
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestTemplateLayout)
#include "tst_templatelayout.moc"
