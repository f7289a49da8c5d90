-- Demo school: two examinations with marks-entry sheets and marks.
--
-- Both examinations are selected for the report cards. The unit test's
-- sheets are locked (marks entry is over); the mid-term sheets are open and
-- have no password. Marks use the stored coding: 0 to full marks a mark,
-- NULL absent, -1 .. -6 the grades "A+" .. "C" of a graded subject.

INSERT INTO exmmast (EXMID, EXMDESC, EXMDATE, SLCT, OINFO, EXDT) VALUES
  (1, 'Unit Test', DATE '2026-07-20', 1, 'Syllabus: April to June', NULL),
  (2, 'Mid Term',  DATE '2026-09-21', 1, 'Syllabus: April to August', NULL);

-- Every class sits both examinations.
INSERT INTO excldet (EXID, CLID)
SELECT e.EXMID, c.CLCODE
  FROM exmmast e CROSS JOIN clmast c
 WHERE c.CLCODE < 90
 ORDER BY e.EXMID, c.CLCODE;

INSERT INTO exsubgroup (SUBGRPID, SUBGROUP, GRDMSG) VALUES
  (1, 'Scholastic Areas',    'Marks obtained out of full marks'),
  (2, 'Co-Scholastic Areas', 'A+ Outstanding A Excellent B+ Very Good');

-- Exam subjects of each class: the class's subjects with full marks are
-- marked (group 1); the others are graded (group 2, no full marks). Inserted
-- class by class, so each class's subject ids are consecutive and its
-- graded subjects come last.
INSERT INTO exsubmast (SUBJID, CLCODE, SUBJDESC, FMARKS, PMARKS, CONT, SUBGRPID)
SELECT ROW_NUMBER() OVER (ORDER BY CID, SID), CID, DESCR, TOTALMARKS, PASSMARKS, 1, IF(TOTALMARKS IS NULL, 2, 1)
  FROM submast
 WHERE CID < 90
 ORDER BY CID, SID;

-- One sheet per examination, class, section and subject, for the sections
-- that have students.
INSERT INTO sheet (SHEETID, CLCODE, EXMID, SUBID, SECTION, locked, passwd)
SELECT ROW_NUMBER() OVER (ORDER BY e.EXMID, x.CLCODE, sec.SECTION, x.SUBJID), x.CLCODE, e.EXMID, x.SUBJID, sec.SECTION, IF(e.EXMID = 1, 1, 0), NULL
  FROM exmmast e
  JOIN excldet d ON d.EXID = e.EXMID
  JOIN exsubmast x ON x.CLCODE = d.CLID
  JOIN (SELECT DISTINCT CLCODE, SECTION FROM studmast WHERE CATCODE <> 0) sec ON sec.CLCODE = x.CLCODE
 ORDER BY e.EXMID, x.CLCODE, sec.SECTION, x.SUBJID;

-- The roll of each sheet (students on the roll of its class and section,
-- as the sheet preparation fills it) with their marks. A student has a
-- steady ability (40 to 89 per cent) and scores around it; about one mark
-- in sixty is an absence.
INSERT INTO sheetdet (SHEETID, STUDID, MARKS, ADMNO, RLNO)
WITH roll AS (
  SELECT h.SHEETID, h.EXMID, x.SUBJDESC, x.FMARKS, s.STUDID, s.ADMNO, s.ROLLNO,
         LEAST(100, GREATEST(5, 40 + CRC32(CONCAT('ability-', s.STUDID)) MOD 50
                                + CRC32(CONCAT(s.STUDID, '-', x.SUBJDESC, '-', h.EXMID)) MOD 25 - 12)) AS pct
    FROM sheet h
    JOIN exsubmast x ON x.SUBJID = h.SUBID
    JOIN studmast s ON s.CLCODE = h.CLCODE AND UPPER(s.SECTION) = h.SECTION AND s.CATCODE <> 0
)
SELECT SHEETID, STUDID,
       CASE WHEN CRC32(CONCAT('absent-', STUDID, '-', SUBJDESC, '-', EXMID)) MOD 60 = 0 THEN NULL
            WHEN FMARKS IS NULL THEN
                 CASE WHEN pct >= 90 THEN -1 WHEN pct >= 80 THEN -2 WHEN pct >= 70 THEN -3
                      WHEN pct >= 60 THEN -4 WHEN pct >= 50 THEN -5 ELSE -6 END
            ELSE ROUND(pct * FMARKS / 100) END,
       ADMNO, ROLLNO
  FROM roll
 ORDER BY SHEETID, ROLLNO;
