-- Demo school: the fee receipts of the session so far, and ad-hoc charges.
--
-- The receipts agree with the students' NOTERMS: a student who has paid t
-- terms has regular receipts that cover terms 1 to t exactly, paid in
-- blocks of two, three or six months at the start of the block's first
-- month (before the due date, so without late fee or fine). Their lines are
-- what the automatic fill of the fee screen charges: the term heads times
-- the terms paid, on the first receipt of the session also the annual heads
-- and, for students admitted this session, the admission heads (less the
-- deposits of qorra_fee for classes XI and XII), and the bus fee for bus
-- users. A quarter of the receipts are paid by cheque.
--
-- Receipt numbers are final numbers as the receipt-number routine hands
-- them out ("2026-27/000001" ...) in date order, and its counter for the
-- 2026-27 session is set to the last one, so the next receipt saved in this
-- session gets the next number.

INSERT INTO fee (MR_NO, MR_DATE, STUDID, NOTERM, TERM, FEE_AMT, LATE_FEE, CASH,
                 CHQ_NO, CHQ_AMT, DRAWN_ON, BRANCH, BILLNO, ADHOC)
WITH RECURSIVE
blocks (j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM blocks WHERE j < 11),
payer AS (
  SELECT STUDID, NOTERMS, CASE STUDID MOD 3 WHEN 0 THEN 3 WHEN 1 THEN 6 ELSE 2 END AS size
    FROM studmast WHERE NOTERMS > 0
),
receipt AS (
  SELECT p.STUDID, b.j, 0 AS adhoc,
         LEAST(p.size * (b.j + 1), p.NOTERMS) - p.size * b.j AS noterm,
         LEAST(p.size * (b.j + 1), p.NOTERMS) AS term,
         DATE '2026-04-01' + INTERVAL (p.size * b.j) MONTH + INTERVAL (1 + p.STUDID MOD 12) DAY AS mr_date,
         (p.STUDID + b.j) MOD 4 = 0 AS by_cheque
    FROM payer p JOIN blocks b ON p.size * b.j < p.NOTERMS
  UNION ALL
  -- additional fee collection: the class VIII excursion, paid at once by some
  SELECT STUDID, 99, 1, 1, NULL, DATE '2026-11-12' + INTERVAL (STUDID MOD 7) DAY, FALSE
    FROM studmast WHERE CLCODE = 11 AND CATCODE <> 0 AND STUDID MOD 2 = 0
)
SELECT CONCAT('2026-27/', LPAD(ROW_NUMBER() OVER (ORDER BY mr_date, STUDID, j), 6, '0')),
       mr_date, STUDID, noterm, term, 0, 0, NOT by_cheque,
       IF(by_cheque, LPAD(CRC32(CONCAT('cheque', STUDID, '-', j)) MOD 1000000, 6, '0'), NULL),
       NULL,
       IF(by_cheque, 1 + STUDID MOD 8, NULL),
       IF(by_cheque, 1 + (STUDID * 3) MOD 7, NULL),
       NULL, adhoc
  FROM receipt
 ORDER BY 1;

-- Ad-hoc charges: the excursion of class VIII (collected from those who
-- paid above, still open for the others) and the diary and identity card of
-- the students admitted in November, which their first receipt will collect.
INSERT INTO adhocfee (slno, studid, ac_no, amount, dt, paid, mr_no)
SELECT ROW_NUMBER() OVER (ORDER BY c.dt, c.studid), c.studid, c.ac_no, c.amount, c.dt, c.paid, c.mr_no
  FROM (SELECT s.STUDID AS studid, 15 AS ac_no, 750 AS amount, DATE '2026-11-10' AS dt,
               f.MR_NO IS NOT NULL AS paid, f.MR_NO AS mr_no
          FROM studmast s
          LEFT JOIN fee f ON f.STUDID = s.STUDID AND f.ADHOC = 1
         WHERE s.CLCODE = 11 AND s.CATCODE <> 0
        UNION ALL
        SELECT STUDID, 16, 250, DOA, 0, NULL
          FROM studmast WHERE NOTERMS = -1) c
 ORDER BY c.dt, c.studid;

INSERT INTO fee_detail (SLNO, MR_NO, AC_NO, AC_AMT, AC_AMTPAID)
SELECT ROW_NUMBER() OVER (ORDER BY MR_NO, AC_NO, amount), MR_NO, AC_NO, amount, amount
  FROM (
    -- compulsory heads from the student's fee profile
    SELECT f.MR_NO, a.AC_NO,
           IF(a.AC_MODE = 'T', m.FEE * f.NOTERM, m.FEE)
           - IF(s.CLCODE IN (14, 15, 18),
                IF(LOWER(a.AC_NAME) LIKE '%admission%', IFNULL(q.adep, 0), 0)
                + IF(LOWER(a.AC_NAME) LIKE '%caution%', IFNULL(q.cdep, 0), 0),
                0) AS amount
      FROM fee f
      JOIN studmast s ON s.STUDID = f.STUDID
      JOIN fee_matrix m ON m.FEE_PROF_CODE = s.FEE_PROF_CODE
      JOIN ac_master a ON a.AC_NO = m.AC_NO AND a.AC_MANDATORY = 1
      LEFT JOIN qorra_fee q ON q.yr = YEAR(s.DOA)
     WHERE f.ADHOC = 0
       AND (a.AC_MODE = 'T'
            -- first receipt of the session: annual heads, and admission
            -- heads for those admitted this session
            OR (f.TERM = f.NOTERM AND (a.AC_MODE <> 'I' OR s.DOA >= DATE '2026-01-01')))
    UNION ALL
    -- bus fee
    SELECT f.MR_NO, m.AC_NO, m.FEE * f.NOTERM
      FROM fee f
      JOIN studmast s ON s.STUDID = f.STUDID
      JOIN fee_matrix m ON m.FEE_PROF_CODE = s.FEE_PROF_CODE AND m.AC_NO = 12
     WHERE f.ADHOC = 0 AND s.BYBUS = 1
    UNION ALL
    -- collected ad-hoc charges
    SELECT mr_no, ac_no, amount FROM adhocfee WHERE paid = 1
  ) line
 ORDER BY MR_NO, AC_NO, amount;

-- Receipt amounts: the sum of the lines. The fee screen's automatic fill
-- also puts the total into the cheque amount (cash receipts included);
-- additional-collection receipts are entered by hand and have none.
INSERT INTO fee (MR_NO, FEE_AMT, CHQ_AMT)
SELECT MR_NO, SUM(AC_AMTPAID), SUM(AC_AMTPAID) FROM fee_detail GROUP BY MR_NO
ON DUPLICATE KEY UPDATE FEE_AMT = VALUES(FEE_AMT), CHQ_AMT = IF(ADHOC = 0, VALUES(CHQ_AMT), NULL);

-- The receipt-number counter of the 2026-27 session.
INSERT INTO edvora_mrno_counter (acyear, last_no)
SELECT 2026, COUNT(*) FROM fee WHERE MR_NO LIKE '2026-27/%';
