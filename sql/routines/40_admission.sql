-- Admission: carrying an admitted applicant over from a registration
-- register into the student register, and the age check of the general
-- register.

DROP PROCEDURE IF EXISTS edvora_transfer_registration;
DELIMITER $$
-- Shared work of sp_transfer (general register, p_xi false) and
-- sp_transferxi (class XI register, p_xi true): creates the student whose
-- registration carries the final registration number p_regno.
--
-- Which registration: the one whose ADMNO ("Final registration") reads as
-- the number p_regno (leading zeros and blanks do not matter). It is an
-- error when none does, when more than one does, and when it is marked
-- rejected.
--
-- Already transferred: the final registration number becomes the student's
-- admission number, so a student who already has that admission number
-- means the registration was carried over before (same name) or that the
-- number belongs to somebody else (different name); both are errors and
-- nothing is created. Admission numbers therefore stay unique, which the
-- class upgradation and the roll-number allocation rely on.
--
-- Student number: one more than the highest of the existing STUDIDs and the
-- last number this routine gave out (a number is never given twice, even if
-- its student was deleted). The 'studid' row of edvora_counter is locked
-- first, so two transfers at the same moment take turns and cannot pick the
-- same number; the highest STUDID is read only after that, so a row just
-- added by another transfer is seen. The office computers also number
-- students from counters of their own; such a number that has meanwhile been
-- taken here is refused by the student table's key, never duplicated.
--
-- Student columns: everything the registration shares with the student
-- register is copied (name, birth date, parents, addresses, photograph,
-- remarks and so on), except:
--   ADMNO          the final registration number as written in the register
--   CLCODE, ADM_CL general register: the class applied for, which must be a
--                  class of the class master. Class XI register: its CLCODE
--                  when that names a class, else the class whose caption or
--                  description reads "XI" or "11" (lowest code if several)
--   CATCODE        the registration's category when it has one, else the
--                  lowest category code above 0 other than free-ship (2),
--                  else 1; a student with category 0 would be off the roll
--   FEE_PROF_CODE  the registration's fee profile when it has one, else the
--                  first profile that lists the class in fee_prof_det
--   ROLLNO         empty: roll numbers are allocated class by class
--   DOA            the registration's date of admission if set, else today
--   NOTERMS        -1: newly admitted, nothing paid yet
--   UPGRDYR        the last two digits of the current year, so that this
--                  year's class upgradation does not move the new student out
--                  of the class he was admitted to
--   REMARK         class XI: the chosen subject option is added on a line of
--                  its own (lines separated as the upgradation does, CR)
--   tc_status, NSO 0, an ordinary current student
-- The documents handed in with the registration are copied to the
-- student's documents. The registration itself is left as it is.
--
-- Runs in the caller's transaction when there is one, else in its own.
CREATE PROCEDURE edvora_transfer_registration(IN p_regno INT, IN p_xi BOOLEAN)
  MODIFIES SQL DATA
  SQL SECURITY INVOKER
