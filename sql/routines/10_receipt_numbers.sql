-- Receipt numbers.
--
-- A receipt is entered in two stages. "New" gives it a temporary number from
-- get_tmp_mrno(); its lines are stored under that number while the user works
-- on it. "Save" calls setfinalmr, which hands out the final number and moves
-- everything stored under the temporary number over to it. Several office
-- computers save receipts at the same time, so both numbers must come from
-- the database and never from a computer's own counter.
--
-- Temporary number: "TMP" followed by 11 digits (14 characters), e.g.
-- "TMP00000000042". The digits are an AUTO_INCREMENT id of
-- edvora_tmp_mrno, which the server never hands out twice, so two calls
-- never share a temporary number, whichever connection makes them and
-- whether or not the caller's transaction commits. A temporary number can
-- never be mistaken for a final one, which always starts with a digit.
--
-- Final number: "YYYY-YY/NNNNNN" (14 characters), e.g. "2024-25/000123":
-- the school year (April to March) in which the receipt is saved, then a
-- serial that starts at 000001 each school year. Numbers compare correctly
-- as text (year first, then serial), which the reports and the voucher
-- export rely on when they order receipts by number.

DROP FUNCTION IF EXISTS get_tmp_mrno;
DELIMITER $$
-- Returns a new temporary receipt number (see above). Each call takes the
-- next id of edvora_tmp_mrno; the AUTO_INCREMENT lock is released at the
-- end of the statement, so callers never wait on each other's transactions.
CREATE FUNCTION get_tmp_mrno() RETURNS VARCHAR(14)
  NOT DETERMINISTIC
  MODIFIES SQL DATA
  SQL SECURITY INVOKER
BEGIN
  INSERT INTO edvora_tmp_mrno (issued_at, conn_id) VALUES (NOW(), CONNECTION_ID());
  RETURN CONCAT('TMP', LPAD(LAST_INSERT_ID(), 11, '0'));
END$$
DELIMITER ;

DROP PROCEDURE IF EXISTS setfinalmr;
DROP PROCEDURE IF EXISTS setfinalmr_on;
DELIMITER $$
-- Gives the receipt stored under the temporary number tmpmrno its final
-- number (returned in mrno) and carries over, under that number:
--   * the receipt row in fee, when it has already been stored,
--   * all its lines in fee_detail,
--   * ad-hoc charges already marked as collected by it (adhocfee.mr_no).
--
-- Uniqueness: the school year's row of edvora_mrno_counter is incremented
-- and then stays locked until the surrounding transaction ends, so a second
-- computer saving at the same moment waits and then draws the next number.
-- Should a number already be in use (receipts imported from elsewhere, or a
-- server clock set back into an earlier school year) it is skipped and the
-- next one is drawn.
--
-- Transactions: the fee screen calls this inside its own save transaction;
-- then nothing is committed here, and if the caller rolls back, the number
-- goes back to the counter and the lines stay under the temporary number.
-- Called outside a transaction, the procedure runs in a transaction of its
-- own and commits it, so the renumbering is never left half done.
--
-- Errors: a missing temporary number, or one that is not a temporary number
-- (a final number must never be renumbered), and a school year that has
-- used up its 999999 numbers.
--
-- setfinalmr_on takes the school year from the receipt's own date, so that
-- the number and the date printed on the receipt can never disagree (the
-- server's and a computer's clocks may); setfinalmr takes it from the
-- server's date.
CREATE PROCEDURE setfinalmr_on(IN tmpmrno VARCHAR(255), IN mrdate DATE, OUT mrno VARCHAR(14))
  MODIFIES SQL DATA
  SQL SECURITY INVOKER
BEGIN
  DECLARE v_own_tx BOOLEAN DEFAULT (@@in_transaction = 0);
  DECLARE v_year INT;
  DECLARE v_no INT;
  DECLARE v_mr VARCHAR(14);
  DECLARE v_msg VARCHAR(200);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_own_tx THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;

  IF tmpmrno IS NULL OR tmpmrno NOT REGEXP '^TMP[0-9]+$' THEN
    SET v_msg = CONCAT('Receipt number "', LEFT(IFNULL(tmpmrno, ''), 20),
                       '" is not a temporary number: only a new receipt gets a final number');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;

  IF v_own_tx THEN
    START TRANSACTION;
  END IF;

  IF mrdate IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The receipt has no date';
  END IF;

  SET v_year = YEAR(mrdate) - IF(MONTH(mrdate) < 4, 1, 0);
  draw: LOOP
    INSERT INTO edvora_mrno_counter (acyear, last_no) VALUES (v_year, 1)
      ON DUPLICATE KEY UPDATE last_no = last_no + 1;
    SELECT last_no INTO v_no FROM edvora_mrno_counter WHERE acyear = v_year FOR UPDATE;
    IF v_no > 999999 THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'All receipt numbers of this school year have been used';
    END IF;
    SET v_mr = CONCAT(v_year, '-', LPAD(MOD(v_year + 1, 100), 2, '0'), '/', LPAD(v_no, 6, '0'));
    IF NOT EXISTS (SELECT 1 FROM fee WHERE MR_NO = v_mr)
       AND NOT EXISTS (SELECT 1 FROM fee_detail WHERE MR_NO = v_mr) THEN
      LEAVE draw;
    END IF;
  END LOOP;

  UPDATE fee SET MR_NO = v_mr WHERE MR_NO = tmpmrno;
  UPDATE fee_detail SET MR_NO = v_mr WHERE MR_NO = tmpmrno;
  UPDATE adhocfee SET mr_no = v_mr WHERE mr_no = tmpmrno;
  SET mrno = v_mr;

  IF v_own_tx THEN
    COMMIT;
  END IF;
END$$

CREATE PROCEDURE setfinalmr(IN tmpmrno VARCHAR(255), OUT mrno VARCHAR(14))
  MODIFIES SQL DATA
  SQL SECURITY INVOKER
BEGIN
  CALL setfinalmr_on(tmpmrno, CURDATE(), mrno);
END$$
DELIMITER ;
