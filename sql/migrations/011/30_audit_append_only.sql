-- The trail is written, never rewritten: no account can change or delete a
-- row of it. The office account has no right to drop these triggers or to
-- empty the table (TRUNCATE needs DROP); only the owner account can, for
-- instance to clear a trail of years long past.
DROP TRIGGER IF EXISTS `edvora_audit_no_update`;
CREATE TRIGGER `edvora_audit_no_update` BEFORE UPDATE ON `edvora_audit` FOR EACH ROW
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The audit trail cannot be changed';

DROP TRIGGER IF EXISTS `edvora_audit_no_delete`;
CREATE TRIGGER `edvora_audit_no_delete` BEFORE DELETE ON `edvora_audit` FOR EACH ROW
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Rows of the audit trail cannot be deleted';
