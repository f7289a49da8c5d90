-- Fee rules that the fee collection and the bounced-cheque screen ask the
-- database for.
--
-- Terms: term 1 is April, term 12 is March; a student's NOTERMS counts the
-- terms paid in the current school year (-1: newly admitted, nothing paid).

DROP FUNCTION IF EXISTS get_fine;
DELIMITER $$
-- Fine for paying late, for the receipt of student p_studid that pays
-- p_noterm terms (the fee screen puts a result above 0 on the head whose
-- AC_CODE is 'LATE').
--
-- Rule:
--   * The rate is the fee matrix amount of the 'LATE' head for the
--     student's fee profile. A profile without such an amount is never
--     fined, so a school that does not fine simply leaves it out.
--   * The terms being paid are NOTERMS+1 .. NOTERMS+p_noterm (terms past
--     March are not counted). Each of them whose due date has passed
--     (today is later than it) is fined once at the rate.
--   * A term's due date is the day of its month listed in the due-date
--     table (edvora_fees_duedt); a month without a due day is due on its
--     last day. Days beyond the month's end mean the month's last day.
--     Months April to December lie in the calendar year in which the
--     current school year started, January to March in the next one.
--   * No fine for a newly admitted student (NOTERMS -1: the first receipt
--     also carries the admission charges), for a student whose category is
--     marked "No defaulter" (catgrmast.NOPAY), for an unknown student or
--     for p_noterm below 1.
CREATE FUNCTION get_fine(p_studid BIGINT, p_noterm INT) RETURNS DECIMAL(12,2)
  NOT DETERMINISTIC
  READS SQL DATA
  SQL SECURITY INVOKER
BEGIN
  DECLARE v_found BOOLEAN DEFAULT FALSE;
  DECLARE v_paid INT;
  DECLARE v_prof INT;
  DECLARE v_nopay INT DEFAULT 0;
  DECLARE v_rate DECIMAL(12,2) DEFAULT 0;
  DECLARE v_startyear INT;
  DECLARE v_term INT;
  DECLARE v_last INT;
  DECLARE v_month INT;
  DECLARE v_first DATE;
  DECLARE v_day INT;
  DECLARE v_due DATE;
  DECLARE v_late INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  IF p_studid IS NULL OR p_noterm IS NULL OR p_noterm < 1 THEN
    RETURN 0;
  END IF;

  SELECT TRUE, s.NOTERMS, s.FEE_PROF_CODE, IFNULL(c.NOPAY, 0)
    INTO v_found, v_paid, v_prof, v_nopay
    FROM studmast s LEFT JOIN catgrmast c ON c.CATCODE = s.CATCODE
   WHERE s.STUDID = p_studid
   LIMIT 1;
  IF NOT v_found OR v_paid IS NULL OR v_paid < 0 OR v_nopay <> 0 THEN
    RETURN 0;
  END IF;

  SELECT IFNULL(MAX(m.FEE), 0) INTO v_rate
    FROM fee_matrix m INNER JOIN ac_master a ON a.AC_NO = m.AC_NO
   WHERE a.AC_CODE = 'LATE' AND m.FEE_PROF_CODE = v_prof;
  IF v_rate <= 0 THEN
    RETURN 0;
  END IF;

  SET v_startyear = YEAR(CURDATE()) - IF(MONTH(CURDATE()) < 4, 1, 0);
  SET v_term = v_paid + 1;
  SET v_last = LEAST(v_paid + p_noterm, 12);
  WHILE v_term <= v_last DO
    SET v_month = MOD(v_term + 2, 12) + 1;
    SET v_first = MAKEDATE(v_startyear + IF(v_term > 9, 1, 0), 1) + INTERVAL (v_month - 1) MONTH;
    SET v_day = NULL;
    SELECT MAX(fee_dt) INTO v_day FROM edvora_fees_duedt WHERE mnth = v_month;
    IF v_day IS NULL OR v_day < 1 OR v_day > DAY(LAST_DAY(v_first)) THEN
      SET v_due = LAST_DAY(v_first);
    ELSE
      SET v_due = v_first + INTERVAL (v_day - 1) DAY;
    END IF;
    IF CURDATE() > v_due THEN
      SET v_late = v_late + 1;
    END IF;
    SET v_term = v_term + 1;
  END WHILE;

  RETURN v_rate * v_late;
END$$
DELIMITER ;

DROP FUNCTION IF EXISTS chk_lastmr;
DELIMITER $$
-- True (1) when receipt p_mrno is its student's latest receipt, false (0)
-- otherwise and for an unknown receipt.
--
-- The bounced-cheque screen takes a receipt's terms back off the student's
-- counter only when no later receipt has moved the counter on since.
-- "Later" means a later receipt date, or the same date and a higher receipt
-- number (final numbers grow in the order receipts are saved). Receipts
-- already cancelled for a bounced cheque (ADHOC 2) no longer count, so
-- cancelling a cheque again is still allowed; nor does a receipt still
-- being entered on another computer (temporary number), which has not
-- moved the counter yet.
CREATE FUNCTION chk_lastmr(p_mrno VARCHAR(255)) RETURNS TINYINT(1)
  NOT DETERMINISTIC
  READS SQL DATA
  SQL SECURITY INVOKER
BEGIN
  DECLARE v_found BOOLEAN DEFAULT FALSE;
  DECLARE v_studid BIGINT;
  DECLARE v_date DATE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT TRUE, STUDID, IFNULL(MR_DATE, '1000-01-01')
    INTO v_found, v_studid, v_date
    FROM fee WHERE MR_NO = p_mrno LIMIT 1;
  IF NOT v_found OR v_studid IS NULL THEN
    RETURN 0;
  END IF;

  RETURN NOT EXISTS (
    SELECT 1 FROM fee f
     WHERE f.STUDID = v_studid
       AND f.MR_NO <> p_mrno
       AND f.MR_NO NOT LIKE 'TMP%'
       AND IFNULL(f.ADHOC, 0) <> 2
       AND (IFNULL(f.MR_DATE, '1000-01-01') > v_date
            OR (IFNULL(f.MR_DATE, '1000-01-01') = v_date AND f.MR_NO > p_mrno)));
END$$
DELIMITER ;
