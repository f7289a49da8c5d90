-- Rows that other rows use cannot be deleted, nor can their key change:
-- a student with receipts, a class with students, a fee head on receipts.
-- Each check refuses with a sentence for the office that names what uses the
-- row; the program shows it as it is. Checks rather than foreign keys: the
-- older tables keep codes of slightly different types, and 0 stands for "none"
-- in several of them (a student off the roll has category 0), which a foreign
-- key would refuse.

DROP TRIGGER IF EXISTS `studmast_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `studmast_in_use_delete` BEFORE DELETE ON `studmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  DECLARE n1 INT DEFAULT 0;
  DECLARE n2 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `fee` WHERE `STUDID` = OLD.`STUDID`;
  SELECT COUNT(*) INTO n1 FROM `adhocfee` WHERE `studid` = OLD.`STUDID`;
  SELECT COUNT(*) INTO n2 FROM `stud_docs` WHERE `studid` = OLD.`STUDID`;
  IF n0 + n1 + n2 > 0 THEN
    SET refusal = CONCAT('Student ', OLD.`STUDID`, ' has ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' receipt', ' receipts')), NULL), IF(n1 > 0, CONCAT(n1, IF(n1 = 1, ' ad-hoc charge', ' ad-hoc charges')), NULL), IF(n2 > 0, CONCAT(n2, IF(n2 = 1, ' document', ' documents')), NULL)), '; record a transfer certificate instead');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `studmast_in_use_update`;
DELIMITER $$
CREATE TRIGGER `studmast_in_use_update` BEFORE UPDATE ON `studmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  DECLARE n1 INT DEFAULT 0;
  DECLARE n2 INT DEFAULT 0;
  IF NOT (OLD.`STUDID` <=> NEW.`STUDID`) THEN
    SELECT COUNT(*) INTO n0 FROM `fee` WHERE `STUDID` = OLD.`STUDID`;
    SELECT COUNT(*) INTO n1 FROM `adhocfee` WHERE `studid` = OLD.`STUDID`;
    SELECT COUNT(*) INTO n2 FROM `stud_docs` WHERE `studid` = OLD.`STUDID`;
    IF n0 + n1 + n2 > 0 THEN
      SET refusal = CONCAT('Student ', OLD.`STUDID`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' receipt', ' receipts')), NULL), IF(n1 > 0, CONCAT(n1, IF(n1 = 1, ' ad-hoc charge', ' ad-hoc charges')), NULL), IF(n2 > 0, CONCAT(n2, IF(n2 = 1, ' document', ' documents')), NULL)), ' and its number cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `clmast_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `clmast_in_use_delete` BEFORE DELETE ON `clmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `CLCODE` = OLD.`CLCODE`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Class ', OLD.`CLCODE`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `clmast_in_use_update`;
DELIMITER $$
CREATE TRIGGER `clmast_in_use_update` BEFORE UPDATE ON `clmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`CLCODE` <=> NEW.`CLCODE`) THEN
    SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `CLCODE` = OLD.`CLCODE`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Class ', OLD.`CLCODE`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `catgrmast_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `catgrmast_in_use_delete` BEFORE DELETE ON `catgrmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `CATCODE` = OLD.`CATCODE`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Category ', OLD.`CATCODE`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `catgrmast_in_use_update`;
