#pragma once

// The generated school of the fee benchmarks: the demo school grown on the
// server to thousands of students with years of monthly receipts. Shared by
// bench_fees and bench_feereports so both measure the same school.

#include <QString>
#include <QStringList>

namespace edvora::bench {

// The rest of the school, generated on the server: students 201 on, their
// monthly receipts of the earlier years and of this year up to their
// counters, each with the term heads of their fee profile.
inline QStringList generation(int students, int years)
{
    const int firstYear = 2026 - years;
    return {
        // The students are numbered by a recursive row source.
        QStringLiteral("SET SESSION max_recursive_iterations = 1000000"),
        QStringLiteral(
            "INSERT INTO studmast (STUDID, ADMNO, NAME, FNAME, CLCODE, SECTION, CATCODE, DOA, NOTERMS, FEE_PROF_CODE, "
            "BYBUS, M_PHONE, UPGRDYR) "
            "WITH RECURSIVE seq (n) AS (SELECT 201 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
            "SELECT n, CONCAT('G', n), CONCAT('Student ', n), CONCAT('Parent ', n), 1 + n MOD 15, "
            "IF(n MOD 2 = 0, 'A', 'B'), 1, DATE '%2-04-01' + INTERVAL (n MOD 300) DAY, n MOD 9, "
            "CASE WHEN 1 + n MOD 15 <= 3 THEN 1 WHEN 1 + n MOD 15 <= 8 THEN 2 WHEN 1 + n MOD 15 <= 11 THEN 3 "
            "WHEN 1 + n MOD 15 <= 13 THEN 4 ELSE 5 END, n MOD 5 = 0, CONCAT('98', LPAD(n, 8, '0')), '26' FROM seq")
            .arg(students)
            .arg(firstYear),
        // Earlier years: one receipt a month.
        QStringLiteral(
            "INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, LATE_FEE, CASH, CHQ_NO, CHQ_AMT, "
            "DRAWN_ON, BRANCH, ADHOC) "
            "WITH RECURSIVE months (k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM months WHERE k < %1 * 12 - 1), "
            "r AS (SELECT s.STUDID, %2 + k DIV 12 AS yr, k MOD 12 + 1 AS term, "
            "DATE '%2-04-01' + INTERVAL k MONTH + INTERVAL (s.STUDID MOD 20) DAY AS d, "
            "(s.STUDID + k) MOD 4 = 0 AS chq FROM studmast s JOIN months WHERE s.STUDID > 200) "
            "SELECT CONCAT(yr, '-', LPAD((yr + 1) MOD 100, 2, '0'), '/', "
            "LPAD(ROW_NUMBER() OVER (PARTITION BY yr ORDER BY d, STUDID), 6, '0')), d, STUDID, 1, term, 0, 0, NOT chq, "
            "IF(chq, LPAD(CRC32(CONCAT(STUDID, '-', yr, '-', term)) MOD 1000000, 6, '0'), NULL), NULL, "
            "IF(chq, 1 + STUDID MOD 8, NULL), IF(chq, 1 + STUDID MOD 7, NULL), 0 FROM r")
            .arg(years)
            .arg(firstYear),
        // This year, after the demo school's receipts.
        QStringLiteral(
            "INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, LATE_FEE, CASH, CHQ_NO, CHQ_AMT, "
            "DRAWN_ON, BRANCH, ADHOC) "
            "WITH RECURSIVE months (k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM months WHERE k < 11), "
            "r AS (SELECT s.STUDID, k + 1 AS term, DATE '2026-04-01' + INTERVAL k MONTH + INTERVAL (s.STUDID MOD 20) DAY AS d, "
            "(s.STUDID + k) MOD 4 = 0 AS chq FROM studmast s JOIN months ON k < s.NOTERMS WHERE s.STUDID > 200) "
            "SELECT CONCAT('2026-27/', LPAD((SELECT last_no FROM edvora_mrno_counter WHERE acyear = 2026) "
            "+ ROW_NUMBER() OVER (ORDER BY d, STUDID), 6, '0')), d, STUDID, 1, term, 0, 0, NOT chq, "
            "IF(chq, LPAD(CRC32(CONCAT(STUDID, '-2026-', term)) MOD 1000000, 6, '0'), NULL), NULL, "
            "IF(chq, 1 + STUDID MOD 8, NULL), IF(chq, 1 + STUDID MOD 7, NULL), 0 FROM r"),
        QStringLiteral("UPDATE edvora_mrno_counter SET last_no = (SELECT COUNT(*) FROM fee WHERE MR_NO LIKE '2026-27/%') "
                       "WHERE acyear = 2026"),
        QStringLiteral("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) "
                       "SELECT f.MR_NO, m.AC_NO, m.FEE, m.FEE FROM fee f JOIN studmast s ON s.STUDID = f.STUDID "
                       "JOIN fee_matrix m ON m.FEE_PROF_CODE = s.FEE_PROF_CODE AND m.AC_NO IN (1, 9, 11) "
                       "WHERE f.STUDID > 200"),
        QStringLiteral("UPDATE fee f JOIN (SELECT MR_NO, SUM(AC_AMTPAID) t FROM fee_detail GROUP BY MR_NO) d "
                       "ON d.MR_NO = f.MR_NO SET f.FEE_AMT = d.t, f.CHQ_AMT = IF(f.CASH = 0, d.t, NULL) "
                       "WHERE f.STUDID > 200"),
        QStringLiteral("ANALYZE TABLE fee, fee_detail, studmast"),
    };
}

} // namespace edvora::bench
