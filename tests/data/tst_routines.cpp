// The stored functions, procedures and views of the school database, called
// the way the screens call them.

#include "TestDatabase.h"

#include <QDate>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// On failure the driver's message goes to *error when a pointer is given, otherwise to the warning
// log; tests that expect a failure pass error, read the text and keep the log quiet.
bool exec(QSqlDatabase db, const QString &sql, QString *error = nullptr)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    else
        qWarning() << sql << query.lastError().text();
    return false;
}

// First column of every row, as text.
QStringList column(QSqlDatabase db, const QString &sql)
{
    QStringList values;
    QSqlQuery query(db);
    // A failed query is only logged; the caller then gets an empty list, which its comparison
    // reports.
    if (!query.exec(sql))
        qWarning() << sql << query.lastError().text();
    while (query.next())
        values << query.value(0).toString();
    return values;
}

QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next()) {
        qWarning() << sql << query.lastError().text();
        return {};
    }
    return query.value(0);
}

// Column names in result order, so a comparison also checks the order.
QStringList fieldNames(const QSqlRecord &record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

// Calls a procedure with whole-number arguments written into the statement
// (a null QVariant gives NULL) and returns the given column of every row.
// The procedures are called with literal values because the MySQL driver of
// Qt does not hand back the rows of a CALL run as a prepared statement.
QStringList callColumn(QSqlDatabase db, const QString &procedure, const QVariantList &values, const QString &name,
                       QString *error = nullptr)
{
    QStringList arguments;
    for (const QVariant &value : values)
        arguments << (value.isNull() ? QStringLiteral("NULL") : QString::number(value.toLongLong()));
    QSqlQuery query(db);
    QStringList result;
    if (!query.exec(QStringLiteral("CALL %1(%2)").arg(procedure, arguments.join(QStringLiteral(", "))))) {
        if (error)
            *error = query.lastError().text();
        // On failure the list is empty, like a call with no rows, so callers check error to tell
        // the two apart.
        return result;
    }
    while (query.next())
        result << query.value(name).toString();
    return result;
}

// Runs work() on several threads at once, each with a connection of its own.
// Returns the errors the workers reported.
QStringList runConcurrently(const TestDatabase &database, int workers,
                            const std::function<QString(QSqlDatabase, int)> &work)
{
    // One slot per worker, written only by that worker's thread, so it needs no lock; an empty
    // string means the worker succeeded.
    std::vector<QString> errors(workers);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < workers; ++w) {
        // Every thread is created before any starts, so the workers begin at nearly the same
        // moment.
        threads.emplace_back(QThread::create([&database, &work, &errors, w] {
            // Each worker gets its own connection name, because a Qt database connection may only
            // be used in the thread that made it.
            const QString name = QStringLiteral("worker-%1").arg(w);
            {
                QString error;
                QSqlDatabase db = database.newConnection(name, &error);
                // When the connection does not open, work is skipped and the connection error is
                // reported instead.
                errors[w] = db.isOpen() ? work(db, w) : error;
                db.close();
            }
            // Runs after the inner block has destroyed db, because removing a connection while a
            // QSqlDatabase copy of it is alive makes Qt warn that it is still in use.
            QSqlDatabase::removeDatabase(name);
        }));
    }
    for (auto &thread : threads)
        thread->start();
    // Every thread is waited for before returning, because the threads capture errors, work and
    // database by reference.
    for (auto &thread : threads)
        thread->wait();
    QStringList reported;
    for (const QString &error : errors)
        if (!error.isEmpty())
            reported << error;
    return reported;
}

// Columns of defaulter, defaulter_filter and advance_fee, in the order and spelling the screens
// read; the three procedures share this result shape.
const QStringList defaulterColumns{"admno", "name", "noterms", "diff", "clcaption", "ac_name",
                                   "fee", "amt", "ROLLNO", "SECTION"};

} // namespace

class TestRoutines : public QObject {
    Q_OBJECT

private:
    // One database for the whole class: the fixture and the rows earlier slots add are seen by
    // later slots, which run in declaration order.
    TestDatabase m_db;