DELIMITER $$
CREATE TRIGGER `catgrmast_in_use_update` BEFORE UPDATE ON `catgrmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`CATCODE` <=> NEW.`CATCODE`) THEN
    SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `CATCODE` = OLD.`CATCODE`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Category ', OLD.`CATCODE`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `fee_prof_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `fee_prof_in_use_delete` BEFORE DELETE ON `fee_prof` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  DECLARE n1 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `FEE_PROF_CODE` = OLD.`code`;
  SELECT COUNT(*) INTO n1 FROM `fee_matrix` WHERE `FEE_PROF_CODE` = OLD.`code`;
  IF n0 + n1 > 0 THEN
    SET refusal = CONCAT('Fee profile ', OLD.`code`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL), IF(n1 > 0, CONCAT(n1, IF(n1 = 1, ' fee matrix amount', ' fee matrix amounts')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `fee_prof_in_use_update`;
DELIMITER $$
CREATE TRIGGER `fee_prof_in_use_update` BEFORE UPDATE ON `fee_prof` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  DECLARE n1 INT DEFAULT 0;
  IF NOT (OLD.`code` <=> NEW.`code`) THEN
    SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `FEE_PROF_CODE` = OLD.`code`;
    SELECT COUNT(*) INTO n1 FROM `fee_matrix` WHERE `FEE_PROF_CODE` = OLD.`code`;
    IF n0 + n1 > 0 THEN
      SET refusal = CONCAT('Fee profile ', OLD.`code`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL), IF(n1 > 0, CONCAT(n1, IF(n1 = 1, ' fee matrix amount', ' fee matrix amounts')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `ac_master_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `ac_master_in_use_delete` BEFORE DELETE ON `ac_master` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  DECLARE n1 INT DEFAULT 0;
  DECLARE n2 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `fee_detail` WHERE `AC_NO` = OLD.`AC_NO`;
  SELECT COUNT(*) INTO n1 FROM `fee_matrix` WHERE `AC_NO` = OLD.`AC_NO`;
  SELECT COUNT(*) INTO n2 FROM `adhocfee` WHERE `ac_no` = OLD.`AC_NO`;
  IF n0 + n1 + n2 > 0 THEN
    SET refusal = CONCAT('Fee head ', OLD.`AC_NO`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' receipt line', ' receipt lines')), NULL), IF(n1 > 0, CONCAT(n1, IF(n1 = 1, ' fee matrix amount', ' fee matrix amounts')), NULL), IF(n2 > 0, CONCAT(n2, IF(n2 = 1, ' ad-hoc charge', ' ad-hoc charges')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `ac_master_in_use_update`;
DELIMITER $$
CREATE TRIGGER `ac_master_in_use_update` BEFORE UPDATE ON `ac_master` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  DECLARE n1 INT DEFAULT 0;
  DECLARE n2 INT DEFAULT 0;
  IF NOT (OLD.`AC_NO` <=> NEW.`AC_NO`) THEN
    SELECT COUNT(*) INTO n0 FROM `fee_detail` WHERE `AC_NO` = OLD.`AC_NO`;
    SELECT COUNT(*) INTO n1 FROM `fee_matrix` WHERE `AC_NO` = OLD.`AC_NO`;
    SELECT COUNT(*) INTO n2 FROM `adhocfee` WHERE `ac_no` = OLD.`AC_NO`;
    IF n0 + n1 + n2 > 0 THEN
      SET refusal = CONCAT('Fee head ', OLD.`AC_NO`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' receipt line', ' receipt lines')), NULL), IF(n1 > 0, CONCAT(n1, IF(n1 = 1, ' fee matrix amount', ' fee matrix amounts')), NULL), IF(n2 > 0, CONCAT(n2, IF(n2 = 1, ' ad-hoc charge', ' ad-hoc charges')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `bmast_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `bmast_in_use_delete` BEFORE DELETE ON `bmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `fee` WHERE `DRAWN_ON` = OLD.`BCODE`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Bank ', OLD.`BCODE`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' receipt', ' receipts')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `bmast_in_use_update`;
DELIMITER $$
CREATE TRIGGER `bmast_in_use_update` BEFORE UPDATE ON `bmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`BCODE` <=> NEW.`BCODE`) THEN
    SELECT COUNT(*) INTO n0 FROM `fee` WHERE `DRAWN_ON` = OLD.`BCODE`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Bank ', OLD.`BCODE`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' receipt', ' receipts')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `brmast_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `brmast_in_use_delete` BEFORE DELETE ON `brmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `fee` WHERE `BRANCH` = OLD.`BCODE`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Branch ', OLD.`BCODE`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' receipt', ' receipts')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `brmast_in_use_update`;
DELIMITER $$
CREATE TRIGGER `brmast_in_use_update` BEFORE UPDATE ON `brmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`BCODE` <=> NEW.`BCODE`) THEN
    SELECT COUNT(*) INTO n0 FROM `fee` WHERE `BRANCH` = OLD.`BCODE`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Branch ', OLD.`BCODE`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' receipt', ' receipts')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `doc_type_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `doc_type_in_use_delete` BEFORE DELETE ON `doc_type` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `stud_docs` WHERE `doc_code` = OLD.`doc_code`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Document type ', OLD.`doc_code`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student document', ' student documents')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `doc_type_in_use_update`;
DELIMITER $$
CREATE TRIGGER `doc_type_in_use_update` BEFORE UPDATE ON `doc_type` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`doc_code` <=> NEW.`doc_code`) THEN
    SELECT COUNT(*) INTO n0 FROM `stud_docs` WHERE `doc_code` = OLD.`doc_code`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Document type ', OLD.`doc_code`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student document', ' student documents')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `relmast_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `relmast_in_use_delete` BEFORE DELETE ON `relmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `GREL` = OLD.`relcode`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Relation ', OLD.`relcode`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `relmast_in_use_update`;
