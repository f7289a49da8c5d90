-- Demo school: classes and the lookup lists of the master screens.
--
-- The demo school is a co-educational day school in Bhopal, shown in the
-- middle of its 2026-27 session (April 2026 to March 2027): classes were
-- moved up in April 2026, most fees have been collected up to November, and
-- two examinations have been held. Every value is fixed, so the demo loads
-- the same school wherever and whenever it is loaded.
--
-- Only INSERT statements: the loader runs all demo files in one transaction,
-- and a statement that ended it (DDL, COMMIT) would leave half a school
-- behind if a later file failed. Numbers that the server would hand out
-- (subject ids, sheet numbers, line numbers) are given explicitly, because
-- a load that was rolled back still uses up AUTO_INCREMENT values.

-- Classes. The captions are those the class-in-words service knows, so
-- certificates print the class in words. Codes run in promotion order from
-- 1 (Nursery, the class new children are admitted to) to 15 (XII); these are
-- also the numbers the timetable wizard gives the classes. XII moves up to 90,
-- the passed-out class: codes of 90 and above are no longer taught, and 90
-- keeps its students where they are. MFEE is the sum of the compulsory term
-- heads of the class's fee profile (see 20_fees.sql); age is the highest age
-- in completed years at which a child is admitted to the class.
INSERT INTO clmast (CLCODE, CLCAPTION, DESCR, MFEE, UPCLASS, ADFEE, age) VALUES
  (1,  'NUR',        'Nursery',       1850.00,  2, 0.00,  4),
  (2,  'LKG',        'Lower KG',      1850.00,  3, 0.00,  5),
  (3,  'UKG',        'Upper KG',      1850.00,  4, 0.00,  6),
  (4,  'STD. I',     'Class I',       2400.00,  5, 0.00,  7),
  (5,  'STD.II',     'Class II',      2400.00,  6, 0.00,  8),
  (6,  'STD.III',    'Class III',     2400.00,  7, 0.00,  9),
  (7,  'STD.IV',     'Class IV',      2400.00,  8, 0.00, 10),
  (8,  'STD.V',      'Class V',       2400.00,  9, 0.00, 11),
  (9,  'STD. VI',    'Class VI',      2800.00, 10, 0.00, 12),
  (10, 'STD. VII',   'Class VII',     2800.00, 11, 0.00, 13),
  (11, 'STD. VIII',  'Class VIII',    2800.00, 12, 0.00, 14),
  (12, 'STD IX',     'Class IX',      3400.00, 13, 0.00, 15),
  (13, 'STD-X',      'Class X',       3400.00, 14, 0.00, 16),
  (14, 'STD.XI(SC)', 'Class XI Sci.', 4050.00, 15, 0.00, 17),
  (15, 'STD.XII SC', 'Class XII Sci.', 4050.00, 90, 0.00, 18),
  (90, 'PASSED OUT', 'Passed Out',       0.00, 90, 0.00, NULL);

-- Class rooms of the timetable: one room per class, numbered like the class.
INSERT INTO tbclmast (CLCODE, DESCR)
SELECT CLCODE, DESCR FROM clmast WHERE CLCODE < 90 ORDER BY CLCODE;

-- Student categories. Category 2 is free-ship; free-ship students and staff
-- wards are never listed as defaulters ("No defaulter").
INSERT INTO catgrmast (CATCODE, DESCR, NOPAY) VALUES
  (1, 'General',         0),
  (2, 'Free-ship (EWS)', 1),
  (3, 'Staff ward',      1),
  (4, 'Sibling',         0),
  (5, 'Defence ward',    0);

INSERT INTO depmast (DCODE, DESCR) VALUES
  (1, 'Pre-Primary'),
  (2, 'Primary'),
  (3, 'Middle School'),
  (4, 'Secondary'),
  (5, 'Senior Secondary'),
  (6, 'Sports'),
  (7, 'Administration'),
  (8, 'Accounts');

INSERT INTO dsgmast (DCODE, DESCR) VALUES
  (1,  'Principal'),
  (2,  'Vice Principal'),
  (3,  'PGT (Post Graduate)'),
  (4,  'TGT (Trained Graduate)'),
  (5,  'PRT (Primary Teacher)'),
  (6,  'NTT (Nursery Teacher)'),
  (7,  'Physical Edu. Teacher'),
  (8,  'Librarian'),
  (9,  'Lab Assistant'),
  (10, 'Accountant'),
  (11, 'Office Clerk'),
  (12, 'Bus Driver');