    QSqlDatabase db() const { return m_db.connection(); }

private Q_SLOTS:
    // A small school. Current term in these tests: 9 (December).
    //   D1 paid 3 terms, comes by bus    6 months behind, two heads
    //   D2 newly admitted (-1)            9 months behind
    //   D3 paid 8 terms                   1 month behind
    //   D4 paid 12 terms                  3 terms ahead
    //   D5 category "No defaulter", D6 NSO, D7 off the roll, D8 in class 95:
    //   none of them is ever listed
    // Profile 9 has no fee amounts: the students of the other tests use it.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("routines", &error), qPrintable(error));
        // Statements in order: classes, categories (NOPAY 1 on Staff ward, D5's category), fee
        // profiles, account heads with their modes, amounts for profile 1 only, the D students,
        // then the payers.
        const char *fixture[] = {
            "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR, age) VALUES"
            " (1, 'LKG', 'Lower KG', 4), (5, 'STD. V', 'Fifth', 11), (11, 'STD. XI', 'Eleventh', 17),"
            " (12, 'STD. XII', 'Twelfth', 18), (95, 'OLD', 'Passed out', NULL)",
            "INSERT INTO catgrmast (CATCODE, DESCR, NOPAY) VALUES"
            " (1, 'General', 0), (2, 'Freeship', 0), (3, 'Staff ward', 1), (4, 'Sibling', 0)",
            "INSERT INTO fee_prof (code, descr) VALUES (1, 'Regular'), (9, 'None')",
            "INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY, AC_CODE) VALUES"
            " (1, 'Tuition Fee', 'T', 1, 'TUI'), (2, 'Admission Fee', 'I', 1, 'ADM'),"
            " (3, 'Annual Charge', 'A', 1, 'ANN'), (12, 'Bus Fee', 'T', 0, 'BUS'),"
            " (20, 'Late Fine', 'X', 0, 'LATE')",
            "INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES"
            " (1, 1, 1000), (2, 1, 5000), (3, 1, 2000), (12, 1, 700), (20, 1, 50)",
            "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, SECTION, ROLLNO, CATCODE, NOTERMS,"
            " FEE_PROF_CODE, BYBUS, NSO) VALUES"
            " (1, 'D1', 'Aman', 5, 'A', 1, 1, 3, 1, 1, 0), (2, 'D2', 'Meera', 5, 'A', 2, 1, -1, 1, 0, 0),"
            " (3, 'D3', 'Zoya', 5, 'A', 3, 1, 8, 1, 0, 0), (4, 'D4', 'Ravi', 5, 'B', 1, 4, 12, 1, 0, 0),"
            " (5, 'D5', 'Staff Child', 5, 'A', 4, 3, 0, 1, 0, 0), (6, 'D6', 'Gone Quiet', 5, 'A', 5, 1, 0, 1, 0, 1),"
            " (7, 'D7', 'Left', 5, 'A', 6, 0, 0, 1, 0, 0), (8, 'D8', 'Old Boy', 95, 'A', 1, 1, 0, 1, 0, 0)",
            // students whose receipts the concurrency test saves
            "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, CATCODE, NOTERMS, FEE_PROF_CODE) VALUES"
            " (50, 'R0', 'Payer 0', 95, 1, 0, 9), (51, 'R1', 'Payer 1', 95, 1, 0, 9),"
            " (52, 'R2', 'Payer 2', 95, 1, 0, 9), (53, 'R3', 'Payer 3', 95, 1, 0, 9)",
        };
        // A failed statement ends initTestCase, and Qt then skips every other slot of the class.
        for (const char *statement : fixture)
            QVERIFY(exec(db(), statement));
    }

    void routinesAnswerWithTheColumnsTheirCallersRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("columns");
        // The routines name their columns exactly as listed; a query on a
        // view gets the view's own spelling, which the program matches
        // without regard to case.
        QTest::newRow("defaulter") << "CALL defaulter(9)" << defaulterColumns;
        // Called with current term 9, 6 months and option 1.
        QTest::newRow("defaulter_filter") << "CALL defaulter_filter(9, 6, 1)" << defaulterColumns;
        QTest::newRow("advance_fee") << "CALL advance_fee(9, -1)" << defaulterColumns;
        QTest::newRow("sp_cllist") << "CALL sp_cllist(5, 'A')"
                                   << QStringList{"ClCode", "Section", "AdmNo", "Name", "RollNo", "Fname", "DOB",
                                                  "Phone", "SEX", "mname", "caste", "fee_type"};
        QTest::newRow("v_subgrp") << "SELECT * FROM v_subgrp"
                                  << QStringList{"clcode", "subgrpid", "subgroup", "grdmsg"};
        QTest::newRow("studmrks") << "SELECT * FROM studmrks"
                                  << QStringList{"STUDID", "SUBGRPID", "SUBID", "SUBJDESC", "FMARKS", "EXMDESC",
                                                 "MARKS"};
        QTest::newRow("studmrksgrd") << "SELECT * FROM studmrksgrd"
                                     << QStringList{"STUDID", "SUBGRPID", "subid", "SUBJDESC", "FMARKS",
                                                    "EXMDESC", "MARKS"};
        QTest::newRow("v_studmast, as the class list reads it")
            << "SELECT ClCode, Section, AdmNo, Name, RollNo, Fname, DOB, Phone, SEX, mname, caste, "
               "descr fee_type, Catcode, FEE_PROF_CODE FROM v_studmast studmast "
               "INNER JOIN fee_prof ON studmast.FEE_PROF_CODE = fee_prof.code"
            << QStringList{"ClCode", "Section", "AdmNo", "Name", "RollNo", "Fname", "DOB", "Phone", "SEX",
                           "mname", "caste", "fee_type", "Catcode", "FEE_PROF_CODE"};
    }

    // CALL results must match the list exactly, case included; for views and the joined query both
    // lists are lowered first, joining with '|' and splitting again so the whole list is lowered
    // at once.
    void routinesAnswerWithTheColumnsTheirCallersRead()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, columns);
        QSqlQuery query(db());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
        QStringList found = fieldNames(query.record());
        if (!sql.startsWith("CALL")) {
            found = found.join('|').toLower().split('|');
            columns = columns.join('|').toLower().split('|');
        }
        QCOMPARE(found, columns);
    }

    void aliasViewsAnswerLikeTheirTables_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("table");
        QTest::newRow("edvora_studmast") << "edvora_studmast" << "studmast";
        QTest::newRow("edvora_clmast") << "edvora_clmast" << "clmast";
        QTest::newRow("v_studmast") << "v_studmast" << "studmast";
    }

    // A view must give its table's column names in the same order; the edvora_ views must also
    // give the same row count, while v_studmast leaves out students off the roll and is compared
    // by columns only.
    void aliasViewsAnswerLikeTheirTables()
    {
        QFETCH(QString, view);
        QFETCH(QString, table);
        QSqlQuery viewQuery(db()), tableQuery(db());
        // LIMIT 0 gives the column layout without fetching rows.
        QVERIFY(viewQuery.exec("SELECT * FROM " + view + " LIMIT 0"));
        QVERIFY(tableQuery.exec("SELECT * FROM " + table + " LIMIT 0"));
        QCOMPARE(fieldNames(viewQuery.record()), fieldNames(tableQuery.record()));
        if (view.startsWith("edvora_"))
            QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM " + view).toInt(),
                     scalar(db(), "SELECT COUNT(*) FROM " + table).toInt());
    }

    // The class lists leave out students who are not on the roll.
    void studentViewKeepsOnlyCurrentStudents()
    {
        // D5 stays, since its category only keeps it off the defaulter lists; D6 (NSO 1), D7
        // (category 0) and D8 (class 95) drop out.
        QCOMPARE(column(db(), "SELECT ADMNO FROM v_studmast WHERE ADMNO LIKE 'D%' ORDER BY ADMNO"),
                 (QStringList{"D1", "D2", "D3", "D4", "D5"}));
    }

    // diff is the number of months behind and opt the way to match it; a null QVariant is passed
    // as NULL. With D1 6, D2 9 and D3 1 months behind: 6 with opt 0 gives exactly 6 (D1 twice,
    // once per head), 6 with opt 1 gives 6 or more (D1, D2), and -6 with opt 0 gives up to 6 (D1,
    // D3). D4, being ahead, never appears.
    void defaulterFilterSelectsByMonthsOverdue_data()
    {
        QTest::addColumn<QVariant>("diff");
        QTest::addColumn<QVariant>("opt");
        QTest::addColumn<QStringList>("admnos");
        const QVariant null;
        QTest::newRow("both empty: every defaulter") << null << null << QStringList{"D1", "D1", "D2", "D3"};
        QTest::newRow("0 months, option empty") << QVariant(0) << null << QStringList{"D1", "D1", "D2", "D3"};
        QTest::newRow("exactly 6") << QVariant(6) << QVariant(0) << QStringList{"D1", "D1"};
        QTest::newRow("exactly 1") << QVariant(1) << QVariant(0) << QStringList{"D3"};
        QTest::newRow("6 or more (Greater)") << QVariant(6) << QVariant(1) << QStringList{"D1", "D1", "D2"};
        QTest::newRow("up to 6 (Show all)") << QVariant(-6) << QVariant(0) << QStringList{"D1", "D1", "D3"};
        QTest::newRow("nobody 4 behind") << QVariant(4) << QVariant(0) << QStringList{};
    }

    // Calls for term 9 and compares the admno column in the order the rows come back.
    void defaulterFilterSelectsByMonthsOverdue()
    {
        QFETCH(QVariant, diff);
        QFETCH(QVariant, opt);
        QFETCH(QStringList, admnos);
        QString error;
        const QStringList found = callColumn(db(), "defaulter_filter",
                                             {9, diff, opt}, "admno", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(found, admnos);
    }

    // diff is term 9 minus NOTERMS: 9 − 3 = 6 for D1 and 9 − 8 = 1 for D3, while D2's -1 gives 9
    // rather than 10. Each amount is the monthly fee times diff: D1 owes 6 × 1000 tuition and,
    // coming by bus, 6 × 700 bus fee; D2 owes 9 × 1000 and D3 owes 1 × 1000. The admission, annual
    // and late heads give no rows here.
    void defaulterRowsOweEachHeadForTheMonthsBehind()
    {
        QSqlQuery query(db());
        QVERIFY(query.exec("CALL defaulter(9)"));
        QStringList rows;
        while (query.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(query.value("admno").toString(), query.value("noterms").toString(),
                             query.value("diff").toString(), query.value("ac_name").toString(),
                             QString::number(query.value("amt").toDouble(), 'f', 2));
        QCOMPARE(rows, (QStringList{"D1 3 6 Tuition Fee 6000.00", "D1 3 6 Bus Fee 4200.00",
                                    "D2 -1 9 Tuition Fee 9000.00", "D3 8 1 Tuition Fee 1000.00"}));
    }

    // advance_fee lists students who have paid past the current term; -1 stands for every
    // category. D4 is in category 4 and has paid 12 terms.
    void advanceListFiltersByCategory_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("admnos");
        QTest::newRow("all categories") << -1 << QStringList{"D4"};
        QTest::newRow("D4's category") << 4 << QStringList{"D4"};
        QTest::newRow("another category") << 1 << QStringList{};
    }

    void advanceListFiltersByCategory()
    {
        QFETCH(int, category);
        QFETCH(QStringList, admnos);
        QString error;
        QCOMPARE(callColumn(db(), "advance_fee", {9, category}, "admno", &error), admnos);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // diff is checked only when a row is expected; for D4 it is 12 − 9 = 3.
        if (!admnos.isEmpty())
            QCOMPARE(callColumn(db(), "advance_fee", {9, category}, "diff"), QStringList{"3"});
    }

    // Fines are charged per term paid after its due date, at the profile's
    // amount for the LATE head. Due dates are set to the 1st of every month,
    // so the current month's term is late unless today is the 1st.
    void fineCountsTermsPaidAfterTheirDueDate()
    {
        // Clears the due dates, then gives each of the 12 months a due day of 1.
        QVERIFY(exec(db(), "DELETE FROM edvora_fees_duedt"));
        for (int month = 1; month <= 12; ++month)
            QVERIFY(exec(db(), QStringLiteral("INSERT INTO edvora_fees_duedt VALUES (%1, 1)").arg(month)));
        // Uses the real date, so every expectation below is computed from it rather than fixed.
        const QDate today = QDate::currentDate();
        // Maps calendar month to term with April as term 1: December gives (12 + 8) % 12 + 1 = 9,
        // March gives 12, April gives 1.
        const int currentTerm = (today.month() + 8) % 12 + 1; // April is term 1
        // On the 1st the current term falls due today, which is not after its due date, so it
        // carries no fine.
        const int lateNow = today.day() > 1 ? 1 : 0;
        // F1 to F3 have paid every term before the current one, so the current term is the next
        // they would pay; F4 is newly admitted.
        QVERIFY(exec(db(), QStringLiteral("INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, CATCODE, NOTERMS, "
                                          "FEE_PROF_CODE) VALUES (60, 'F1', 'Late Payer', 95, 1, %1, 1), "
                                          "(61, 'F2', 'Staff Late', 95, 3, %1, 1), "
                                          "(62, 'F3', 'No Fine Profile', 95, 1, %1, 9), "
                                          "(63, 'F4', 'New Pupil', 95, 1, -1, 1)")
                                .arg(currentTerm - 1)));
        // get_fine takes a student and a number of terms being paid; each expectation is the
        // profile's LATE amount of 50 times the late terms among those paid.
        const QList<QPair<QString, double>> cases{
            {"get_fine(60, 1)", 50.0 * lateNow},
            {"get_fine(60, 2)", 50.0 * lateNow}, // next month's term is not due yet
            {"get_fine(61, 1)", 0},              // category marked "No defaulter"
            {"get_fine(62, 1)", 0},              // profile without a LATE amount
            {"get_fine(63, 3)", 0},              // newly admitted
            {"get_fine(9999, 1)", 0},            // unknown student
            {"get_fine(60, 0)", 0},
        };
        for (const auto &[call, fine] : cases)
            QCOMPARE(scalar(db(), "SELECT " + call).toDouble(), fine);
        // In April currentTerm is 1 and the update would leave NOTERMS at -1, the newly admitted
        // value, so this check is skipped then.
        if (currentTerm > 1) {
            // one term further back: last month's term is late whatever today's date
            QVERIFY(exec(db(), "UPDATE studmast SET NOTERMS = NOTERMS - 1 WHERE STUDID = 60"));
            // Paying two terms now covers last month's term, late on any day, plus the current
            // one: 50 × (1 + lateNow).
            QCOMPARE(scalar(db(), "SELECT get_fine(60, 2)").toDouble(), 50.0 * (1 + lateNow));
        }
    }

    void latestReceiptIsRecognised()
    {
        QVERIFY(exec(db(), "INSERT INTO fee (MR_NO, MR_DATE, STUDID, ADHOC) VALUES"
                           " ('L-1', '2024-05-01', 70, 0), ('L-2', '2024-05-01', 70, 0),"
                           " ('L-3', '2024-06-01', 71, 0), ('L-4', '2024-06-02', 71, 2),"
                           " ('L-5', '2024-04-01', 72, 0), ('L-0', '2024-07-01', 72, 1)"));
        // Student 70 has two receipts on one date and only L-2 counts as latest; for 71, L-3 stays
        // 1 although L-4 with ADHOC 2 comes a day later; for 72, L-5 becomes 0 once L-0 with ADHOC
        // 1 follows it.
        QCOMPARE(column(db(), "SELECT CONCAT(MR_NO, '=', chk_lastmr(MR_NO)) FROM fee WHERE MR_NO LIKE 'L-%' "
                              "ORDER BY MR_NO"),
                 (QStringList{"L-0=1", "L-1=0", "L-2=1", "L-3=1", "L-4=1", "L-5=0"}));
        QCOMPARE(scalar(db(), "SELECT chk_lastmr('no such receipt')").toInt(), 0);
    }

    // Four office computers save 25 receipts each at the same moment, each
    // receipt the way the fee screen does it: lines stored under a
    // temporary number, then one transaction that advances the student's
    // counter and takes the final number, then the receipt row.
    void receiptNumbersStayUniqueUnderConcurrentSaves()
    {
        constexpr int computers = 4;
        constexpr int receiptsEach = 25;
        // Guards temporary, the one list every worker appends to.
        QMutex mutex;
        QStringList temporary;
        // Worker w saves for student 50 + w, so no two workers update the same studmast row, yet
        // their final numbers must still be unique across all of them.
        const QStringList errors = runConcurrently(m_db, computers, [&](QSqlDatabase con, int w) -> QString {
            QSqlQuery query(con);
            for (int r = 0; r < receiptsEach; ++r) {
                // The temporary number is taken outside any transaction, and the lines are stored
                // under it before a final number exists.
                if (!query.exec("SELECT get_tmp_mrno()") || !query.next())
                    return query.lastError().text();
                const QString tmp = query.value(0).toString();
                {
                    QMutexLocker lock(&mutex);
                    temporary << tmp;
                }
                // Two lines per receipt, 100 on head 1 and 70 on head 12, both bound to the same
                // temporary number.
                query.prepare("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) VALUES (?, 1, 100, 100), "
                              "(?, 12, 70, 70)");
                query.addBindValue(tmp);
                query.addBindValue(tmp);
                if (!query.exec())
                    return query.lastError().text();
                // The counter update and setfinalmr share one transaction, so the term count and
                // the final number commit or roll back together.
                if (!con.transaction())
                    return con.lastError().text();
                QString finalNo;
                bool ok = query.exec(QStringLiteral("UPDATE studmast SET NOTERMS = NOTERMS + 1 WHERE STUDID = %1")
                                         .arg(50 + w));
                if (ok) {
                    // The final number comes back in the session variable @mrno, read by a second
                    // query on the same connection; MySQL user variables belong to one session, so
                    // workers never see each other's.
                    query.prepare("CALL setfinalmr(:tmpmrno, @mrno)");
                    query.bindValue(":tmpmrno", tmp);
                    ok = query.exec() && query.exec("SELECT @mrno") && query.next();
                    if (ok)
                        finalNo = query.value(0).toString();
                }
                if (!ok) {
                    // The message is read before rolling back, so the report names the statement
                    // that failed.
                    const QString error = query.lastError().text();
                    con.rollback();
                    return error;
                }
                if (!con.commit())
                    return con.lastError().text();
                // The receipt row is written after the commit, under the final number.
                query.prepare("INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM) VALUES (?, CURDATE(), ?, 1)");
                query.addBindValue(finalNo);
                query.addBindValue(50 + w);
                if (!query.exec())
                    return query.lastError().text();
            }
            return {};
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

        // 4 computers × 25 receipts gives 100 temporary numbers, final numbers and term updates to
        // count.
        const int total = computers * receiptsEach;
        QCOMPARE(QSet<QString>(temporary.begin(), temporary.end()).size(), total);
        for (const QString &tmp : std::as_const(temporary))
            QVERIFY2(tmp.size() <= 14, qPrintable(tmp));
        const QStringList finals = column(db(), "SELECT MR_NO FROM fee WHERE STUDID BETWEEN 50 AND 53");
        QCOMPARE(finals.size(), total);
        QCOMPARE(QSet<QString>(finals.begin(), finals.end()).size(), total);
        // Every final number must match this shape.
        static const QRegularExpression format(QStringLiteral("^\\d{4}-\\d{2}/\\d{6}$"));
        for (const QString &mr : finals)
            QVERIFY2(format.match(mr).hasMatch(), qPrintable(mr));
        // every line under its final receipt, two per receipt, none left behind
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM fee_detail d INNER JOIN fee f ON f.MR_NO = d.MR_NO "
                              "WHERE f.STUDID BETWEEN 50 AND 53").toInt(), 2 * total);
        // No line is left under a temporary number starting with TMP, so setfinalmr moved every
        // line to its final number.
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM fee_detail WHERE MR_NO LIKE 'TMP%'").toInt(), 0);
        // Each payer started at 0 terms and each receipt added one, so the sum is 100.
        QCOMPARE(scalar(db(), "SELECT SUM(NOTERMS) FROM studmast WHERE STUDID BETWEEN 50 AND 53").toInt(), total);
    }

    // A rolled-back save leaves the lines under the temporary number and gives
    // the number back; the receipt row moves along when it is already stored;
    // a final number is never renumbered.
    void finalNumberFollowsTheCallersTransaction()
    {
        // A receipt row and one line are stored under a fresh temporary number before any final
        // number is taken.
        const QString tmp = scalar(db(), "SELECT get_tmp_mrno()").toString();
        QVERIFY(exec(db(), QStringLiteral("INSERT INTO fee (MR_NO, STUDID) VALUES ('%1', 50)").arg(tmp)));
        QVERIFY(exec(db(), QStringLiteral("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT) VALUES ('%1', 1, 5)")
                               .arg(tmp)));

        QVERIFY(db().transaction());
        // setfinalmr runs inside a transaction that is then rolled back; afterwards the line must
        // still be under tmp.
        QVERIFY(exec(db(), QStringLiteral("CALL setfinalmr('%1', @mrno)").arg(tmp)));
        const QString rolledBack = scalar(db(), "SELECT @mrno").toString();
        QVERIFY(db().rollback());
        QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee_detail WHERE MR_NO = '%1'").arg(tmp)).toInt(), 1);

        // Called again outside an explicit transaction, it hands out the same number the
        // rolled-back call had taken.
        QVERIFY(exec(db(), QStringLiteral("CALL setfinalmr('%1', @mrno)").arg(tmp)));
        const QString finalNo = scalar(db(), "SELECT @mrno").toString();
        QCOMPARE(finalNo, rolledBack);
        // The fee row and its line both carry finalNo now and nothing remains under tmp, so UNION
        // ALL yields finalNo exactly twice.
        QCOMPARE(column(db(), QStringLiteral("SELECT MR_NO FROM fee WHERE MR_NO IN ('%1', '%2') UNION ALL "
                                             "SELECT MR_NO FROM fee_detail WHERE MR_NO IN ('%1', '%2')")
                                  .arg(tmp, finalNo)),
                 (QStringList{finalNo, finalNo}));

        QString error;
        // A final number passed where a temporary one belongs is refused with an error, so a
        // receipt is never renumbered.
        QVERIFY(!exec(db(), QStringLiteral("CALL setfinalmr('%1', @mrno)").arg(finalNo), &error));
        QVERIFY2(error.contains("not a temporary number"), qPrintable(error));
    }

    // One applicant from each admission register becomes a student, numbered after the current
    // highest STUDID.
    void transferCreatesTheStudent()
    {
        QVERIFY(exec(db(), "INSERT INTO adm_studmast (STUDID, ADMNO, NAME, CLCODE, DOB, FEE_PROF_CODE, REMARK) "
                           "VALUES (1, '101', 'Kiran', 1, '2021-06-01', 9, 'Came with sister')"));
        QVERIFY(exec(db(), "INSERT INTO admstud_docs (studid, doc_code, scan_copy) VALUES (1, 7, 'scan')"));
        QVERIFY(exec(db(), "INSERT INTO adm_studmastxi (STUDID, ADMNO, NAME, FEE_PROF_CODE, adm_subcode) "
                           "VALUES (1, '201', 'Nisha', 9, 'PCM')"));
        // Computed before the transfers: sp_transfer takes next and sp_transferxi then takes next
        // + 1.
        const int next = scalar(db(), "SELECT MAX(STUDID) + 1 FROM studmast").toInt();

        QString error;
        QVERIFY2(exec(db(), "CALL sp_transfer(101)", &error), qPrintable(error));
        QVERIFY2(exec(db(), "CALL sp_transferxi(201)", &error), qPrintable(error));
        // Kiran takes class 1 from the register; Nisha, with no class given in the XI register,
        // gets class 11. Both get category 1, NOTERMS -1, tc_status and NSO 0, and today's
        // admission date, where the comparison gives 1.
        QCOMPARE(column(db(), "SELECT CONCAT_WS('|', STUDID, ADMNO, NAME, CLCODE, ADM_CL, CATCODE, NOTERMS, "
                              "tc_status, NSO, DOA = CURDATE()) FROM studmast WHERE ADMNO IN ('101', '201') "
                              "ORDER BY STUDID"),
                 (QStringList{QStringLiteral("%1|101|Kiran|1|1|1|-1|0|0|1").arg(next),
                              QStringLiteral("%1|201|Nisha|11|11|1|-1|0|0|1").arg(next + 1)}));
        // The applicant's scanned document is copied to stud_docs under the new student number.
        QCOMPARE(column(db(), QStringLiteral("SELECT CONCAT(doc_code, ':', scan_copy) FROM stud_docs "
                                             "WHERE studid = %1").arg(next)),
                 QStringList{"7:scan"});
    }

    // Each call must fail with a message containing the given text, case ignored.
    void transferRefusesWhatItCannotAdmit_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "CALL sp_transfer(999)" << "No registration in the admission register";
        QTest::newRow("unknown in the XI register") << "CALL sp_transferxi(101)"
                                                    << "No registration in the class XI register";
        QTest::newRow("empty number") << "CALL sp_transfer(NULL)" << "final registration number";
        // 101 and 201 were transferred by the previous slot, which runs before this one.
        QTest::newRow("already transferred") << "CALL sp_transfer(101)" << "has already been transferred";
        QTest::newRow("XI already transferred") << "CALL sp_transferxi(201)" << "has already been transferred";
        QTest::newRow("rejected") << "CALL sp_transfer(102)" << "rejected";
        QTest::newRow("admission number taken") << "CALL sp_transfer(103)" << "is already used by student no.";
    }

    void transferRefusesWhatItCannotAdmit()
    {
        QFETCH(QString, call);
        QFETCH(QString, message);
        // INSERT IGNORE lets the setup run again for each data row without duplicate-key errors.
        QVERIFY(exec(db(), "INSERT IGNORE INTO adm_studmast (STUDID, ADMNO, NAME, CLCODE, rejected) VALUES "
                           "(2, '102', 'Turned Down', 1, 1), (3, '103', 'Namesake', 1, 0)"));
        // Gives D8 the admission number 103, so the transfer of 103 finds it taken; the original
        // is put back at the end.
        QVERIFY(exec(db(), "UPDATE studmast SET ADMNO = '103' WHERE STUDID = 8"));
        const int students = scalar(db(), "SELECT COUNT(*) FROM studmast").toInt();
        QString error;
        QVERIFY(!exec(db(), call, &error));
        QVERIFY2(error.contains(message, Qt::CaseInsensitive), qPrintable(error));
        // A refused call must add no student.
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM studmast").toInt(), students);
        QVERIFY(exec(db(), "UPDATE studmast SET ADMNO = 'D8' WHERE STUDID = 8"));
    }

    // Two computers admitting applicants at the same moment never pick the
    // same student number.
    void concurrentTransfersGetDistinctStudentNumbers()
    {
        // The sequence table seq_1_to_20 yields 1 to 20, giving applicants 101 to 120 with
        // admission numbers 501 to 520.
        QVERIFY(exec(db(), "INSERT INTO adm_studmast (STUDID, ADMNO, NAME, CLCODE, FEE_PROF_CODE) "
                           "SELECT 100 + seq, 500 + seq, CONCAT('Applicant ', seq), 1, 9 FROM seq_1_to_20"));
        const int before = scalar(db(), "SELECT COUNT(*) FROM studmast").toInt();
        const QStringList errors = runConcurrently(m_db, 2, [](QSqlDatabase con, int w) -> QString {
            QSqlQuery query(con);
            // Worker 0 takes 501, 503, … and worker 1 takes 502, 504, …, so each applicant is
            // transferred exactly once.
            for (int i = 1 + w; i <= 20; i += 2)
                if (!query.exec(QStringLiteral("CALL sp_transfer(%1)").arg(500 + i)))
                    return query.lastError().text();
            return {};
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // All 20 must arrive; a clash on STUDID would have failed a call, and its error would be
        // reported above.
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM studmast").toInt(), before + 20);
    }

    // With cut-off 2015-04-30, Just Four (born 2010-05-01) is 4 that day and stays, while Turned
    // Five (born 2010-04-30) is 5 and gets the reason text. By Hand keeps its manual rejection,
    // and Admitted, which has an admission number, is not rejected although born in 2000. With
    // cut-off 2014-04-30 Turned Five is 4 again and its rejection is cleared.
    void ageCheckRejectsOverAgeApplicants()
    {
        // LKG admits children not yet 5 on the cut-off date
        QVERIFY(exec(db(), "INSERT INTO adm_studmast (STUDID, ADMNO, NAME, CLCODE, DOB, rejected, rej_reason) VALUES"
                           " (201, NULL, 'Just Four', 1, '2010-05-01', 0, NULL),"
                           " (202, NULL, 'Turned Five', 1, '2010-04-30', 0, NULL),"
                           " (203, NULL, 'By Hand', 1, '2000-01-01', 1, 'Incomplete form'),"
                           " (204, '77', 'Admitted', 1, '2000-01-01', 0, NULL)"));
        const QString state = "SELECT CONCAT(NAME, ':', rejected, ':', IFNULL(rej_reason, '')) FROM adm_studmast "
                              "WHERE STUDID BETWEEN 201 AND 204 ORDER BY STUDID";
        QString error;
        QVERIFY2(exec(db(), "CALL sp_age_filter('2015-04-30')", &error), qPrintable(error));
        QCOMPARE(column(db(), state),
                 (QStringList{"Just Four:0:", "Turned Five:1:Over age: 5 yrs on 30/04/2015, max. 4",
                              "By Hand:1:Incomplete form", "Admitted:0:"}));
        // a later run with another cut-off date judges its own rejections again
        QVERIFY2(exec(db(), "CALL sp_age_filter('2014-04-30')", &error), qPrintable(error));
        QCOMPARE(column(db(), state),
                 (QStringList{"Just Four:0:", "Turned Five:0:", "By Hand:1:Incomplete form", "Admitted:0:"}));
    }

    // Marks of selected exams only; a subject with grades goes to the graded view.
    void reportCardViewsWriteMarksAsText()
    {
        // Exams 1 and 2 are selected and 3 is not; English belongs to the marks group and Art to
        // the grades group.
        const char *marks[] = {
            "INSERT INTO exmmast (EXMID, EXMDESC, SLCT) VALUES (1, 'UT1', 1), (2, 'HY', 1), (3, 'Old', 0)",
            "INSERT INTO exsubgroup (SUBGRPID, SUBGROUP, GRDMSG) VALUES (1, 'Scholastic', 'Marks'),"
            " (2, 'Co-scholastic', 'Grades')",
            "INSERT INTO exsubmast (SUBJID, CLCODE, SUBJDESC, FMARKS, SUBGRPID) VALUES"
            " (1, 5, 'English', 100, 1), (2, 5, 'Art', 50, 2)",
            "INSERT INTO sheet (SHEETID, CLCODE, EXMID, SUBID, SECTION) VALUES"
            " (1, 5, 1, 1, 'A'), (2, 5, 2, 1, 'A'), (3, 5, 1, 2, 'A'), (4, 5, 2, 2, 'A'), (5, 5, 3, 1, 'A')",
            "INSERT INTO sheetdet (SHEETID, STUDID, MARKS) VALUES"
            " (1, 1, 45), (2, 1, 45.5), (1, 2, NULL), (5, 1, 99), (3, 1, -3), (4, 1, NULL)",
        };
        for (const char *statement : marks)
            QVERIFY(exec(db(), statement));
        // English marks 45 and 45.5 appear as written, a NULL mark as Absent, and the 99 in the
        // unselected exam is left out; Art's -3 and NULL come out only in the graded view, as B+
        // and AB.
        QCOMPARE(column(db(), "SELECT CONCAT_WS('|', STUDID, SUBJDESC, EXMDESC, MARKS) FROM studmrks "
                              "ORDER BY STUDID, EXMDESC"),
                 (QStringList{"1|English|HY|45.5", "1|English|UT1|45", "2|English|UT1|Absent"}));
        QCOMPARE(column(db(), "SELECT CONCAT_WS('|', STUDID, subid, EXMDESC, MARKS) FROM studmrksgrd "
                              "ORDER BY STUDID, EXMDESC"),
                 (QStringList{"1|2|HY|AB", "1|2|UT1|B+"}));
        // One row for each class and subject group its subjects use.
        QCOMPARE(column(db(), "SELECT CONCAT_WS('|', clcode, subgrpid, subgroup) FROM v_subgrp ORDER BY subgrpid"),
                 (QStringList{"5|1|Scholastic", "5|2|Co-scholastic"}));
    }
};

QTEST_GUILESS_MAIN(TestRoutines)
#include "tst_routines.moc"
