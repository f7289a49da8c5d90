-- The history of text messages sent to parents.
--
-- No foreign keys: the history only records what was sent; nothing refers to it.

-- One row per message the SMS gateway accepted: its text as the gateway
-- reported it, the numbers it went to, and its cost in message credits. The
-- server numbers the row and stamps the moment it was written.
CREATE TABLE IF NOT EXISTS `smslog` (
  `id`      INT NOT NULL AUTO_INCREMENT,
  `dtime`   DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `message` VARCHAR(300) NULL,
  `reclist` TEXT NULL,
  `numsms`  INT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
