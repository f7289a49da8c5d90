// Times the class lists, roll-number allocation and the ad-hoc spreadsheet
// export on a generated school, each next to the bare statements it runs.
//
//   bench_certificates [students]
//
// Starts a throw-away database server in a temporary folder, installs the
// schema and generates a school (5,000 students by default, 60 of them in
// class 5 section A). Prints one line per figure: the median of several
// runs, and the ratio to the bare statements measured in the same run.

#include "core/Clock.h"
#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"
#include "reports/logic/adhoc/AdhocQuery.h"
#include "reports/logic/adhoc/XlsxExport.h"
#include "reports/logic/classlists/ClassList.h"
#include "settings/AppSettings.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchSupport.h"

using namespace edvora;
using namespace benchsupport;

int main(int argc, char *argv[])
{
    // The offscreen platform is set when the variable is unset or empty.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // No bounds are applied, and an argument that is not a number gives 0 students.
    const int students = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    // Seven runs make median() return the fourth fastest. The PDF and export steps use 3 runs,
    // which gives the second fastest.
    const int runs = 7;
    ScopedClock clock(QDate(2026, 12, 5));

    QTemporaryDir folder; // templates and the files written
    BenchServer server;
    QString error;
    if (!server.start(QStringLiteral("bench_certificates"), &error)) {
        say(error);
        return 1;
    }
    const ConnectionParams params = server.params();
    QSqlDatabase db = openConnection(params, QStringLiteral("bench"), &error);
    if (!db.isOpen()) {
        say(error);
        return 1;
    }
    const SchemaInstaller installer(db);
    QStringList installed;
    // Students 1..60 go to class 5 A. Every other student gets class 1 + n MOD 12 and section
    // ELT(1 + n MOD 4). For example, n = 61 gives class 2, section B.
    const QStringList generation{
        QStringLiteral("SET SESSION max_recursive_iterations = 1000000"),
        QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) WITH RECURSIVE c (n) AS (SELECT 1 UNION ALL "
                       "SELECT n + 1 FROM c WHERE n < 12) SELECT n, CONCAT('STD ', n), CONCAT('Class ', n) FROM c"),
        QStringLiteral("INSERT INTO fee_prof (code, descr) VALUES (1, 'General')"),
        QStringLiteral("INSERT INTO catgrmast (CATCODE, DESCR) VALUES (1, 'Regular')"),
        // 60 students in class 5 A; the rest spread over the other classes
        // and sections.
        QStringLiteral(
            "INSERT INTO studmast (STUDID, ADMNO, NAME, FNAME, DOB, CLCODE, SECTION, SEX, CASTE, CATCODE, "
            "FEE_PROF_CODE, ROLLNO, LADDR) WITH RECURSIVE s (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
            "SELECT n, CONCAT('A', n), CONCAT('Student ', LPAD(CRC32(n) MOD 100000, 5, '0')), CONCAT('Parent ', n), "
            "DATE '2012-01-01' + INTERVAL (n MOD 2000) DAY, IF(n <= 60, 5, 1 + n MOD 12), "
            "IF(n <= 60, 'A', ELT(1 + n MOD 4, 'A', 'B', 'C', 'D')), IF(n MOD 2 = 0, 'M', 'F'), 'General', 1, 1, "
            "n MOD 70, CONCAT(n, ' Lake Road') FROM s")
            .arg(students),
        QStringLiteral("ANALYZE TABLE studmast"),
    };
    if (!installer.install(&error) || !installTemplates(folder.path(), &installed, &error)) {
        say(error);
        return 1;
    }
    // The statements run in order and the first failure stops the program. BenchSupport's run adds
    // up to 200 characters of the failing statement to the error.
    for (const QString &sql : generation) {
        if (!run(db, sql, &error)) {
            say(error);
            return 1;
        }
    }
    // The school name is written to the settings file in the folder, and the settings object built
    // below reads it back for the text list.
    AppSettings(QDir(folder.path()).filePath(AppSettings::defaultFileName()))
        .setText(SettingKeys::SchoolName, QStringLiteral("Green Valley School"));
    say(QStringLiteral("school: %1 students, 60 in class 5 A").arg(students));

    ClassListRequest request;
    request.classCode = 5;
    request.classCaption = QStringLiteral("STD 5");
    request.section = QStringLiteral("A");
    request.gender = request.caste = request.category = QStringLiteral("ALL");
    // The bare figure for the dot-matrix list is the same list statement run with fetchAll, which
    // reads every value of every row.
    const ClassListQuery bareList = ClassListQuery::build(request, false);
    const double bare = median(runs, [&] { fetchAll(db, bareList.sql, bareList.values); });

    // Every form of the list of 60: read, lay out and write (text or PDF).
    const AppSettings settings(QDir(folder.path()).filePath(AppSettings::defaultFileName()));
    request.printer = ClassListRequest::Printer::DotMatrix;
    // Errors from reading are not checked here. The figure is read plus text layout only, with no
    // file written.
    report(QStringLiteral("class list of 60, dot-matrix text"), median(runs, [&] {
               RowListData rows;
               ClassList::read(db, request, &rows, &error);
               ClassList::textLines(request, rows, settings, QString());
           }),
           bare);
    request.printer = ClassListRequest::Printer::InkJet;
    const QStringList forms{QStringLiteral("general"), QStringLiteral("teachers"), QStringLiteral("extended"),
                            QStringLiteral("nso"), QStringLiteral("id cards")};
    for (int form = 0; form < forms.size(); ++form) {
        // Indices 0..4 are cast to the form in the order of the forms list, which supplies each
        // figure's label. Each form builds its own statement and gets its own bare median.
        request.form = ClassListRequest::Form(form);
        const ClassListQuery formList = ClassListQuery::build(request, false);
        const double formBare = median(runs, [&] { fetchAll(db, formList.sql, formList.values); });
        bool ok = true;
        // What the dialog does before the preview opens: read, fill, lay out.
        const double ms = median(runs, [&] {
            auto rows = std::make_shared<RowListData>();
            // Inside these lambdas, report is the local PageReport. Outside them, report still
            // names the BenchSupport printing function.
            PageReport report;
            report.setWorkingFolder(folder.path());
            ok = ClassList::read(db, request, rows.get(), &error)
                && ClassList::setUpReport(report, request, rows, QStringLiteral("Green Valley School"), &error)
                && report.prepare() != nullptr;
            if (!ok)
                error += report.error();
        });
        if (!ok) {
            say(QStringLiteral("%1 failed: %2").arg(forms[form], error));
            return 1;
        }
        report(QStringLiteral("class list of 60, %1 page form to the preview").arg(forms[form]), ms, formBare);
        // The same written to a PDF file (edvora-admin class-list --pdf).
        const double pdfMs = median(3, [&] {
            auto rows = std::make_shared<RowListData>();
            PageReport report;
            report.setWorkingFolder(folder.path());
            ClassList::read(db, request, rows.get(), &error);
            ClassList::setUpReport(report, request, rows, QStringLiteral("Green Valley School"), &error);
            report.exportPdf(folder.filePath(QStringLiteral("list.pdf")));
        });
        report(QStringLiteral("class list of 60, %1 page form to a PDF file").arg(forms[form]), pdfMs, formBare);
    }

    // Roll numbers for every student of the school (no class filter is
    // allowed by the dialog, so the whole school is numbered class by class).
    {
        // The whole school is numbered section by section: 12 classes times 4 sections gives 48
        // allocations. Each timing is a single pass summed over all sections, not a median.
        double total = 0, bareTotal = 0;
        QElapsedTimer timer;
        for (int cl = 1; cl <= 12; ++cl) {
            for (const QString &section : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                           QStringLiteral("D")}) {
                ClassListRequest one;
                one.classCode = cl;
                one.section = section;
                one.gender = one.caste = one.category = QStringLiteral("ALL");
                one.allocateRollNumbers = true;
                const ClassListQuery byName = ClassListQuery::build(one, true);
                timer.start();
                fetchAll(db, byName.sql, byName.values);
                // The bare update touches every row of the class, not just the section, so it runs
                // four times per class. Its result is not checked.
                run(db, QStringLiteral("UPDATE studmast SET ROLLNO = ROLLNO WHERE CLCODE = %1").arg(cl), &error);
                bareTotal += timer.nsecsElapsed() / 1e6;
                timer.start();
                if (!ClassList::allocateRollNumbers(db, one, nullptr, &error)) {
                    say(QStringLiteral("allocation failed: ") + error);
                    return 1;
                }
                total += timer.nsecsElapsed() / 1e6;
            }
        }
        report(QStringLiteral("roll numbers for all %1 students (48 class sections)").arg(students), total, bareTotal);
    }

    // 10,000 rows to a spreadsheet.
    const QString stored = QStringLiteral("SELECT STUDID, ADMNO, NAME, FNAME, DOB, CLCODE, SECTION, ROLLNO, SEX, "
                                          "LADDR FROM studmast WHERE STUDID > :_ ORDER BY STUDID");
    // Copying every row with its key raised by 100,000 doubles the school, so 5,000 students
    // become 10,000 rows for the export.
    if (!run(db, QStringLiteral("INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, CATCODE) "
                                "SELECT STUDID + 100000, ADMNO, NAME, CLCODE, SECTION, CATCODE FROM studmast"),
             &error)) {
        say(error);
        return 1;
    }
    // bind fills the :_ parameter with "0", and STUDID > 0 matches every row. The bare statement
    // is the bound text with LIMIT 10000 added.
    const AdhocQuery bound = AdhocQuery::bind(stored, {QStringLiteral("0")});
    // The row count is read once, outside the timings, for the label. It falls below 10,000 when
    // there were fewer than 5,000 students.
    const int rowsRead = fetchAll(db, bound.sql + QStringLiteral(" LIMIT 10000"), bound.values);
    const QString limited = stored + QStringLiteral(" LIMIT 10000");
    const double exportBare = median(3, [&] { fetchAll(db, bound.sql + QStringLiteral(" LIMIT 10000"), bound.values); });
    const double exportMs = median(3, [&] {
        RowListData rows;
        // The timed path gets the stored text with the limit and the raw parameter values, and
        // AdhocQuery::run does the binding itself.
        if (!AdhocQuery::run(db, limited, {QStringLiteral("0")}, &rows, &error)
            || !xlsxexport::write(folder.filePath(QStringLiteral("export.xlsx")), rows, rows.fields(), &error))
            say(QStringLiteral("export failed: ") + error);
    });
    report(QStringLiteral("ad-hoc export of %1 rows x 10 fields to .xlsx").arg(rowsRead), exportMs, exportBare);
    // On return, BenchServer's destructor stops the server, and the temporary folders are removed
    // as they go out of scope.
    return 0;
}
