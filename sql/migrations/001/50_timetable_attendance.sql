-- The weekly timetable, absent teachers and student absences.
--
-- No foreign keys: the timetable wizard numbers classes 1 to n whatever codes
-- the class list uses, and attendance rows outlive the teachers and students
-- they name; the screens delete what they mean to delete.
--
-- Days are numbered 1 Monday to 7 Sunday.

-- One row per timetable slot: in period PERIOD of day DAY, class CCODE is
-- taught subject SID by teacher TEACHER. A class should have one slot per day
-- and period, but while the office edits or copies the week two rows may
-- stand for the same slot (the validation lists such clashes), so each row
-- has its own number SLNO.
CREATE TABLE IF NOT EXISTS `ttable` (
  `PERIOD`  SMALLINT NULL,
  `DAY`     SMALLINT NULL,
  `CCODE`   SMALLINT NULL,
  `TEACHER` SMALLINT NULL,
  `SID`     SMALLINT NULL,
  `SLNO`    INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (`SLNO`),
  -- a class's week and the slot a substitute is wanted for
  KEY `ttable_class` (`CCODE`, `DAY`, `PERIOD`),
  -- a day's timetable, and whether a teacher is busy in a period
  KEY `ttable_day` (`DAY`, `PERIOD`, `TEACHER`),
  -- a teacher's week, clashes and free periods
  KEY `ttable_teacher` (`TEACHER`, `DAY`, `PERIOD`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per report of a teacher being absent; the date is today's unless
-- the office gives another.
CREATE TABLE IF NOT EXISTS `tabsent` (
  `SLNO` BIGINT NOT NULL AUTO_INCREMENT,
  `DTE`  DATE NULL DEFAULT (CURRENT_DATE),
  `TID`  SMALLINT NULL,
  PRIMARY KEY (`SLNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per student and day of absence; marking a student absent twice on
-- the same day is refused rather than counted twice.
CREATE TABLE IF NOT EXISTS `studattend` (
  `studid` BIGINT NOT NULL,
  `dte`    DATE NOT NULL,
  PRIMARY KEY (`studid`, `dte`),
  -- the absentee list shows one day
  KEY `studattend_day` (`dte`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
