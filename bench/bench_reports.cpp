// Times the general class list: 40 pages of students laid out and saved as a
// PDF file, the way the class-list screen prints an ink-jet list.
//
//   bench_reports [pages] [output.pdf]

#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"

#include "BenchSupport.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace edvora;
using namespace benchsupport;

int main(int argc, char *argv[])
{
    // Offscreen rendering is used only when the caller has not chosen a platform, so the benchmark
    // runs without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A page count that is not a number reads as 0, and 40 is used when none is given.
    const int wantedPages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 40;
    QTemporaryDir scratch;
    // A default output lands in the temporary folder, which is removed along with the PDF when
    // main returns.
    const QString output = argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.filePath(QStringLiteral("classlist.pdf"));

    auto build = [](int students) {
        QVector<QVariantList> rows;
        rows.reserve(students);
        for (int i = 1; i <= students; ++i) {
            // The six values follow the column names given to RowListData below, in order. Birth
            // dates repeat every 900 students.
            rows.append({QString::number(20000 + i), i, QStringLiteral("Student Name Number %1").arg(i),
                         QStringLiteral("Father Of Student %1").arg(i), QDate(2012, 4, 1).addDays(i % 900),
                         QStringLiteral("98%1").arg(10000000 + i)});
        }
        return RowListData({QStringLiteral("AdmNo"), QStringLiteral("RollNo"), QStringLiteral("Name"),
                            QStringLiteral("Fname"), QStringLiteral("DOB"), QStringLiteral("Phone")},
                           rows);
    };
    // Returns the page count, or -1 after printing the error. Both times run from one start:
    // layoutMs covers loading, data and prepare; totalMs adds the PDF write.
    auto run = [&](int students, qint64 *layoutMs, qint64 *totalMs) {
        QElapsedTimer timer;
        timer.start();
        PageReport report;
        if (!report.loadBuiltin(QString::fromLatin1(BuiltinReports::GeneralClassList)))
            return -1;
        report.setData(QStringLiteral("frxDBqrycllist"), build(students));
        report.setVariable(QStringLiteral("class_caption"), QStringLiteral("STD-V"));
        report.setVariable(QStringLiteral("class_section"), QStringLiteral("A"));
        const auto prepared = report.prepare();
        if (!prepared) {
            std::fprintf(stderr, "%s\n", qPrintable(report.error()));
            return -1;
        }
        *layoutMs = timer.elapsed();
        QString error;
        if (!prepared->writePdf(output, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return -1;
        }
        *totalMs = timer.elapsed();
        return prepared->pageCount();
    };

    // Find how many students fill the wanted number of pages (this also
    // warms the font caches before the timed runs).
    qint64 layoutMs = 0, totalMs = 0;
    const int sample = run(1000, &layoutMs, &totalMs);
    if (sample <= 0)
        return 1;
    // Scales the sample to the wanted pages: if 1000 students filled 25 pages and 40 are wanted,
    // 1000 * 40 / 25 = 1600.
    int students = qMax(1, 1000 * wantedPages / sample);
    // First steps down by 5 until the list no longer exceeds the wanted pages, then up by 5 until
    // it reaches them. The last of these runs is the warm run whose times seed the best.
    while (students > 1 && run(students, &layoutMs, &totalMs) > wantedPages)
        students -= 5;
    while (run(students, &layoutMs, &totalMs) < wantedPages)
        students += 5;
    // Warm run done above; time three more and keep the best.
    qint64 bestLayout = layoutMs, bestTotal = totalMs;
    int pages = 0;
    // Each run repeats the whole load, layout and write, and only the lowest layout and total
    // times are kept.
    for (int i = 0; i < 3; ++i) {
        pages = run(students, &layoutMs, &totalMs);
        bestLayout = qMin(bestLayout, layoutMs);
        bestTotal = qMin(bestTotal, totalMs);
    }
    std::printf("general class list: %d students on %d pages: layout %lld ms, layout and PDF %lld ms\n", students,
                pages, static_cast<long long>(bestLayout), static_cast<long long>(bestTotal));
    benchFigure(QStringLiteral("class list: %1 pages laid out").arg(pages), double(bestLayout));
    benchFigure(QStringLiteral("class list: %1 pages to PDF").arg(pages), double(bestTotal));
    // Fails when the timed runs produced no pages.
    return pages > 0 ? 0 : 1;
}
