-- Demo school: the users who can log in.
--
-- PASSWD holds the MD5 digest of the password in lower-case hex, the form
-- of older releases: the first login of each user replaces it by a salted
-- hash computed in the program. These are well-known demo passwords ("admin" and
-- "clerk"): a school that starts from the demo must set new passwords in the
-- user manager before real data goes in.
INSERT INTO usertb (UID, UNAME, PASSWD, STAT, UNO, role_id) VALUES
  ('ADMIN', 'Administrator', LOWER(MD5('admin')), 1, 1, 1),
  ('CLERK', 'Office Clerk',  LOWER(MD5('clerk')), 0, 2, 3);
