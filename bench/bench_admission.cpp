// Times the admissions work on a large school:
//  - the year-end class upgradation of every class of a school of 5,000
//    students (goal: under 2 s), against the same number of bare one-row
//    updates of the student table run the same way;
//  - opening the general registration screen on a register of 10,000
//    registrations (goal: under 150 ms), against reading the register with
//    one bare SELECT.
//
//   bench_admission [students] [registrations]
//
// The school is generated on a private throw-away database server in a
// temporary folder, which is stopped and removed at the end.

#include "BenchSupport.h"
#include "core/Clock.h"
#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"
#include "module/TMyData.h"
#include "students/logic/upgrade/ClassUpgrade.h"
#include "students/ui/admission/TfrmAdmStudMast.h"
#include "widgets/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace edvora;

namespace {

// Each timed step runs this many times. The printed summaries and the BENCH figures use the
// fastest run, not the median that BenchSupport's median() gives.
constexpr int runs = 3;

// The statement is prepared first and the values are bound by position in the order given. If
// prepare fails, exec is skipped, and the statement and the driver's error go to stderr.
bool run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    ok = ok && query.exec();
    if (!ok)
        std::fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return ok;
}

// The demo school's 200 students copied until there are `students`, each
// with an admission number of his own; nobody upgraded yet.
bool generateStudents(QSqlDatabase db, int students)
{
    // The temporary copy starts as the 200 demo students. Each pass shifts all of its keys up by
    // 200 and inserts them, so the first pass adds 201..400 and the next adds 401..600. The ?
    // bound cuts off the last pass: 5,000 students take 24 passes, and 450 students take two, the
    // second adding only 401..450.
    if (!run(db, QStringLiteral("CREATE TEMPORARY TABLE seed AS SELECT * FROM studmast")))
        return false;
    for (int copied = 200; copied < students; copied += 200) {
        // The admission number is rebuilt from the key on every pass, so each copy gets an
        // admission number of its own.
        if (!run(db, QStringLiteral("UPDATE seed SET STUDID = STUDID + 200, ADMNO = CAST(STUDID + 1200 AS CHAR)"))
            || !run(db, QStringLiteral("INSERT INTO studmast SELECT * FROM seed WHERE STUDID <= ?"), {students}))
            return false;
    }
    // Clearing UPGRDYR makes every student a candidate for the upgradation. Setting CATCODE 0 to 1
    // also puts every student among the keys that the bare update loop selects with CATCODE <> 0.
    return run(db, QStringLiteral("DROP TEMPORARY TABLE seed"))
           && run(db, QStringLiteral("UPDATE studmast SET UPGRDYR = NULL, CATCODE = IF(CATCODE = 0, 1, CATCODE)"));
}

// The register is emptied and refilled with n = 1..registrations. The recursion limit is raised to
// registrations + 1 first, so the sequence is not cut short by the server's limit. Class 1 + n %
// 12 spreads the applicants over classes 1..12.
bool generateRegistrations(QSqlDatabase db, int registrations)
{
    return run(db, QStringLiteral("DELETE FROM adm_studmast"))
           && run(db, QStringLiteral("SET SESSION max_recursive_iterations = ?"), {registrations + 1})
           && run(db,
                  QStringLiteral("INSERT INTO adm_studmast (STUDID, NAME, FNAME, MNAME, CLCODE, DOB, SEX, CATCODE, "
                                 "RELIGION, LADDR, REMARK) "
                                 "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ?) "
                                 "SELECT n, CONCAT('Applicant ', n), CONCAT('Father ', n), CONCAT('Mother ', n), "
                                 "1 + n % 12, DATE_SUB('2022-04-01', INTERVAL n % 2000 DAY), IF(n % 2, 'M', 'F'), 0, "
                                 "'Hindu', CONCAT(n, ' Canal Road, Sector ', n % 40), NULL FROM seq"),
                  {registrations});
}

