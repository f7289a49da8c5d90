// Class lists: the bound selection and filters, roll-number allocation by
// name, the dot-matrix text and the page forms; the printed student lists.

#include "ReportTestSupport.h"
#include "TestDatabase.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"
#include "reports/logic/classlists/ClassList.h"
#include "reports/logic/studentlists/StudentLists.h"
#include "settings/AppSettings.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

namespace {

// Class 5 section A holds Zoya, Aman, Meera and Bina, whose NSO is 1. Section B holds Dev, and
// class 6 holds Ishaan and a student with CATCODE 0, which has no catgrmast row. Roll numbers 7,
// 3, 9 and 5 are out of name order, so allocation visibly renumbers. Meera's caste contains an
// SQL-escaped quote and her house is NULL.
const char *const fixture[] = {
    "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (5, 'STD.V', 'Class Five'), (6, 'STD. VI', 'Class Six')",
    "INSERT INTO fee_prof (code, descr) VALUES (1, 'General')",
    "INSERT INTO catgrmast (CATCODE, DESCR) VALUES (1, 'Regular'), (2, 'Free ship'), (3, 'Staff ward')",
    "INSERT INTO studmast (STUDID, ADMNO, NAME, FNAME, DOB, CLCODE, SECTION, SEX, CASTE, CATCODE, FEE_PROF_CODE,"
    " ROLLNO, NSO, HOUSE, LADDR) VALUES"
    " (1, '501', 'Zoya Ansari', 'Imran Ansari', '2016-01-30', 5, 'A', 'F', 'SC', 1, 1, 7, 0, 'Red', 'Lake Road'),"
    " (2, '502', 'Aman Verma', 'Raj Verma', '2015-08-12', 5, 'A', 'M', 'General', 2, 1, 3, 0, 'Blue', 'Hill Street'),"
    " (3, '503', 'Meera Iyer', 'Ravi Iyer', '2015-05-05', 5, 'A', 'F', 'O''Neil', 1, 1, 9, 0, NULL, 'Mall Road'),"
    " (4, '504', 'Bina Das', 'Tapan Das', '2015-02-02', 5, 'A', 'F', 'SC', 1, 1, 5, 1, 'Red', 'Station Road'),"
    " (5, '601', 'Dev Rao', 'Kiran Rao', '2014-03-03', 5, 'B', 'M', 'General', 3, 1, 1, 0, 'Blue', 'Market'),"
    " (6, '602', 'Ishaan Mehta', 'Anil Mehta', '2014-04-04', 6, 'A', 'M', 'General', 1, 1, 1, 0, 'Red', 'Church Lane'),"
    " (7, '603', 'Old Student', 'Someone', '2010-04-04', 6, 'A', 'M', 'General', 0, 1, 2, 0, 'Red', 'Gone')",
};

// Class 5 section A with every other filter set to "ALL". The caption is given apart from the code
// because the printed titles use it.
ClassListRequest classFiveA()
{
    ClassListRequest request;
    request.classCode = 5;
    request.classCaption = QStringLiteral("STD.V");
    request.section = QStringLiteral("A");
    request.gender = request.caste = request.category = QStringLiteral("ALL");
    return request;
}

// Maps each student's first name to ROLLNO. The fixture's first names are unique, so no entry is
// overwritten.
QMap<QString, int> rollNumbers(QSqlDatabase db)
{
    QMap<QString, int> numbers;
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT NAME, ROLLNO FROM studmast"));
    while (query.next())
        numbers.insert(query.value(0).toString().section(QLatin1Char(' '), 0, 0), query.value(1).toInt());
    return numbers;
}

// First names in row order, so comparisons check the list order as well as its members.
QStringList names(const RowListData &rows)
{
    QStringList list;
    for (int row = 0; row < rows.rowCount(); ++row)
        list << rows.value(row, QStringLiteral("Name")).toString().section(QLatin1Char(' '), 0, 0);
    return list;
}

} // namespace

class TestClassLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void allocationNumbersByName();
    void allocationFollowsTheFilters();
    void allocationNeedsClassAndSection();
    void filters_data();
    void filters();
    void dotMatrixText();
    void pageForms_data();
    void pageForms();
    void studentLists();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    TestDatabase m_db;
    std::unique_ptr<ScopedClock> m_clock;
    QTemporaryDir m_folder;
};

