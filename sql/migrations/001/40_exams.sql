-- Examinations, the classes that sit them, exam subjects and subject groups,
-- marks-entry sheets and the marks on them. The report-card views read these
-- tables and are kept with the other database routines.
--
-- No foreign keys: sheets keep their marks when a subject or exam is retired,
-- and marks lines name students who may have left long since; the screens
-- remove what they mean to remove.
--
-- Mark coding (sheetdet.MARKS): 0 to 100 a mark, NULL absent, -1 to -14 a
-- grade "A+" to "H" by its absolute value.

-- One row per examination. SLCT marks the exams chosen for the next report
-- cards.
CREATE TABLE IF NOT EXISTS `exmmast` (
  `EXMID`   INT NOT NULL AUTO_INCREMENT,
  `EXMDESC` VARCHAR(30) NULL,
  `EXMDATE` DATE NULL,
  `SLCT`    TINYINT(1) NOT NULL DEFAULT 0,
  `OINFO`   VARCHAR(40) NULL,
  `EXDT`    VARCHAR(12) NULL,
  PRIMARY KEY (`EXMID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per class that sits an examination.
CREATE TABLE IF NOT EXISTS `excldet` (
  `EXID` INT NOT NULL,
  `CLID` INT NOT NULL,
  PRIMARY KEY (`EXID`, `CLID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per subject group; its name heads the group on report cards and
-- GRDMSG is the grading note printed with it.
CREATE TABLE IF NOT EXISTS `exsubgroup` (
  `SUBGRPID` SMALLINT NOT NULL,
  `SUBGROUP` VARCHAR(20) NULL,
  `GRDMSG`   VARCHAR(40) NULL,
  PRIMARY KEY (`SUBGRPID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per exam subject of a class, with its full and pass marks. One
-- number sequence serves all classes.
CREATE TABLE IF NOT EXISTS `exsubmast` (
  `SUBJID`   INT NOT NULL AUTO_INCREMENT,
  `CLCODE`   SMALLINT NULL,
  `SUBJDESC` VARCHAR(15) NULL,
  `FMARKS`   SMALLINT NULL,
  `PMARKS`   SMALLINT NULL,
  `CONT`     TINYINT(1) NOT NULL DEFAULT 0,
  `SUBGRPID` SMALLINT NULL,
  PRIMARY KEY (`SUBJID`),
  -- the subject master and the report cards list one class's subjects
  KEY `exsubmast_class` (`CLCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per marks-entry sheet: one examination, class, section and subject.
-- There is never a second sheet for the same four. locked 1 keeps teachers
-- out; passwd opens the sheet for marks entry and is wide enough to hold a
-- digest rather than the password itself.
CREATE TABLE IF NOT EXISTS `sheet` (
  `SHEETID` INT NOT NULL AUTO_INCREMENT,
  `CLCODE`  SMALLINT NULL,
  `EXMID`   SMALLINT NULL,
  `SUBID`   SMALLINT NULL,
  `SECTION` VARCHAR(2) NULL,
  `locked`  BIGINT NULL DEFAULT 0,
  `passwd`  VARCHAR(128) NULL,
  PRIMARY KEY (`SHEETID`),
  UNIQUE KEY `sheet_choice` (`EXMID`, `CLCODE`, `SECTION`, `SUBID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per student on a sheet, with his mark; admission and roll numbers
-- are copied from the student when the sheet is filled.
CREATE TABLE IF NOT EXISTS `sheetdet` (
  `SHEETID` INT NOT NULL,
  `STUDID`  INT NOT NULL,
  `MARKS`   DOUBLE NULL,
  `ADMNO`   VARCHAR(10) NULL,
  `RLNO`    INT NULL,
  PRIMARY KEY (`SHEETID`, `STUDID`),
  -- the sheet screens show the lines in roll order
  KEY `sheetdet_roll` (`SHEETID`, `RLNO`),
  -- one student's report card gathers his lines from every sheet
  KEY `sheetdet_student` (`STUDID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per mark of a student in an exam subject, kept from an earlier way
-- of recording marks; marks are entered on sheets now.
CREATE TABLE IF NOT EXISTS `marksdet` (
  `SLNO`   INT NOT NULL AUTO_INCREMENT,
  `STUDID` INT NULL,
  `EXMID`  INT NULL,
  `SUBID`  INT NULL,
  `MARKS`  DOUBLE NULL,
  PRIMARY KEY (`SLNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
