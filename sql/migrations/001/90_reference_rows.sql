-- Rows the program needs from the first start. Each statement adds its row
-- only when it is missing, so running this file again changes nothing.

-- The search panels look in the admission-number column until someone picks
-- another. The table holds a single row that the screens change in place, so
-- the row is added only while the table is empty.
INSERT INTO `rdbtnval` (`FIELDNAME`)
  SELECT 'AdmNo' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `rdbtnval`);

-- Status 0 is every student still on the rolls; the student profile shows its
-- text as the current status. Further statuses are added by the school.
INSERT IGNORE INTO `edvora_tcstatus` (`id`, `tcstatus`) VALUES (0, 'On rolls');
