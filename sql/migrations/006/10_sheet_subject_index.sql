-- The report-card views look up, for each mark, whether its subject is
-- graded in any selected examination: they find a subject's sheets by SUBID.
CREATE INDEX IF NOT EXISTS `sheet_subject` ON `sheet` (`SUBID`);
