-- Demo school: fee heads, fee profiles, the fee matrix, due dates and the
-- admission deposits of earlier years.

-- Fee heads. AC_MODE "T" is charged per monthly term, "I" once at admission
-- (while the student's NOTERMS is -1), "A" once a year on the first receipt.
-- Only compulsory heads are charged by the automatic fill of a receipt; the
-- bus fee (head 12), the late fee after the 25th (head 13) and the fine for
-- overdue terms (the head coded 'LATE', whose rate the fine routine reads
-- from the fee matrix) are added by their own rules, so they must not be
-- compulsory or every student would be charged them. Heads 15 and 16 are
-- charged only as ad-hoc charges. The "admission" and "caution" in the names
-- of heads 2 and 3 matter: class XI and XII receipts deduct the deposits of
-- qorra_fee from the heads whose names contain these words.
INSERT INTO ac_master (AC_NO, AC_NAME, AC_MODE, AC_MANDATORY, AC_CODE, AC_DEF) VALUES
  (1,  'Tuition Fee',                'T', 1, 'TUITION',   1),
  (2,  'Admission Fee',              'I', 1, 'ADMISSION', 0),
  (3,  'Caution Money (Refundable)', 'I', 1, 'CAUTION',   0),
  (4,  'Annual Charges',             'A', 1, 'ANNUAL',    0),
  (5,  'Development Fund',           'A', 1, 'DEVFUND',   0),
  (6,  'Computer Fee',               'T', 1, 'COMPUTER',  1),
  (7,  'Science Lab Fee',            'T', 1, 'LAB',       1),
  (8,  'Examination Fee',            'A', 1, 'EXAM',      0),
  (9,  'Activity Fee',               'T', 1, 'ACTIVITY',  1),
  (10, 'Library Fee',                'A', 1, 'LIBRARY',   0),
  (11, 'Smart Class Fee',            'T', 1, 'SMART',     1),
  (12, 'Bus Fee',                    'T', 0, 'BUS',       1),
  (13, 'Late Fee',                   'T', 0, 'LATEFEE',   0),
  (14, 'Fine for Overdue Terms',     'T', 0, 'LATE',      0),
  (15, 'Excursion Charges',          'A', 0, 'EXCURSION', 0),
  (16, 'Diary and Identity Card',    'A', 0, 'IDCARD',    0);

-- Fee profiles: one per stage of the school, one for free-ship students
-- (tuition free) and one for the children of the staff.
INSERT INTO fee_prof (code, descr) VALUES
  (1, 'Pre-Primary (NUR-UKG)'),
  (2, 'Primary (I-V)'),
  (3, 'Middle (VI-VIII)'),
  (4, 'Secondary (IX-X)'),
  (5, 'Senior Secondary (XI-XII)'),
  (6, 'Free-ship (EWS) tuition free'),
  (7, 'Staff ward');

-- The classes each profile is meant for. The lowest profile that lists a
-- class is also the one an admitted applicant gets when his registration
-- names none, so the stage profiles come first.
INSERT INTO fee_prof_det (fee_prof_code, clcode)
SELECT CASE WHEN c.CLCODE <= 3 THEN 1
            WHEN c.CLCODE <= 8 THEN 2
            WHEN c.CLCODE <= 11 THEN 3
            WHEN c.CLCODE <= 13 THEN 4
            ELSE 5 END,
       c.CLCODE
  FROM clmast c WHERE c.CLCODE < 90
UNION ALL
SELECT p.code, c.CLCODE
  FROM fee_prof p CROSS JOIN clmast c
 WHERE p.code IN (6, 7) AND c.CLCODE < 90
ORDER BY 1, 2;

-- The fee matrix: the amount of every head that applies to a profile (per
-- term for "T" heads, else the amount charged once). A head without a row is
-- not charged to the profile: free-ship students pay no tuition, and only
-- the stage profiles carry the late fee and the fine.
INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE)
WITH amounts (ac_no, p1, p2, p3, p4, p5, p6, p7) AS (
  VALUES
  -- head                    NUR-UKG  I-V   VI-VIII IX-X  XI-XII free  staff
  (1,  1500, 1800, 2100, 2400, 2800, NULL,  900),   -- tuition
  (2,  5000, 5000, 6000, 6000, 7000, NULL, 2500),   -- admission
  (3,  2000, 2000, 2000, 3000, 3000, NULL, 1000),   -- caution money
  (4,  3000, 3500, 4000, 4500, 5000,  500, 2000),   -- annual charges
  (5,  2000, 2500, 2500, 3000, 3000, NULL, 1000),   -- development fund
  (6,  NULL,  200,  250,  300,  350, NULL,  200),   -- computer
  (7,  NULL, NULL, NULL,  200,  400, NULL, NULL),   -- science lab
  (8,   500,  600,  800, 1000, 1200,  300,  600),   -- examination
  (9,   150,  150,  200,  200,  200,  100,  100),   -- activity
  (10, NULL,  300,  400,  500,  600, NULL,  300),   -- library
  (11,  200,  250,  250,  300,  300, NULL,  150),   -- smart class
  (12,  900, 1000, 1000, 1100, 1100,  600,  700),   -- bus
  (13,   50,   50,   50,   50,   50, NULL, NULL),   -- late fee after the 25th
  (14,  100,  100,  100,  100,  100, NULL, NULL)    -- fine per overdue term
), profiles (code) AS (
  VALUES (1), (2), (3), (4), (5), (6), (7)
)
SELECT ac_no, code, fee
  FROM (SELECT a.ac_no, p.code,
               CASE p.code WHEN 1 THEN a.p1 WHEN 2 THEN a.p2 WHEN 3 THEN a.p3 WHEN 4 THEN a.p4
                           WHEN 5 THEN a.p5 WHEN 6 THEN a.p6 ELSE a.p7 END AS fee
          FROM amounts a CROSS JOIN profiles p) m
 WHERE fee IS NOT NULL
 ORDER BY code, ac_no;

-- Fees of a month are due by the 15th; the fine routine fines each term
-- paid after its due date.
INSERT INTO edvora_fees_duedt (mnth, fee_dt)
WITH RECURSIVE months (m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM months WHERE m < 12)
SELECT m, 15 FROM months ORDER BY m;

-- Admission and caution deposits collected in earlier years, deducted from
-- the admission and caution heads of class XI and XII students admitted in
-- that year.
INSERT INTO qorra_fee (yr, cdep, adep)
WITH RECURSIVE years (y) AS (SELECT 2014 UNION ALL SELECT y + 1 FROM years WHERE y < 2026)
SELECT y, 500 + (y - 2014) * 25, 1000 + (y - 2014) * 50 FROM years ORDER BY y;
