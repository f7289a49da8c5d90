-- The history keeps the whole text the gateway accepted. A message of more
-- than 300 characters goes out as several SMS parts; the row written after
-- it was sent must not be refused (or cut) for its length.
ALTER TABLE `smslog` MODIFY `message` TEXT NULL;
