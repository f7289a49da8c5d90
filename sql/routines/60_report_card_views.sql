-- Views read by the graphical report card.
--
-- Marks are those entered on the marks-entry sheets (sheetdet) of the
-- examinations currently selected for report cards (exmmast.SLCT). A stored
-- mark is 0 to 100, NULL for absent, or -1 to -14 for the grades
-- A+, A, B+, B, C+, C, D+, D, E+, E, F+, F, G, H (by absolute value).
--
-- Graded subjects: a subject counts as graded when at least one mark stored
-- for it in a selected examination is a grade. Its marks are listed by
-- studmrksgrd as grade texts; every other subject's marks are listed by
-- studmrks as numbers. So each subject appears in exactly one of the two
-- views, and a class can mix marked and graded subjects freely.

DROP VIEW IF EXISTS v_subgrp;
-- The subject groups that each class uses (those of its exam subjects),
-- with the group's name and its legend for the foot of the report card.
CREATE SQL SECURITY INVOKER VIEW v_subgrp AS
  SELECT DISTINCT s.CLCODE AS clcode, g.SUBGRPID AS subgrpid,
         CAST(IFNULL(g.SUBGROUP, '') AS CHAR(30)) AS subgroup,
         CAST(IFNULL(g.GRDMSG, '') AS CHAR(85)) AS grdmsg
    FROM exsubmast s
   INNER JOIN exsubgroup g ON g.SUBGRPID = s.SUBGRPID;

DROP VIEW IF EXISTS studmrks;
-- One row per student, marked (not graded) subject and selected
-- examination. MARKS is the mark as written on the card: the number
-- ("45", "45.5"), "Absent" for NULL, and for a grade code found among the
-- marks of a marked subject its grade text (empty for codes below -14).
CREATE SQL SECURITY INVOKER VIEW studmrks AS
  SELECT d.STUDID AS STUDID, sub.SUBGRPID AS SUBGRPID, sub.SUBJID AS SUBID,
         CAST(sub.SUBJDESC AS CHAR(30)) AS SUBJDESC, sub.FMARKS AS FMARKS,
         CAST(e.EXMDESC AS CHAR(30)) AS EXMDESC,
         CAST(CASE
                WHEN d.MARKS IS NULL THEN 'Absent'
                WHEN d.MARKS >= 0 THEN CAST(d.MARKS AS CHAR)
                ELSE IFNULL(ELT(-d.MARKS, 'A+', 'A', 'B+', 'B', 'C+', 'C', 'D+', 'D',
                                'E+', 'E', 'F+', 'F', 'G', 'H'), '')
              END AS CHAR(53)) AS MARKS
    FROM sheetdet d
   INNER JOIN sheet sh ON sh.SHEETID = d.SHEETID
   INNER JOIN exmmast e ON e.EXMID = sh.EXMID AND e.SLCT <> 0
   INNER JOIN exsubmast sub ON sub.SUBJID = sh.SUBID
   WHERE NOT EXISTS (SELECT 1
                       FROM sheet gs
                      INNER JOIN exmmast ge ON ge.EXMID = gs.EXMID AND ge.SLCT <> 0
                      INNER JOIN sheetdet gd ON gd.SHEETID = gs.SHEETID
                      WHERE gs.SUBID = sh.SUBID AND gd.MARKS < 0);

DROP VIEW IF EXISTS studmrksgrd;
-- One row per student, graded subject and selected examination. MARKS is
-- the grade text ("A+" ... "H"), "AB" for absent, and for a plain mark
-- found among the grades of a graded subject the number when it has at most
-- two characters (empty otherwise, as for codes below -14). FMARKS is the
-- subject's full marks as text.
CREATE SQL SECURITY INVOKER VIEW studmrksgrd AS
  SELECT d.STUDID AS STUDID, sub.SUBGRPID AS SUBGRPID, sub.SUBJID AS subid,
         CAST(sub.SUBJDESC AS CHAR(30)) AS SUBJDESC,
         CAST(sub.FMARKS AS CHAR(6)) AS FMARKS,
         CAST(e.EXMDESC AS CHAR(30)) AS EXMDESC,
         CAST(CASE
                WHEN d.MARKS IS NULL THEN 'AB'
                WHEN d.MARKS >= 0 THEN IF(CHAR_LENGTH(CAST(d.MARKS AS CHAR)) <= 2,
                                          CAST(d.MARKS AS CHAR), '')
                ELSE IFNULL(ELT(-d.MARKS, 'A+', 'A', 'B+', 'B', 'C+', 'C', 'D+', 'D',
                                'E+', 'E', 'F+', 'F', 'G', 'H'), '')
              END AS CHAR(2)) AS MARKS
    FROM sheetdet d
   INNER JOIN sheet sh ON sh.SHEETID = d.SHEETID
   INNER JOIN exmmast e ON e.EXMID = sh.EXMID AND e.SLCT <> 0
   INNER JOIN exsubmast sub ON sub.SUBJID = sh.SUBID
   WHERE EXISTS (SELECT 1
                   FROM sheet gs
                  INNER JOIN exmmast ge ON ge.EXMID = gs.EXMID AND ge.SLCT <> 0
                  INNER JOIN sheetdet gd ON gd.SHEETID = gs.SHEETID
                  WHERE gs.SUBID = sh.SUBID AND gd.MARKS < 0);