// Writes the school name into a settings file in the temporary folder. dotMatrixText opens the
// same file and expects the name in the header.
void TestClassLists::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("classlists"), &error), qPrintable(error));
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
    QStringList installed;
    QVERIFY2(installTemplates(m_folder.path(), &installed, &error), qPrintable(error));
    AppSettings settings(QDir(m_folder.path()).filePath(AppSettings::defaultFileName()));
    settings.setText(SettingKeys::SchoolName, QStringLiteral("Green Valley School"));
}

// Reloading the fixture undoes the roll numbers changed by the allocation slots.
void TestClassLists::init()
{
    QSqlQuery query(db());
    for (const char *table : {"studmast", "clmast", "fee_prof", "catgrmast"})
        QVERIFY(query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    for (const char *statement : fixture)
        QVERIFY2(query.exec(QString::fromLatin1(statement)), qPrintable(query.lastError().text()));
}

// Allocation in class 5 section A numbers Aman, Meera and Zoya 1 to 3 by name. The NSO student and
// section B are left alone. read then lists them in the new roll-number order.
void TestClassLists::allocationNumbersByName()
{
    ClassListRequest request = classFiveA();
    request.allocateRollNumbers = true;
    int numbered = 0;
    QString error;
    QVERIFY2(ClassList::allocateRollNumbers(db(), request, &numbered, &error), qPrintable(error));
    QCOMPARE(numbered, 3);
    const auto numbers = rollNumbers(db());
    QCOMPARE(numbers.value(QStringLiteral("Aman")), 1);
    QCOMPARE(numbers.value(QStringLiteral("Meera")), 2);
    QCOMPARE(numbers.value(QStringLiteral("Zoya")), 3);
    QCOMPARE(numbers.value(QStringLiteral("Bina")), 5); // NSO: not in the class list, keeps her number
    QCOMPARE(numbers.value(QStringLiteral("Dev")), 1);  // another section

    RowListData rows;
    QVERIFY2(ClassList::read(db(), request, &rows, &error), qPrintable(error));
    QCOMPARE(names(rows), (QStringList{"Aman", "Meera", "Zoya"}));
}

// Only the rows passing the gender filter are renumbered. The count pointer may be null.
void TestClassLists::allocationFollowsTheFilters()
{
    ClassListRequest request = classFiveA();
    request.gender = QStringLiteral("FEMALE");
    request.allocateRollNumbers = true;
    QString error;
    QVERIFY2(ClassList::allocateRollNumbers(db(), request, nullptr, &error), qPrintable(error));
    const auto numbers = rollNumbers(db());
    QCOMPARE(numbers.value(QStringLiteral("Meera")), 1);
    QCOMPARE(numbers.value(QStringLiteral("Zoya")), 2);
    QCOMPARE(numbers.value(QStringLiteral("Aman")), 3); // the boy keeps his number
}

// Without a section the allocation is refused with the fixed message, and no roll number changes.
void TestClassLists::allocationNeedsClassAndSection()
{
    ClassListRequest request = classFiveA();
    request.section.clear();
    request.allocateRollNumbers = true;
    QString error;
    QVERIFY(!ClassList::allocateRollNumbers(db(), request, nullptr, &error));
    QCOMPARE(error, ClassList::allocationRefusedMessage());
    QCOMPARE(rollNumbers(db()).value(QStringLiteral("Zoya")), 7);
}

// Expected names follow roll-number order: Ishaan 1, Dev 1, Aman 3, Bina 5, Zoya 7, Meera 9.
void TestClassLists::filters_data()
{
    QTest::addColumn<int>("classCode");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("caste");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("expected");
    const int general = int(ClassListRequest::Form::General);
    QTest::newRow("class and section") << 5 << "A" << "ALL" << "ALL" << "ALL" << general
                                       << QStringList{"Aman", "Zoya", "Meera"};
    // Class only: section B's Dev is included.
    QTest::newRow("class only") << 5 << "" << "ALL" << "ALL" << "ALL" << general
                                << QStringList{"Dev", "Aman", "Zoya", "Meera"};
    // Class code 0 means any class. Ishaan is included, but not the CATCODE 0 student.
    QTest::newRow("section only") << 0 << "A" << "ALL" << "ALL" << "ALL" << general
                                  << QStringList{"Ishaan", "Aman", "Zoya", "Meera"};
    QTest::newRow("boys") << 5 << "A" << "MALE" << "ALL" << "ALL" << general << QStringList{"Aman"};
    QTest::newRow("caste with a quote") << 5 << "A" << "ALL" << "O'Neil" << "ALL" << general << QStringList{"Meera"};
    // The category is matched by catgrmast description, so "Free ship" selects CATCODE 2.
    QTest::newRow("category") << 5 << "" << "ALL" << "ALL" << "Free ship" << general << QStringList{"Aman"};
    // Caste text shaped like SQL is matched as a plain value and finds nobody.
    QTest::newRow("caste as sql") << 5 << "A" << "ALL" << "x' OR '1'='1" << "ALL" << general << QStringList{};
    QTest::newRow("nso form") << 5 << "A" << "ALL" << "ALL" << "ALL" << int(ClassListRequest::Form::Nso)
                              << QStringList{"Bina"};
    // Unlike the general form, the identity-card form includes the NSO student.
    QTest::newRow("id cards: base table") << 5 << "A" << "ALL" << "ALL" << "ALL"
                                          << int(ClassListRequest::Form::IdCard)
                                          << QStringList{"Aman", "Bina", "Zoya", "Meera"};
}

// Builds the request from scratch, leaving the caption and printer at their defaults, since only
// the selected rows are checked.
void TestClassLists::filters()
{
    QFETCH(int, classCode);
    QFETCH(QString, section);
    QFETCH(QString, gender);
    QFETCH(QString, caste);
    QFETCH(QString, category);
    QFETCH(int, form);
    QFETCH(QStringList, expected);
    ClassListRequest request;
    request.classCode = classCode;
    request.section = section;
    request.gender = gender;
    request.caste = caste;
    request.category = category;
    request.form = ClassListRequest::Form(form);
    RowListData rows;
    QString error;
    QVERIFY2(ClassList::read(db(), request, &rows, &error), qPrintable(error));
    QCOMPARE(names(rows), expected);
}

void TestClassLists::dotMatrixText()
{
    QSqlQuery(db()).exec(QStringLiteral("UPDATE studmast SET NAME = 'Meera Lakshmi Subramaniam Iyengar' WHERE STUDID = 3"));
    AppSettings settings(QDir(m_folder.path()).filePath(AppSettings::defaultFileName()));
    ClassListRequest request = classFiveA();
    RowListData rows;
    QString error;
    QVERIFY2(ClassList::read(db(), request, &rows, &error), qPrintable(error));
    const QStringList wide = ClassList::textLines(request, rows, settings, QStringLiteral("Annual list"));
    // The header begins with the escape byte followed by "C", then the school name from the
    // settings file.
    QVERIFY(wide[0].startsWith(QStringLiteral("\x1b" "C")));
    QVERIFY(wide[0].contains(QStringLiteral("Green Valley School")));
    QCOMPARE(wide[2], QStringLiteral("Date :") + LocaleFormats::formatDate(QDate(2026, 12, 5)));
    QCOMPARE(wide[6], QString(82, QLatin1Char('=')));
    QCOMPARE(wide[7], QStringLiteral("   502    3 Aman Verma                     Raj Verma                      ")
                          + LocaleFormats::formatDate(QDate(2015, 8, 12)).leftJustified(10));
    // The long name pushes the father's name to the right instead of being cut.
    QVERIFY(wide[9].contains(QStringLiteral("Meera Lakshmi Subramaniam Iyengar Ravi Iyer")));
    QCOMPARE(wide.last(), QStringLiteral("Total number of students : 3"));

    // The teachers form uses a 52-column rule and drops the father's name.
    request.form = ClassListRequest::Form::Teachers;
    const QStringList narrow = ClassList::textLines(request, rows, settings, QString());
    QCOMPARE(narrow[6], QString(52, QLatin1Char('=')));
    QVERIFY(!narrow[7].contains(QStringLiteral("Raj Verma")));
}

// The substrings each page form must show for class 5 section A, including the caption, school
// name, a student and, for id cards, an address.
void TestClassLists::pageForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("general") << int(ClassListRequest::Form::General)
                             << QStringList{"Class List of STD.V A", "Father's Name", "Raj Verma",
                                            "Total Number of students in this class is 3"};
    QTest::newRow("teachers") << int(ClassListRequest::Form::Teachers)
                              << QStringList{"Green Valley School", "Class List of STD.V A", "Aman Verma"};
    QTest::newRow("extended") << int(ClassListRequest::Form::Extended)
                              << QStringList{"Green Valley School", "Class list STD.V A", "Zoya Ansari"};
    QTest::newRow("id cards") << int(ClassListRequest::Form::IdCard)
                              << QStringList{"IDENTITY CARD", "Bina Das", "STD.V", "Station Road"};
}

