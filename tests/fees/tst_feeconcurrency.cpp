// Several office computers saving receipts at the same moment: each has its
// own connection and runs the whole fee collection (new receipt, "&Auto",
// save) in a thread of its own, all started together.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/ReceiptTables.h"

#include <QMutex>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace edvora;

namespace {

// Seeds one database with fee accounts, a fee matrix, one student per computer plus a shared
// student, and one waiting excursion charge for each computer's own student, then fixes the clock.
// Each thread opens its own connection and receipt tables, reports ready, and blocks until the
// main thread releases every thread at once, so their receipt loops overlap. Each thread gathers
// its saved receipts and problems locally and merges them under a mutex at the end. The main
// thread then checks receipt numbering, detail totals, term counters and the collected waiting
// charges.
constexpr int Computers = 6;
constexpr int ReceiptsEach = 6;
// Every computer also takes fees for this student, whose brothers and
// sisters pay at all the counters at once.
constexpr int SharedStudent = 100;

// What a thread recorded for one posted receipt, kept for checks against the database after all
// threads finish.
struct Saved {
    QString number;
    int studId = 0;
    int noterm = 0;
};

} // namespace

// Qt Test case whose single slot runs the concurrent receipt scenario.
class TestFeeConcurrency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void receiptsSavedTogetherStayApart();
};