DELIMITER $$
CREATE TRIGGER `relmast_in_use_update` BEFORE UPDATE ON `relmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`relcode` <=> NEW.`relcode`) THEN
    SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `GREL` = OLD.`relcode`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Relation ', OLD.`relcode`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `compmast_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `compmast_in_use_delete` BEFORE DELETE ON `compmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `GCOMP` = OLD.`cmp_id`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Company ', OLD.`cmp_id`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `compmast_in_use_update`;
DELIMITER $$
CREATE TRIGGER `compmast_in_use_update` BEFORE UPDATE ON `compmast` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`cmp_id` <=> NEW.`cmp_id`) THEN
    SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `GCOMP` = OLD.`cmp_id`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Company ', OLD.`cmp_id`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `edvora_handicap_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `edvora_handicap_in_use_delete` BEFORE DELETE ON `edvora_handicap` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `handicap` = OLD.`id`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Handicap type ', OLD.`id`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `edvora_handicap_in_use_update`;
DELIMITER $$
CREATE TRIGGER `edvora_handicap_in_use_update` BEFORE UPDATE ON `edvora_handicap` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`id` <=> NEW.`id`) THEN
    SELECT COUNT(*) INTO n0 FROM `studmast` WHERE `handicap` = OLD.`id`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Handicap type ', OLD.`id`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' student', ' students')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `teacher_in_use_delete`;
DELIMITER $$
CREATE TRIGGER `teacher_in_use_delete` BEFORE DELETE ON `teacher` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  SELECT COUNT(*) INTO n0 FROM `subdet` WHERE `TID` = OLD.`TID`;
  IF n0 > 0 THEN
    SET refusal = CONCAT('Teacher ', OLD.`TID`, ' is used by ',
        CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' subject', ' subjects')), NULL)), ' and cannot be deleted');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
  END IF;
END$$
DELIMITER ;

DROP TRIGGER IF EXISTS `teacher_in_use_update`;
DELIMITER $$
CREATE TRIGGER `teacher_in_use_update` BEFORE UPDATE ON `teacher` FOR EACH ROW
BEGIN
  DECLARE refusal VARCHAR(400);
  DECLARE n0 INT DEFAULT 0;
  IF NOT (OLD.`TID` <=> NEW.`TID`) THEN
    SELECT COUNT(*) INTO n0 FROM `subdet` WHERE `TID` = OLD.`TID`;
    IF n0 > 0 THEN
      SET refusal = CONCAT('Teacher ', OLD.`TID`, ' is used by ',
          CONCAT_WS(' and ', IF(n0 > 0, CONCAT(n0, IF(n0 = 1, ' subject', ' subjects')), NULL)), ' and its code cannot be changed');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = refusal;
    END IF;
  END IF;
END$$
DELIMITER ;
