-- Student views and the class list.

DROP VIEW IF EXISTS v_studmast;
-- The students that the class lists show: those currently on the roll, by
-- the same rule as everywhere else in the program: a category other than 0,
-- not marked NSO, no transfer-certificate status and a class code below 90
-- (codes of 90 and above are classes no longer taught, e.g. passed out).
-- Every column of studmast, under the same names.
CREATE SQL SECURITY INVOKER VIEW v_studmast AS
  SELECT * FROM studmast
   WHERE CATCODE <> 0 AND IFNULL(NSO, 0) = 0 AND IFNULL(tc_status, 0) = 0 AND CLCODE < 90;

DROP VIEW IF EXISTS edvora_studmast;
-- Another name for the student register, used by some report queries:
-- every row and column of studmast.
CREATE SQL SECURITY INVOKER VIEW edvora_studmast AS
  SELECT * FROM studmast;

DROP VIEW IF EXISTS edvora_clmast;
-- Another name for the class master, used by some report queries: every
-- row and column of clmast.
CREATE SQL SECURITY INVOKER VIEW edvora_clmast AS
  SELECT * FROM clmast;

DROP PROCEDURE IF EXISTS sp_cllist;
DELIMITER $$
-- Class list for the spreadsheet export with "All student": every student
-- of the register in class p_clcode and section p_section, whatever his
-- status (including NSO students, those with a transfer certificate and
-- those off the roll), with the columns of the ordinary class list.
-- p_clcode NULL or 0 means every class (class code above 0); p_section
-- NULL or empty means every section. Ordered by class, section, roll number
-- and name.
CREATE PROCEDURE sp_cllist(IN p_clcode INT, IN p_section VARCHAR(2))
  READS SQL DATA
  SQL SECURITY INVOKER
BEGIN
  SELECT s.CLCODE AS ClCode, s.SECTION AS Section, s.ADMNO AS AdmNo, s.NAME AS Name,
         s.ROLLNO AS RollNo, s.FNAME AS Fname, s.DOB AS DOB, s.PHONE AS Phone,
         s.SEX AS SEX, s.MNAME AS mname, s.CASTE AS caste, p.descr AS fee_type
    FROM studmast s
    LEFT JOIN fee_prof p ON p.code = s.FEE_PROF_CODE
   WHERE (IFNULL(p_clcode, 0) = 0 AND s.CLCODE > 0 OR s.CLCODE = p_clcode)
     AND (IFNULL(p_section, '') = '' OR s.SECTION = p_section)
   ORDER BY s.CLCODE, s.SECTION, s.ROLLNO, s.NAME;
END$$
DELIMITER ;
