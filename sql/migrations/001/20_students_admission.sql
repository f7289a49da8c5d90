-- Student documents, the two admission registers with their documents and
-- selected candidates, and the staff profile with its detail lists.
--
-- No foreign keys: the screens delete detail rows themselves (a staff
-- application's lists are removed one by one before the application, also
-- when a new application is abandoned), and registrations, documents and
-- selected candidates are typed in any order, so a row may briefly or lastingly
-- name a form number or document type that has no row.

-- One row per document an enrolled student has handed in, with its scanned
-- copy. The same kind of document may be handed in twice, so each row has its
-- own number SLNO.
CREATE TABLE IF NOT EXISTS `stud_docs` (
  `studid`    INT NULL,
  `doc_code`  BIGINT NULL,
  `scan_copy` LONGBLOB NULL,
  `SLNO`      INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (`SLNO`),
  KEY `stud_docs_owner` (`studid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per application in the general admission register. The columns
-- follow the student register so that an admitted applicant can be carried
-- over as he is: STUDID is the form number, ADMNO the final registration
-- number given on admission, CLCODE the class applied for. CATCODE is 0 while
-- the applicant is not yet a student.
CREATE TABLE IF NOT EXISTS `adm_studmast` (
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
  `CATCODE`       INT NOT NULL DEFAULT 0,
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
  `NOFSB`         VARCHAR(30) NULL,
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
  `idmark`        VARCHAR(25) NULL,
  `disease`       VARCHAR(25) NULL,
  `uidno`         VARCHAR(15) NULL,
  `rejected`      TINYINT(1) NOT NULL DEFAULT 0,
  `rej_reason`    VARCHAR(45) NULL,
  `loc_id`        INT NULL,
  PRIMARY KEY (`STUDID`),
  -- admit cards and the age check work class by class
  KEY `adm_studmast_class` (`CLCODE`),
  -- the transfer into the student register finds the final registration number
  KEY `adm_studmast_admno` (`ADMNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per application in the class XI register: the general register's
-- columns plus the chosen subject-option group and the board of the previous
-- examination.
CREATE TABLE IF NOT EXISTS `adm_studmastxi` (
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
  `CATCODE`       INT NOT NULL DEFAULT 0,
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
  `NOFSB`         VARCHAR(40) NULL,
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
  `idmark`        VARCHAR(25) NULL,
  `disease`       VARCHAR(25) NULL,
  `uidno`         VARCHAR(15) NULL,
  `rejected`      TINYINT(1) NOT NULL DEFAULT 0,
  `rej_reason`    VARCHAR(45) NULL,
  `loc_id`        INT NULL,
  `adm_subcode`   VARCHAR(5) NULL,
  `board`         VARCHAR(15) NULL,
  PRIMARY KEY (`STUDID`),
  KEY `adm_studmastxi_admno` (`ADMNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per subject-option group offered in class XI.
CREATE TABLE IF NOT EXISTS `admxi_subj` (
  `subcode`  VARCHAR(5) NOT NULL,
  `subdescr` VARCHAR(55) NULL,
  `optsubj`  VARCHAR(15) NULL,
  PRIMARY KEY (`subcode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per document handed in with a general registration (studid is the
-- form number).
CREATE TABLE IF NOT EXISTS `admstud_docs` (
  `studid`    INT NULL,
  `doc_code`  BIGINT NULL,
  `scan_copy` LONGBLOB NULL,
  `SLNO`      INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (`SLNO`),
  KEY `admstud_docs_owner` (`studid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per document handed in with a class XI registration.
CREATE TABLE IF NOT EXISTS `admstud_docsxi` (
  `studid`    INT NULL,
  `doc_code`  BIGINT NULL,
  `scan_copy` LONGBLOB NULL,
  `SLNO`      INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (`SLNO`),
  KEY `admstud_docsxi_owner` (`studid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per selected candidate of the general register, by form number.
CREATE TABLE IF NOT EXISTS `edvora_admfinal` (
  `studid` INT NOT NULL,
  PRIMARY KEY (`studid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per selected candidate of the class XI register, by form number.
CREATE TABLE IF NOT EXISTS `edvora_admfinalxi` (
  `studid` INT NOT NULL,
  PRIMARY KEY (`studid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per job application or staff profile. APPLN_NO is typed by the
-- office and must be unique: the detail lists below hang on it, and
-- abandoning a new application deletes the detail rows by this number.
CREATE TABLE IF NOT EXISTS `stfappln` (
  `APPLN_NO`     INT NOT NULL,
  `APPLN_DATE`   DATE NULL,
  `JOB_1`        VARCHAR(20) NULL,
  `NAME_1`       VARCHAR(25) NULL,
  `DOB`          DATE NULL,
  `ADDR_1`       TEXT NULL,
  `TEL_NO_1`     VARCHAR(15) NULL,
  `POB`          VARCHAR(15) NULL,
  `NATIONALITY`  VARCHAR(15) NULL,
  `MAR_STAT`     VARCHAR(10) NULL,
  `CHILD_NO`     SMALLINT NULL,
  `NAME_2`       VARCHAR(25) NULL,
  `OCCUPATION`   VARCHAR(15) NULL,
  `ADDR_2`       TEXT NULL,
  `TEL_NO_2`     VARCHAR(15) NULL,
  `PHOTO`        LONGBLOB NULL,
  `INTERESTS`    TEXT NULL,
  `PATH`         VARCHAR(30) NULL,
  `SCHOLARSHIP`  TEXT NULL,
  `RESEARCH`     TEXT NULL,
  `TOT_EX`       DECIMAL(12,2) NULL,
  `TEACH_EX`     DECIMAL(12,2) NULL,
  `ADMIN_EX`     DECIMAL(12,2) NULL,
  `OTHER_EX`     DECIMAL(12,2) NULL,
  `CURR_ORGN`    TEXT NULL,
  `CURR_POST`    VARCHAR(15) NULL,
  `DOJ`          DATE NULL,
  `POST_PLACE`   VARCHAR(15) NULL,
  `TOT_PAY`      DECIMAL(12,2) NULL,
  `BASIC`        DECIMAL(12,2) NULL,
  `ALLOWANCES`   DECIMAL(12,2) NULL,
  `OTHERS`       DECIMAL(12,2) NULL,
  `BOND_1`       VARCHAR(3) NULL,
  `BOND_DET`     TEXT NULL,
  `TIME_TO_JOIN` DECIMAL(12,2) NULL,
  `ILLNESS`      VARCHAR(3) NULL,
  `ILL_DET`      TEXT NULL,
  `LAW_CASE`     VARCHAR(3) NULL,
  `CASE_DET`     TEXT NULL,
  `STATEMENT`    TEXT NULL,
  PRIMARY KEY (`APPLN_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per academic ("a") or professional ("p") qualification of an
-- applicant; each list has its own serial numbers.
CREATE TABLE IF NOT EXISTS `acadprof` (
  `APPLN_NO`  INT NOT NULL,
  `SL_NO`     SMALLINT NOT NULL,
  `FLAG`      VARCHAR(1) NOT NULL,
  `QUALFN`    VARCHAR(15) NULL,
  `SUBJ`      VARCHAR(15) NULL,
  `INSTITUTE` VARCHAR(35) NULL,
  `YEAR`      INT NULL,
  `MARKS`     DECIMAL(12,2) NULL,
  `DIVN`      VARCHAR(5) NULL,
  PRIMARY KEY (`APPLN_NO`, `FLAG`, `SL_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per earlier post held by an applicant.
CREATE TABLE IF NOT EXISTS `workex` (
  `APPLN_NO`  INT NOT NULL,
  `SL_NO`     SMALLINT NOT NULL,
  `INSTITUTE` VARCHAR(35) NULL,
  `DFROM`     DATE NULL,
  `DTO`       DATE NULL,
  `POST`      VARCHAR(15) NULL,
  `SUBJ_CLS`  VARCHAR(15) NULL,
  PRIMARY KEY (`APPLN_NO`, `SL_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per seminar or course an applicant has attended.
CREATE TABLE IF NOT EXISTS `semcor` (
  `APPLN_NO` INT NOT NULL,
  `SL_NO`    SMALLINT NOT NULL,
  `SEMINAR`  VARCHAR(15) NULL,
  `DURATION` DECIMAL(12,2) NULL,
  `DATES`    DATE NULL,
  `DESCR`    VARCHAR(35) NULL,
  PRIMARY KEY (`APPLN_NO`, `SL_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
