// The text report card, line by line, on a small class (ExamFixture.h):
// the screen form and the dot-matrix form, and the worked cases of marks,
// averages and totals.

#include "ExamFixture.h"
#include "TestDatabase.h"

#include "core/LocaleFormats.h"
#include "exams/logic/ReportCardData.h"
#include "exams/logic/ReportCardText.h"

#include <QtTest>

using namespace edvora;

namespace {

QString r12(const QString &text)
{
    return text.rightJustified(12);
}

// A mark cell: the text left-aligned in 8, right-aligned in 12.
QString cell(const QString &text)
{
    return r12(text.leftJustified(8));
}

const QString blank12(12, QLatin1Char(' '));
const QChar esc(0x1b);

} // namespace

class TestReportCardText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void screenCardLineByLine();
    void dotMatrixCardLineByLine();
    void workedCases_data();
    void workedCases();
    void scopeAndNoExam();

private:
    QStringList cardLines(const ReportCardScope &scope, const ReportCardOptions &options, QString *error = nullptr);

    TestDatabase m_db;
};

void TestReportCardText::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("reportcardtext"), &error), qPrintable(error));
    QCOMPARE(examfixture::load(m_db.connection()), QString());
}

void TestReportCardText::init()
{
    QCOMPARE(examfixture::select(m_db.connection(), QStringLiteral("1, 2, 3")), QString());
}

QStringList TestReportCardText::cardLines(const ReportCardScope &scope, const ReportCardOptions &options,
                                          QString *error)
{
    ReportCardRun run;
    QString message;
    if (!ReportCardRun::load(m_db.connection(), scope, 4, &run, &message)) {
        if (error)
            *error = message;
        return {};
    }
    return ReportCardText::build(run, options).split(QStringLiteral("\r\n"));
}

void TestReportCardText::screenCardLineByLine()
{
    const QStringList lines = cardLines({1, QStringLiteral("A"), 101}, {});
    const QString dob = LocaleFormats::formatDate(QDate(2015, 3, 4)).leftJustified(10);
    const QStringList card{
        QStringLiteral(" Name : <b>ASHA RAO</b>    Roll No.: <b>1</b>   Adm. No.: <b>A101</b>"),
        QString(),
        QStringLiteral(" Class : <b>V</b> <b>A</b>     DoB : ") + dob + QStringLiteral("  Academic Year : 2026-2027"),
        QString(),
        QStringLiteral("                Marks     ") + r12(QStringLiteral("Unit 1")) + r12(QStringLiteral("Half Yrly"))
            + r12(QStringLiteral("Unit 2")),
        QStringLiteral("           Tot.Marks           "),
        // The first group has no heading of its own: the column header names it.
        QStringLiteral(" English        [100]     ") + cell(QStringLiteral("Absent")) + cell(QStringLiteral("40"))
            + cell(QStringLiteral("50")) + r12(QStringLiteral("30")) + r12(QStringLiteral("Unit 1")),
        // Ids 6 to 8 are class VI's: the group is written again before 9.
        QStringLiteral("<b>Scholastic</b>"),
        QStringLiteral(" Maths          [ 50]     ") + cell(QStringLiteral("72.5")) + cell(QStringLiteral("72.5"))
            + cell(QStringLiteral("0")) + r12(QStringLiteral("48")) + blank12,
        QStringLiteral("<b>Co-Scholastic</b>"),
        // A graded subject's sum is negative: no average.
        QStringLiteral(" Art            [   ]     ") + cell(QStringLiteral("A")) + cell(QStringLiteral("A"))
            + cell(QStringLiteral("A+")) + blank12 + r12(QStringLiteral("Half Yrly")),
        // Totals of the marks of 0 and more, rounded half to even:
        // 72.5 -> 72, 40 + 72.5 = 112.5 -> 112, 50; (72 + 112 + 50) / 3 = 78.
        QStringLiteral(" Total                    ") + r12(QStringLiteral("72")) + r12(QStringLiteral("112"))
            + r12(QStringLiteral("50")) + r12(QStringLiteral("78")),
    };
    QCOMPARE(lines.mid(0, card.size()), card);
    // Filled to 50 lines: 18 + 3 rows + 4 group changes (6, 9, 10, 12) = 25
    // counted, so a break and 25 more, then nothing else.
    QCOMPARE(lines.size(), card.size() + 26 + 1);
    for (int i = int(card.size()); i < lines.size(); ++i)
        QCOMPARE(lines.at(i), QString());
}

