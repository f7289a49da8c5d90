-- Demo school: teachers, the subjects of each class, who teaches what, and
-- the weekly timetable (6 days of 6 periods).
--
-- The classes fall into four groups, each taught by its own teachers:
--   Nursery to UKG (classes 1-3)   teachers 1-3
--   I to V         (classes 4-8)   teachers 4-8
--   VI to X        (classes 9-13)  teachers 9-14
--   XI and XII     (classes 14-15) teachers 15-17
-- A group has at least as many teachers as classes. In slot s of the week
-- (s = 0 .. 35, day by day, period by period) the k-th class of a group
-- (k = 0, 1, ...) is taught by the group's teacher number (k + s) mod m,
-- m being the number of teachers of the group: in any one slot the classes
-- of a group get different teachers, and no teacher belongs to two groups,
-- so nobody is ever booked in two classes at once. A teacher teaches one of
-- his two subjects of the class in the slots with (s div m) even and the
-- other in those with (s div m) odd (often the same subject twice).

-- Subjects of each class, numbered class * 100 + the subject's place in its
-- stage's list, e.g. 1203 is Maths of class IX (code 12).
INSERT INTO submast (SID, CID, DESCR, TOTALMARKS, PASSMARKS)
WITH subjects (stage, no, descr, total, pass) AS (
  VALUES
  (1, 1, 'English', 50, 17), (1, 2, 'Hindi', 50, 17), (1, 3, 'Numbers', 50, 17),
  (1, 4, 'EVS', 50, 17), (1, 5, 'Rhymes & Story', NULL, NULL), (1, 6, 'Art & Craft', NULL, NULL),
  (2, 1, 'English', 100, 33), (2, 2, 'Hindi', 100, 33), (2, 3, 'Maths', 100, 33),
  (2, 4, 'EVS', 100, 33), (2, 5, 'Computer', 100, 33), (2, 6, 'G.K.', NULL, NULL),
  (2, 7, 'Art & Craft', NULL, NULL),
  (3, 1, 'English', 100, 33), (3, 2, 'Hindi', 100, 33), (3, 3, 'Sanskrit', 100, 33),
  (3, 4, 'Maths', 100, 33), (3, 5, 'Science', 100, 33), (3, 6, 'Social Science', 100, 33),
  (3, 7, 'Computer', NULL, NULL), (3, 8, 'Games', NULL, NULL),
  (4, 1, 'English', 100, 33), (4, 2, 'Hindi', 100, 33), (4, 3, 'Maths', 100, 33),
  (4, 4, 'Science', 100, 33), (4, 5, 'Social Science', 100, 33), (4, 6, 'Computer', 100, 33),
  (4, 7, 'Games', NULL, NULL),
  (5, 1, 'English', 100, 33), (5, 2, 'Physics', 100, 33), (5, 3, 'Chemistry', 100, 33),
  (5, 4, 'Maths', 100, 33), (5, 5, 'Biology', 100, 33), (5, 6, 'Physical Edu.', NULL, NULL)
)
SELECT c.CLCODE * 100 + s.no, c.CLCODE, s.descr, s.total, s.pass
  FROM clmast c
  JOIN subjects s ON s.stage = CASE WHEN c.CLCODE <= 3 THEN 1 WHEN c.CLCODE <= 8 THEN 2
                                    WHEN c.CLCODE <= 11 THEN 3 WHEN c.CLCODE <= 13 THEN 4
                                    ELSE 5 END
 WHERE c.CLCODE < 90
 ORDER BY 1;

-- Teachers: SUB1 and SUB2 are the subjects they are known for.
INSERT INTO teacher (TID, DESCR, SUB1, SUB2, ABS, ABNAME) VALUES
  (1,  'Mrs. Anita Sharma',   'English',        'Rhymes & Story', 'P', 'ANS'),
  (2,  'Mrs. Kavita Rao',     'Hindi',          'Art & Craft',    'P', 'KVR'),
  (3,  'Ms. Pooja Nair',      'Numbers',        'EVS',            'P', 'PJN'),
  (4,  'Mrs. Sunita Verma',   'English',        NULL,             'P', 'SNV'),
  (5,  'Mrs. Rekha Tiwari',   'Hindi',          NULL,             'P', 'RKT'),
  (6,  'Mr. Rajesh Gupta',    'Maths',          NULL,             'P', 'RJG'),
  (7,  'Mrs. Meena Iyer',     'EVS',            'G.K.',           'P', 'MNI'),
  (8,  'Ms. Shalini Das',     'Computer',       'Art & Craft',    'P', 'SLD'),
  (9,  'Mr. Alok Mishra',     'English',        NULL,             'P', 'ALM'),
  (10, 'Mrs. Neelam Pandey',  'Hindi',          'Sanskrit',       'P', 'NLP'),
  (11, 'Mr. Sanjay Joshi',    'Maths',          NULL,             'P', 'SJJ'),
  (12, 'Dr. Farah Siddiqui',  'Science',        NULL,             'P', 'FRS'),
  (13, 'Mr. Arun Chatterjee', 'Social Science', NULL,             'P', 'ARC'),
  (14, 'Mr. Harpreet Gill',   'Computer',       'Games',          'P', 'HPG'),
  (15, 'Dr. Ramesh Kulkarni', 'Physics',        'Maths',          'P', 'RMK'),
  (16, 'Mrs. Priya Banerjee', 'Chemistry',      'Biology',        'P', 'PRB'),
  (17, 'Mr. Thomas George',   'English',        'Physical Edu.',  'P', 'TMG');