-- Banks and branches are two independent lists: a cheque names one of each.
INSERT INTO bmast (BCODE, DESCR) VALUES
  (1, 'State Bank of India'),
  (2, 'Punjab National Bank'),
  (3, 'Bank of Baroda'),
  (4, 'Canara Bank'),
  (5, 'Union Bank of India'),
  (6, 'HDFC Bank'),
  (7, 'ICICI Bank'),
  (8, 'Axis Bank');

INSERT INTO brmast (BCODE, DESCR) VALUES
  (1, 'Main Branch, T.T. Nagar'),
  (2, 'M.P. Nagar'),
  (3, 'Arera Colony'),
  (4, 'New Market'),
  (5, 'Kolar Road'),
  (6, 'Habibganj'),
  (7, 'BHEL Piplani');

-- Codes handed out by the server elsewhere are given here, so that the
-- students below can refer to them.
INSERT INTO relmast (relcode, relinfo) VALUES
  (1, 'Father'),
  (2, 'Mother'),
  (3, 'Grandfather'),
  (4, 'Grandmother'),
  (5, 'Uncle'),
  (6, 'Aunt'),
  (7, 'Elder brother'),
  (8, 'Legal guardian');

INSERT INTO compmast (cmp_id, cmpname, cmp_group) VALUES
  (1, 'BHEL Bhopal',             'Central PSU'),
  (2, 'Govt. of Madhya Pradesh', 'State Government'),
  (3, 'West Central Railway',    'Central Government'),
  (4, 'State Bank of India',     'Bank'),
  (5, 'AIIMS Bhopal',            'Central Government'),
  (6, 'MP Electricity Board',    'State PSU'),
  (7, 'Infotech Solutions Pvt',  'Private'),
  (8, 'Indian Army',             'Defence');

INSERT INTO edvora_handicap (id, descr) VALUES
  (1, 'Visual impairment'),
  (2, 'Hearing impairment'),
  (3, 'Locomotor disability'),
  (4, 'Speech impairment'),
  (5, 'Learning disability');

INSERT INTO doc_type (doc_code, doc_descr) VALUES
  (1, 'Birth certificate'),
  (2, 'Transfer certificate'),
  (3, 'Aadhaar card'),
  (4, 'Caste certificate'),
  (5, 'Income certificate'),
  (6, 'Previous report card'),
  (7, 'Medical certificate'),
  (8, 'Address proof');

-- Localities around the school, in order of distance.
INSERT INTO edvora_locmast (loc_id, location, dist, dist_range) VALUES
  (1,  'Arera Colony',  1, '0-2 km'),
  (2,  'Shivaji Nagar', 2, '0-2 km'),
  (3,  'T.T. Nagar',    3, '2-5 km'),
  (4,  'M.P. Nagar',    4, '2-5 km'),
  (5,  'Shahpura',      5, '2-5 km'),
  (6,  'Kolar Road',    6, '5-10 km'),
  (7,  'Awadhpuri',     7, '5-10 km'),
  (8,  'Ashoka Garden', 8, '5-10 km'),
  (9,  'Govindpura',    9, '5-10 km'),
  (10, 'BHEL Township', 10, 'Above 10 km');

-- Certificate statuses besides 0, "On rolls", which every database has.
INSERT INTO edvora_tcstatus (id, tcstatus) VALUES
  (1, 'TC applied'),
  (2, 'TC issued'),
  (3, 'Struck off');

-- Subject options of the class XI admission register.
INSERT INTO admxi_subj (subcode, subdescr, optsubj) VALUES
  ('PCM', 'Physics, Chemistry, Mathematics, English',         'Physical Edu.'),
  ('PCB', 'Physics, Chemistry, Biology, English',             'Physical Edu.'),
  ('PCMB', 'Physics, Chemistry, Mathematics, Biology, English', NULL);

INSERT INTO edvora_roles (role_id, role) VALUES
  (1, 'Administrator'),
  (2, 'Accountant'),
  (3, 'Office clerk'),
  (4, 'Examination cell'),
  (5, 'Teacher');
