-- Tables that the stored routines keep for themselves (see sql/routines).
-- No screen reads or writes them.

-- Temporary receipt numbers. Every call of get_tmp_mrno() adds one row; the
-- row's id, taken from AUTO_INCREMENT, is the number. AUTO_INCREMENT values
-- are never handed out twice, not even when the caller rolls back, so two
-- computers asking at the same moment always get different numbers, and no
-- row lock is held afterwards. The rows are never deleted: the highest id
-- must survive a server restart, and the table doubles as a record of which
-- connection asked for which temporary number (useful when tidying up lines
-- left under a temporary number by a computer that crashed).
CREATE TABLE IF NOT EXISTS edvora_tmp_mrno (
  id        BIGINT NOT NULL AUTO_INCREMENT,
  issued_at DATETIME NOT NULL,
  conn_id   BIGINT UNSIGNED NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Final receipt numbers: one counter row per school year (April to March),
-- keyed by the calendar year in which that school year starts. setfinalmr
-- increments the row inside the caller's transaction, so the row stays
-- locked until the receipt is committed and two receipts can never draw the
-- same number; a rolled-back save gives its number back.
CREATE TABLE IF NOT EXISTS edvora_mrno_counter (
  acyear  SMALLINT NOT NULL,
  last_no INT NOT NULL DEFAULT 0,
  PRIMARY KEY (acyear)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Numbers handed out by the routines that are not receipt numbers, one row
-- per kind. 'studid': the last student number given to a registration
-- carried over into the student register. The row also serves as the lock
-- that makes two such transfers at the same moment take turns.
CREATE TABLE IF NOT EXISTS edvora_counter (
  name    VARCHAR(30) NOT NULL,
  last_no BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT IGNORE INTO edvora_counter (name, last_no) VALUES ('studid', 0);
