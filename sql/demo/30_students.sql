-- Demo school: the student register.
--
-- 200 students, numbered 1 to 200, spread over the 15 classes (13 or 14 a
-- class) and the sections A and B. Every value is derived from the student
-- number with fixed formulas (CRC32 of a text serves as a repeatable dice),
-- so every load gives the same school.
--
-- Rules the rows keep:
--  * Every tenth student from no. 20 on is a brother or sister of student
--    n - 17 (two classes apart): same parents, address and phones, category
--    "Sibling", and each names the other in NOFSB.
--  * Students who joined this session (all of Nursery, some in other
--    classes) were admitted in March 2026 and have paid at least one term,
--    or were admitted late, in November 2026, and have paid nothing yet
--    (NOTERMS -1). Everybody else was moved up in April 2026 (year mark 26)
--    and has paid 0 to 8 terms (8 = up to November).
--  * Nos. 52 and 134 have left with a transfer certificate in October and
--    November, fees paid up to the month they left (category 0, see the
--    certificates at the end of this file); no. 77 has applied for one;
--    no. 98 is marked NSO. All others are current students.
--  * Roll numbers run 1, 2, 3 ... in alphabetical order within class and
--    section; admission numbers 1001 ... in order of admission.
INSERT INTO studmast
  (STUDID, ADMNO, NAME, CLCODE, ROLLNO, SECTION, DOB, SEX, GNAME, FNAME, MNAME,
   LADDR, PADDR, CATCODE, DOA, NOTERMS, PHONE, EML, M_PHONE, RELIGION, CASTE,
   F_OCCP, F_QUAL, M_QUAL, M_OCCP, SCHLAST, BLOODGROUP, HOUSE, MTOUNGE, BYBUS,
   REMARK, UPGRDYR, ADM_CL, FEE_PROF_CODE, NOFSB, G_OCCP, G_QUAL, GREL, GCOMP,
   CMP_PNO, CMP_DEPT, handicap, idmark, disease, tc_status, uidno, NSO,
   M_PHONE1, nso_dt)
