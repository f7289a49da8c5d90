// Times the fee registers, statements, the defaulter list and the voucher
// file on the generated school of bench_fees, each next to the same
// statements sent bare to the server and read to the last row.
//
//   bench_feereports [students] [years]
//
// Starts a throw-away database server in a temporary folder. Prints one
// line per figure: the program's time, the bare statements' time and their
// ratio (medians of several runs).

#include "core/Clock.h"
#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"
#include "fees/logic/reports/OtherReports.h"
#include "fees/logic/reports/TextReportCatalogue.h"
#include "fees/logic/reports/VoucherFile.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"

#include "GeneratedSchool.h"
#include "backup/SchoolBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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

namespace {

// The statements each register sends, bare, with the range bound.
QStringList bareStatements(const QString &name)
{
    // Maps a register name to the statements that register sends. Each statement is later given
    // the range's first and last day as its two values, and a name not listed returns an empty
    // list, so its bare time measures nothing.
    if (name == QLatin1String("fee-collection"))
        return {"select studmast.admno, studmast.name,clmast.descr, studmast.section, fee.fee_amt, fee.mr_no, "
                "fee.billno from fee inner join studmast on (fee.studid = studmast.studid) inner join clmast on "
                "(studmast.clcode = clmast.clcode) where fee.mr_date between ? and ? order by clmast.descr, "
                "studmast.section, fee.mr_no"};
    // The head separation reads the head codes first and then every receipt line in the range,
    // ordered by date, receipt and line number.
    if (name == QLatin1String("head-separation"))
        return {"SELECT AC_NO, AC_CODE FROM ac_master ORDER BY AC_NO",
                "select fee.mr_no, clmast.descr, studmast.section,fee_detail.ac_no,fee_detail.ac_amtpaid, "
                "studmast.admno, studmast.name from fee inner join studmast on (studmast.studid= fee.studid) inner "
                "join clmast on (studmast.clcode=clmast.clcode) inner join fee_detail on (fee_detail.mr_no=fee.mr_no) "
                "where fee.mr_date between ? and ? order by fee.mr_date,fee.mr_no,fee_detail.slno"};
    if (name == QLatin1String("class-collection"))
        return {"SELECT Clmast.Descr,sum(Fee.FEE_AMT) amt FROM Fee INNER JOIN Studmast ON (Fee.StudID = "
                "Studmast.StudID) INNER JOIN Clmast ON (Studmast.ClCode = Clmast.ClCode) where fee.mr_date between ? "
                "and ? group BY Clmast.Descr"};
    if (name == QLatin1String("admissions"))
        return {"SELECT StudID, Name, ClCode, Section, DOB, Fname FROM studmast where DOA between ? and ?"};
    if (name == QLatin1String("tc-issued"))
        return {"SELECT Tcdata.AdmNo, Tcdata.TcDate, Tcdata.DtLeft, Studmast.ClCode, Studmast.Name, "
                "Studmast.Section, Studmast.RollNo FROM Tcdata INNER JOIN Studmast ON (Tcdata.AdmNo = "
                "Studmast.StudID) WHERE Tcdata.TcDate BETWEEN ? AND ?"};
    if (name == QLatin1String("income"))
        return {"select fee.mr_no, fee.billno, fee.mr_date, studmast.name, fee.fee_amt, fee.late_fee from fee inner "
                "join studmast on (studmast.studid = fee.studid) where mr_date between ? and ?"};
    if (name == QLatin1String("items"))
        return {"select ac_master.ac_name, sum( fee_detail.ac_amtpaid ) sum_amt from ac_master inner join fee_detail "
                "on (fee_detail.ac_no = ac_master.ac_no) inner join fee on (fee.mr_no = fee_detail.mr_no) where "
                "fee.mr_date between ? and ? group by ac_master.ac_name"};
    if (name == QLatin1String("bank"))
        return {"SELECT Fee.CHQ_NO, Bmast.Descr, Brmast.Descr, Fee.CHQ_AMT FROM Fee INNER JOIN Bmast ON (Bmast.Bcode "
                "= Fee.DRAWN_ON) INNER JOIN Brmast ON (Brmast.Bcode = Fee.Branch) WHERE Fee.CHQ_NO <> '' and MR_DATE "
                "between ? and ?"};
    if (name == QLatin1String("fee-statement"))
        return {"select clmast.descr, studmast.section, studmast.studid, studmast.name,sum(fee.fee_amt) amt from fee "
                "inner join studmast on (fee.studid = studmast.studid) inner join clmast on (studmast.clcode = "
                "clmast.clcode) where fee.mr_date between ? and ? group by clmast.descr, "
                "studmast.section,studmast.studid,studmast.name order by clmast.descr, "
                "studmast.section,studmast.studid,studmast.name"};
    return {};
}

} // namespace

