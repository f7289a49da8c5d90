-- Holds on temporary receipt numbers that every server of a cluster can see.
--
-- A program entering a receipt holds a named lock on its temporary number,
-- and the clean-up removes lines whose number nobody holds. On a cluster of
-- several servers a named lock is known only to the server it was taken on,
-- so there the program also records here which server (node_uuid, the
-- server's identity within the cluster, new at every start) holds the
-- number. The clean-up on one server then leaves alone every number held
-- through another server that is still a member of the cluster, and takes
-- only those held through a server that has gone (or restarted: its old
-- connections are gone with it). On a single server no row is written.
CREATE TABLE IF NOT EXISTS `edvora_receipt_hold` (
  `MR_NO`     VARCHAR(14) NOT NULL,
  `node_uuid` VARCHAR(40) NOT NULL,
  `taken_at`  DATETIME    NOT NULL,
  PRIMARY KEY (`MR_NO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