WITH RECURSIVE
seq (n) AS (
  SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 200
),
surnames (id, surname, grp, religion, mtounge) AS (
  VALUES
  (1, 'Sharma', 'H', 'Hindu', 'Hindi'),       (2, 'Verma', 'H', 'Hindu', 'Hindi'),
  (3, 'Gupta', 'H', 'Hindu', 'Hindi'),        (4, 'Agarwal', 'H', 'Hindu', 'Hindi'),
  (5, 'Mishra', 'H', 'Hindu', 'Hindi'),       (6, 'Tiwari', 'H', 'Hindu', 'Hindi'),
  (7, 'Pandey', 'H', 'Hindu', 'Hindi'),       (8, 'Yadav', 'H', 'Hindu', 'Hindi'),
  (9, 'Saxena', 'H', 'Hindu', 'Hindi'),       (10, 'Srivastava', 'H', 'Hindu', 'Hindi'),
  (11, 'Chauhan', 'H', 'Hindu', 'Hindi'),     (12, 'Joshi', 'H', 'Hindu', 'Hindi'),
  (13, 'Dubey', 'H', 'Hindu', 'Hindi'),       (14, 'Shukla', 'H', 'Hindu', 'Hindi'),
  (15, 'Banerjee', 'H', 'Hindu', 'Bengali'),  (16, 'Chatterjee', 'H', 'Hindu', 'Bengali'),
  (17, 'Ghosh', 'H', 'Hindu', 'Bengali'),     (18, 'Bose', 'H', 'Hindu', 'Bengali'),
  (19, 'Mukherjee', 'H', 'Hindu', 'Bengali'), (20, 'Das', 'H', 'Hindu', 'Bengali'),
  (21, 'Malhotra', 'H', 'Hindu', 'Punjabi'),  (22, 'Kapoor', 'H', 'Hindu', 'Punjabi'),
  (23, 'Khanna', 'H', 'Hindu', 'Punjabi'),    (24, 'Arora', 'H', 'Hindu', 'Punjabi'),
  (25, 'Gill', 'S', 'Sikh', 'Punjabi'),       (26, 'Sandhu', 'S', 'Sikh', 'Punjabi'),
  (27, 'Dhillon', 'S', 'Sikh', 'Punjabi'),    (28, 'Grewal', 'S', 'Sikh', 'Punjabi'),
  (29, 'Khan', 'M', 'Muslim', 'Other'),       (30, 'Siddiqui', 'M', 'Muslim', 'Other'),
  (31, 'Qureshi', 'M', 'Muslim', 'Other'),    (32, 'Ansari', 'M', 'Muslim', 'Other'),
  (33, 'Thomas', 'C', 'Christian', 'Other'),  (34, 'D''Souza', 'C', 'Christian', 'English'),
  (35, 'Fernandes', 'C', 'Christian', 'English'), (36, 'Joseph', 'C', 'Christian', 'Other'),
  (37, 'Nair', 'H', 'Hindu', 'Other'),        (38, 'Iyer', 'H', 'Hindu', 'Other'),
  (39, 'Reddy', 'H', 'Hindu', 'Other'),       (40, 'Menon', 'H', 'Hindu', 'Other'),
  (41, 'Rao', 'H', 'Hindu', 'Other')
),
-- Given names by community: role 'M' boys, 'F' girls, 'P' fathers, 'Q' mothers.
given_list (grp, role, name) AS (
  VALUES
  ('H','M','Aarav'), ('H','M','Vivaan'), ('H','M','Aditya'), ('H','M','Arjun'), ('H','M','Sai'),
  ('H','M','Reyansh'), ('H','M','Krishna'), ('H','M','Ishaan'), ('H','M','Shaurya'), ('H','M','Atharv'),
  ('H','M','Dhruv'), ('H','M','Kabir'), ('H','M','Rohan'), ('H','M','Ansh'), ('H','M','Aryan'),
  ('H','M','Yash'), ('H','M','Rudra'), ('H','M','Harsh'), ('H','M','Pranav'), ('H','M','Karthik'),
  ('H','M','Varun'), ('H','M','Nikhil'), ('H','M','Siddharth'), ('H','M','Abhinav'), ('H','M','Dev'),
  ('H','M','Arnav'), ('H','M','Laksh'), ('H','M','Parth'), ('H','M','Om'), ('H','M','Tanmay'),
  ('H','F','Aadhya'), ('H','F','Ananya'), ('H','F','Diya'), ('H','F','Saanvi'), ('H','F','Pari'),
  ('H','F','Anika'), ('H','F','Navya'), ('H','F','Myra'), ('H','F','Ira'), ('H','F','Kavya'),
  ('H','F','Riya'), ('H','F','Prisha'), ('H','F','Aarohi'), ('H','F','Ishita'), ('H','F','Tanvi'),
  ('H','F','Sneha'), ('H','F','Pooja'), ('H','F','Shreya'), ('H','F','Nandini'), ('H','F','Aditi'),
  ('H','F','Meera'), ('H','F','Khushi'), ('H','F','Vaishnavi'), ('H','F','Siya'), ('H','F','Anushka'),
  ('H','F','Trisha'), ('H','F','Radhika'), ('H','F','Janvi'), ('H','F','Mahi'), ('H','F','Avni'),
  ('S','M','Gurpreet'), ('S','M','Harjot'), ('S','M','Jaskaran'), ('S','M','Manveer'),
  ('S','M','Arshdeep'), ('S','M','Gurnoor'), ('S','M','Navjot'), ('S','M','Sukhmeet'),
  ('S','F','Simran'), ('S','F','Harleen'), ('S','F','Jasleen'), ('S','F','Manpreet'),
  ('S','F','Navneet'), ('S','F','Gurleen'), ('S','F','Amrit'), ('S','F','Prabhleen'),
  ('M','M','Ayaan'), ('M','M','Zaid'), ('M','M','Arham'), ('M','M','Rehan'), ('M','M','Faizan'),
  ('M','M','Ibrahim'), ('M','M','Yusuf'), ('M','M','Hamza'), ('M','M','Aariz'), ('M','M','Shoaib'),
  ('M','F','Zoya'), ('M','F','Aisha'), ('M','F','Inaya'), ('M','F','Sana'), ('M','F','Alina'),
  ('M','F','Mehak'), ('M','F','Ayesha'), ('M','F','Fatima'), ('M','F','Hiba'), ('M','F','Maryam'),
  ('C','M','Aaron'), ('C','M','Joel'), ('C','M','Ryan'), ('C','M','Nathan'),
  ('C','M','Kevin'), ('C','M','Jason'), ('C','M','Allen'), ('C','M','Samuel'),
  ('C','F','Sarah'), ('C','F','Angela'), ('C','F','Maria'), ('C','F','Rachel'),
  ('C','F','Sharon'), ('C','F','Nicole'), ('C','F','Teresa'), ('C','F','Grace'),
  ('H','P','Suresh'), ('H','P','Ramesh'), ('H','P','Rajesh'), ('H','P','Anil'), ('H','P','Sunil'),
  ('H','P','Manoj'), ('H','P','Sanjay'), ('H','P','Vinod'), ('H','P','Ashok'), ('H','P','Pradeep'),
  ('H','P','Rakesh'), ('H','P','Deepak'), ('H','P','Alok'), ('H','P','Vijay'), ('H','P','Arun'),
  ('H','P','Amit'), ('H','P','Rahul'), ('H','P','Vikas'), ('H','P','Naveen'), ('H','P','Sandeep'),
  ('S','P','Gurdeep'), ('S','P','Harjeet'), ('S','P','Balwinder'), ('S','P','Kulwant'),
  ('S','P','Jaswinder'), ('S','P','Paramjit'),
  ('M','P','Mohammad Iqbal'), ('M','P','Abdul Rahman'), ('M','P','Salim'), ('M','P','Javed'),
  ('M','P','Irfan'), ('M','P','Shahid'),
  ('C','P','Peter'), ('C','P','Francis'), ('C','P','Anthony'), ('C','P','George'),
  ('C','P','Paul'), ('C','P','Stephen'),
  ('H','Q','Sunita'), ('H','Q','Anita'), ('H','Q','Rekha'), ('H','Q','Neha'), ('H','Q','Pooja'),
  ('H','Q','Kavita'), ('H','Q','Seema'), ('H','Q','Priya'), ('H','Q','Asha'), ('H','Q','Geeta'),
  ('H','Q','Meena'), ('H','Q','Rashmi'), ('H','Q','Shweta'), ('H','Q','Nidhi'), ('H','Q','Ritu'),
  ('H','Q','Anjali'), ('H','Q','Swati'), ('H','Q','Preeti'), ('H','Q','Jyoti'), ('H','Q','Sarita'),
  ('S','Q','Jasbir'), ('S','Q','Manjeet'), ('S','Q','Rajwinder'), ('S','Q','Kulwinder'),
  ('S','Q','Paramjeet'), ('S','Q','Sukhwinder'),
  ('M','Q','Shabana'), ('M','Q','Nasreen'), ('M','Q','Rukhsar'), ('M','Q','Farzana'),
  ('M','Q','Naseem'), ('M','Q','Tabassum'),
  ('C','Q','Mary'), ('C','Q','Elizabeth'), ('C','Q','Susan'), ('C','Q','Lucy'),
  ('C','Q','Agnes'), ('C','Q','Rita')
),
given (grp, role, name, idx, cnt) AS (
  SELECT grp, role, name,
         ROW_NUMBER() OVER (PARTITION BY grp, role ORDER BY name) - 1,
         COUNT(*) OVER (PARTITION BY grp, role)
    FROM given_list
),
-- Fathers' occupations, with their usual qualification and, for employees,
-- the employer (compmast) and department.
occupations (id, occp, qual, cmp, dept) AS (
  VALUES
  (1, 'Business', 'B.Com', NULL, NULL),
  (2, 'Government Service', 'M.A.', 2, 'Revenue'),
  (3, 'Engineer', 'B.E.', 1, 'Production'),
  (4, 'Doctor', 'M.B.B.S., M.D.', 5, 'Medicine'),
  (5, 'Bank Officer', 'M.B.A.', 4, 'Credit'),
  (6, 'Railway Officer', 'B.Sc', 3, 'Operations'),
  (7, 'Software Engineer', 'B.Tech', 7, 'Development'),
  (8, 'Advocate', 'LL.B.', NULL, NULL),
  (9, 'Shopkeeper', 'Higher Secondary', NULL, NULL),
  (10, 'Army Officer', 'B.Sc', 8, 'Infantry'),
  (11, 'Teacher', 'M.Sc, B.Ed', NULL, NULL),
  (12, 'Electrical Engineer', 'B.E.', 6, 'Distribution'),
  (13, 'Farmer', 'B.A.', NULL, NULL),
  (14, 'Chartered Accountant', 'B.Com, CA', NULL, NULL)
),
localities (id, locality, pin) AS (
  VALUES
  (1, 'Arera Colony', '462016'),  (2, 'Shivaji Nagar', '462016'), (3, 'T.T. Nagar', '462003'),
  (4, 'M.P. Nagar', '462011'),    (5, 'Shahpura', '462039'),      (6, 'Kolar Road', '462042'),
  (7, 'Awadhpuri', '462022'),     (8, 'Ashoka Garden', '462023'), (9, 'Govindpura', '462023'),
  (10, 'BHEL Piplani', '462022'), (11, 'Indrapuri', '462022'),    (12, 'Saket Nagar', '462024'),
  (13, 'Gulmohar Colony', '462039'), (14, 'Bittan Market', '462016')
),
-- Class, section, family and the shape of the student's school career.
base AS (
  SELECT n,
         1 + (n - 1) MOD 15 AS cl,
         IF(((n - 1) DIV 15) MOD 2 = 0, 'A', 'B') AS sec,
         IF(n MOD 10 = 0 AND n > 17, n - 17, n) AS fam,
         IF(CRC32(CONCAT('sex', n)) MOD 2 = 0, 'M', 'F') AS sex
    FROM seq
),
career AS (
  SELECT b.*,
         -- years in this school before the present session
         CASE WHEN b.cl = 1 OR b.n MOD 7 = 0 THEN 0
              ELSE CRC32(CONCAT('joined', b.n)) MOD b.cl END AS ys
    FROM base b
),
student AS (
  SELECT c.*,
         c.ys = 0 AND c.n MOD 3 = 0 AS late,
         CASE WHEN c.n IN (52, 134) THEN 0
              WHEN c.n MOD 17 = 5 THEN 2
              WHEN c.n MOD 29 = 11 THEN 3
              WHEN c.fam <> c.n THEN 4
              WHEN c.n MOD 23 = 7 THEN 5
              ELSE 1 END AS cat,
         CASE WHEN c.cl <= 3 THEN 1 WHEN c.cl <= 8 THEN 2 WHEN c.cl <= 11 THEN 3
              WHEN c.cl <= 13 THEN 4 ELSE 5 END AS stage,
         s.id AS sid, s.surname, s.grp, s.religion, s.mtounge,
         CRC32(CONCAT('family', c.fam)) AS fr,
         -- children who share a surname get different given names
         ROW_NUMBER() OVER (PARTITION BY s.id, c.sex ORDER BY c.n) AS namesake
    FROM career c
    JOIN surnames s ON s.id = 1 + CRC32(CONCAT('surname', c.fam)) MOD 41
),
named AS (
  SELECT st.*,
         CONCAT(k.name, CASE WHEN st.grp = 'S' THEN IF(st.sex = 'M', ' Singh ', ' Kaur ') ELSE ' ' END,
                st.surname) AS sname,
         CONCAT(f.name, IF(st.grp = 'S', ' Singh ', ' '), st.surname) AS father,
         SUBSTRING_INDEX(f.name, ' ', 1) AS father_first,
         CONCAT(m.name, IF(st.grp = 'S', ' Kaur ', ' '), st.surname) AS mother,
         o.occp, o.qual, o.cmp, o.dept,
         l.locality, l.pin,
         -- dates: birth fits the class (Nursery: born April 2022 to March 2023),
         -- admission in March of the year of joining, or November 2026 when late
         DATE '2022-04-01' - INTERVAL (st.cl - 1) YEAR + INTERVAL (CRC32(CONCAT('born', st.n)) MOD 365) DAY AS dob,
         CASE WHEN st.late THEN DATE '2026-11-02' + INTERVAL (st.n MOD 20) DAY
              ELSE MAKEDATE(2026 - st.ys, 1) + INTERVAL 2 MONTH + INTERVAL (CRC32(CONCAT('admitted', st.n)) MOD 28) DAY
         END AS doa,
         CASE WHEN st.late THEN -1
              WHEN st.n = 52 THEN 6
              WHEN st.n = 134 THEN 7
              WHEN st.ys = 0 THEN GREATEST(1, LEAST(8, CRC32(CONCAT('terms', st.n)) MOD 11))
              ELSE LEAST(8, CRC32(CONCAT('terms', st.n)) MOD 11) END AS noterms
    FROM student st
    JOIN given k ON k.grp = st.grp AND k.role = st.sex
                AND k.idx = (CRC32(CONCAT('name', st.sid, st.sex)) + 7 * st.namesake) MOD k.cnt
    JOIN given f ON f.grp = st.grp AND f.role = 'P' AND f.idx = st.fr MOD f.cnt
    JOIN given m ON m.grp = st.grp AND m.role = 'Q' AND m.idx = (st.fr DIV 7) MOD m.cnt
    JOIN occupations o ON o.id = 1 + (st.fr DIV 11) MOD 14
    JOIN localities l ON l.id = 1 + (st.fr DIV 13) MOD 14
),
numbered AS (
  SELECT nm.*, 1000 + ROW_NUMBER() OVER (ORDER BY nm.doa, nm.n) AS admno
    FROM named nm
)
SELECT
  s.n,
  CAST(s.admno AS CHAR),
  s.sname,
  s.cl,
  NULL,
  s.sec,
  s.dob,
  s.sex,
  s.father,
  s.father,
  s.mother,
  CONCAT(ELT(1 + (s.fr DIV 17) MOD 4, 'H.No. ', 'Flat ', 'Plot ', 'E-'), 1 + (s.fr DIV 19) MOD 250, ', ',
         s.locality, ', Bhopal - ', s.pin),
  CASE WHEN (s.fr DIV 23) MOD 5 = 0
       THEN CONCAT('Near Bus Stand, ', ELT(1 + (s.fr DIV 29) MOD 6, 'Sehore', 'Vidisha', 'Raisen',
                   'Hoshangabad', 'Sagar', 'Jabalpur'), ' (M.P.)')
       ELSE CONCAT(ELT(1 + (s.fr DIV 17) MOD 4, 'H.No. ', 'Flat ', 'Plot ', 'E-'), 1 + (s.fr DIV 19) MOD 250, ', ',
                   s.locality, ', Bhopal - ', s.pin) END,
  s.cat,
  s.doa,
  s.noterms,
  IF((s.fr DIV 31) MOD 3 = 0, CONCAT('0755-', 2400000 + (s.fr DIV 37) MOD 700000), NULL),
  IF((s.fr DIV 41) MOD 3 <> 0,
     CONCAT(LOWER(s.father_first), '.', LOWER(LEFT(REPLACE(s.surname, '''', ''), 8)), s.fam, '@example.com'),
     NULL),
  -- mobile numbers: 10 digits, the first 9, 8, 7 or 6
  CONCAT(ELT(1 + (s.fr DIV 43) MOD 4, '9', '8', '7', '6'),
         LPAD(CRC32(CONCAT('mobile', s.fam)) MOD 1000000000, 9, '0')),
  s.religion,
  ELT(1 + (s.fr DIV 47) MOD 20, 'General', 'General', 'General', 'General', 'General', 'General',
      'General', 'General', 'General', 'General', 'General', 'OBC', 'OBC', 'OBC', 'OBC', 'OBC',
      'SC', 'SC', 'ST', 'BC'),
  s.occp,
  s.qual,
  ELT(1 + (s.fr DIV 53) MOD 8, 'B.A.', 'M.A.', 'B.Sc', 'M.Sc', 'B.Ed', 'M.Com', 'Graduate', 'Higher Secondary'),
  ELT(1 + (s.fr DIV 59) MOD 10, 'Housewife', 'Housewife', 'Housewife', 'Housewife', 'Housewife',
      'Teacher', 'Nurse', 'Bank Officer', 'Doctor', 'Lecturer'),
  CASE WHEN s.ys = s.cl - 1 THEN NULL
       ELSE ELT(1 + CRC32(CONCAT('school', s.n)) MOD 6, 'Little Angels School', 'St. Mary''s Convent School',
                'Kendriya Vidyalaya No. 1', 'DAV Public School', 'Sunrise Kids Academy',
                'Govt. Primary School, Kolar') END,
  ELT(1 + CRC32(CONCAT('blood', s.n)) MOD 10, 'O+', 'B+', 'A+', 'O+', 'B+', 'AB+', 'A+', 'O-', 'B-', 'A-'),
  ELT(1 + s.n MOD 4, 'Tagore', 'Raman', 'Ashoka', 'Shivaji'),
  s.mtounge,
  (s.fr DIV 61) MOD 6 = 0,
  CASE WHEN s.n IN (52, 134)
       THEN CONCAT(IF(s.ys > 0, CONCAT('26 :- Promoted to ', c.DESCR, CHAR(13)), ''),
                   'TC taken on ', IF(s.n = 52, '16/10/2026', '20/11/2026'), CHAR(13),
                   'TC No. : ', IF(s.n = 52, '1', '2'), CHAR(13))
       WHEN s.ys > 0 THEN CONCAT('26 :- Promoted to ', c.DESCR)
       ELSE NULL END,
  '26',
  s.cl - s.ys,
  CASE s.cat WHEN 2 THEN 6 WHEN 3 THEN 7 ELSE s.stage END,
  NULL,
  s.occp,
  s.qual,
  1,
  s.cmp,
  IF(s.cmp IS NULL, NULL, CONCAT('P', 10000 + (s.fr DIV 67) MOD 90000)),
  s.dept,
  CASE s.n WHEN 45 THEN 3 WHEN 160 THEN 2 ELSE NULL END,
  ELT(1 + CRC32(CONCAT('mark', s.n)) MOD 6, 'Mole on left cheek', 'Scar on right knee', 'Mole on neck',
      'Birthmark on left arm', 'Scar on forehead', 'Mole on right hand'),
  CASE s.n WHEN 61 THEN 'Asthma' WHEN 118 THEN 'Allergic to peanuts' ELSE NULL END,
  CASE WHEN s.n IN (52, 134) THEN 2 WHEN s.n = 77 THEN 1 ELSE 0 END,
  IF(CRC32(CONCAT('uid', s.n)) MOD 5 = 0, NULL,
     CONCAT(2 + CRC32(CONCAT('uid', s.n)) MOD 8,
            LPAD(CRC32(CONCAT('uid-a', s.n)) MOD 1000, 3, '0'), ' ',
            LPAD(CRC32(CONCAT('uid-b', s.n)) MOD 10000, 4, '0'), ' ',
            LPAD(CRC32(CONCAT('uid-c', s.n)) MOD 10000, 4, '0'))),
  s.n = 98,
  IF((s.fr DIV 71) MOD 2 = 0,
     CONCAT(ELT(1 + (s.fr DIV 73) MOD 4, '9', '8', '7', '6'),
            LPAD(CRC32(CONCAT('mother', s.fam)) MOD 1000000000, 9, '0')),
     NULL),
  IF(s.n = 98, DATE '2026-09-01', NULL)
FROM numbered s
JOIN clmast c ON c.CLCODE = s.cl
ORDER BY s.n;

-- Roll numbers, allocated as the class list does: 1, 2, 3 ... in the order
-- of the names within class and section. Done on the stored rows so that the
-- names sort exactly as the screens sort them. (The two statements below
-- are upserts of rows that exist: only the named columns change.)
INSERT INTO studmast (STUDID, ROLLNO)
SELECT STUDID, ROW_NUMBER() OVER (PARTITION BY CLCODE, SECTION ORDER BY NAME, STUDID)
  FROM studmast
ON DUPLICATE KEY UPDATE ROLLNO = VALUES(ROLLNO);

-- Brothers and sisters name each other ("Brother/Sister studying in this
-- school").
INSERT INTO studmast (STUDID, NOFSB)
SELECT s.STUDID, CONCAT(o.NAME, ' (', c.DESCR, ')')
  FROM studmast s
  JOIN studmast o ON o.STUDID <> s.STUDID
                 AND o.FNAME = s.FNAME AND o.M_PHONE = s.M_PHONE
  JOIN clmast c ON c.CLCODE = o.CLCODE
ON DUPLICATE KEY UPDATE NOFSB = VALUES(NOFSB);

-- Documents handed in: every student's birth certificate, the transfer
-- certificate of the previous school for those who came from one, and the
-- Aadhaar card where the number is on record (no scanned copies in the demo).
INSERT INTO stud_docs (SLNO, studid, doc_code, scan_copy)
SELECT ROW_NUMBER() OVER (ORDER BY STUDID, doc_code), STUDID, doc_code, NULL
  FROM (SELECT STUDID, 1 AS doc_code FROM studmast
        UNION ALL
        SELECT STUDID, 2 FROM studmast WHERE SCHLAST IS NOT NULL
        UNION ALL
        SELECT STUDID, 3 FROM studmast WHERE uidno IS NOT NULL) d
 ORDER BY STUDID, doc_code;

-- Transfer certificates of the two students who have left (both checked
-- out: their category is 0 and the note is in their remarks above).
INSERT INTO tcdata
  (SLNO, ADMNO, TCNO, TCDATE, DTLEFT, conduct, tcflag, failed, subject, fee_upto, doa,
   prom, promo_for, PROMOTION, NCC, work_days, present_days, schboard, appexam, games,
   mnthyr, reason, OINFO, CHARACTR, YRFROM, YRTO, doi)
SELECT CASE s.STUDID WHEN 52 THEN 1 ELSE 2 END,
       CAST(s.STUDID AS CHAR),
       CASE s.STUDID WHEN 52 THEN 1 ELSE 2 END,
       CASE s.STUDID WHEN 52 THEN DATE '2026-10-16' ELSE DATE '2026-11-20' END,
       CASE s.STUDID WHEN 52 THEN DATE '2026-10-10' ELSE DATE '2026-11-14' END,
       'Good', 1, 'No',
       CASE s.STUDID WHEN 52 THEN 'English, Hindi, Maths, EVS, Computer'
            ELSE 'English, Physics, Chemistry, Maths, Biology' END,
       ELT(s.NOTERMS, 'April 2026', 'May 2026', 'June 2026', 'July 2026', 'August 2026',
           'September 2026', 'October 2026', 'November 2026'),
       CASE s.STUDID WHEN 52 THEN DATE '2026-10-05' ELSE DATE '2026-11-09' END,
       'Yes', n.DESCR, CASE s.STUDID WHEN 52 THEN 'Five' ELSE 'Twelve' END,
       'No',
       CASE s.STUDID WHEN 52 THEN 156 ELSE 190 END,
       CASE s.STUDID WHEN 52 THEN 149 ELSE 176 END,
       'CBSE, New Delhi',
       CASE s.STUDID WHEN 52 THEN 'Class III Annual' ELSE 'Class X Board' END,
       CASE s.STUDID WHEN 52 THEN 'Chess' ELSE 'Cricket, Athletics' END,
       CASE s.STUDID WHEN 52 THEN 'March 2026' ELSE 'March 2026' END,
       CASE s.STUDID WHEN 52 THEN 'Parents transferred' ELSE 'Admission in another city' END,
       NULL, 'Good', CAST(YEAR(s.DOA) AS CHAR), '2026',
       CASE s.STUDID WHEN 52 THEN DATE '2026-10-16' ELSE DATE '2026-11-20' END
  FROM studmast s
  JOIN clmast c ON c.CLCODE = s.CLCODE
  JOIN clmast n ON n.CLCODE = c.UPCLASS
 WHERE s.STUDID IN (52, 134)
 ORDER BY s.STUDID;

-- One student of class IX will be held back at the next class upgradation.
INSERT INTO stud_det (ADMNO, CLCODE, DET)
SELECT ADMNO, CLCODE, 1 FROM studmast WHERE STUDID = 117;