// Builds the fee school of bench_fees, then times each dated register over a month and a school
// year, the defaulter list, the busiest day's voucher file and a backup with its restore. The
// inner block ends every use of the "bench" connection before it is removed.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Students and years come from the first two arguments, with 5,000 and 5 if absent.
    const int students = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int years = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;

    BenchServer server;
    QString error;
    if (!server.start(QStringLiteral("bench_feereports"), &error)) {
        say(error);
        return 1;
    }
    const ConnectionParams params = server.params();
    {
        QSqlDatabase db = openConnection(params, QStringLiteral("bench"), &error);
        if (!db.isOpen()) {
            say(error);
            return 1;
        }
        // Holds the program's date fixed for the whole block, the same day used for `other.today`
        // below.
        ScopedClock clock(QDate(2026, 12, 5));
        QElapsedTimer timer;
        timer.start();
        const SchemaInstaller installer(db);
        QSqlQuery setup(db);
        // The demo folder runs after the schema, so the generated school is added on top of the
        // demo data.
        if (!installer.install(&error) || !installer.runFolder(QStringLiteral("demo"), &error)) {
            say(error);
            return 1;
        }
        // The generation's large intermediate tables stay in memory rather
        // than in temporary files of the shared /tmp.
        setup.exec(QStringLiteral("SET SESSION max_heap_table_size = 4294967296"));
        setup.exec(QStringLiteral("SET SESSION tmp_table_size = 4294967296"));
        // Generation goes through the `setup` query so the two session sizes set just above apply
        // to the same connection.
        for (const QString &sql : bench::generation(students, years)) {
            if (!setup.exec(sql)) {
                say(setup.lastError().text());
                return 1;
            }
        }
        say(QStringLiteral("school: %1 students, %2 receipts, %3 receipt lines, generated in %4 s")
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM studmast")).toInt())
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee")).toInt())
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee_detail")).toInt())
                .arg(timer.elapsed() / 1000.0, 0, 'f', 1));

        // November 2025 for the month figures, and April 2025 to March 2026 for the year figures.
        const DateRange month{QDate(2025, 11, 1), QDate(2025, 11, 30)};
        const DateRange year{QDate(2025, 4, 1), QDate(2026, 3, 31)};
        const QStringList dated{QStringLiteral("fee-collection"), QStringLiteral("head-separation"),
                                QStringLiteral("class-collection"), QStringLiteral("admissions"),
                                QStringLiteral("tc-issued"),        QStringLiteral("income"),
                                QStringLiteral("items"),            QStringLiteral("bank"),
                                QStringLiteral("fee-statement")};
        // Each pair of label and range gets its own run count: seven for the month and three for
        // the larger year.
        for (const auto &[label, range, runs] : {std::tuple{QStringLiteral("month"), month, 7},
                                                  std::tuple{QStringLiteral("year"), year, 3}}) {
            for (const QString &name : dated) {
                // The same request serves every register: the range, an empty second field and the
                // school's name for the headings.
                TextReportCatalogue::Request request{range, QString(), QStringLiteral("BENCH SCHOOL")};
                int lines = 0;
                const double program = median(runs, [&] {
                    const TextReport text = TextReportCatalogue::run(db, name, request);
                    // A failing register is only reported. Its time is still measured and printed,
                    // so a failure shows up next to the figure.
                    if (!text.ok())
                        say(name + QStringLiteral(": ") + text.error);
                    // The line count of the last run, printed beside the figure.
                    lines = int(text.lines.size());
                });
                const double bare = median(runs, [&] {
                    for (const QString &sql : bareStatements(name))
                        fetchAll(db, sql, {range.from, range.to});
                });
                // The label carries the range, for example "income (year)".
                report(name + QStringLiteral(" (") + label + QLatin1Char(')'), program, bare,
                       QStringLiteral("%1 lines").arg(lines));
            }
        }

        // The defaulter list of the other-reports dialog: the routine's rows
        // handed to the template (laying out the pages is not timed).
        QTemporaryDir templates;
        // The list of installed files isn't needed, hence nullptr.
        installTemplates(templates.path(), nullptr, &error);
        OtherReportOptions other;
        other.range = month;
        other.today = QDate(2026, 12, 5);
        other.termRule = {QStringLiteral("4"), QStringLiteral("1"), 25};
        // The fill hands the routine's rows to the page template in the temporary folder. Any
        // error is printed and the run still counts.
        const double defaulters = median(5, [&] {
            PageReport page;
            page.setWorkingFolder(templates.path());
            if (!OtherReports::fill(db, *OtherReports::find(QStringLiteral("defaulters")), other, page, nullptr,
                                    &error))
                say(error);
        });
        const double defaultersBare = median(5, [&] { fetchAll(db, QStringLiteral("CALL defaulter(8)")); });
        // The row count comes from one more call outside the timing, so it doesn't add to either
        // figure.
        report(QStringLiteral("defaulter list"), defaulters, defaultersBare,
               QStringLiteral("%1 rows").arg(fetchAll(db, QStringLiteral("CALL defaulter(8)"))));

        // The voucher file of the busiest day.
        const QDate busy = scalar(db, QStringLiteral("SELECT MR_DATE FROM fee GROUP BY MR_DATE ORDER BY COUNT(*) DESC "
                                                     "LIMIT 1"))
                               .toDate();
        QStringList voucherLines;
        // Each run passes the same list to the build, so the count below is read from the last
        // run.
        const double vouchers = median(7, [&] {
            VoucherFile::build(db, busy, QStringLiteral("School Bank, Main Branch"), &voucherLines, &error);
        });
        const double vouchersBare = median(7, [&] {
            fetchAll(db,
                     QStringLiteral("SELECT d.MR_NO, a.AC_NAME, d.AC_AMTPAID FROM fee f INNER JOIN fee_detail d ON "
                                    "d.MR_NO = f.MR_NO LEFT JOIN ac_master a ON a.AC_NO = d.AC_NO WHERE f.MR_DATE = ? "
                                    "ORDER BY d.MR_NO, d.AC_NO, d.SLNO"),
                     {busy});
            fetchAll(db,
                     QStringLiteral("SELECT f.MR_NO, s.ADMNO, s.NAME, c.DESCR, s.SECTION, f.FEE_AMT, b.DESCR, f.CHQ_NO "
                                    "FROM fee f LEFT JOIN studmast s ON s.STUDID = f.STUDID LEFT JOIN clmast c ON "
                                    "c.CLCODE = s.CLCODE LEFT JOIN bmast b ON b.BCODE = f.DRAWN_ON WHERE f.MR_DATE = ? "
                                    "ORDER BY f.MR_NO"),
                     {busy});
        });
        // Two of the file's lines are taken as not belonging to any voucher and four lines as one
        // voucher. For example, 402 lines give (402 - 2) / 4 = 100 vouchers.
        report(QStringLiteral("voucher file of the busiest day"), vouchers, vouchersBare,
               QStringLiteral("%1 vouchers on %2").arg((voucherLines.size() - 2) / 4).arg(busy.toString(Qt::ISODate)));

        // A backup of the whole school and its restore into a new database,
        // as "edvora-admin backup" and "restore" make them.
        QTemporaryDir backups;
        const QString archive = QDir(backups.path()).filePath(QStringLiteral("school.tar.gz"));
        QElapsedTimer backupTimer;
        backupTimer.start();
        // A failed backup is reported but its time is still printed, as is the restore's.
        if (!SchoolBackup::create(params, backups.path(), archive, &error))
            say(QStringLiteral("backup failed: ") + error);
        const double backupMs = backupTimer.nsecsElapsed() / 1e6;
        // A copy of the connection settings with only the database name changed, so the restore
        // goes into a new database next to the school it came from.
        ConnectionParams restored = params;
        restored.database = QStringLiteral("bench_restored");
        // Restarting the same timer makes `restoreMs` cover the restore alone.
        backupTimer.start();
        if (!SchoolBackup::restore(archive, restored, &error))
            say(QStringLiteral("restore failed: ") + error);
        const double restoreMs = backupTimer.nsecsElapsed() / 1e6;
        say(QStringLiteral("backup of the school: %1 s (%2 MB); restore: %3 s")
                .arg(backupMs / 1000, 0, 'f', 1)
                .arg(QFileInfo(archive).size() / 1e6, 0, 'f', 1)
                .arg(restoreMs / 1000, 0, 'f', 1));
        // These figures have no bare counterpart, so only the program's time is passed.
        benchFigure(QStringLiteral("backup of the generated school"), backupMs);
        benchFigure(QStringLiteral("restore of the generated school"), restoreMs);
    }
    // Only after the block has destroyed every QSqlDatabase and QSqlQuery on the connection can it
    // be removed without Qt warning that it is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
