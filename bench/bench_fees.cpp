// Times the fee collection on a large school: opening the fee screen's
// tables, "&Auto", saving a receipt and showing a payment history, each
// next to the same statements sent bare to the server.
//
//   bench_fees [students] [years]
//
// Starts a throw-away database server in a temporary folder, installs the
// schema and the demo school, and generates the rest of the school on the
// server (5,000 students and five years of monthly receipts by default,
// about 300,000 receipts with 900,000 lines). Prints one line per figure.

#include "core/Clock.h"
#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"
#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/FeeInquiries.h"
#include "fees/logic/ReceiptRemoval.h"
#include "fees/logic/ReceiptTables.h"

#include "GeneratedSchool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// Generates the school once, then times each fee-screen step against its bare statements on one
// connection. Each step's lambda receives the run's index, so steps that pick a student use a
// different one each run. The order of the steps matters: the tables opened first are reused by
// every later step.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Students and years come from the first two arguments, defaulting to 5,000 and 5.
    const int students = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int years = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    // 21 runs per figure. For the saves, timed by hand, the median is the middle element, index 10
    // of the 21 sorted times.
    const int runs = 21;

    BenchServer server;
    QString error;
    if (!server.start(QStringLiteral("bench_fees"), &error)) {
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
        // Fines and receipt numbers follow the server's date; keep it fixed.
        ScopedClock clock(QDate(2026, 12, 5));
        QElapsedTimer timer;
        timer.start();
        const SchemaInstaller installer(db);
        // SET timestamp pins the server's clock for this session to the same day as the
        // ScopedClock, so fines and dates worked out on the server agree with the program's date.
        if (!installer.install(&error) || !installer.runFolder(QStringLiteral("demo"), &error)
            || !run(db, QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-12-05 10:00:00')"), &error)) {
            say(error);
            return 1;
        }
        for (const QString &sql : bench::generation(students, years)) {
            if (!run(db, sql, &error)) {
                say(error);
                return 1;
            }
        }
        say(QStringLiteral("school: %1 students, %2 receipts, %3 receipt lines, generated in %4 s")
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM studmast")).toInt())
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee")).toInt())
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee_detail")).toInt())
                .arg(timer.elapsed() / 1000.0, 0, 'f', 1));

        // The head whose code is LATE is passed to the tables. If there is no such head, toInt of
        // the empty result gives 0.
        const int lateFee = scalar(db, QStringLiteral("select ac_no from ac_master where AC_CODE='LATE'")).toInt();
        FeeSession session;
        ReceiptTables tables(db, session, lateFee);
        // Students with five years of receipts; a different one each run.
        auto student = [&](int i) { return 1000 + 37 * i; };

        // Opening the fee screen's tables: the newest page of receipts with
        // their lines and looked-up names (every receipt can be browsed; the
        // rest is read as the navigator reaches it).
        const double open = median(runs, [&](int) {
            // Closing first makes every run open the tables afresh instead of timing an already
            // open screen.
            tables.close();
            tables.open(&error);
        });
        // The current receipt right after opening; its lines are what the bare lines query reads.
        const QVariant newest = tables.tbfee().value(QStringLiteral("MR_NO"));
        // The keys the page's names are looked up by, as the program finds them.
        auto keysOf = [&](const QString &sql, const QVariantList &values = {}) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant &value : values)
                q.addBindValue(value);
            q.exec();
            QVariantList keys;
            while (q.next())
                keys << q.value(0);
            return keys;
        };
        // The newest 100 receipts, the page the screen opens on.
        const QString page = QStringLiteral("SELECT * FROM fee ORDER BY MR_DATE DESC, MR_NO DESC LIMIT 100");
        const QVariantList pageStudents = keysOf(QStringLiteral("SELECT DISTINCT STUDID FROM (%1) p").arg(page));
        const QVariantList pageBanks = keysOf(QStringLiteral("SELECT DISTINCT DRAWN_ON FROM (%1) p WHERE DRAWN_ON IS NOT NULL").arg(page));
        const QVariantList pageBranches = keysOf(QStringLiteral("SELECT DISTINCT BRANCH FROM (%1) p WHERE BRANCH IS NOT NULL").arg(page));
        const QVariantList lineHeads = keysOf(QStringLiteral("SELECT DISTINCT AC_NO FROM fee_detail WHERE MR_NO = ?"), {newest});
        // Builds a lookup with one placeholder per key; three keys give "SELECT STUDID, NAME FROM
        // studmast WHERE STUDID IN (?,?,?)". An empty key list would produce "IN ()", which the
        // server rejects, hence the isEmpty checks on banks and branches, which a page without
        // cheques leaves empty.
        auto in = [](const QString &key, const QString &result, const QString &table, const QVariantList &keys) {
            return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                .arg(key, result, table, QStringList(keys.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        };
        const double openBare = median(runs, [&](int) {
            // Finds temporary receipts, numbered TMP…, whose named lock no connection holds.
            fetchAll(db, QStringLiteral("SELECT DISTINCT MR_NO FROM fee_detail WHERE MR_NO LIKE 'TMP%' "
                                        "AND IS_USED_LOCK(CONCAT('edvora_receipt_', MR_NO)) IS NULL"));
            fetchAll(db, page);
            fetchAll(db, in(QStringLiteral("STUDID"), QStringLiteral("NAME"), QStringLiteral("studmast"), pageStudents), pageStudents);
            if (!pageBanks.isEmpty())
                fetchAll(db, in(QStringLiteral("BCODE"), QStringLiteral("DESCR"), QStringLiteral("bmast"), pageBanks), pageBanks);
            if (!pageBranches.isEmpty())
                fetchAll(db, in(QStringLiteral("BCODE"), QStringLiteral("DESCR"), QStringLiteral("brmast"), pageBranches), pageBranches);
            // <=> matches even when `newest` is NULL, where = would match no row.
            fetchAll(db, QStringLiteral("SELECT * FROM fee_detail WHERE MR_NO <=> ? ORDER BY AC_NO, SLNO"), {newest});
            fetchAll(db, in(QStringLiteral("AC_NO"), QStringLiteral("AC_NAME"), QStringLiteral("ac_master"), lineHeads), lineHeads);
        });
        report(QStringLiteral("fees: open the fee screen"), open, openBare);
        say(QStringLiteral("  (%1 receipts read of %2 on file)")
                .arg(tables.tbfee().recordCount())
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee")).toInt()));

        // First and Last: the oldest receipt and back to the newest, each a
        // page read afresh with its lines.
        QString oldest;
        // Going to the first receipt reads the oldest page, and Last goes back to the newest, so
        // every run starts and ends on the same page.
        const double firstLast = median(runs, [&](int) {
            tables.tbfee().first();
            oldest = tables.tbfee().value(QStringLiteral("MR_NO")).toString();
            tables.tbfee().last();
        });
        const double firstLastBare = median(runs, [&](int) {
            // The oldest page ascending with its lines, then the newest page and its lines again.
            fetchAll(db, QStringLiteral("SELECT * FROM fee ORDER BY MR_DATE, MR_NO LIMIT 100"));
            fetchAll(db, QStringLiteral("SELECT * FROM fee_detail WHERE MR_NO <=> ? ORDER BY AC_NO, SLNO"), {oldest});
            fetchAll(db, page);
            fetchAll(db, QStringLiteral("SELECT * FROM fee_detail WHERE MR_NO <=> ? ORDER BY AC_NO, SLNO"), {newest});
        });
        report(QStringLiteral("fees: First then Last over every receipt"), firstLast, firstLastBare);
        // Prints where First landed next to the true oldest receipt, so a wrong navigation shows
        // as two different numbers.
        say(QStringLiteral("  (First reached %1, the oldest receipt on file: %2)")
                .arg(oldest, scalar(db, QStringLiteral("SELECT MR_NO FROM fee ORDER BY MR_DATE, MR_NO LIMIT 1")).toString()));

        // The find panel showing a receipt of years ago: its row is looked
        // up by number and the rows around it are read.
        const QString older = scalar(db, QStringLiteral("SELECT MR_NO FROM fee ORDER BY MR_DATE, MR_NO LIMIT 1 OFFSET 1000")).toString();
        const double showOld = median(runs, [&](int) {
            tables.showReceipt(older);
            // Last returns to the newest page so the next run starts where the others did.
            tables.tbfee().last();
        });
        const double showOldBare = median(runs, [&](int) {
            // The receipt's date is looked up first because both neighbour reads are ordered and
            // bounded by date and number.
            const QVariant day = scalar(db, QStringLiteral("SELECT MR_DATE FROM fee WHERE MR_NO = '%1'").arg(older));
            // Up to 100 receipts from the found one forward, then up to 50 before it, each ordered
            // by date and number.
            fetchAll(db, QStringLiteral("SELECT * FROM fee WHERE MR_DATE > ? OR (MR_DATE = ? AND MR_NO >= ?) "
                                        "ORDER BY MR_DATE, MR_NO LIMIT 100"), {day, day, older});
            fetchAll(db, QStringLiteral("SELECT * FROM fee WHERE MR_DATE < ? OR (MR_DATE = ? AND MR_NO < ?) "
                                        "ORDER BY MR_DATE DESC, MR_NO DESC LIMIT 50"), {day, day, older});
            fetchAll(db, QStringLiteral("SELECT * FROM fee_detail WHERE MR_NO <=> ? ORDER BY AC_NO, SLNO"), {older});
            fetchAll(db, page);
            fetchAll(db, QStringLiteral("SELECT * FROM fee_detail WHERE MR_NO <=> ? ORDER BY AC_NO, SLNO"), {newest});
        });
        report(QStringLiteral("fees: find a receipt of years ago"), showOld, showOldBare);

        // "&Auto" on a new receipt (the receipt is cancelled afterwards).
        const double autoFill = median(runs, [&](int i) {
            ReceiptTable &fee = tables.tbfee();
            fee.insert();
            fee.setValue(QStringLiteral("STUDID"), student(i));
            fee.setValue(QStringLiteral("NOTERM"), 2);
            FeeAutoFill(tables).run(&error);
            ReceiptRemoval(tables).cancelNew();
        });
        // The same fill's statements; the insert and cancel of the receipt
        // around it are included above, so they are here too.
        const double autoBare = median(runs, [&](int i) {
            // A temporary number and its named lock with a zero wait, then the fill's reads and
            // writes in one transaction. The lines are deleted before the loop and again after
            // COMMIT, and the lock is released last, so every run leaves the tables as it found
            // them.
            const QString number = scalar(db, QStringLiteral("SELECT get_tmp_mrno()")).toString();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT GET_LOCK('edvora_receipt_%1', 0)").arg(number));
            q.exec(QStringLiteral("START TRANSACTION"));
            const int id = student(i);
            q.exec(QStringLiteral("SELECT NOTERMS, FEE_PROF_CODE, CLCODE, DOA, BYBUS FROM studmast WHERE STUDID = %1").arg(id));
            q.next();
            const int profile = q.value(1).toInt();
            fetchAll(db, QStringLiteral("select ac_no, ac_name, ac_mode from ac_master where  ac_mandatory = true "
                                        "and AC_MODE='T' order by ac_no"));
            q.exec(QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = '%1'").arg(number));
            // A fixed set of five heads, each looked up in the fee matrix for the student's
            // profile and written as a line of 100.
            for (int head : {1, 6, 7, 9, 11}) {
                fetchAll(db, QStringLiteral("SELECT FEE FROM fee_matrix WHERE AC_NO = ? AND FEE_PROF_CODE = ?"),
                         {head, profile});
                q.exec(QStringLiteral("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES ('%1', %2, 100, 100)")
                           .arg(number)
                           .arg(head));
            }
            fetchAll(db, QStringLiteral("SELECT get_fine(?, 2)"), {id});
            fetchAll(db, QStringLiteral("SELECT IFNULL(SUM(AC_AMTPAID), 0) FROM fee_detail WHERE MR_NO = ?"), {number});
            fetchAll(db, QStringLiteral("select slno, ac_no, amount from adhocfee where studid = ? and paid = 0"), {id});
            q.exec(QStringLiteral("COMMIT"));
            q.exec(QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = '%1'").arg(number));
            q.exec(QStringLiteral("SELECT RELEASE_LOCK('edvora_receipt_%1')").arg(number));
        });
        report(QStringLiteral("fees: &Auto"), autoFill, autoBare);

        // Saving a new receipt (filled first, untimed).
        QVector<double> saves;
        QVector<double> savesBare;
        // Timed by hand instead of with median, because the fill before each save must stay
        // outside the timing.
        for (int i = 0; i < runs; ++i) {
            ReceiptTable &fee = tables.tbfee();
            fee.insert();
            fee.setValue(QStringLiteral("STUDID"), student(i) + 1);
            fee.setValue(QStringLiteral("CASH"), 1);
            FeeAutoFill(tables).run(&error);
            QElapsedTimer timer;
            timer.start();
            // A failed save is reported but its time still counts among the 21.
            if (!fee.post())
                say(QStringLiteral("save failed: ") + fee.lastError());
            saves << timer.nsecsElapsed() / 1e6;

            // The save's statements for a receipt whose lines are stored.
            const QString number = scalar(db, QStringLiteral("SELECT get_tmp_mrno()")).toString();
            QSqlQuery q(db);
            q.exec(QStringLiteral("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES ('%1', 1, 1000, 1000)")
                       .arg(number));
            const int id = student(i) + 2;
            timer.restart();
            // READ COMMITTED applies to the transaction started next.
            q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
            q.exec(QStringLiteral("START TRANSACTION"));
            // FOR UPDATE locks the student's row so the term count can be raised without another
            // save changing it in between.
            q.exec(QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = %1 FOR UPDATE").arg(id));
            q.exec(QStringLiteral("UPDATE studmast SET NOTERMS = NOTERMS + 1 WHERE STUDID = %1").arg(id));
            // The procedure returns the final receipt number in the session variable @mrno, read
            // back by the next statement.
            q.exec(QStringLiteral("CALL setfinalmr('%1', @mrno)").arg(number));
            const QString final = scalar(db, QStringLiteral("SELECT @mrno")).toString();
            fetchAll(db, QStringLiteral("SELECT IFNULL(SUM(AC_AMTPAID), 0) FROM fee_detail WHERE MR_NO = ?"), {final});
            q.exec(QStringLiteral("INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, CASH, ADHOC) "
                                  "VALUES ('%1', '2026-12-05', %2, 1, 1, 1000, 1, 0)")
                       .arg(final)
                       .arg(id));
            q.exec(QStringLiteral("COMMIT"));
            savesBare << timer.nsecsElapsed() / 1e6;
        }
        // Sorting both lists puts the median at index runs / 2.
        std::sort(saves.begin(), saves.end());
        std::sort(savesBare.begin(), savesBare.end());
        report(QStringLiteral("fees: save a receipt"), saves[runs / 2], savesBare[runs / 2]);

        // A payment history of five years of monthly receipts.
        QStringList lines;
        // Each run overwrites `lines`, so the count printed below is the last student's.
        const double history = median(runs, [&](int i) {
            FeeInquiries::paymentHistory(db, student(i), &lines, &error);
        });
        const double historyBare = median(runs, [&](int i) {
            fetchAll(db,
                     QStringLiteral("SELECT MR_NO, NOTERM,TERM,MR_DATE, (IFNULL(FEE_AMT,0)+IFNULL(LATE_FEE,0)) Tamt,"
                                    "CHQ_NO,bmast.DESCR bank,brmast.DESCR branch,if(adhoc=2,'C','') canc "
                                    "FROM fee left join bmast on fee.DRAWN_ON=bmast.BCODE "
                                    "left join brmast on fee.BRANCH=brmast.BCODE "
                                    "Where studid = ? ORDER BY MR_DATE, MR_NO"),
                     {student(i)});
        });
        report(QStringLiteral("fees: payment history"), history, historyBare);
        say(QStringLiteral("  (%1 lines for one student)").arg(lines.size()));

        // For comparison: listing every receipt, as a screen that opened the
        // whole receipt table would.
        Dataset all(db);
        all.setTable(QStringLiteral("fee"));
        QElapsedTimer whole;
        whole.start();
        all.open();
        say(QStringLiteral("listing all %1 receipts instead: %2 ms")
                .arg(all.recordCount())
                .arg(whole.elapsed()));
        all.close();
        // The fee tables close here because the connection is removed right after the block.
        tables.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