void TestReportCardText::dotMatrixCardLineByLine()
{
    ReportCardOptions options;
    options.dotMatrix = true;
    options.linesPerPage = 36;
    options.spacing = ReportCardOptions::OneAndHalf; // 36 * 12 / 18 = 24 lines, fewer than the card's 25
    const QString boldOn = QString(esc) + QLatin1Char('E');
    const QString boldOff = QString(esc) + QLatin1Char('F');
    const QString condensedOn = QString(esc) + QChar(0x0f);
    const QString condensedOff = QString(esc) + QChar(0x12);

    const QStringList lines = cardLines({1, QString(), 101}, options);
    QVERIFY(lines.size() > 12);
    QCOMPARE(lines.at(0), QStringLiteral(" Name : ASHA RAO      Roll No.: 1    Adm. No.: A101   "));
    QCOMPARE(lines.at(4), condensedOn + QStringLiteral("                Marks     ") + boldOn
                              + r12(QStringLiteral("Unit 1")) + r12(QStringLiteral("Half Yrly"))
                              + r12(QStringLiteral("Unit 2")) + QStringLiteral("Aggr. Rank in section") + boldOff);
    QCOMPARE(lines.at(5), condensedOn + QStringLiteral("           Tot.Marks           ") + boldOff);
    QCOMPARE(lines.at(6), boldOn + QStringLiteral(" English        [100]     ") + boldOff
                              + cell(QStringLiteral("Absent")) + cell(QStringLiteral("40")) + cell(QStringLiteral("50"))
                              + boldOn + r12(QStringLiteral("30")) + r12(QStringLiteral("Unit 1")) + boldOff);
    QCOMPARE(lines.at(7), QStringLiteral("Scholastic"));
    QCOMPARE(lines.at(8), boldOn + QStringLiteral(" Maths          [ 50]     ") + boldOff + cell(QStringLiteral("72.5"))
                              + cell(QStringLiteral("72.5")) + cell(QStringLiteral("0")) + boldOff
                              + r12(QStringLiteral("48")) + blank12 + boldOff);
    QCOMPARE(lines.at(11), boldOn + QStringLiteral(" Total                    ") + boldOff + r12(QStringLiteral("72"))
                               + r12(QStringLiteral("112")) + r12(QStringLiteral("50")) + boldOn
                               + r12(QStringLiteral("78")) + boldOff + condensedOff);
    // No page fill (the card is longer than the page), then the foot.
    const QStringList foot{QString(),
                           QString(),
                           QStringLiteral(" Final Rank in class _________  Remarks _______________________________________"),
                           QString(),
                           QStringLiteral(" Class Teacher's Signature ______________  Principal's Signature ______________"),
                           QString(), QString(), QString(), QString(), QString(), QString(), QString()};
    QCOMPARE(lines.mid(12), foot);

    // The page fill follows lines per page and spacing: 60 single-spaced
    // lines leave 60 - 25 = 35 blank lines after the Total row.
    options.linesPerPage = 60;
    options.spacing = ReportCardOptions::Single;
    QCOMPARE(cardLines({1, QString(), 101}, options).size(), 12 + 1 + 35 + foot.size() - 1);
    QCOMPARE(ReportCardText::printerPrologue(options),
             QString(esc) + QLatin1Char('C') + QChar(60) + QString(esc) + QLatin1Char('A') + QChar(12));
}

