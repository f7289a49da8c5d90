-- The posts of a staff application are picked from the designation master;
-- they are as wide as its descriptions, so a picked designation is never cut.
ALTER TABLE `stfappln`
  MODIFY `JOB_1`     VARCHAR(25) NULL,
  MODIFY `CURR_POST` VARCHAR(25) NULL;

