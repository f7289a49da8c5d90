-- Transfer certificates and their status list, date-of-birth confirmations,
-- and the stored ad-hoc report queries.
--
-- No foreign keys: a certificate must stay printable and on record after its
-- student's row has changed or gone, and the status list is set up by hand.

-- One row per transfer certificate. ADMNO holds the leaving student's student
-- number (studmast.STUDID) written as text, not his admission number. SLNO
-- and TCNO are the next numbers above the highest stored ones; two offices
-- taking the same number at the same moment get a duplicate-key error instead
-- of two certificates that print as one.
CREATE TABLE IF NOT EXISTS `tcdata` (
  `SLNO`         INT NOT NULL,
  `ADMNO`        VARCHAR(10) NULL,
  `TCNO`         INT NULL,
  `TCDATE`       DATE NULL,
  `DTLEFT`       DATE NULL,
  `conduct`      VARCHAR(25) NULL,
  `tcflag`       TINYINT(1) NOT NULL DEFAULT 0,
  `failed`       CHAR(3) NULL,
  `subject`      VARCHAR(50) NULL,
  `fee_upto`     VARCHAR(25) NULL,
  `doa`          DATE NULL,
  `prom`         CHAR(3) NULL,
  `promo_for`    VARCHAR(25) NULL,
  `PROMOTION`    VARCHAR(15) NULL,
  `NCC`          CHAR(3) NULL,
  `work_days`    INT NULL,
  `present_days` INT NULL,
  `schboard`     VARCHAR(40) NULL,
  `appexam`      VARCHAR(25) NULL,
  `games`        VARCHAR(25) NULL,
  `mnthyr`       VARCHAR(20) NULL,
  `reason`       VARCHAR(30) NULL,
  `OINFO`        TEXT NULL,
  `CHARACTR`     VARCHAR(15) NULL,
  `YRFROM`       VARCHAR(15) NULL,
  `YRTO`         VARCHAR(15) NULL,
  `doi`          DATE NULL,
  PRIMARY KEY (`SLNO`),
  UNIQUE KEY `tcdata_tcno` (`TCNO`),
  -- the certificate screen finds a student's certificate by his number
  KEY `tcdata_student` (`ADMNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per certificate status a student can have (studmast.tc_status);
-- 0 is a student on the rolls.
CREATE TABLE IF NOT EXISTS `edvora_tcstatus` (
  `id`       INT NOT NULL,
  `tcstatus` VARCHAR(15) NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per date-of-birth confirmation issued; ADMNO is the student number
-- (studmast.STUDID), not the admission number. SLNO is typed by the office.
CREATE TABLE IF NOT EXISTS `birth` (
  `SLNO`     INT NOT NULL,
  `ADMNO`    INT NULL,
  `CMNT`     TEXT NULL,
  `Issuedte` DATE NULL,
  `Lastdte`  DATE NULL,
  PRIMARY KEY (`SLNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per stored ad-hoc report: a title and the query, in which each ":_"
-- is a value asked for when the report is run.
CREATE TABLE IF NOT EXISTS `edvora_repmast` (
  `repid`    INT NOT NULL,
  `rep_head` VARCHAR(25) NULL,
  `rep_sql`  TEXT NULL,
  PRIMARY KEY (`repid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
