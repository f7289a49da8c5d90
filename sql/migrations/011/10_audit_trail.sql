-- The audit trail of money operations: one row per receipt deleted, cheque
-- bounced, receipt counter or fee matrix changed, student's term count
-- changed by hand, user created, deleted or given a new password, transfer
-- certificate checked out and class upgraded. Each row is written in the
-- same transaction as the change it records, so a change that failed leaves
-- no row. `at_time` is the server's clock, the same on every computer.
-- `before_value` and `after_value` are JSON objects of the values that
-- changed; a password or its hash is never among them.
CREATE TABLE IF NOT EXISTS `edvora_audit` (
  `id`           BIGINT NOT NULL AUTO_INCREMENT,
  `at_time`      DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `login_id`     VARCHAR(30) NOT NULL,
  `computer`     VARCHAR(64) NOT NULL DEFAULT '',
  `kind`         VARCHAR(30) NOT NULL,
  `subject`      VARCHAR(60) NOT NULL DEFAULT '',
  `before_value` TEXT NULL,
  `after_value`  TEXT NULL,
  `note`         VARCHAR(255) NULL,
  PRIMARY KEY (`id`),
  KEY `edvora_audit_at` (`at_time`),
  KEY `edvora_audit_login` (`login_id`, `at_time`),
  KEY `edvora_audit_kind` (`kind`, `at_time`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