// Renders each form to PDF through the inkjet path and checks its texts. It then clears the
// section: setUpReport must fail for the extended and id-card forms but still succeed for the
// general and teachers forms.
void TestClassLists::pageForms()
{
    QFETCH(int, form);
    QFETCH(QStringList, texts);
    ClassListRequest request = classFiveA();
    request.printer = ClassListRequest::Printer::InkJet;
    request.form = ClassListRequest::Form(form);
    auto rows = std::make_shared<RowListData>();
    QString error;
    QVERIFY2(ClassList::read(db(), request, rows.get(), &error), qPrintable(error));
    PageReport report;
    report.setWorkingFolder(m_folder.path());
    QVERIFY2(ClassList::setUpReport(report, request, rows, QStringLiteral("Green Valley School"), &error),
             qPrintable(error));
    const QString pdf = m_folder.filePath(QStringLiteral("list.pdf"));
    QVERIFY2(report.exportPdf(pdf), qPrintable(report.error()));
    const QString pages = reporttest::squeezed(reporttest::pdfPages(pdf).join(QLatin1Char('\n')));
    for (const QString &text : texts)
        QVERIFY2(pages.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + pages));

    // The template forms need a class and a section.
    request.section.clear();
    PageReport other;
    other.setWorkingFolder(m_folder.path());
    const bool needsBoth = form == int(ClassListRequest::Form::Extended) || form == int(ClassListRequest::Form::IdCard);
    QCOMPARE(ClassList::setUpReport(other, request, rows, QString(), &error), !needsBoth);
}