-- Who teaches which subject in which class: one subdet row per teacher and
-- class subject, with that class in classdet. Besides the subjects in the
-- timetable, some teachers can stand in for a colleague (the substitute
-- search lists them): the nursery teachers for every nursery subject, and
-- the English, Maths and Science teachers of VI-X and XI-XII for each
-- other's classes.
INSERT INTO subdet (SLNO, TID, SID)
WITH teaching (tid, stage, no) AS (
  VALUES
  (1, 1, 1), (1, 1, 5), (2, 1, 2), (2, 1, 6), (3, 1, 3), (3, 1, 4),
  (4, 2, 1), (5, 2, 2), (6, 2, 3), (7, 2, 4), (7, 2, 6), (8, 2, 5), (8, 2, 7),
  (9, 3, 1), (10, 3, 2), (10, 3, 3), (11, 3, 4), (12, 3, 5), (13, 3, 6), (14, 3, 7), (14, 3, 8),
  (9, 4, 1), (10, 4, 2), (11, 4, 3), (12, 4, 4), (13, 4, 5), (14, 4, 6), (14, 4, 7),
  (15, 5, 2), (15, 5, 4), (16, 5, 3), (16, 5, 5), (17, 5, 1), (17, 5, 6),
  -- stand-ins
  (1, 1, 2), (1, 1, 3), (1, 1, 4), (1, 1, 6), (2, 1, 1), (2, 1, 3), (2, 1, 4), (2, 1, 5),
  (3, 1, 1), (3, 1, 2), (3, 1, 5), (3, 1, 6),
  (17, 3, 1), (17, 4, 1), (9, 5, 1), (15, 4, 3), (11, 5, 4), (15, 4, 4), (16, 4, 4)
),
classes (cl, stage) AS (
  SELECT CLCODE, CASE WHEN CLCODE <= 3 THEN 1 WHEN CLCODE <= 8 THEN 2 WHEN CLCODE <= 11 THEN 3
                      WHEN CLCODE <= 13 THEN 4 ELSE 5 END
    FROM clmast WHERE CLCODE < 90
)
SELECT ROW_NUMBER() OVER (ORDER BY t.tid, c.cl * 100 + t.no), t.tid, c.cl * 100 + t.no
  FROM teaching t JOIN classes c ON c.stage = t.stage
 ORDER BY t.tid, c.cl * 100 + t.no;

INSERT INTO classdet (SLNO, CID)
SELECT SLNO, SID DIV 100 FROM subdet ORDER BY SLNO;

-- The timetable. Each group of classes: its first class and teacher and its
-- number of teachers m; the plan gives a teacher's subject in a class for
-- both halves of his slots.
INSERT INTO ttable (SLNO, PERIOD, DAY, CCODE, TEACHER, SID)
WITH RECURSIVE
slots (s) AS (SELECT 0 UNION ALL SELECT s + 1 FROM slots WHERE s < 35),
grp (first_cl, last_cl, first_tid, m) AS (
  VALUES (1, 3, 1, 3), (4, 8, 4, 5), (9, 13, 9, 6), (14, 15, 15, 3)
),
plan (tid, stage, half, no) AS (
  VALUES
  (1, 1, 0, 1), (1, 1, 1, 5), (2, 1, 0, 2), (2, 1, 1, 6), (3, 1, 0, 3), (3, 1, 1, 4),
  (4, 2, 0, 1), (4, 2, 1, 1), (5, 2, 0, 2), (5, 2, 1, 2), (6, 2, 0, 3), (6, 2, 1, 3),
  (7, 2, 0, 4), (7, 2, 1, 6), (8, 2, 0, 5), (8, 2, 1, 7),
  (9, 3, 0, 1), (9, 3, 1, 1), (10, 3, 0, 2), (10, 3, 1, 3), (11, 3, 0, 4), (11, 3, 1, 4),
  (12, 3, 0, 5), (12, 3, 1, 5), (13, 3, 0, 6), (13, 3, 1, 6), (14, 3, 0, 7), (14, 3, 1, 8),
  (9, 4, 0, 1), (9, 4, 1, 1), (10, 4, 0, 2), (10, 4, 1, 2), (11, 4, 0, 3), (11, 4, 1, 3),
  (12, 4, 0, 4), (12, 4, 1, 4), (13, 4, 0, 5), (13, 4, 1, 5), (14, 4, 0, 6), (14, 4, 1, 7),
  (15, 5, 0, 2), (15, 5, 1, 4), (16, 5, 0, 3), (16, 5, 1, 5), (17, 5, 0, 1), (17, 5, 1, 6)
),
booking AS (
  SELECT sl.s, c.CLCODE AS cl,
         CASE WHEN c.CLCODE <= 3 THEN 1 WHEN c.CLCODE <= 8 THEN 2 WHEN c.CLCODE <= 11 THEN 3
              WHEN c.CLCODE <= 13 THEN 4 ELSE 5 END AS stage,
         g.first_tid + (c.CLCODE - g.first_cl + sl.s) MOD g.m AS tid,
         (sl.s DIV g.m) MOD 2 AS half
    FROM clmast c
    JOIN grp g ON c.CLCODE BETWEEN g.first_cl AND g.last_cl
    CROSS JOIN slots sl
)
SELECT ROW_NUMBER() OVER (ORDER BY b.cl, b.s), b.s MOD 6 + 1, b.s DIV 6 + 1, b.cl, b.tid, b.cl * 100 + p.no
  FROM booking b
  JOIN plan p ON p.tid = b.tid AND p.stage = b.stage AND p.half = b.half
 ORDER BY b.cl, b.s;