BEGIN
  DECLARE v_own_tx BOOLEAN DEFAULT (@@in_transaction = 0);
  DECLARE v_count INT;
  DECLARE v_form INT;
  DECLARE v_admno VARCHAR(10);
  DECLARE v_name VARCHAR(40);
  DECLARE v_rejected INT;
  DECLARE v_class INT;
  DECLARE v_cat INT;
  DECLARE v_prof INT;
  DECLARE v_other_id INT;
  DECLARE v_other_name VARCHAR(40);
  DECLARE v_last BIGINT;
  DECLARE v_max BIGINT;
  DECLARE v_id BIGINT;
  DECLARE v_msg VARCHAR(255);
  DECLARE v_register VARCHAR(30) DEFAULT IF(p_xi, 'class XI register', 'admission register');
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    DROP TEMPORARY TABLE IF EXISTS edvora_reg;
    IF v_own_tx THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;

  IF p_regno IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Enter the final registration number first';
  END IF;

  IF v_own_tx THEN
    START TRANSACTION;
  END IF;

  INSERT INTO edvora_counter (name, last_no) VALUES ('studid', 0)
    ON DUPLICATE KEY UPDATE last_no = last_no;
  SELECT last_no INTO v_last FROM edvora_counter WHERE name = 'studid' FOR UPDATE;

  DROP TEMPORARY TABLE IF EXISTS edvora_reg;
  IF p_xi THEN
    CREATE TEMPORARY TABLE edvora_reg AS
      SELECT r.*, CAST(NULL AS CHAR(200)) AS subj_note
        FROM adm_studmastxi r
       WHERE TRIM(r.ADMNO) REGEXP '^[0-9]+$' AND CAST(TRIM(r.ADMNO) AS UNSIGNED) = p_regno;
    UPDATE edvora_reg r LEFT JOIN admxi_subj x ON x.subcode = r.adm_subcode
       SET r.subj_note = CONCAT('Subject option ', r.adm_subcode,
                                IFNULL(CONCAT(': ', x.subdescr), ''),
                                IFNULL(CONCAT(' (', x.optsubj, ')'), ''))
     WHERE IFNULL(TRIM(r.adm_subcode), '') <> '';
  ELSE
    CREATE TEMPORARY TABLE edvora_reg AS
      SELECT r.*, CAST(NULL AS CHAR(200)) AS subj_note
        FROM adm_studmast r
       WHERE TRIM(r.ADMNO) REGEXP '^[0-9]+$' AND CAST(TRIM(r.ADMNO) AS UNSIGNED) = p_regno;
  END IF;

  SELECT COUNT(*), MIN(STUDID) INTO v_count, v_form FROM edvora_reg;
  IF v_count = 0 THEN
    SET v_msg = CONCAT('No registration in the ', v_register,
                       ' has the final registration number ', p_regno);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;
  IF v_count > 1 THEN
    SET v_msg = CONCAT('Final registration number ', p_regno, ' is given to ', v_count,
                       ' registrations in the ', v_register, '; correct the register first');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;

  SELECT TRIM(ADMNO), NAME, rejected, CLCODE, CATCODE, FEE_PROF_CODE
    INTO v_admno, v_name, v_rejected, v_class, v_cat, v_prof
    FROM edvora_reg;
  IF IFNULL(v_rejected, 0) <> 0 THEN
    SET v_msg = CONCAT('Registration form no. ', v_form, ' is marked rejected and cannot be admitted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;

  SELECT MIN(STUDID) INTO v_other_id FROM studmast
   WHERE TRIM(ADMNO) = v_admno
      OR (TRIM(ADMNO) REGEXP '^[0-9]+$' AND CAST(TRIM(ADMNO) AS UNSIGNED) = p_regno);
  IF v_other_id IS NOT NULL THEN
    SELECT NAME INTO v_other_name FROM studmast WHERE STUDID = v_other_id;
    IF IFNULL(v_other_name, '') = IFNULL(v_name, '') THEN
      SET v_msg = CONCAT('Final registration ', v_admno,
                         ' has already been transferred: it is student no. ', v_other_id);
    ELSE
      SET v_msg = CONCAT('Admission number ', v_admno, ' is already used by student no. ',
                         v_other_id, ' (', IFNULL(v_other_name, ''), ')');
    END IF;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;

  IF v_class IS NOT NULL AND NOT EXISTS (SELECT 1 FROM clmast WHERE CLCODE = v_class) THEN
    SET v_class = NULL;
  END IF;
  IF p_xi AND v_class IS NULL THEN
    SELECT MIN(CLCODE) INTO v_class FROM clmast
     WHERE CLCODE < 90
       AND (CLCAPTION REGEXP '(^|[^a-z0-9])(xi|11)([^a-z0-9]|$)'
            OR DESCR REGEXP '(^|[^a-z0-9])(xi|11)([^a-z0-9]|$)');
    IF v_class IS NULL THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'The class master has no class XI to admit the student to';
    END IF;
  END IF;
  IF v_class IS NULL THEN
    SET v_msg = CONCAT('Registration form no. ', v_form,
                       ' has no class applied for that is in the class master');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;

  IF IFNULL(v_cat, 0) = 0 THEN
    SELECT IFNULL(MIN(CATCODE), 1) INTO v_cat FROM catgrmast WHERE CATCODE > 0 AND CATCODE <> 2;
  END IF;
  IF IFNULL(v_prof, 0) = 0 THEN
    SELECT IFNULL(MIN(fee_prof_code), v_prof) INTO v_prof FROM fee_prof_det WHERE clcode = v_class;
  END IF;

  SELECT IFNULL(MAX(STUDID), 0) INTO v_max FROM studmast;
  SET v_id = GREATEST(v_last, v_max) + 1;
  UPDATE edvora_counter SET last_no = v_id WHERE name = 'studid';

  INSERT INTO studmast
    (STUDID, ADMNO, NAME, CLCODE, ROLLNO, SECTION, DOB, SEX, GNAME, FNAME, MNAME,
     LADDR, PADDR, CATCODE, DOA, AGE, NOTERMS, PHONE, PHOTO, EML, M_PHONE,
     RELIGION, CASTE, F_OCCP, F_QUAL, M_QUAL, M_OCCP, SCHLAST, BLOODGROUP, HOUSE,
     MTOUNGE, BYBUS, REMARK, UPGRDYR, ADM_CL, PATH, FEE_PROF_CODE, NOFSB, G_OCCP,
     G_QUAL, GREL, GCOMP, CMP_PNO, CMP_DEPT, BSDT, LIBFINE, TRANSMODE, FSERVADDR,
     MSERVADDR, GSERVADDR, handicap, idmark, disease, tc_status, uidno, NSO,
     M_PHONE1, nso_dt)
  SELECT v_id, v_admno, r.NAME, v_class, NULL, r.SECTION, r.DOB, r.SEX, r.GNAME, r.FNAME, r.MNAME,
         r.LADDR, r.PADDR, v_cat, IFNULL(r.DOA, CURDATE()), r.AGE, -1, r.PHONE, r.PHOTO, r.EML, r.M_PHONE,
         r.RELIGION, r.CASTE, r.F_OCCP, r.F_QUAL, r.M_QUAL, r.M_OCCP, r.SCHLAST, r.BLOODGROUP, r.HOUSE,
         r.MTOUNGE, IFNULL(r.BYBUS, 0),
         IF(r.subj_note IS NULL, r.REMARK, CONCAT_WS(CHAR(13), NULLIF(r.REMARK, ''), r.subj_note)),
         RIGHT(YEAR(CURDATE()), 2), v_class, r.PATH, v_prof, r.NOFSB, r.G_OCCP,
         r.G_QUAL, r.GREL, r.GCOMP, r.CMP_PNO, r.CMP_DEPT, r.BSDT, r.LIBFINE, r.TRANSMODE, r.FSERVADDR,
         r.MSERVADDR, r.GSERVADDR, r.handicap, r.idmark, r.disease, 0, r.uidno, 0,
         NULL, NULL
    FROM edvora_reg r;

  IF p_xi THEN
    INSERT INTO stud_docs (studid, doc_code, scan_copy)
      SELECT v_id, doc_code, scan_copy FROM admstud_docsxi WHERE studid = v_form ORDER BY SLNO;
  ELSE
    INSERT INTO stud_docs (studid, doc_code, scan_copy)
      SELECT v_id, doc_code, scan_copy FROM admstud_docs WHERE studid = v_form ORDER BY SLNO;
  END IF;

  DROP TEMPORARY TABLE IF EXISTS edvora_reg;
  IF v_own_tx THEN
    COMMIT;
  END IF;
END$$
DELIMITER ;

DROP PROCEDURE IF EXISTS sp_transfer;
DELIMITER $$
-- Admits the applicant of the general register whose final registration
-- number is p_regno (rules: edvora_transfer_registration).
CREATE PROCEDURE sp_transfer(IN p_regno INT)
  MODIFIES SQL DATA
  SQL SECURITY INVOKER
BEGIN
  CALL edvora_transfer_registration(p_regno, FALSE);
END$$
DELIMITER ;

DROP PROCEDURE IF EXISTS sp_transferxi;
DELIMITER $$
-- Admits the applicant of the class XI register whose final registration
-- number is p_regno (rules: edvora_transfer_registration).
CREATE PROCEDURE sp_transferxi(IN p_regno INT)
  MODIFIES SQL DATA
  SQL SECURITY INVOKER
BEGIN
  CALL edvora_transfer_registration(p_regno, TRUE);
END$$
DELIMITER ;

DROP PROCEDURE IF EXISTS sp_age_filter;
DELIMITER $$
-- Age check of the general register against the cut-off date cdate.
--
-- The class master gives each class a maximum age (clmast.age). An
-- applicant is too old for the class applied for when his age in completed
-- years on the cut-off date is above that maximum (a maximum of 5 admits
-- children who are not yet 6 on that date). Such registrations are marked
-- rejected with a reason of the form
--   "Over age: 7 yrs on 30/04/2015, max. 5".
-- Left alone: registrations already rejected by hand (their reason is
-- kept), registrations that already have a final registration number
-- (the school has admitted them), those without a birth date, and classes
-- without a maximum age (empty or 0).
-- Rejections made by an earlier run (reason starting "Over age:") are
-- judged afresh, so running the check again after changing the cut-off
-- date or correcting a birth date lifts rejections that no longer apply.
CREATE PROCEDURE sp_age_filter(IN cdate DATE)
  MODIFIES SQL DATA
  SQL SECURITY INVOKER
BEGIN
  DECLARE v_own_tx BOOLEAN DEFAULT (@@in_transaction = 0);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_own_tx THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;

  IF cdate IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Set the age cut-off date in the preferences first';
  END IF;

  IF v_own_tx THEN
    START TRANSACTION;
  END IF;

  UPDATE adm_studmast
     SET rejected = 0, rej_reason = NULL
   WHERE rejected <> 0 AND rej_reason LIKE 'Over age:%'
     AND IFNULL(TRIM(ADMNO), '') = '';

  UPDATE adm_studmast r INNER JOIN clmast c ON c.CLCODE = r.CLCODE
     SET r.rejected = 1,
         r.rej_reason = LEFT(CONCAT('Over age: ', TIMESTAMPDIFF(YEAR, r.DOB, cdate), ' yrs on ',
                                    DATE_FORMAT(cdate, '%d/%m/%Y'), ', max. ', c.age), 45)
   WHERE r.rejected = 0
     AND IFNULL(TRIM(r.ADMNO), '') = ''
     AND r.DOB IS NOT NULL
     AND IFNULL(c.age, 0) > 0
     AND TIMESTAMPDIFF(YEAR, r.DOB, cdate) > c.age;

  IF v_own_tx THEN
    COMMIT;
  END IF;
END$$
DELIMITER ;
