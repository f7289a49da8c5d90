-- What the clash-free timetable works from, besides the teachers' subjects
-- and classes (subdet, classdet).
--
-- The periods a week of each subject in each class. A class without rows
-- here shares its week evenly among the subjects its teachers are assigned
-- to teach it.
CREATE TABLE IF NOT EXISTS `ttperiods` (
  `CCODE`   SMALLINT NOT NULL,
  `SID`     SMALLINT NOT NULL,
  `PERIODS` SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY (`CCODE`, `SID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The days and periods in which a teacher is not free to teach (a part-time
-- teacher, another duty); the clash-free timetable leaves them empty.
CREATE TABLE IF NOT EXISTS `ttunavail` (
  `TID`    INT NOT NULL,
  `DAY`    SMALLINT NOT NULL,
  `PERIOD` SMALLINT NOT NULL,
  PRIMARY KEY (`TID`, `DAY`, `PERIOD`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