// Moves Meera to section B. The totals count the NSO student in section A (3) and leave the
// CATCODE 0 student out of the grand total. The house-wise list shows every row, including the
// student with a NULL house.
void TestClassLists::studentLists()
{
    QSqlQuery(db()).exec(QStringLiteral("UPDATE studmast SET SECTION = 'B' WHERE STUDID = 3"));
    PageReport totals;
    totals.setWorkingFolder(m_folder.path());
    QString error;
    QVERIFY2(studentlists::setUpReport(db(), studentlists::List::ClassSectionTotals, totals, &error),
             qPrintable(error));
    QString pdf = m_folder.filePath(QStringLiteral("totals.pdf"));
    QVERIFY2(totals.exportPdf(pdf), qPrintable(totals.error()));
    QString text = reporttest::squeezed(reporttest::pdfPages(pdf).join(QLatin1Char('\n')));
    // Class Five: section A with Aman, Zoya, Bina; B with Meera and Dev.
    QVERIFY2(text.contains(QStringLiteral("Number of Student in Section: A : 3")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Number of Student in Section: B : 2")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Number of Student in Class : Class Five : 5")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Total Number of Student : 6")), qPrintable(text)); // not the old student

    PageReport houses;
    houses.setWorkingFolder(m_folder.path());
    QVERIFY2(studentlists::setUpReport(db(), studentlists::List::HouseWise, houses, &error), qPrintable(error));
    pdf = m_folder.filePath(QStringLiteral("houses.pdf"));
    QVERIFY2(houses.exportPdf(pdf), qPrintable(houses.error()));
    text = reporttest::squeezed(reporttest::pdfPages(pdf).join(QLatin1Char('\n')));
    QVERIFY2(text.contains(QStringLiteral("House Wise Student List")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Old Student")), qPrintable(text)); // every student row
    QVERIFY2(text.contains(QStringLiteral("Meera Iyer")), qPrintable(text)); // in the group without a house
}

QTEST_MAIN(TestClassLists)
#include "tst_classlists.moc"