// Fails on the first setup error, thread problem or database mismatch, reporting the collected
// messages.
void TestFeeConcurrency::receiptsSavedTogetherStayApart()
{
    TestDatabase database;
    QString error;
    QVERIFY2(database.create(QStringLiteral("feeconcurrency"), &error), qPrintable(error));
    QSqlQuery query(database.connection());
    QStringList students;
    for (int c = 1; c <= Computers; ++c)
        students << QStringLiteral("(%1, 'Student %1', 5, 1, 1, %2)").arg(c).arg(c % 2 == 0 ? -1 : 3);
    students << QStringLiteral("(%1, 'Shared', 5, 1, 1, 0)").arg(SharedStudent);
    for (const QString &sql :
         {QStringLiteral("INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY) VALUES"
                         " (1, 'Tuition Fee', 'T', 1), (2, 'Admission Fee', 'I', 1), (4, 'Annual', 'A', 1),"
                         " (15, 'Excursion', 'A', 0)"),
          QStringLiteral("INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (1, 1, 1000), (2, 1, 5000), (4, 1, 3000)"),
          QStringLiteral("INSERT INTO studmast (STUDID, NAME, CLCODE, CATCODE, FEE_PROF_CODE, NOTERMS) VALUES ")
              + students.join(QStringLiteral(", ")),
          // One waiting charge per computer's own student.
          QStringLiteral("INSERT INTO adhocfee (studid, ac_no, amount, dt) SELECT STUDID, 15, 750, '2026-12-01' "
                         "FROM studmast WHERE STUDID <= %1").arg(Computers)})
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));

    // The waiting charges are dated 2026-12-01, before this fixed date, and the expected receipt
    // numbers below carry the 2026-27 prefix.
    ScopedClock clock(QDate(2026, 12, 5));
    QSemaphore ready;
    // Two gates: each thread releases one ready permit, and the main thread hands out one start
    // permit per thread only after collecting all of them.
    QSemaphore start;
    QMutex mutex;
    QList<Saved> saved;
    QStringList failures;

    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 1; c <= Computers; ++c) {
        // c is captured by value because the loop variable changes before the thread runs;
        // everything else is shared by reference.
        threads.emplace_back(QThread::create([&, c] {
            const QString name = QStringLiteral("computer-%1").arg(c);
            QStringList problems;
            QList<Saved> mine;
            {
                QString error;
                QSqlDatabase db = database.newConnection(name, &error);
                QSqlQuery setup(db);
                if (!db.isOpen() || !setup.exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-12-05 10:00:00')")))
                    problems << QStringLiteral("connect: ") + error;
                FeeSession session;
                ReceiptTables tables(db, session, 0);
                QString saveError;
                // A failed post reports its reason only through this callback, and the save
                // problem below quotes it.
                tables.tbfee().onError = [&](const QString &message) { saveError = message; };
                if (problems.isEmpty() && !tables.open(&error))
                    problems << QStringLiteral("open: ") + error;
                // Released even after a setup problem, otherwise the main thread would wait
                // forever for Computers ready permits.
                ready.release();
                start.acquire();
                for (int r = 0; r < ReceiptsEach && problems.isEmpty(); ++r) {
                    // Even passes use the computer's own student and odd passes the shared one, so
                    // each computer takes three receipts of each; for c=1 noterm runs 2, 3, 1, 2,
                    // 3, 1.
                    const int studId = r % 2 == 0 ? c : SharedStudent;
                    const int noterm = 1 + (r + c) % 3;
                    ReceiptTable &fee = tables.tbfee();
                    fee.insert();
                    fee.setValue(QStringLiteral("STUDID"), studId);
                    fee.setValue(QStringLiteral("NOTERM"), noterm);
                    fee.setValue(QStringLiteral("CASH"), 1);
                    if (!FeeAutoFill(tables).run(&error)) {
                        problems << QStringLiteral("auto: ") + error;
                    } else if (!fee.post()) {
                        problems << QStringLiteral("save: ") + saveError;
                    } else {
                        mine.append({fee.value(QStringLiteral("MR_NO")).toString(), studId, noterm});
                    }
                    // Opening the fee screen again tidies abandoned lines
                    // while the other computers are filling theirs.
                    if (r == ReceiptsEach / 2) {
                        tables.close();
                        if (!tables.open(&error))
                            problems << QStringLiteral("reopen: ") + error;
                    }
                }
                tables.close();
            }
            QSqlDatabase::removeDatabase(name);
            // Appending to the shared lists happens one thread at a time.
            const QMutexLocker lock(&mutex);
            saved += mine;
            failures += problems;
        }));
        threads.back()->start();
    }
    ready.acquire(Computers);
    start.release(Computers);
    for (auto &thread : threads)
        QVERIFY(thread->wait(120000));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    // 6 computers times 6 receipts gives 36 saved receipts.
    QCOMPARE(saved.size(), Computers * ReceiptsEach);

    // Distinct final numbers, handed out without gaps.
    QSet<QString> numbers;
    for (const Saved &s : std::as_const(saved))
        numbers.insert(s.number);
    QCOMPARE(numbers.size(), saved.size());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*), MIN(MR_NO), MAX(MR_NO) FROM fee")) && query.next());
    QCOMPARE(query.value(0).toInt(), saved.size());
    QCOMPARE(query.value(1).toString(), QStringLiteral("2026-27/000001"));
    // With 36 distinct numbers, a count of 36, a minimum of 000001 and a maximum of 000036, no
    // number can be skipped.
    QCOMPARE(query.value(2).toString(), QStringLiteral("2026-27/%1").arg(saved.size(), 6, 10, QLatin1Char('0')));

    // Every line sits under its receipt and adds up to it; nothing is left
    // under a temporary number.
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM fee_detail d LEFT JOIN fee f ON f.MR_NO = d.MR_NO "
                                      "WHERE f.MR_NO IS NULL")) && query.next());
    // A detail line still under a temporary number has no matching receipt and would be counted
    // here.
    QCOMPARE(query.value(0).toInt(), 0);
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM fee f WHERE f.FEE_AMT <> "
                                      "(SELECT IFNULL(SUM(AC_AMTPAID), 0) FROM fee_detail d WHERE d.MR_NO = f.MR_NO)"))
            && query.next());
    // IFNULL makes a receipt with no lines compare against 0 instead of NULL, which would drop it
    // from the count.
    QCOMPARE(query.value(0).toInt(), 0);

    // Each student's counter ends right, and the shared student's receipts
    // count on from one another in the order they were numbered.
    QHash<int, int> terms;
    for (const Saved &s : std::as_const(saved))
        terms[s.studId] += s.noterm;
    QVERIFY(query.exec(QStringLiteral("SELECT STUDID, NOTERMS FROM studmast")));
    while (query.next()) {
        const int studId = query.value(0).toInt();
        const int initial = studId == SharedStudent ? 0 : (studId % 2 == 0 ? -1 : 3);
        // A starting -1 is replaced rather than added to: student 2 takes noterm 3, 2 and 1, so 6
        // is expected; student 1 starts at 3 with 2, 1 and 3, so 9.
        const int expected = initial == -1 ? terms.value(studId) : initial + terms.value(studId);
        QCOMPARE(query.value(1).toInt(), expected);
    }
    QVERIFY(query.exec(QStringLiteral("SELECT NOTERM, TERM FROM fee WHERE STUDID = %1 ORDER BY MR_NO").arg(SharedStudent)));
    int counter = 0;
    while (query.next()) {
        counter += query.value(0).toInt();
        // The shared student starts at 0, so each receipt's TERM must equal the running sum of
        // NOTERM in number order.
        QCOMPARE(query.value(1).toInt(), counter);
    }
    QCOMPARE(counter, terms.value(SharedStudent));

    // Each waiting charge was collected once, by a receipt of its student
    // that carries it.
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM adhocfee a JOIN fee f ON f.MR_NO = a.mr_no AND f.STUDID = a.studid "
                                      "JOIN fee_detail d ON d.MR_NO = f.MR_NO AND d.AC_NO = 15 WHERE a.paid = 1"))
            && query.next());
    // One waiting charge exists per computer's own student, and each must be paid by a receipt of
    // that student with an account 15 line.
    QCOMPARE(query.value(0).toInt(), Computers);
}

// Runs the test without creating a GUI application.
QTEST_GUILESS_MAIN(TestFeeConcurrency)
#include "tst_feeconcurrency.moc"
