-- Fee heads, fee profiles and the fee matrix, receipts and their lines,
-- ad-hoc charges, due dates, admission deposits, the form-selling counter and
-- the two payroll tables.
--
-- No foreign keys: the lines of a receipt are stored under its temporary
-- number while the receipt itself is still being entered, and move to the
-- final number when it is saved, so a line regularly exists without its
-- receipt row. Cancelling or deleting a receipt deletes its lines from the
-- program, and cheques name bank and branch codes that the office may have
-- retired since.

-- One row per fee (account) head. AC_MODE: "T" per term, "I" once at
-- admission, anything else once a year. The head whose AC_CODE is "LATE"
-- receives the fine; heads 12 and 13 are the bus fee and the late fee.
CREATE TABLE IF NOT EXISTS `ac_master` (
  `AC_NO`        INT NOT NULL,
  `AC_NAME`      VARCHAR(40) NULL,
  `AC_MODE`      VARCHAR(1) NULL,
  `AC_MANDATORY` TINYINT(1) NOT NULL DEFAULT 0,
  `AC_CODE`      VARCHAR(9) NULL,
  `AC_DEF`       TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (`AC_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per fee profile; every student carries one.
CREATE TABLE IF NOT EXISTS `fee_prof` (
  `code`  SMALLINT NOT NULL,
  `descr` VARCHAR(30) NULL,
  PRIMARY KEY (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per class a fee profile is meant for (documentation only).
CREATE TABLE IF NOT EXISTS `fee_prof_det` (
  `fee_prof_code` SMALLINT NOT NULL,
  `clcode`        SMALLINT NOT NULL,
  PRIMARY KEY (`fee_prof_code`, `clcode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per fee head and fee profile: the amount per term of a term head,
-- or the amount charged once for any other head.
CREATE TABLE IF NOT EXISTS `fee_matrix` (
  `AC_NO`         INT NOT NULL,
  `FEE_PROF_CODE` SMALLINT NOT NULL,
  `FEE`           DECIMAL(12,2) NOT NULL,
  PRIMARY KEY (`AC_NO`, `FEE_PROF_CODE`),
  -- the fee matrix screen lists one profile's amounts
  KEY `fee_matrix_profile` (`FEE_PROF_CODE`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per fee receipt. MR_NO is first a temporary number and becomes the
-- final receipt number when the receipt is saved. ADHOC: 0 regular receipt,
-- 1 additional collection, 2 cancelled because the cheque bounced. TERM is
-- the student's terms-paid counter after this receipt. The amounts start at 0
-- so that a receipt total (FEE_AMT + LATE_FEE) is never empty.
CREATE TABLE IF NOT EXISTS `fee` (
  `MR_NO`    VARCHAR(14) NOT NULL,
  `MR_DATE`  DATE NULL,
  `STUDID`   INT NULL,
  `NOTERM`   INT NULL DEFAULT 1,
  `TERM`     SMALLINT NULL,
  `FEE_AMT`  DECIMAL(12,2) NULL DEFAULT 0,
  `LATE_FEE` DECIMAL(12,2) NULL DEFAULT 0,
  `CASH`     TINYINT(1) NOT NULL DEFAULT 0,
  `CHQ_NO`   VARCHAR(20) NULL,
  `CHQ_AMT`  DECIMAL(12,2) NULL,
  `DRAWN_ON` SMALLINT NULL,
  `BRANCH`   SMALLINT NULL,
  `BILLNO`   INT NULL,
  `ADHOC`    TINYINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`MR_NO`),
  -- a student's payment history, ordered by date
  KEY `fee_student` (`STUDID`, `MR_DATE`),
  -- every register, statement and the day's voucher export select by date
  KEY `fee_date` (`MR_DATE`),
  -- cheque totals, cheque details and bounced cheques look up one cheque
  KEY `fee_cheque` (`CHQ_NO`, `DRAWN_ON`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per line of a receipt: a fee head with the amount charged and the
-- amount paid. A head may appear twice on one receipt (an ad-hoc charge for a
-- head that is also charged regularly), so each line has its own number SLNO.
CREATE TABLE IF NOT EXISTS `fee_detail` (
  `MR_NO`      VARCHAR(14) NULL,
  `AC_NO`      INT NULL,
  `AC_AMT`     DECIMAL(12,2) NULL,
  `AC_AMTPAID` DECIMAL(12,2) NULL,
  `SLNO`       INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (`SLNO`),
  -- the lines of one receipt in head order; also used when a receipt's lines
  -- move from its temporary to its final number
  KEY `fee_detail_receipt` (`MR_NO`, `AC_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per one-off charge for a student, waiting until a receipt collects
-- it (paid, with that receipt's number in mr_no).
CREATE TABLE IF NOT EXISTS `adhocfee` (
  `slno`   INT NOT NULL AUTO_INCREMENT,
  `studid` BIGINT NULL,
  `ac_no`  INT NULL,
  `amount` DECIMAL(12,2) NULL,
  `dt`     DATE NULL,
  `paid`   TINYINT(1) NOT NULL DEFAULT 0,
  `mr_no`  VARCHAR(14) NULL,
  PRIMARY KEY (`slno`),
  -- a receipt's automatic fill and its save look up the student's unpaid charges
  KEY `adhocfee_student` (`studid`, `paid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per month: the day of the month by which that month's fee is due.
CREATE TABLE IF NOT EXISTS `edvora_fees_duedt` (
  `mnth`   SMALLINT UNSIGNED NOT NULL,
  `fee_dt` SMALLINT UNSIGNED NULL,
  PRIMARY KEY (`mnth`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per year of admission: the caution and admission deposits already
-- collected from students admitted that year, deducted on their receipts.
CREATE TABLE IF NOT EXISTS `qorra_fee` (
  `yr`   SMALLINT UNSIGNED NOT NULL,
  `cdep` DECIMAL(12,2) NULL,
  `adep` DECIMAL(12,2) NULL,
  PRIMARY KEY (`yr`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per item sold at the form-selling counter.
CREATE TABLE IF NOT EXISTS `items` (
  `ItemCode` INT NOT NULL,
  `Descr`    VARCHAR(25) NULL,
  `Rte`      DECIMAL(12,2) NULL,
  PRIMARY KEY (`ItemCode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per sale at the form-selling counter.
CREATE TABLE IF NOT EXISTS `trans` (
  `TransNo`  INT NOT NULL,
  `ItemCode` INT NULL,
  `Amount`   DECIMAL(12,2) NULL,
  `TrDate`   DATE NULL,
  `Name`     VARCHAR(20) NULL,
  `Class`    VARCHAR(20) NULL,
  PRIMARY KEY (`TransNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per employee on the payroll, with basic pay and bank and provident
-- fund accounts.
CREATE TABLE IF NOT EXISTS `empmast` (
  `EmpNo`    INT NOT NULL,
  `Name`     VARCHAR(40) NULL,
  `AccNo`    VARCHAR(6) NULL,
  `PFAcNo`   VARCHAR(6) NULL,
  `PayScale` VARCHAR(30) NULL,
  `Basic`    DECIMAL(12,2) NULL,
  PRIMARY KEY (`EmpNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per salary paid to an employee on a date.
CREATE TABLE IF NOT EXISTS `trnsmst` (
  `EmpNo`   INT NOT NULL,
  `MnthSal` DECIMAL(12,2) NULL,
  `Date`    DATE NOT NULL,
  PRIMARY KEY (`EmpNo`, `Date`),
  -- the salary statement selects a date range
  KEY `trnsmst_date` (`Date`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
