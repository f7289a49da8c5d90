-- Defaulter and advance lists.
--
-- The callers pass the current term: the number of monthly terms of the
-- school year (term 1 = April) that should have been paid by now. It is
-- taken as 0 to 12 (a value above 12, which the callers can reach late in
-- March, means the whole year).
--
-- Who is listed: current students only (CATCODE not 0, not NSO, no transfer
-- certificate status, class code below 90). A student's terms paid are his
-- NOTERMS, where -1 (newly admitted) counts as none.
--
-- What is listed: one row per student and per head that he owes every
-- month: the mandatory heads charged per term (AC_MODE 'T') and, for
-- students who come by school bus, the bus head 12, each at the amount of
-- the student's fee profile in the fee matrix (heads without an amount, or
-- with 0, are left out, as the fee collection charges nothing for them).
-- The columns are those the report templates read:
--   admno, name, noterms  the student's admission number, name and NOTERMS
--   diff                  months overdue (advance list: months paid ahead)
--   clcaption             the class caption
--   ac_name, fee          the head and its amount per term
--   amt                   fee * diff, the amount overdue (or paid ahead)
--   ROLLNO, SECTION       roll number and section
-- Rows come ordered by class, section, roll number, name and head.

DROP PROCEDURE IF EXISTS defaulter_filter;
DELIMITER $$
-- Defaulters of the current term curterm, filtered by months overdue:
--   p_diff NULL or 0          every student behind by a month or more
--   p_diff = m > 0, p_opt 1   behind by m months or more ("Greater")
--   p_diff = m > 0, otherwise behind by exactly m months
--   p_diff = -m < 0           behind by 1 to m months ("Show all" up to m)
-- (p_opt 1 with a negative p_diff reads as "m months or more".)
-- Students whose category is marked "No defaulter" (catgrmast.NOPAY) are
-- never listed.
CREATE PROCEDURE defaulter_filter(IN curterm INT, IN p_diff INT, IN p_opt INT)
  READS SQL DATA
  SQL SECURITY INVOKER
BEGIN
  DECLARE v_term INT DEFAULT LEAST(GREATEST(IFNULL(curterm, 0), 0), 12);
  DECLARE v_min INT DEFAULT 1;
  DECLARE v_max INT DEFAULT NULL;

  IF IFNULL(p_diff, 0) <> 0 THEN
    IF IFNULL(p_opt, 0) = 1 THEN
      SET v_min = ABS(p_diff);
    ELSEIF p_diff < 0 THEN
      SET v_max = -p_diff;
    ELSE
      SET v_min = p_diff;
      SET v_max = p_diff;
    END IF;
  END IF;

  SELECT d.admno, d.name, d.noterms, d.diff, d.clcaption, d.ac_name, d.fee,
         CAST(d.fee * d.diff AS DECIMAL(12,2)) AS amt, d.ROLLNO, d.SECTION
    FROM (SELECT s.ADMNO AS admno, s.NAME AS name, s.NOTERMS AS noterms,
                 v_term - GREATEST(IFNULL(s.NOTERMS, 0), 0) AS diff,
                 c.CLCAPTION AS clcaption, a.AC_NAME AS ac_name, m.FEE AS fee,
                 s.ROLLNO AS ROLLNO, s.SECTION AS SECTION,
                 s.CLCODE AS k_class, a.AC_NO AS k_head
            FROM studmast s
            LEFT JOIN clmast c ON c.CLCODE = s.CLCODE
            LEFT JOIN catgrmast g ON g.CATCODE = s.CATCODE
            INNER JOIN fee_matrix m ON m.FEE_PROF_CODE = s.FEE_PROF_CODE
            INNER JOIN ac_master a ON a.AC_NO = m.AC_NO
           WHERE s.CATCODE <> 0 AND IFNULL(s.NSO, 0) = 0
             AND IFNULL(s.tc_status, 0) = 0 AND s.CLCODE < 90
             AND IFNULL(g.NOPAY, 0) = 0
             AND m.FEE > 0
             AND ((a.AC_MANDATORY <> 0 AND a.AC_MODE = 'T')
                  OR (a.AC_NO = 12 AND IFNULL(s.BYBUS, 0) <> 0))) d
   WHERE d.diff >= v_min AND (v_max IS NULL OR d.diff <= v_max)
   ORDER BY d.k_class, d.SECTION, d.ROLLNO, d.name, d.k_head;
END$$
DELIMITER ;

DROP PROCEDURE IF EXISTS defaulter;
DELIMITER $$
-- Every defaulter of the current term: the unfiltered defaulter_filter.
CREATE PROCEDURE defaulter(IN curterm INT)
  READS SQL DATA
  SQL SECURITY INVOKER
BEGIN
  CALL defaulter_filter(curterm, NULL, NULL);
END$$
DELIMITER ;

DROP PROCEDURE IF EXISTS advance_fee;
DELIMITER $$
-- Students who have paid beyond the current term curterm: diff is the
-- number of terms paid ahead and amt what they have paid ahead per head.
-- p_catcode limits the list to one category; -1 (or NULL) lists all.
-- Categories marked "No defaulter" are listed too: an advance is worth
-- knowing whoever paid it.
CREATE PROCEDURE advance_fee(IN curterm INT, IN p_catcode INT)
  READS SQL DATA
  SQL SECURITY INVOKER
BEGIN
  DECLARE v_term INT DEFAULT LEAST(GREATEST(IFNULL(curterm, 0), 0), 12);

  SELECT d.admno, d.name, d.noterms, d.diff, d.clcaption, d.ac_name, d.fee,
         CAST(d.fee * d.diff AS DECIMAL(12,2)) AS amt, d.ROLLNO, d.SECTION
    FROM (SELECT s.ADMNO AS admno, s.NAME AS name, s.NOTERMS AS noterms,
                 s.NOTERMS - v_term AS diff,
                 c.CLCAPTION AS clcaption, a.AC_NAME AS ac_name, m.FEE AS fee,
                 s.ROLLNO AS ROLLNO, s.SECTION AS SECTION,
                 s.CLCODE AS k_class, a.AC_NO AS k_head
            FROM studmast s
            LEFT JOIN clmast c ON c.CLCODE = s.CLCODE
            INNER JOIN fee_matrix m ON m.FEE_PROF_CODE = s.FEE_PROF_CODE
            INNER JOIN ac_master a ON a.AC_NO = m.AC_NO
           WHERE s.CATCODE <> 0 AND IFNULL(s.NSO, 0) = 0
             AND IFNULL(s.tc_status, 0) = 0 AND s.CLCODE < 90
             AND (p_catcode IS NULL OR p_catcode = -1 OR s.CATCODE = p_catcode)
             AND m.FEE > 0
             AND ((a.AC_MANDATORY <> 0 AND a.AC_MODE = 'T')
                  OR (a.AC_NO = 12 AND IFNULL(s.BYBUS, 0) <> 0))) d
   WHERE d.diff > 0
   ORDER BY d.k_class, d.SECTION, d.ROLLNO, d.name, d.k_head;
END$$
DELIMITER ;
