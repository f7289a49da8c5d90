#!/usr/bin/env bash
# Installs the first release's schema steps (sql/migrations/001) on a
# throw-away MariaDB server twice and checks that:
#   - every file installs cleanly, and the second run changes nothing;
#   - every table the program works with exists, with a primary key, InnoDB
#     and utf8mb4_unicode_ci; the report views are not shadowed by tables;
#   - the statements the screens send find their tables and columns
#     (unambiguously, in any letter case);
#   - the defaults, keys and reference rows the program relies on hold.
#
# Usage: tests/schema/check_schema.sh
# (EDVORA_MIGRATIONS=<folder> checks another copy of the schema steps.)
# Needs mariadb-install-db, mariadbd and the mariadb client on PATH. The
# server runs in its own temporary folder and is stopped on exit.
set -u

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
MIGRATIONS="${EDVORA_MIGRATIONS:-$ROOT/sql/migrations/001}"
D=$(mktemp -d /tmp/edvora-schema-check.XXXXXX)
SOCK="$D/sock"
DB=schema_check
failures=0

cleanup() {
    if [ -f "$D/pid" ]; then
        kill "$(cat "$D/pid")" 2>/dev/null
        for _ in $(seq 1 50); do [ -e "$D/pid" ] || break; sleep 0.2; done
    fi
    rm -rf "$D"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
sql() { mariadb --socket="$SOCK" -uroot --batch --skip-column-names "$DB" "$@"; }
run() { sql -e "$1" </dev/null; }

# --- throw-away server --------------------------------------------------------
user_opt=()
[ "$(id -u)" = 0 ] && user_opt=(--user=root)
mariadb-install-db --no-defaults --datadir="$D/data" "${user_opt[@]}" \
    --auth-root-authentication-method=socket >"$D/install.log" 2>&1 \
    || { cat "$D/install.log"; echo "FAIL: cannot initialise a server"; exit 1; }
mariadbd --no-defaults --datadir="$D/data" --socket="$SOCK" --skip-networking \
    --lower-case-table-names=1 "${user_opt[@]}" --pid-file="$D/pid" \
    --log-error="$D/err.log" >"$D/server.out" 2>&1 &
for _ in $(seq 1 60); do
    mariadb-admin --socket="$SOCK" -uroot ping >/dev/null 2>&1 && break
    sleep 0.5
done
mariadb --socket="$SOCK" -uroot \
    -e "CREATE DATABASE $DB CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci" \
    || { cat "$D/err.log"; echo "FAIL: server did not start"; exit 1; }

# --- install twice --------------------------------------------------------------
install_all() {
    local f
    for f in "$MIGRATIONS"/*.sql; do
        sql <"$f" 2>"$D/err.txt" || fail "run $1: $(basename "$f"): $(cat "$D/err.txt")"
    done
}
dump() {
    mariadb-dump --socket="$SOCK" -uroot --skip-dump-date --skip-comments "$DB"
}
install_all 1
dump >"$D/first.sql"
install_all 2
dump >"$D/second.sql"
diff -q "$D/first.sql" "$D/second.sql" >/dev/null \
    || fail "second install changed the database: $(diff "$D/first.sql" "$D/second.sql" | head -20)"

# --- tables --------------------------------------------------------------------
expected_tables="
studmast clmast catgrmast submast teacher subdet classdet tbclmast depmast
dsgmast bmast brmast compmast relmast edvora_handicap doc_type edvora_locmast
usertb edvora_roles rdbtnval stud_det lang refs books dummy
stud_docs adm_studmast adm_studmastxi admxi_subj admstud_docs admstud_docsxi
edvora_admfinal edvora_admfinalxi stfappln workex acadprof semcor
ac_master fee_prof fee_prof_det fee_matrix fee fee_detail adhocfee
edvora_fees_duedt qorra_fee items trans empmast trnsmst
exmmast excldet exsubgroup exsubmast sheet sheetdet marksdet
ttable tabsent studattend smslog tcdata edvora_tcstatus birth edvora_repmast"
existing=$(run "SELECT table_name FROM information_schema.tables
                   WHERE table_schema=DATABASE() AND table_type='BASE TABLE'")
for t in $expected_tables; do
    grep -qx "$t" <<<"$existing" || fail "table $t is missing"
done
for v in studmrks studmrksgrd v_subgrp v_studmast; do
    grep -qx "$v" <<<"$existing" && fail "$v must be left to the views, not created as a table"
done

# Conventions every table of this step follows.
while IFS=$'\t' read -r t why; do
    [ -n "$t" ] && fail "table $t: $why"
done < <(run "
    SELECT table_name, CONCAT('engine ', engine, ', collation ', table_collation)
      FROM information_schema.tables
     WHERE table_schema=DATABASE() AND table_type='BASE TABLE'
       AND (engine<>'InnoDB' OR table_collation<>'utf8mb4_unicode_ci')
    UNION ALL
    SELECT t.table_name, 'has no primary key'
      FROM information_schema.tables t
     WHERE t.table_schema=DATABASE() AND t.table_type='BASE TABLE'
       AND NOT EXISTS (SELECT 1 FROM information_schema.table_constraints c
                        WHERE c.table_schema=t.table_schema AND c.table_name=t.table_name
                          AND c.constraint_type='PRIMARY KEY')
    UNION ALL
    SELECT table_name, 'has a foreign key'
      FROM information_schema.table_constraints
     WHERE table_schema=DATABASE() AND constraint_type='FOREIGN KEY'")

# --- the screens' statements -----------------------------------------------------
# Each line is one statement as a screen sends it, parameters filled in. They
# run on the empty tables: what matters is that every name resolves. Calls of
# database routines are replaced by constants, since routines are installed
# separately.
while IFS= read -r q; do
    [ -z "$q" ] && continue
    run "$q" >/dev/null 2>"$D/err.txt" || fail "statement refused: $(cat "$D/err.txt")
      $q"
done <<'EOF'
SELECT * FROM Studmast
SELECT * FROM StudMast s INNER JOIN CLMast c ON s.ClCode = c.ClCode
select * from usertb where uid='ADMIN' and passwd=md5('it''s')
update usertb set passwd=md5('x') where uid='ADMIN'
select ac_no from ac_master where AC_CODE='LATE'
select studmast.*,catgrmast.descr catdesc from studmast inner join catgrmast on studmast.catcode=catgrmast.catcode  where studmast.catcode<>0 and nso=0 and tc_status=0 and clcode<90
SELECT Clmast.DESCR Cldesc, Studmast.Section, Studmast.StudID, Studmast.Name, Studmast.RollNo, Studmast.Fname, Studmast.DOB, Studmast.LAddr, Studmast.CASTE, Studmast.DOA, Studmast.Sex FROM Studmast INNER JOIN Clmast ON Studmast.ClCode = Clmast.ClCode WHERE Studmast.CatCode<>0 ORDER BY Cldesc, Section, Studid
SELECT Name, ClCode, RollNo, Section, DOB, Fname, Sex, LAddr, House FROM Studmast ORDER BY House
SELECT StudId,Name FROM studmast WHERE  UPPER(CAST( AdmNo AS CHAR(40))) LIKE '%12%'
SELECT StudId,Name FROM adm_studmast WHERE  UPPER(CAST( studid AS CHAR(40))) LIKE '%1%'
SELECT StudId,Name FROM adm_studmastxi WHERE  UPPER(CAST( Name AS CHAR(40))) LIKE 'AB'
SELECT AdmNo,Remark,Descr,studmast.clcode,UpGrdYr  FROM studmast INNER JOIN clmast ON (studmast.clcode=clmast.clcode) WHERE catcode<>0 AND studmast.clcode BETWEEN 1 AND 5 and (UpGrdYr <>19 or UpGrdYr is NULL)
TRUNCATE TABLE stud_det
select ac_no, ac_name, ac_mode from ac_master where  ac_mandatory = true and AC_MODE<>'I'
select ac_no,amount from adhocfee where studid=1 and paid=0
update adhocfee set paid=1,mr_no="R1" where studid=1 and paid=0 and ac_no=3
select ifnull(sum(fee_amt),0.0) from fee where chq_no='123' and drawn_on=1
select admno,name,fee_amt,chq_amt,chq_no,bmast.descr bank,brmast.descr branch from fee left join bmast on fee.DRAWN_ON=bmast.BCODE left join brmast on fee.BRANCH=brmast.BCODE inner join studmast on fee.STUDID=studmast.STUDID where chq_no='123' and fee.DRAWN_ON=1
SELECT MR_NO, NOTERM,TERM,MR_DATE, (FEE_AMT+LATE_FEE) Tamt,CHQ_NO,bmast.DESCR bank,brmast.DESCR branch,if(adhoc=2,'C','') canc FROM fee inner join bmast on fee.DRAWN_ON=bmast.BCODE left join brmast on fee.BRANCH=brmast.BCODE Where studid=1 ORDER BY MR_DATE
SELECT MR_NO,fee.studid,studmast.name FROM fee INNER JOIN studmast ON(studmast.studid=fee.studid) WHERE  UPPER(CAST( MR_NO AS CHAR(40))) LIKE 'R1'
SELECT MR_NO,fee.studid,studmast.name FROM fee INNER JOIN studmast ON(studmast.studid=fee.studid) WHERE  UPPER(CAST( AdmNo AS CHAR(40))) LIKE 'R1'
select studmast.NAME,studmast.FNAME,CLCAPTION,studmast.SECTION,bmast.DESCR bank,BRANCH, CHQ_NO,CHQ_AMT,MR_NO,MR_DATE,studmast.admno,NOTERM,FEE_AMT,1 Lastfee,m_phone  from fee inner join studmast on fee.STUDID=studmast.STUDID inner join clmast on studmast.CLCODE=clmast.CLCODE inner join bmast on fee.DRAWN_ON=bmast.BCODE where CHQ_NO='123' and fee.drawn_on=1  order by MR_DATE desc,MR_NO desc
SELECT StudID, Name, ClCode, RollNo, Section, GName, LAddr FROM studmast where bybus=true
select studmast.admno, studmast.name,clmast.descr, studmast.section, fee.fee_amt, fee.mr_no,  fee.billno from fee    inner join studmast    on  (fee.studid = studmast.studid)      inner join clmast    on  (studmast.clcode = clmast.clcode)  where fee.mr_date between '2020-04-01' and '2020-04-30' order by clmast.descr, studmast.section
SELECT  ClMast.DESCR,Studmast.Section,Studmast.Name, Studmast.RollNo, Studmast.GName, Studmast.LAddr FROM Studmast    INNER JOIN Clmast    ON  (Studmast.ClCode = Clmast.ClCode)  WHERE  CatCode=2
SELECT Tcdata.AdmNo, Tcdata.TcDate, Tcdata.DtLeft, Studmast.ClCode, Studmast.Name, Studmast.Section, Studmast.RollNo FROM Tcdata    INNER JOIN Studmast    ON  (Tcdata.AdmNo = Studmast.StudID)  WHERE Tcdate>='2020-04-01' and TcDate<='2020-04-30'
SELECT StudID, Name, ClCode, Section, DOB, Fname FROM studmast where DOA between '2020-04-01' and '2020-04-30'
SELECT Clmast.Descr,sum(Fee.FEE_AMT) amt  FROM Fee    INNER JOIN Studmast    ON  (Fee.StudID = Studmast.StudID)      INNER JOIN Clmast    ON  (Studmast.ClCode = Clmast.ClCode)  where fee.mr_date between '2020-04-01' and '2020-04-30' group  BY Clmast.Descr
select fee.mr_no, clmast.descr, studmast.section,fee_detail.ac_no,fee_detail.ac_amtpaid, studmast.admno, studmast.name from fee     inner join studmast    on  (studmast.studid= fee.studid)    inner join clmast    on (studmast.clcode=clmast.clcode)    inner join fee_detail    on (fee_detail.mr_no=fee.mr_no) where fee.mr_date between '2020-04-01' and '2020-04-30'  order by fee.mr_date,fee.mr_no
select fee.mr_no, fee.billno, fee.mr_date, studmast.name, fee.fee_amt, fee.late_fee from fee    inner join  studmast    on  (studmast.studid = fee.studid)   where mr_date between '2020-04-01' and '2020-04-30'
select ac_master.ac_name, sum( fee_detail.ac_amtpaid ) sum_amt from ac_master    inner join fee_detail    on  (fee_detail.ac_no = ac_master.ac_no)      inner join fee    on  (fee.mr_no = fee_detail.mr_no)   where fee.mr_date between '2020-04-01' and '2020-04-30' group by ac_master.ac_name
SELECT Fee.CHQ_NO, Bmast.Descr, Brmast.Descr, Fee.CHQ_AMT FROM Fee    INNER JOIN  Bmast    ON  (Bmast.Bcode = Fee.DRAWN_ON)      INNER JOIN  Brmast    ON  (Brmast.Bcode = Fee.Branch)   WHERE  Fee.CHQ_NO <> ''  and MR_DATE between '2020-04-01' and '2020-04-30'
select clmast.descr, studmast.section, studmast.studid, studmast.name,sum(fee.fee_amt) amt from fee    inner join studmast    on  (fee.studid = studmast.studid)      inner join clmast    on  (studmast.clcode = clmast.clcode)  where fee.mr_date between '2020-04-01' and '2020-04-30' group by clmast.descr, studmast.section,studmast.studid,studmast.name order by clmast.descr, studmast.section,studmast.studid,studmast.name
SELECT Empmast.Name, Empmast.AccNo, Trnsmst.MnthSal FROM Trnsmst INNER JOIN Empmast ON Empmast.EmpNo = Trnsmst.EmpNo WHERE Trnsmst.Date BETWEEN '2020-04-01' AND '2020-04-30'
SELECT Name, AccNo, PFAcNo, PayScale,  Basic,Basic*.45 DA,200 HRA,(basic+basic*.45+200) gross FROM Empmast
select edvora_fee.mr_no,mr_date,ac_name,ac_amtpaid ac_amt  from fee_detail edvora_fee_detail  inner join fee edvora_fee on edvora_fee.mr_no =edvora_fee_detail.mr_no and studid is not null  inner join ac_master edvora_ac_master on edvora_ac_master.ac_no=edvora_fee_detail.ac_no where mr_date between '2020-04-01' and '2020-04-30' and AC_AMTPAID is not null
select edvora_fee.mr_no,edvora_fee.StudId,Name,edvora_studmast.clcode,clcaption, edvora_studmast.section,edvora_fee.mr_date,ac_name,ac_amtpaid ac_amt from studmast edvora_studmast, ac_master edvora_ac_master,fee edvora_fee,fee_detail edvora_fee_detail ,clmast edvora_clmast where edvora_fee.mr_no =edvora_fee_detail.mr_no  and edvora_studmast.clcode=edvora_clmast.clcode and edvora_ac_master.ac_no=edvora_fee_detail.ac_no   and edvora_fee.StudId = edvora_studmast.StudId and edvora_fee.studid is not null and mr_date between '2020-04-01' and '2020-04-30' and AC_AMTPAID is not null  And edvora_studmast.Clcode between 1 and 4
select count(CHQ_NO),sum(CHQ_AMT) from (select distinct CHQ_NO,CHQ_AMT from fee f WHERE  f.chq_amt is not null and MR_DATE between '2020-04-01' and '2020-04-30') t
select DRAWN_ON,b.DESCR,CHQ_NO,CHQ_AMT,GROUP_CONCAT(concat(f.STUDID,' ',s.name,'\n'))  ids from fee f    inner join bmast b on f.DRAWN_ON=b.BCODE     inner join studmast s on f.studid=s.studid  WHERE  f.CHQ_NO <> '' and f.chq_amt is not null and MR_DATE between '2020-04-01' and '2020-04-30' group by DRAWN_ON,CHQ_NO,CHQ_AMT
select f.studid,noterm,fee_amt,drawn_on,chq_no,CHQ_AMT,f.mr_no,MR_DATE,am.AC_CODE,am.AC_NAME , fd.AC_AMTPAID,s.NAME,b.DESCR bank,br.DESCR branch,c.CLCAPTION class,s.SECTION from fee f  inner join fee_detail fd on f.MR_NO=fd.MR_NO inner join ac_master am on fd.AC_NO=am.AC_NO  left join bmast b on f.DRAWN_ON=b.BCODE left join brmast br on f.BRANCH=br.BCODE inner join studmast s on f.STUDID=s.STUDID inner join clmast c on s.CLCODE=c.CLCODE where mr_date between '2020-04-01' and '2020-04-30' and adhoc=2  order by drawn_on,chq_no
SELECT * FROM fee WHERE MR_DATE = "2020-04-01"
select count(ExmId) maxm from exmmast where Slct=True
select SUBJID,CLCODE,SUBJDESC,FMARKS,PMARKS,CONT,SUBGROUP from exsubmast s inner join exsubgroup e on (e.subgrpid=s.subgrpid) WHERE ClCode=1 order by subgroup,subjid
select distinct studid,ClCode,Section,RlNo FROM sheetdet shtdet INNER JOIN sheet sht ON(sht.SheetId=shtdet.SheetId) INNER JOIN exmmast xmmst ON(xmmst.ExmId=sht.ExmId) WHERE Slct=True AND ClCode='1' AND Section='A' ORDER BY  ClCode,Section,RlNo
SELECT shtdet.SheetId,Clcaption,studmast.Section,Name,Subjdesc,Marks,DoB, studmast.AdmNo, RlNo,studmast.ClCode,studmast.StudId,SubId,sht.ExmId FROM sheetdet shtdet INNER JOIN sheet sht ON(sht.SheetId=shtdet.SheetId) LEFT OUTER JOIN exsubmast SubMast ON(SubMast.SubjId=sht.SubId) INNER JOIN studmast ON(studmast.StudId=shtdet.StudId) INNER JOIN clmast ON(clmast.ClCode=sht.ClCode) INNER JOIN exmmast xmmst ON(xmmst.ExmId=sht.ExmId) WHERE Slct=True AND studmast.StudId=7 ORDER BY  ClCode,Section,RlNo,SubId,ExmId
SELECT studmast.StudId, sht.ExmId, SUM(Marks) FROM sheetdet shtdet INNER JOIN sheet sht ON(sht.SheetId=shtdet.SheetId) INNER JOIN studmast ON(studmast.StudId=shtdet.StudId) INNER JOIN exmmast xmmst ON(xmmst.ExmId=sht.ExmId) WHERE Slct=True AND (marks>=0 OR marks is NULL) AND studmast.ClCode='1' GROUP BY studid,exmid
select name,rlno,exsubmast.subjdesc,marks FROM sheetdet shtdet INNER JOIN studmast ON (studmast.studid=shtdet.studid) INNER JOIN sheet sht ON(sht.SheetId=shtdet.SheetId) INNER JOIN exmmast xmmst ON(xmmst.ExmId=sht.ExmId) INNER JOIN exsubmast ON(exsubmast.SUBJID=sht.SUBID) WHERE Slct=True AND (marks>=0 OR marks is NULL) AND studmast.ClCode='1' AND studmast.Section='A'
select Name,AdmNo,clCaption,Section,StudId,RollNo,DoB from studmast inner join clmast on(clmast.clcode=studmast.clcode) where studmast.catcode<>0 and studmast.clcode=1 and section='A' order by rollno
select sheetid from sheet where exmid=1 and clcode=1 and section='A' and subid=1
SELECT ClCode,admno, Section, Name, RollNo, Fname, DOB,Phone,StudId FROM studmast where ClCode=1 and UPPER(Section)='A' and CATCODE<>0 ORDER BY ClCode, Section, RollNo
SELECT * FROM sheet sht INNER JOIN exmmast xm ON (xm.ExmId = sht.ExmId) INNER JOIN clmast cls ON (cls.ClCode = sht.ClCode) INNER JOIN exsubmast sbj ON (sbj.SubjId = sht.SubId) Where UPPER(CAST(SUBJDESC AS CHAR(30))) LIKE '%AB%' Order BY SECTION
SELECT * FROM sheet sht INNER JOIN exmmast xm ON (xm.ExmId = sht.ExmId) INNER JOIN clmast cls ON (cls.ClCode = sht.ClCode) INNER JOIN exsubmast sbj ON (sbj.SubjId = sht.SubId) Where EXMDATE > '2020-01-01' Order BY CLCAPTION
select count(*) from ttable where Teacher=3 and day=2 and period=5
select * from ttable where Day=1 And CCode=2 And Teacher=3
select a.studid,s.ADMNO,s.`NAME`,clcaption class,section,rollno from studattend a inner join studmast s on a.studid=s.STUDID inner join clmast c on c.clcode=s.clcode where dte="2020-04-01" order by class,section,rollno
select studid,name from studmast where clcode=1 and section="A" and rollno=3
select count(*) from studmast where catcode<>0 and M_PHONE is not null and clcode=1
select group_concat(m_phone) numlist from (select m_phone from studmast where catcode<>0  and M_PHONE is not null and clcode=1 limit 80,80) t
select ifnull(max(slno),0) mxsl,ifnull(max(tcno),0) mxtc from tcdata
select s.admno sadmno,s.name sname,s.fname sfname,s.dob sdob,s.doa sdoa, concat(c.clcaption,' ',section) sclass,ca.clcaption saclass,s.schlast sschool,s.caste scaste, slno,tcno,dtleft,charactr,yrfrom,yrto,tcdate,promotion,oinfo, reason,schboard,failed,subject,prom,promo_for,fee_upto,work_days,f.descr feeprof, present_days,ncc,games,conduct,doi,t.doa,mnthyr,sex,appexam from tcdata t inner join studmast s on t.admno=s.studid inner join clmast c on s.clcode=c.clcode left join clmast ca on s.adm_cl=ca.clcode inner join fee_prof f on s.fee_prof_code=f.code where SLNO between 1 and 10
SELECT tcdata.admno,tcno,name FROM tcdata inner join studmast on tcdata.admno=studmast.studid WHERE  UPPER(CAST( Name AS CHAR(40))) LIKE '%A%'
SELECT ClCode, Section, AdmNo, Name, RollNo, Fname, DOB,Phone, SEX,mname,caste,descr fee_type FROM studmast inner join fee_prof on studmast.FEE_PROF_CODE=fee_prof.code where ClCode=1 and Section='A' and SEX='F' and CASTE='SC' and NSO=1 ORDER BY RollNo
SELECT s.NAME, c.DESCR FROM stud_det d LEFT JOIN studmast s ON s.ADMNO = d.ADMNO LEFT JOIN clmast c ON c.CLCODE = s.CLCODE
SELECT * FROM adm_studmast a LEFT JOIN edvora_locmast l ON l.loc_id = a.loc_id WHERE a.CLCODE = 1
SELECT x.*, s.subdescr, s.optsubj FROM adm_studmastxi x LEFT JOIN admxi_subj s ON s.subcode = x.adm_subcode
SELECT f.studid, a.NAME, a.FNAME FROM edvora_admfinal f LEFT JOIN adm_studmast a ON a.STUDID = f.studid
SELECT u.*, r.role role_descr FROM usertb u LEFT JOIN edvora_roles r ON r.role_id = u.role_id
EOF

# --- defaults, keys and reference rows -------------------------------------------
# Each case: a description, the statements, and the single value the last one
# must return ("ERROR" when the statements must be refused).
check() {
    local what=$1 stmts=$2 want=$3 got
    if got=$(run "$stmts" 2>/dev/null); then got=$(tail -n 1 <<<"$got"); else got=ERROR; fi
    [ "$got" = "$want" ] || fail "$what: expected '$want', got '$got'"
}
check "search panel choice is one row, AdmNo" \
    "SELECT CONCAT(COUNT(*), ' ', MAX(FIELDNAME)) FROM rdbtnval" "1 AdmNo"
check "status 0 means on the rolls" \
    "SELECT COUNT(*) FROM edvora_tcstatus WHERE id = 0" "1"
check "a new student is on the roll, uncharged, current" \
    "INSERT INTO studmast (STUDID, NAME) VALUES (1, 'A');
     SELECT CONCAT_WS(' ', CATCODE, NOTERMS, NSO, tc_status, BYBUS) FROM studmast WHERE STUDID = 1" "1 -1 0 0 0"
check "a student number is used once" \
    "INSERT INTO studmast (STUDID) VALUES (1)" "ERROR"
check "a registration starts off the roll" \
    "INSERT INTO adm_studmast (STUDID) VALUES (1);
     SELECT CONCAT_WS(' ', CATCODE, NOTERMS, rejected) FROM adm_studmast" "0 -1 0"
check "a new receipt pays one term, regular, with a total of 0" \
    "INSERT INTO fee (MR_NO) VALUES ('T1');
     SELECT CONCAT_WS(' ', NOTERM, ADHOC, CASH, FEE_AMT + LATE_FEE) FROM fee" "1 0 0 0.00"
check "a receipt may carry a head twice, and its lines move to the final number" \
    "INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT) VALUES ('T1', 3, 100), ('T1', 3, 50), ('T2', 3, 9);
     UPDATE fee_detail SET MR_NO = 'R1' WHERE MR_NO = 'T1';
     SELECT COUNT(*) FROM fee_detail WHERE MR_NO = 'R1' AND AC_NO = 3" "2"
check "a fee head name of 21 characters fits" \
    "INSERT INTO ac_master (AC_NO, AC_NAME) VALUES (1, 'Tuition & Maintenance');
     SELECT AC_NAME FROM ac_master" "Tuition & Maintenance"
check "a fee matrix row per head and profile" \
    "INSERT INTO fee_matrix (AC_NO, FEE_PROF_CODE, FEE) VALUES (1, 1, 10), (1, 1, 20)" "ERROR"
check "a sheet with number 0 gets the next number" \
    "INSERT INTO sheet (SHEETID, CLCODE, EXMID, SUBID, SECTION) VALUES (0, 1, 1, 1, 'A'), (0, 1, 1, 2, 'A');
     SELECT CONCAT_WS(' ', MAX(SHEETID), MIN(locked)) FROM sheet" "2 0"
check "no second sheet for the same exam, class, section and subject" \
    "INSERT INTO sheet (SHEETID, CLCODE, EXMID, SUBID, SECTION) VALUES (0, 1, 1, 1, 'a')" "ERROR"
check "a student once per sheet" \
    "INSERT INTO sheetdet (SHEETID, STUDID) VALUES (1, 1), (1, 1)" "ERROR"
check "an absent teacher is recorded for today" \
    "INSERT INTO tabsent (TID) VALUES (3); SELECT DTE = CURRENT_DATE FROM tabsent" "1"
check "a student is marked absent once a day" \
    "INSERT INTO studattend (studid, dte) VALUES (1, '2020-04-01'), (1, '2020-04-01')" "ERROR"
check "two timetable rows may stand for one slot while the week is edited" \
    "INSERT INTO ttable (PERIOD, DAY, CCODE, TEACHER) VALUES (1, 1, 1, 1), (1, 1, 1, 2);
     SELECT COUNT(*) FROM ttable" "2"
check "a sent message is numbered and stamped by the server" \
    "INSERT INTO smslog (message, reclist, numsms) VALUES ('m', '9', 1);
     SELECT CONCAT_WS(' ', id, dtime IS NOT NULL) FROM smslog" "1 1"
check "a certificate number is used once" \
    "INSERT INTO tcdata (SLNO, TCNO) VALUES (1, 5), (2, 5)" "ERROR"
check "the same document may be handed in twice" \
    "INSERT INTO stud_docs (studid, doc_code) VALUES (1, 1), (1, 1); SELECT COUNT(*) FROM stud_docs" "2"
check "login ids match whatever the letter case" \
    "INSERT INTO usertb (UID, PASSWD) VALUES ('ADMIN', md5('x'));
     SELECT COUNT(*) FROM UserTb WHERE uid = 'admin' AND passwd = md5('x')" "1"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "schema checks passed"