void TestReportCardText::workedCases_data()
{
    QTest::addColumn<QString>("exams");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one exam: the average is a dot")
        << QStringLiteral("1") << 6
        << QStringLiteral(" English        [100]     ") + cell(QStringLiteral("Absent")) + r12(QStringLiteral("."))
               + r12(QStringLiteral("Unit 1"));
    QTest::newRow("one exam: no average of totals")
        << QStringLiteral("1") << 11 << QStringLiteral(" Total                    ") + r12(QStringLiteral("72")) + blank12;
    QTest::newRow("graded twice: A, A and no average")
        << QStringLiteral("1, 2") << 10
        << QStringLiteral(" Art            [   ]     ") + cell(QStringLiteral("A")) + cell(QStringLiteral("A")) + blank12
               + r12(QStringLiteral("Half Yrly"));
    QTest::newRow("145 over 2 exams is 72")
        << QStringLiteral("1, 2") << 8
        << QStringLiteral(" Maths          [ 50]     ") + cell(QStringLiteral("72.5")) + cell(QStringLiteral("72.5"))
               + r12(QStringLiteral("72")) + blank12;
    QTest::newRow("absent, 40, 50 averages 30")
        << QStringLiteral("1, 2, 3") << 6
        << QStringLiteral(" English        [100]     ") + cell(QStringLiteral("Absent")) + cell(QStringLiteral("40"))
               + cell(QStringLiteral("50")) + r12(QStringLiteral("30")) + r12(QStringLiteral("Unit 1"));
    // Ravi sat only the first exam: the other exams' cells and totals stay empty.
    QTest::newRow("no line for an exam")
        << QStringLiteral("1, 2") << -11
        << QStringLiteral(" Total                    ") + r12(QStringLiteral("95")) + blank12 + r12(QStringLiteral("47"));
}

void TestReportCardText::workedCases()
{
    QFETCH(QString, exams);
    QFETCH(int, line);
    QFETCH(QString, expected);
    QCOMPARE(examfixture::select(m_db.connection(), exams), QString());
    // A negative line number reads Ravi's card.
    const QStringList lines = cardLines({1, QString(), line < 0 ? 102 : 101}, {});
    QVERIFY(lines.size() > qAbs(line));
    QCOMPARE(lines.at(qAbs(line)), expected);
}

void TestReportCardText::scopeAndNoExam()
{
    // A class and section: the section's students with lines, in roll order;
    // the student of category 0 and the other section are left out.
    ReportCardRun run;
    QString error;
    QVERIFY2(ReportCardRun::load(m_db.connection(), {1, QStringLiteral("A"), {}}, 4, &run, &error), qPrintable(error));
    QCOMPARE(run.students.size(), 2);
    QCOMPARE(run.students.at(0).name, QStringLiteral("ASHA RAO"));
    QCOMPARE(run.students.at(1).name, QStringLiteral("RAVI KUMAR"));
    QVERIFY2(ReportCardRun::load(m_db.connection(), {1, QString(), {}}, 4, &run, &error), qPrintable(error));
    QCOMPARE(run.students.size(), 3);
    // Class V's subjects only, although class VI's share their names.
    QCOMPARE(run.subjects.size(), 3);

    // The school year starts in April: a January exam belongs to the year before.
    QCOMPARE(run.academicYear, 2026);
    QVERIFY(ReportCardRun::load(m_db.connection(), {1, QString(), {}}, 0, &run, &error));
    QCOMPARE(run.academicYear, 2027);

    // No exam selected: a clear message and no cards.
    QCOMPARE(examfixture::select(m_db.connection(), QString()), QString());
    QVERIFY(cardLines({1, QString(), {}}, {}, &error).isEmpty());
    QCOMPARE(error, QString::fromLatin1(ReportCardRun::NoExamSelected));
}

QTEST_GUILESS_MAIN(TestReportCardText)
#include "tst_reportcardtext.moc"
