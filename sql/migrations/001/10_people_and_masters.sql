-- Students, classes, the lookup lists of the master screens, users, and the
-- few small service tables that many screens share.
--
-- No foreign keys: the program removes child rows itself, and rows may point
-- at codes that no longer exist on purpose (a passed-out student keeps the
-- successor class code that names no class; category 0 has no row because it
-- only marks a student who has left). Databases carried over from earlier
-- years also hold such loose references, and they must still load.

-- One row per student ever enrolled. STUDID is the student number that
-- receipts, marks and certificates refer to; ADMNO is the admission number the
-- office writes on papers. CATCODE 0 means the student is no longer on the
-- roll, so a new row starts in category 1. NOTERMS is the count of fee terms
-- paid this year, -1 for a student who has paid nothing since admission.
CREATE TABLE IF NOT EXISTS `studmast` (
  `STUDID`        INT NOT NULL,
  `ADMNO`         VARCHAR(10) NULL,
  `NAME`          VARCHAR(40) NULL,
  `CLCODE`        SMALLINT NULL,
  `ROLLNO`        INT NULL,
  `SECTION`       VARCHAR(2) NULL,
  `DOB`           DATE NULL,
  `SEX`           VARCHAR(1) NULL,
  `GNAME`         VARCHAR(40) NULL,
  `FNAME`         VARCHAR(40) NULL,
  `MNAME`         VARCHAR(40) NULL,
  `LADDR`         TEXT NULL,
  `PADDR`         TEXT NULL,
  `CATCODE`       INT NOT NULL DEFAULT 1,
  `DOA`           DATE NULL,
  `AGE`           VARCHAR(20) NULL,
  `NOTERMS`       INT NOT NULL DEFAULT -1,
  `PHONE`         VARCHAR(20) NULL,
  `PHOTO`         LONGBLOB NULL,
  `EML`           VARCHAR(35) NULL,
  `M_PHONE`       VARCHAR(20) NULL,
  `RELIGION`      VARCHAR(15) NULL,
  `CASTE`         VARCHAR(15) NULL,
  `F_OCCP`        VARCHAR(40) NULL,
  `F_QUAL`        VARCHAR(40) NULL,
  `M_QUAL`        VARCHAR(20) NULL,
  `M_OCCP`        VARCHAR(20) NULL,
  `SCHLAST`       VARCHAR(30) NULL,
  `BLOODGROUP`    VARCHAR(15) NULL,
  `HOUSE`         VARCHAR(25) NULL,
  `MTOUNGE`       VARCHAR(15) NULL,
  `BYBUS`         TINYINT(1) NOT NULL DEFAULT 0,
  `REMARK`        TEXT NULL,
  `UPGRDYR`       VARCHAR(2) NULL,
  `ADM_CL`        SMALLINT NULL,
  `PATH`          VARCHAR(30) NULL,
  `FEE_PROF_CODE` SMALLINT NULL,
  `NOFSB`         VARCHAR(100) NULL,
  `G_OCCP`        VARCHAR(40) NULL,
  `G_QUAL`        VARCHAR(40) NULL,
  `GREL`          INT NULL,
  `GCOMP`         INT NULL,
  `CMP_PNO`       VARCHAR(20) NULL,
  `CMP_DEPT`      VARCHAR(25) NULL,
  `BSDT`          VARCHAR(12) NULL,
  `LIBFINE`       DECIMAL(12,2) NULL,
  `TRANSMODE`     VARCHAR(25) NULL,
  `FSERVADDR`     TEXT NULL,
  `MSERVADDR`     TEXT NULL,
  `GSERVADDR`     TEXT NULL,
  `handicap`      INT NULL,
  `idmark`        VARCHAR(50) NULL,
  `disease`       VARCHAR(25) NULL,
  `tc_status`     INT NOT NULL DEFAULT 0,
  `uidno`         VARCHAR(15) NULL,
  `NSO`           TINYINT(1) NOT NULL DEFAULT 0,
  `M_PHONE1`      VARCHAR(10) NULL,
  `nso_dt`        DATE NULL,
  PRIMARY KEY (`STUDID`),
  -- class rolls, roll-number allocation, daily attendance (class, section, roll no.)
  KEY `studmast_class_roll` (`CLCODE`, `SECTION`, `ROLLNO`),
  -- class upgradation, detention list and roll allocation find students by admission number
  KEY `studmast_admno` (`ADMNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per class. UPCLASS names the class its students are promoted to;
-- codes of 90 and above are classes that are no longer taught.
CREATE TABLE IF NOT EXISTS `clmast` (
  `CLCODE`    SMALLINT NOT NULL,
  `CLCAPTION` VARCHAR(10) NULL,
  `DESCR`     VARCHAR(15) NULL,
  `MFEE`      DECIMAL(12,2) NULL,
  `UPCLASS`   SMALLINT NULL,
  `ADFEE`     DECIMAL(12,2) NULL,
  `age`       SMALLINT NULL,
  PRIMARY KEY (`CLCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per student category (category 2 is free-ship).
CREATE TABLE IF NOT EXISTS `catgrmast` (
  `CATCODE` SMALLINT NOT NULL,
  `DESCR`   VARCHAR(20) NULL,
  `NOPAY`   TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (`CATCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per subject of the timetable; the subject with SID 0 is hidden by
-- the subject master.
CREATE TABLE IF NOT EXISTS `submast` (
  `SID`        SMALLINT NOT NULL,
  `CID`        SMALLINT NULL,
  `DESCR`      VARCHAR(15) NULL,
  `TOTALMARKS` SMALLINT NULL,
  `PASSMARKS`  SMALLINT NULL,
  PRIMARY KEY (`SID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per teacher. ABS is today's attendance mark, "P" or "A".
CREATE TABLE IF NOT EXISTS `teacher` (
  `TID`    INT NOT NULL,
  `DESCR`  VARCHAR(20) NULL,
  `SUB1`   VARCHAR(20) NULL,
  `SUB2`   VARCHAR(20) NULL,
  `ABS`    VARCHAR(1) NULL,
  `ABNAME` VARCHAR(5) NULL,
  PRIMARY KEY (`TID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per subject a teacher can teach. SLNO is the row's own number,
-- handed out by the server when the teacher master adds a row without one;
-- classdet hangs its classes on it.
CREATE TABLE IF NOT EXISTS `subdet` (
  `TID`  SMALLINT NULL,
  `SID`  SMALLINT NULL,
  `SLNO` INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (`SLNO`),
  -- the teacher master lists a teacher's subjects; the substitute search asks
  -- whether a teacher has a given subject
  KEY `subdet_teacher` (`TID`, `SID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per class in which a teacher teaches one of his subjects (the
-- subdet row with the same SLNO). A class is listed once per subject row.
CREATE TABLE IF NOT EXISTS `classdet` (
  `SLNO` SMALLINT NOT NULL,
  `CID`  SMALLINT NOT NULL,
  PRIMARY KEY (`SLNO`, `CID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per class room used by the timetable.
CREATE TABLE IF NOT EXISTS `tbclmast` (
  `CLCODE` SMALLINT NOT NULL,
  `DESCR`  VARCHAR(15) NULL,
  PRIMARY KEY (`CLCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per department (staff profile lookup).
CREATE TABLE IF NOT EXISTS `depmast` (
  `DCODE` INT NOT NULL,
  `DESCR` VARCHAR(20) NULL,
  PRIMARY KEY (`DCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per designation (staff profile lookup).
CREATE TABLE IF NOT EXISTS `dsgmast` (
  `DCODE` INT NOT NULL,
  `DESCR` VARCHAR(25) NULL,
  PRIMARY KEY (`DCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per bank that cheques are drawn on (fee.DRAWN_ON).
CREATE TABLE IF NOT EXISTS `bmast` (
  `BCODE` SMALLINT NOT NULL,
  `DESCR` VARCHAR(30) NULL,
  PRIMARY KEY (`BCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per bank branch (fee.BRANCH); the branch list does not belong to
-- any one bank.
CREATE TABLE IF NOT EXISTS `brmast` (
  `BCODE` SMALLINT NOT NULL,
  `DESCR` VARCHAR(30) NULL,
  PRIMARY KEY (`BCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per employer of guardians; the code is handed out by the server.
CREATE TABLE IF NOT EXISTS `compmast` (
  `cmp_id`    INT NOT NULL AUTO_INCREMENT,
  `cmpname`   VARCHAR(25) NULL,
  `cmp_group` VARCHAR(25) NULL,
  PRIMARY KEY (`cmp_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per relation a guardian can have to a student.
CREATE TABLE IF NOT EXISTS `relmast` (
  `relcode` INT NOT NULL AUTO_INCREMENT,
  `relinfo` VARCHAR(30) NULL,
  PRIMARY KEY (`relcode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per kind of handicap recorded on a student.
CREATE TABLE IF NOT EXISTS `edvora_handicap` (
  `id`    INT NOT NULL AUTO_INCREMENT,
  `descr` VARCHAR(30) NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per kind of document that students and applicants hand in.
CREATE TABLE IF NOT EXISTS `doc_type` (
  `doc_code`  BIGINT NOT NULL,
  `doc_descr` VARCHAR(25) NULL,
  PRIMARY KEY (`doc_code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per nearby locality an applicant may live in; dist orders them.
CREATE TABLE IF NOT EXISTS `edvora_locmast` (
  `loc_id`     INT NOT NULL,
  `location`   VARCHAR(15) NULL,
  `dist`       SMALLINT NULL,
  `dist_range` VARCHAR(15) NULL,
  PRIMARY KEY (`loc_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per person who may log in. PASSWD holds a digest of the password,
-- never the password itself; it is wide enough for a stronger digest than
-- the 32-digit one used today. STAT 1 is a super user, 0 a normal user.
CREATE TABLE IF NOT EXISTS `usertb` (
  `UID`     VARCHAR(5) NOT NULL,
  `UNAME`   VARCHAR(15) NULL,
  `PASSWD`  VARCHAR(128) NULL,
  `STAT`    INT NOT NULL DEFAULT 0,
  `UNO`     INT NULL,
  `role_id` INT NULL,
  PRIMARY KEY (`UID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per role a user can be given; recorded and shown, not enforced.
CREATE TABLE IF NOT EXISTS `edvora_roles` (
  `role_id` BIGINT NOT NULL,
  `role`    VARCHAR(20) NULL,
  PRIMARY KEY (`role_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A single row: the column the search panels look in ("AdmNo" or "Name"),
-- remembered across screens.
CREATE TABLE IF NOT EXISTS `rdbtnval` (
  `FIELDNAME` VARCHAR(30) NOT NULL,
  PRIMARY KEY (`FIELDNAME`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per student to be held back at the next class upgradation, by
-- admission number; listing a student once is enough.
CREATE TABLE IF NOT EXISTS `stud_det` (
  `ADMNO`  VARCHAR(10) NOT NULL,
  `CLCODE` SMALLINT NULL,
  `DET`    TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (`ADMNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per language of a staff applicant: TB_FLAG "p" for a language he
-- is proficient in, "h" for one spoken at home; each list has its own serial
-- numbers.
CREATE TABLE IF NOT EXISTS `lang` (
  `APPLN_NO` INT NOT NULL,
  `SL_NO`    SMALLINT NOT NULL,
  `TB_FLAG`  VARCHAR(1) NOT NULL,
  `LANGUAGE` VARCHAR(15) NULL,
  `LREAD`    VARCHAR(3) NULL,
  `LWRITE`   VARCHAR(3) NULL,
  `LSPEAK`   VARCHAR(3) NULL,
  PRIMARY KEY (`APPLN_NO`, `TB_FLAG`, `SL_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per reference given by a staff applicant.
CREATE TABLE IF NOT EXISTS `refs` (
  `APPL_NO`    INT NOT NULL,
  `NAME`       VARCHAR(15) NULL,
  `OCCUPATION` VARCHAR(15) NULL,
  `ADDR`       VARCHAR(255) NULL,
  `TEL_NO`     VARCHAR(15) NULL,
  `SLNO`       SMALLINT NOT NULL,
  PRIMARY KEY (`APPL_NO`, `SLNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per book a staff applicant has recently read.
CREATE TABLE IF NOT EXISTS `books` (
  `APPL_NO` INT NOT NULL,
  `SL_NO`   SMALLINT NOT NULL,
  `TITLE`   VARCHAR(35) NULL,
  `AUTHORS` VARCHAR(15) NULL,
  PRIMARY KEY (`APPL_NO`, `SL_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Always empty: the shared New/Save buttons point here while no screen has
-- claimed them.
CREATE TABLE IF NOT EXISTS `dummy` (
  `ITEMCODE` INT NOT NULL AUTO_INCREMENT,
  `DESCR`    VARCHAR(30) NULL,
  `RTE`      DECIMAL(12,2) NULL,
  PRIMARY KEY (`ITEMCODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