// The list arrives by value and is sorted, so first() is the best run. It must not be empty. Runs
// of 120, 95 and 101 give "best 95 ms (runs: 95, 101, 120)".
QString summary(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    QStringList texts;
    for (qint64 value : values)
        texts << QString::number(value);
    return QStringLiteral("best %1 ms (runs: %2)").arg(values.first()).arg(texts.join(QStringLiteral(", ")));
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets the registration screen be shown without a display, unless the
    // caller has already chosen a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing argument gives the fallback, and text that is not a number gives 0. qMax then
    // lifts students to at least 200 (one demo copy) and registrations to at least 1.
    auto argument = [&](int index, int fallback) {
        return argc > index ? QString::fromLocal8Bit(argv[index]).toInt() : fallback;
    };
    const int students = qMax(200, argument(1, 5000));
    const int registrations = qMax(1, argument(2, 10000));

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/edvora-bench-XXXXXX"));
    if (!scratch.isValid())
        return 1;
    // Files written relative to the working directory land in the scratch folder. The working
    // directory is moved back to the temp path before scratch is removed on exit.
    QDir::setCurrent(scratch.path());

    QString error;
    LocalServer server(scratch.filePath(QStringLiteral("server")));
    LocalServer::Options options;
    options.port = 0;
    options.durable = false;
    std::printf("starting a private database server in %s\n", qPrintable(server.baseDir()));
    std::fflush(stdout);
    if (!server.start(options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // status stays 1 unless the lambda reaches its last line. Any early return leaves the message
    // in error, which is printed below. The server stop and cleanup after the lambda run either
    // way.
    int status = 1;
    [&] {
        const ConnectionParams params = server.connectionParams(QStringLiteral("bench_admission"));
        if (!ensureDatabase(params, &error))
            return;
        // The "setup" connection does the schema, the demo data, the generation and the restores.
        // Only data.myconn() is used inside the timed work.
        QSqlDatabase setup = openConnection(params, QStringLiteral("setup"), &error);
        if (!setup.isOpen() || !SchemaInstaller(setup).install(&error)
            || !SchemaInstaller(setup).runFolder(QStringLiteral("demo"), &error))
            return;
        std::printf("generating %d students and %d registrations...\n", students, registrations);
        std::fflush(stdout);
        if (!generateStudents(setup, students) || !generateRegistrations(setup, registrations))
            return;
        // bench_copy is a snapshot of every student after generation. Before each run, the restore
        // copies back the columns that the upgradation and the bare updates change.
        if (!run(setup, QStringLiteral("DELETE FROM stud_det"))
            || !run(setup, QStringLiteral("CREATE TABLE bench_copy AS SELECT * FROM studmast")))
            return;

        TMyData data(scratch.filePath(QStringLiteral("edvora.ini")));
        if (!data.connectTo(params, &error))
            return;
        ScriptedPrompter prompter;
        QSqlDatabase db = data.myconn();
        QElapsedTimer timer;

        // The upgradation of every class; the students are put back between runs.
        QList<qint64> upgrade;
        QList<qint64> bareUpdates;
        int upgraded = 0;
        const QDate today = Clock::current().today();
        for (int i = 0; i < runs; ++i) {
            // Put back what the upgradation changes (students with receipts
            // cannot be deleted and inserted again).
            if (!run(setup, QStringLiteral("UPDATE studmast s INNER JOIN bench_copy c ON c.STUDID = s.STUDID "
                                           "SET s.CLCODE = c.CLCODE, s.REMARK = c.REMARK, s.UPGRDYR = c.UPGRDYR, "
                                           "s.NOTERMS = c.NOTERMS, s.CATCODE = c.CATCODE")))
                return;
            timer.start();
            // result.upgraded sets how many bare updates follow. A failed upgradation ends the
            // benchmark with its error.
            const ClassUpgrade::Result result =
                ClassUpgrade(db).run({0, 89, QStringLiteral("first"), QStringLiteral("last")}, today);
            upgrade << timer.elapsed();
            if (!result.ok) {
                error = result.error;
                return;
            }
            upgraded = result.upgraded;

            // The same number of one-row updates by key, nothing else.
            QSqlQuery ids(db);
            // Keys are read before the bare timer starts, so only the updates are timed. The
            // NOTERMS = 0 they write is undone by the restore at the start of the next run.
            if (!ids.exec(QStringLiteral("SELECT STUDID FROM studmast WHERE CATCODE <> 0")))
                return;
            QList<qint64> keys;
            while (ids.next())
                keys << ids.value(0).toLongLong();
            QSqlQuery update(db);
            update.prepare(QStringLiteral("UPDATE studmast SET NOTERMS = 0 WHERE STUDID = ?"));
            timer.start();
            // There are at most upgraded updates, and fewer if fewer students have CATCODE <> 0.
            for (int k = 0; k < upgraded && k < keys.size(); ++k) {
                update.addBindValue(keys[k]);
                if (!update.exec())
                    return;
            }
            bareUpdates << timer.elapsed();
        }

        // The general registration screen opened on the large register.
        QList<qint64> open;
        QList<qint64> bareSelect;
        {
            // One screen is reused. Each timing covers show() and one pass of the pending events.
            // reject() closes the screen so the next show() opens it again.
            TfrmAdmStudMast screen(data);
            for (int i = 0; i < runs; ++i) {
                timer.start();
                screen.show();
                QCoreApplication::processEvents();
                open << timer.elapsed();
                screen.reject();

                timer.start();
                // The bare read counts rows without reading their values, unlike fetchAll in
                // BenchSupport.
                QSqlQuery query(db);
                query.setForwardOnly(true);
                if (!query.exec(QStringLiteral("SELECT * FROM adm_studmast")))
                    return;
                int rows = 0;
                while (query.next())
                    ++rows;
                bareSelect << timer.elapsed();
            }
        }

        // Messages that the upgradation or the screen showed are collected in prompter.shown and
        // listed here.
        if (!prompter.shown.isEmpty())
            std::printf("messages shown: %s\n", qPrintable(prompter.shown.join(QStringLiteral(" | "))));
        std::printf("\nclass upgradation, %d students upgraded\n", upgraded);
        std::printf("  upgradation                 %s\n", qPrintable(summary(upgrade)));
        std::printf("  bare one-row updates        %s\n", qPrintable(summary(bareUpdates)));
        // The denominator is at least 1 ms, so a bare time that rounds to 0 ms cannot divide by
        // zero. For example, 1,840 ms against 920 ms prints 2.00.
        std::printf("  ratio (best/best)           %.2f\n",
                    double(*std::min_element(upgrade.begin(), upgrade.end()))
                        / qMax<qint64>(1, *std::min_element(bareUpdates.begin(), bareUpdates.end())));
        // The copy is searched for its minimum, so the BENCH lines carry the same best-of-runs
        // figures as the summaries.
        const auto best = [](QList<qint64> values) { return double(*std::min_element(values.begin(), values.end())); };
        benchsupport::benchFigure(QStringLiteral("admissions: upgradation of %1 students").arg(upgraded), best(upgrade),
                                  best(bareUpdates));
        benchsupport::benchFigure(QStringLiteral("admissions: open register of %1").arg(registrations), best(open),
                                  best(bareSelect));
        std::printf("registration screen, %d registrations\n", registrations);
        std::printf("  open (activate)             %s\n", qPrintable(summary(open)));
        std::printf("  bare SELECT * of register   %s\n", qPrintable(summary(bareSelect)));
        std::printf("  ratio (best/best)           %.2f\n",
                    double(*std::min_element(open.begin(), open.end()))
                        / qMax<qint64>(1, *std::min_element(bareSelect.begin(), bareSelect.end())));
        status = 0;
    }();
    if (status != 0)
        std::fprintf(stderr, "%s\n", qPrintable(error));

    // By this point the lambda has ended, so no handle to the "setup" connection is left and it
    // can be removed.
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    QString stopError;
    // A failed stop is reported, but the exit status still reflects only the benchmark.
    if (!server.stop(&stopError))
        std::fprintf(stderr, "stopping the server: %s\n", qPrintable(stopError));
    QDir::setCurrent(QDir::tempPath());
    return status;
}
