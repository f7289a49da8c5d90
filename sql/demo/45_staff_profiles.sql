-- Demo school: three staff applications, so the staff profile opens on
-- something real: a post-graduate teacher, a primary teacher and a clerk,
-- with their qualifications, languages, work experience and references.
INSERT INTO stfappln (APPLN_NO, APPLN_DATE, JOB_1, NAME_1, DOB, ADDR_1, TEL_NO_1, POB, NATIONALITY,
                      MAR_STAT, CHILD_NO, NAME_2, OCCUPATION, ADDR_2, TEL_NO_2, INTERESTS, TOT_EX,
                      TEACH_EX, ADMIN_EX, OTHER_EX, CURR_ORGN, CURR_POST, DOJ, POST_PLACE, TOT_PAY,
                      BASIC, ALLOWANCES, OTHERS, BOND_1, TIME_TO_JOIN, ILLNESS, LAW_CASE, STATEMENT) VALUES
  (1, '2026-03-02', 'PGT (Post Graduate)', 'Meenakshi Iyer', '1988-07-14',
   '12 Lake View Road, Shyamla Hills, Bhopal 462013', '+91 98260 11223', 'Chennai', 'Indian',
   'Married', 1, 'Ramesh Iyer', 'Engineer', '12 Lake View Road, Shyamla Hills, Bhopal 462013',
   '+91 98260 44556', 'Reading, Carnatic music, quiz clubs', 11, 9, 2, 0,
   'Kendriya Vidyalaya No. 2, Bhopal', 'TGT (Trained Graduate)', '2015-07-01', 'Bhopal', 68000,
   52000, 14000, 2000, 'No', 1, 'No', 'No',
   'I wish to teach Mathematics to the senior classes and to run the school''s mathematics club.'),
  (2, '2026-03-09', 'PRT (Primary Teacher)', 'Arjun Verma', '1995-01-23',
   'H. No. 45, Sector C, Indrapuri, Bhopal 462022', '+91 94250 77881', 'Bhopal', 'Indian',
   'Single', 0, 'Sunil Verma', 'Shopkeeper', 'H. No. 45, Sector C, Indrapuri, Bhopal 462022',
   '+91 94250 12121', 'Cricket, storytelling', 4, 4, 0, 0,
   'Little Angels School, Bhopal', 'PRT (Primary Teacher)', '2022-04-01', 'Bhopal', 32000,
   26000, 6000, 0, 'No', 2, 'No', 'No', NULL),
  (3, '2026-04-06', 'Office Assistant', 'Farida Khan', '1992-11-05',
   '7 Idgah Hills, Bhopal 462001', '+91 99770 33445', 'Bhopal', 'Indian',
   'Married', 2, 'Imran Khan', 'Teacher', '7 Idgah Hills, Bhopal 462001', NULL,
   'Accounts, computers', 6, 0, 6, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'No', 1, 'No', 'No', NULL);

INSERT INTO acadprof (APPLN_NO, SL_NO, FLAG, QUALFN, SUBJ, INSTITUTE, YEAR, MARKS, DIVN) VALUES
  (1, 1, 'a', 'M.Sc.', 'Mathematics', 'University of Madras', 2011, 78.40, 'I'),
  (1, 2, 'a', 'B.Sc.', 'Mathematics', 'Stella Maris College, Chennai', 2009, 81.20, 'I'),
  (1, 1, 'p', 'B.Ed.', 'Maths, Physics', 'Regional Institute of Education', 2013, 74.00, 'I'),
  (2, 1, 'a', 'B.A.', 'Hindi, History', 'Barkatullah University, Bhopal', 2016, 64.50, 'I'),
  (2, 1, 'p', 'D.El.Ed.', 'Primary', 'DIET Bhopal', 2018, 71.00, 'I'),
  (3, 1, 'a', 'B.Com.', 'Accounts', 'Barkatullah University, Bhopal', 2013, 58.00, 'II');

INSERT INTO lang (APPLN_NO, SL_NO, TB_FLAG, LANGUAGE, LREAD, LWRITE, LSPEAK) VALUES
  (1, 1, 'p', 'English', 'Yes', 'Yes', 'Yes'), (1, 2, 'p', 'Hindi', 'Yes', 'Yes', 'Yes'),
  (1, 1, 'h', 'Tamil', NULL, NULL, NULL),
  (2, 1, 'p', 'Hindi', 'Yes', 'Yes', 'Yes'), (2, 2, 'p', 'English', 'Yes', 'Yes', 'No'),
  (3, 1, 'p', 'Urdu', 'Yes', 'Yes', 'Yes'), (3, 2, 'p', 'Hindi', 'Yes', 'Yes', 'Yes');

INSERT INTO workex (APPLN_NO, SL_NO, INSTITUTE, DFROM, DTO, POST, SUBJ_CLS) VALUES
  (1, 1, 'Kendriya Vidyalaya No. 2, Bhopal', '2015-07-01', '2026-03-31', 'TGT', 'Maths VI-X'),
  (1, 2, 'Sunbeam Academy, Chennai', '2013-06-10', '2015-05-31', 'Teacher', 'Maths VI-VIII'),
  (2, 1, 'Little Angels School, Bhopal', '2022-04-01', '2026-03-31', 'PRT', 'Classes I-III'),
  (3, 1, 'Sharma & Co., Bhopal', '2019-01-01', '2026-03-31', 'Accounts Clerk', NULL);

INSERT INTO refs (APPL_NO, SLNO, NAME, OCCUPATION, ADDR, TEL_NO) VALUES
  (1, 1, 'Dr. K. Raman', 'Professor', 'Department of Mathematics, University of Madras', '044 2539 9422'),
  (2, 1, 'S. K. Tiwari', 'Headmaster', 'Little Angels School, Bhopal', '0755 266 1234');
