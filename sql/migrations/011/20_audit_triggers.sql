-- Changes made through the grids of the fee matrix and the user manager, and
-- changes of the receipt counters, are recorded by triggers: a trigger runs
-- inside the statement that makes the change, so the change and its trail
-- row land together or not at all, whichever screen or tool made it.
--
-- Who: the program names the person logged in and the computer in the
-- session variables @edvora_audit_login and @edvora_audit_computer of its
-- connection; without them (a change made by hand on the server) the
-- database account and the client's host stand in.
--
-- A user's password is never recorded, nor its hash: a new password shows
-- as a row of kind 'password-change' without values.

DROP TRIGGER IF EXISTS `fee_matrix_audit_insert`;
CREATE TRIGGER `fee_matrix_audit_insert` AFTER INSERT ON `fee_matrix` FOR EACH ROW
  INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
  VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
          COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'fee-matrix',
          CONCAT('profile ', NEW.`FEE_PROF_CODE`, ' head ', NEW.`AC_NO`), NULL,
          JSON_OBJECT('FEE_PROF_CODE', NEW.`FEE_PROF_CODE`, 'AC_NO', NEW.`AC_NO`, 'FEE', NEW.`FEE`));

DROP TRIGGER IF EXISTS `fee_matrix_audit_update`;
DELIMITER $$
CREATE TRIGGER `fee_matrix_audit_update` AFTER UPDATE ON `fee_matrix` FOR EACH ROW
BEGIN
  IF NOT (OLD.`FEE` <=> NEW.`FEE` AND OLD.`AC_NO` <=> NEW.`AC_NO` AND OLD.`FEE_PROF_CODE` <=> NEW.`FEE_PROF_CODE`) THEN
    INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
    VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
            COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'fee-matrix',
            CONCAT('profile ', NEW.`FEE_PROF_CODE`, ' head ', NEW.`AC_NO`),
            JSON_OBJECT('FEE_PROF_CODE', OLD.`FEE_PROF_CODE`, 'AC_NO', OLD.`AC_NO`, 'FEE', OLD.`FEE`),
            JSON_OBJECT('FEE_PROF_CODE', NEW.`FEE_PROF_CODE`, 'AC_NO', NEW.`AC_NO`, 'FEE', NEW.`FEE`));
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `fee_matrix_audit_delete`;
CREATE TRIGGER `fee_matrix_audit_delete` AFTER DELETE ON `fee_matrix` FOR EACH ROW
  INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
  VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
          COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'fee-matrix',
          CONCAT('profile ', OLD.`FEE_PROF_CODE`, ' head ', OLD.`AC_NO`),
          JSON_OBJECT('FEE_PROF_CODE', OLD.`FEE_PROF_CODE`, 'AC_NO', OLD.`AC_NO`, 'FEE', OLD.`FEE`), NULL);

DROP TRIGGER IF EXISTS `usertb_audit_insert`;
CREATE TRIGGER `usertb_audit_insert` AFTER INSERT ON `usertb` FOR EACH ROW
  INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
  VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
          COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'user-create', NEW.`UID`, NULL,
          JSON_OBJECT('UID', NEW.`UID`, 'UNAME', NEW.`UNAME`, 'STAT', NEW.`STAT`, 'role_id', NEW.`role_id`));

DROP TRIGGER IF EXISTS `usertb_audit_update`;
DELIMITER $$
CREATE TRIGGER `usertb_audit_update` AFTER UPDATE ON `usertb` FOR EACH ROW
BEGIN
  IF NOT (OLD.`UID` <=> NEW.`UID` AND OLD.`UNAME` <=> NEW.`UNAME` AND OLD.`STAT` <=> NEW.`STAT`
          AND OLD.`role_id` <=> NEW.`role_id`) THEN
    INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
    VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
            COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'user-change', NEW.`UID`,
            JSON_OBJECT('UID', OLD.`UID`, 'UNAME', OLD.`UNAME`, 'STAT', OLD.`STAT`, 'role_id', OLD.`role_id`),
            JSON_OBJECT('UID', NEW.`UID`, 'UNAME', NEW.`UNAME`, 'STAT', NEW.`STAT`, 'role_id', NEW.`role_id`));
  END IF;
  IF NOT (OLD.`PASSWD` <=> NEW.`PASSWD`) THEN
    INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
    VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
            COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'password-change', NEW.`UID`,
            NULL, NULL);
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `usertb_audit_delete`;
CREATE TRIGGER `usertb_audit_delete` AFTER DELETE ON `usertb` FOR EACH ROW
  INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
  VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
          COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'user-delete', OLD.`UID`,
          JSON_OBJECT('UID', OLD.`UID`, 'UNAME', OLD.`UNAME`, 'STAT', OLD.`STAT`, 'role_id', OLD.`role_id`), NULL);

-- The receipt routine moves a school year's counter on by one for each
-- receipt; any other change of a counter is someone setting it by hand.
DROP TRIGGER IF EXISTS `mrno_counter_audit_update`;
DELIMITER $$
CREATE TRIGGER `mrno_counter_audit_update` AFTER UPDATE ON `edvora_mrno_counter` FOR EACH ROW
BEGIN
  IF NOT (NEW.`acyear` <=> OLD.`acyear` AND NEW.`last_no` <=> OLD.`last_no` + 1) THEN
    INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
    VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
            COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'receipt-counter',
            CONCAT('year ', NEW.`acyear`),
            JSON_OBJECT('acyear', OLD.`acyear`, 'last_no', OLD.`last_no`),
            JSON_OBJECT('acyear', NEW.`acyear`, 'last_no', NEW.`last_no`));
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `mrno_counter_audit_delete`;
CREATE TRIGGER `mrno_counter_audit_delete` AFTER DELETE ON `edvora_mrno_counter` FOR EACH ROW
  INSERT INTO `edvora_audit` (`at_time`, `login_id`, `computer`, `kind`, `subject`, `before_value`, `after_value`)
  VALUES (NOW(), COALESCE(@edvora_audit_login, SUBSTRING_INDEX(USER(), '@', 1)),
          COALESCE(@edvora_audit_computer, SUBSTRING_INDEX(USER(), '@', -1)), 'receipt-counter',
          CONCAT('year ', OLD.`acyear`), JSON_OBJECT('acyear', OLD.`acyear`, 'last_no', OLD.`last_no`), NULL);
