// Transfer certificates: numbering, the all-or-nothing save that closes the
// student's enrolment, batch ranges, the print data and its computed
// columns, the date-of-birth register; the certificates rendered to PDF.

#include "AuditRows.h"
#include "ReportTestSupport.h"
#include "TestDatabase.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"
#include "reports/logic/certificates/BirthRegister.h"
#include "reports/logic/certificates/CertificateData.h"
#include "reports/logic/certificates/TransferCertificates.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

namespace {

// Each row is shaped for a test below. Meera has a section, an admission class that exists and fee
// profile 2, whose description mixes the case of "bpl" and "free". Kabir has no section, an
// admission class 77 with no clmast row, and the remark "Prefect". Zoya's class 55 has no clmast
// row. All three start with CATCODE 1, the value a check-out changes to 0.
const char *const fixture[] = {
    "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (10, 'STD-X', 'Class Ten'), (9, 'STD IX', 'Class Nine')",
    "INSERT INTO fee_prof (code, descr) VALUES (1, 'General'), (2, 'bPl Free'), (3, 'Staff FREE ward')",
    "INSERT INTO studmast (STUDID, ADMNO, NAME, FNAME, DOB, DOA, CLCODE, SECTION, ADM_CL, CASTE, SEX, FEE_PROF_CODE,"
    " CATCODE, REMARK) VALUES"
    " (101, 'A-101', 'Meera Iyer', 'Ravi Iyer', '2005-05-05', '2012-04-02', 10, 'A', 9, 'General', 'F', 2, 1, NULL),"
    " (102, 'A-102', 'Kabir Khan', 'Salim Khan', '1998-11-21', '2010-04-01', 10, NULL, 77, 'OBC', 'M', 1, 1, 'Prefect'),"
    " (103, 'A-103', 'Zoya Ansari', 'Imran Ansari', '2006-01-30', '2013-04-01', 55, 'A', NULL, 'SC', 'F', 3, 1, NULL)",
};

// Returns the first column of the first row as an int, or -1 when the query fails or yields no
// row. A NULL value still reads as 0 through toInt.
int scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QString text(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<none>");
    return query.value(0).toString();
}

} // namespace

// The database, clock and folder live for the whole run. init reloads the fixture before every
// slot, so no slot sees rows or audit entries left by another.
class TestCertificates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void words_data();
    void words();
    void feeConcession_data();
    void feeConcession();
    void batchRange_data();
    void batchRange();
    void numbersStartAtOneAndRunOn();
    void checkingOutClosesEnrolmentEverySave();
    void failedSaveKeepsNeither();
    void typedNumberTakenIsRefused();
    void untouchedNumberTakenMovesOn();
    void printDataJoinsAndComputes();
    void unsavedRecordPrintsNothing();
    void batchRestrictsScreenAndPrint();
    void birthRegisterPrintsItsStudent();
    void certificatesRender();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    TestDatabase m_db;
    // Created in initTestCase with a fixed day and kept alive until the test object is destroyed.
    std::unique_ptr<ScopedClock> m_clock;
    // Receives the installed templates and every exported PDF, and serves as the report working
    // folder.
    QTemporaryDir m_folder;
};

// Creates one database for the whole run, fixes the day, and installs the report templates once
// into the temporary folder that certificatesRender later uses.
void TestCertificates::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("certificates"), &error), qPrintable(error));
    m_clock = std::make_unique<ScopedClock>(QDate(2026, 12, 5));
    QStringList installed;
    QVERIFY2(installTemplates(m_folder.path(), &installed, &error), qPrintable(error));
}

// Empties every table the slots write to and truncates the audit table. The trail counts asserted
// below, such as exactly one check-out row, rely on the audit table starting empty.
void TestCertificates::init()
{
    QSqlQuery query(db());
    for (const char *table : {"tcdata", "birth", "studmast", "clmast", "fee_prof"})
        QVERIFY(query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    QVERIFY(query.exec(QStringLiteral("TRUNCATE TABLE edvora_audit")));
    // QVERIFY2 reports the SQL error text, so a broken fixture row is named rather than failing
    // silently.
    for (const char *statement : fixture)
        QVERIFY2(query.exec(QString::fromLatin1(statement)), qPrintable(query.lastError().text()));
}

// An invalid QDate must give an empty string, not bracketed words.
void TestCertificates::words_data()
{
    QTest::addColumn<QDate>("dob");
    QTest::addColumn<QString>("words");
    // The blanks of the word services are kept: two after the day, two
    // before "Thousand".
    QTest::newRow("5 May 2005") << QDate(2005, 5, 5) << QStringLiteral("(Fifth  May Two  Thousand Five )");
    QTest::newRow("21 Nov 1998") << QDate(1998, 11, 21)
                                 << QStringLiteral("(Twenty First  November Nineteen Ninety Eight )");
    // A round year has no words after "Thousand" but keeps the blank before the closing bracket.
    QTest::newRow("year 2000") << QDate(2000, 1, 1) << QStringLiteral("(First  January Two  Thousand )");
    QTest::newRow("no date") << QDate() << QString();
}

void TestCertificates::words()
{
    QFETCH(QDate, dob);
    QFETCH(QString, words);
    QCOMPARE(certificatewords::dobInWords(dob), words);
}

// A description containing "bpl" in any case gives FULL FREE, whether or not it also says "free".
// "free" alone gives the tuition exemption, and anything else gives NO.
void TestCertificates::feeConcession_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("concession");
    QTest::newRow("bpl and free") << "BPL free" << "FULL FREE";
    QTest::newRow("bpl any case") << "Bpl" << "FULL FREE";
    // The trailing blank and the spelling are part of the expected text, so they are compared
    // exactly.
    QTest::newRow("free") << "Staff Free" << "TUITION FEE EXMPTION ";
    QTest::newRow("paying") << "General" << "NO";
}

void TestCertificates::feeConcession()
{
    QFETCH(QString, profile);
    QFETCH(QString, concession);
    QCOMPARE(certificatewords::feeConcession(profile), concession);
}

// A from value of -1 marks a row that parse must refuse, and batchRange checks has_value against
// it.
void TestCertificates::batchRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The default text typed into the batch box parses to serials 1 to 10, which
    // batchRestrictsScreenAndPrint relies on.
    QTest::newRow("default") << SerialRange::defaultText() << 1 << 10;
    QTest::newRow("blanks") << " 3 - 7 " << 3 << 7;
    // A single number, text carrying SQL, a reversed range and empty input are all refused rather
    // than partly read.
    QTest::newRow("one number") << "5" << -1 << -1;
    QTest::newRow("sql") << "1 and 1=1 or 1-2" << -1 << -1;
    QTest::newRow("reversed") << "9-2" << -1 << -1;
    QTest::newRow("empty") << "" << -1 << -1;
}

void TestCertificates::batchRange()
{
    QFETCH(QString, typed);
    QFETCH(int, from);
    QFETCH(int, to);
    const auto range = SerialRange::parse(typed);
    QCOMPARE(range.has_value(), from >= 0);
    if (range) {
        QCOMPARE(range->from, from);
        QCOMPARE(range->to, to);
    }
}

// The first insert on an empty table proposes serial 1 and certificate 1. After a row with SLNO 40
// and TCNO 7 is written behind the dataset's back, the next insert proposes 41 and 8. Each number
// is one more than that column's stored maximum at insert time, not a counter kept since the first
// post, which would have given 2.
void TestCertificates::numbersStartAtOneAndRunOn()
{
    TransferCertificates tc(db());
    QString error;
    QVERIFY2(tc.open(&error), qPrintable(error));
    Dataset &ds = tc.certificates();
    QVERIFY(ds.insert());
    QCOMPARE(ds.value(QStringLiteral("SLNO")).toInt(), 1);
    QCOMPARE(ds.value(QStringLiteral("TCNO")).toInt(), 1);
    ds.setValue(QStringLiteral("ADMNO"), QStringLiteral("102"));
    QVERIFY2(ds.post(), qPrintable(ds.lastError()));

    // Written directly, bypassing the dataset, so the proposal must come from the table.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO tcdata (SLNO, ADMNO, TCNO) VALUES (40, '103', 7)"));
    QVERIFY(ds.insert());
    QCOMPARE(ds.value(QStringLiteral("SLNO")).toInt(), 41);
    QCOMPARE(ds.value(QStringLiteral("TCNO")).toInt(), 8);
    // Discards the proposed row so the slot leaves only the first certificate saved.
    ds.cancel();
}

// Ticking tcflag and saving sets the student's CATCODE to 0 and stores one tcdata row. ADMNO in
// tcdata holds the student's STUDID (102), not studmast's ADMNO "A-102".
void TestCertificates::checkingOutClosesEnrolmentEverySave()
{
    TransferCertificates tc(db());
    QString error;
    QVERIFY2(tc.open(&error), qPrintable(error));
    Dataset &ds = tc.certificates();
    QVERIFY(ds.insert());
    ds.setValue(QStringLiteral("ADMNO"), QStringLiteral("102"));
    ds.setValue(QStringLiteral("TCDATE"), QDate(2026, 12, 5));
    ds.setValue(QStringLiteral("tcflag"), 1);
    QVERIFY2(ds.post(), qPrintable(ds.lastError()));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT CATCODE FROM studmast WHERE STUDID = 102")), 0);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM tcdata")), 1);

    // A second save of the ticked record appends the note again.
    QVERIFY(ds.setValue(QStringLiteral("reason"), QStringLiteral("Parents moved")));
    // Each note is appended after a "\r" separator. The note itself ends in "\r", so two "\r" lie
    // between the first and second note.
    QVERIFY2(ds.post(), qPrintable(ds.lastError()));
    // The note's date goes through LocaleFormats, so the expected text is built the same way to
    // stay locale-independent.
    const QString date = LocaleFormats::formatDate(QDate(2026, 12, 5));
    const QString note = QStringLiteral("TC taken on ") + date + QStringLiteral("\rTC No. : 1\r");
    QCOMPARE(text(db(), QStringLiteral("SELECT REMARK FROM studmast WHERE STUDID = 102")),
             QStringLiteral("Prefect\r") + note + QStringLiteral("\r") + note);
    // One check-out on the trail, however often the certificate is saved.
    const QVector<AuditRow> trail = auditRows(db());
    QCOMPARE(trail.size(), 1);
    QCOMPARE(trail.at(0).kind, QStringLiteral("tc-checkout"));
    QCOMPARE(trail.at(0).subject, QStringLiteral("102"));
    QCOMPARE(trail.at(0).before.value(QStringLiteral("CATCODE")).toInt(), 1);
    QCOMPARE(trail.at(0).before.value(QStringLiteral("REMARK")).toString(), QStringLiteral("Prefect"));
    QCOMPARE(trail.at(0).after.value(QStringLiteral("CATCODE")).toInt(), 0);
    QCOMPARE(trail.at(0).after.value(QStringLiteral("TCNO")).toInt(), 1);

    // A student without remarks gets the note alone.
    QCOMPARE(TransferCertificates::closingNote(QVariant(), QDate(2026, 12, 5), 4),
             QStringLiteral("TC taken on ") + date + QStringLiteral("\rTC No. : 4\r"));
}

// The value in "failed" is too long for its column, so the save fails after the student update
// would have run. Afterwards the student still has CATCODE 1 and a NULL remark, there is no tcdata
// row and no audit entry, so the certificate row and the enrolment change are kept or lost
// together.
void TestCertificates::failedSaveKeepsNeither()
{
    TransferCertificates tc(db());
    QStringList errors;
    // Collects every message the save reports. Exactly one is expected per failed post.
    tc.onError = [&errors](const QString &message) { errors << message; };
    QString error;
    QVERIFY2(tc.open(&error), qPrintable(error));
    Dataset &ds = tc.certificates();
    QVERIFY(ds.insert());
    ds.setValue(QStringLiteral("ADMNO"), QStringLiteral("101"));
    ds.setValue(QStringLiteral("tcflag"), 1);
    ds.setValue(QStringLiteral("failed"), QStringLiteral("No, never")); // too long for the column
    QVERIFY(!ds.post());
    QCOMPARE(errors.size(), 1);
    // The record stays in edit mode with the user's values, so it can be corrected and posted
    // again.
    QVERIFY(ds.isEditing());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT CATCODE FROM studmast WHERE STUDID = 101")), 1);
    // IFNULL shows the remark is still NULL, not an empty string left by a half-done update.
    QCOMPARE(text(db(), QStringLiteral("SELECT IFNULL(REMARK, 'none') FROM studmast WHERE STUDID = 101")),
             QStringLiteral("none"));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM tcdata")), 0);
    QCOMPARE(auditRows(db()).size(), 0);

    // Corrected, the same record saves and closes the enrolment.
    ds.setValue(QStringLiteral("failed"), QStringLiteral("No"));
    // The same pending record, now valid, saves and does the check-out once.
    QVERIFY2(ds.post(), qPrintable(ds.lastError()));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT CATCODE FROM studmast WHERE STUDID = 101")), 0);
    QCOMPARE(auditRows(db(), QStringLiteral("tc-checkout")).size(), 1);
}

// A TCNO typed by the user that another row already holds is refused with the message shown, and
// the student's enrolment is left open.
void TestCertificates::typedNumberTakenIsRefused()
{
    // Certificate 1 already exists for student 103 before the dataset opens.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO tcdata (SLNO, ADMNO, TCNO) VALUES (1, '103', 1)"));
    TransferCertificates tc(db());
    QStringList errors;
    tc.onError = [&errors](const QString &message) { errors << message; };
    QString error;
    QVERIFY2(tc.open(&error), qPrintable(error));
    Dataset &ds = tc.certificates();
    QVERIFY(ds.insert());
    ds.setValue(QStringLiteral("ADMNO"), QStringLiteral("101"));
    ds.setValue(QStringLiteral("TCNO"), 1);
    ds.setValue(QStringLiteral("tcflag"), 1);
    QVERIFY(!ds.post());
    QCOMPARE(errors, QStringList{QStringLiteral("T.C. No. 1 is already used by another certificate.")});
    QVERIFY(ds.isEditing());
    QCOMPARE(scalar(db(), QStringLiteral("SELECT CATCODE FROM studmast WHERE STUDID = 101")), 1);

    // Editing a stored row may keep its own numbers.
    ds.cancel();
    // first() moves to the stored row that owns TCNO 1. Saving it with its own number must not
    // count as a clash with itself.
    QVERIFY(ds.first());
    ds.setValue(QStringLiteral("reason"), QStringLiteral("Transfer"));
    QVERIFY2(ds.post(), qPrintable(ds.lastError()));
}

// Unlike a typed number, a proposed number that another writer takes before the save is moved on
// rather than refused. Both SLNO and TCNO become 2, the next free values after the row written
// meanwhile.
void TestCertificates::untouchedNumberTakenMovesOn()
{
    TransferCertificates tc(db());
    QString error;
    QVERIFY2(tc.open(&error), qPrintable(error));
    Dataset &ds = tc.certificates();
    QVERIFY(ds.insert());
    QCOMPARE(ds.value(QStringLiteral("SLNO")).toInt(), 1);
    // Another office saves certificate 1 meanwhile.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO tcdata (SLNO, ADMNO, TCNO) VALUES (1, '103', 1)"));
    ds.setValue(QStringLiteral("ADMNO"), QStringLiteral("101"));
    QVERIFY2(ds.post(), qPrintable(ds.lastError()));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT SLNO FROM tcdata WHERE ADMNO = '101'")), 2);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT TCNO FROM tcdata WHERE ADMNO = '101'")), 2);
}

// Three stored certificates, serials 1 to 3, carry TCNOs 11 to 13, so the TCNO check below reads
// the certificate number, not the serial.
void TestCertificates::printDataJoinsAndComputes()
{
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO tcdata (SLNO, ADMNO, TCNO, conduct) VALUES"
                                      " (1, '101', 11, 'Good'), (2, '102', 12, 'Fair'), (3, '103', 13, 'Good')")));
    RowListData rows;
    QString error;
    // The rows come back in serial order: Meera at 0 and Kabir at 1.
    QVERIFY2(CertificateData::forRange(db(), {1, 3}, &rows, &error), qPrintable(error));
    // Zoya's class 55 does not exist: no certificate for her. Kabir's class
    // of admission is missing, which does not matter.
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.value(0, QStringLiteral("sname")).toString(), QStringLiteral("Meera Iyer"));
    QCOMPARE(rows.value(0, QStringLiteral("sClass")).toString(), QStringLiteral("STD-X A"));
    // With a section present, sClass is caption plus section and clword is empty.
    QCOMPARE(rows.value(0, QStringLiteral("clword")).toString(), QString()); // a section follows the caption
    QCOMPARE(rows.value(0, QStringLiteral("saclass")).toString(), QStringLiteral("STD IX"));
    // c_feecat applies the feeConcession rule to Meera's profile description "bPl Free".
    QCOMPARE(rows.value(0, QStringLiteral("c_feecat")).toString(), QStringLiteral("FULL FREE"));
    QVERIFY(rows.value(0, QStringLiteral("dobinword")).toString().startsWith(QStringLiteral("(Fifth")));
    QCOMPARE(rows.value(0, QStringLiteral("TCNO")).toInt(), 11);
    // Without a section, sClass is compared trimmed, and clword carries "Ten" from the class
    // description "Class Ten".
    QCOMPARE(rows.value(1, QStringLiteral("sClass")).toString().trimmed(), QStringLiteral("STD-X"));
    QCOMPARE(rows.value(1, QStringLiteral("clword")).toString(), QStringLiteral("Ten"));
    // The admission class has no clmast row, so saclass is NULL while the row itself is kept.
    QVERIFY(rows.value(1, QStringLiteral("saclass")).isNull());
    QCOMPARE(rows.value(1, QStringLiteral("c_feecat")).toString(), QStringLiteral("NO"));
}

// printData reads stored rows only. An inserted but unposted record gives no row, and after post
// the same call gives one.
void TestCertificates::unsavedRecordPrintsNothing()
{
    TransferCertificates tc(db());
    QString error;
    QVERIFY2(tc.open(&error), qPrintable(error));
    QVERIFY(tc.certificates().insert());
    tc.certificates().setValue(QStringLiteral("ADMNO"), QStringLiteral("101"));
    RowListData rows;
    QVERIFY2(tc.printData(&rows, &error), qPrintable(error));
    QCOMPARE(rows.rowCount(), 0);
    QVERIFY(tc.certificates().post());
    QVERIFY2(tc.printData(&rows, &error), qPrintable(error));
    QCOMPARE(rows.rowCount(), 1);
}

// The stored serials are 1, 5 and 12. The default batch of 1 to 10 keeps the first two on screen
// and in print, and setBatch with nullopt lifts the limit to all three.
void TestCertificates::batchRestrictsScreenAndPrint()
{
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO tcdata (SLNO, ADMNO, TCNO) VALUES"
                                      " (1, '101', 1), (5, '102', 2), (12, '101', 3)")));
    TransferCertificates tc(db());
    QString error;
    QVERIFY2(tc.open(&error), qPrintable(error));
    QVERIFY2(tc.setBatch(SerialRange::parse(SerialRange::defaultText()), &error), qPrintable(error));
    QCOMPARE(tc.certificates().recordCount(), 2);
    RowListData rows;
    QVERIFY2(tc.printData(&rows, &error), qPrintable(error));
    QCOMPARE(rows.rowCount(), 2);
    QVERIFY(tc.setBatch(std::nullopt, &error));
    QCOMPARE(tc.certificates().recordCount(), 3);
}

// The birth row's ADMNO 101 equals Meera's STUDID, not her ADMNO "A-101", and the print finds her
// through it.
void TestCertificates::birthRegisterPrintsItsStudent()
{
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO birth (SLNO, ADMNO, Issuedte) VALUES (7, 101, '2026-12-01')")));
    BirthRegister reg(db());
    QString error;
    QVERIFY2(reg.open(&error), qPrintable(error));
    reg.choose(BirthRegister::Kind::Character);
    QCOMPARE(reg.templateName(), QStringLiteral("frxcharc.fr3"));
    // Domicile has no template of its own and keeps the character certificate's file name.
    reg.choose(BirthRegister::Kind::Domicile); // no layout of its own
    QCOMPARE(reg.templateName(), QStringLiteral("frxcharc.fr3"));
    reg.close();
    // Reopening resets the chosen kind to the birth certificate.
    QVERIFY(reg.open(&error)); // re-opened: the birth certificate again
    QCOMPARE(reg.templateName(), QStringLiteral("frxbirth.fr3"));

    RowListData rows;
    QVERIFY2(reg.printData(&rows, &error), qPrintable(error));
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, QStringLiteral("SNAME")).toString(), QStringLiteral("Meera Iyer"));
    // A birth entry prints without any tcdata row for the student.
    QVERIFY(rows.value(0, QStringLiteral("TCNO")).isNull()); // no transfer certificate needed
}

// One certificate, serial 1, with every printed column filled, plus a birth entry for the same
// student. Each transfer-certificate kind is rendered from it, then the birth certificate.
void TestCertificates::certificatesRender()
{
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO tcdata (SLNO, ADMNO, TCNO, TCDATE, conduct, reason, CHARACTR,"
                                      " YRFROM, YRTO) VALUES (1, '101', 31, '2026-12-05', 'Good', 'Family moved',"
                                      " 'Good', '2012', '2026')")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO birth (SLNO, ADMNO) VALUES (1, 101)")));
    struct Case {
        TransferCertificates::Kind kind;
        QStringList texts;
    };
    // The expected words carry single blanks where dobInWords gives two, so the comparison relies
    // on the squeezed page text.
    const QList<Case> cases{
        {TransferCertificates::Kind::Tc,
         {QStringLiteral("TRANSFER CERTIFICATE"), QStringLiteral("Meera Iyer"), QStringLiteral("T.C. No. : 31"),
          QStringLiteral("(Fifth May Two Thousand Five )"), QStringLiteral("FULL FREE"), QStringLiteral("Family moved")}},
        {TransferCertificates::Kind::Duration, {QStringLiteral("Meera Iyer"), QStringLiteral("2012")}},
        {TransferCertificates::Kind::Character, {QStringLiteral("Meera Iyer"), QStringLiteral("Good")}},
    };
    for (const Case &c : cases) {
        // Fresh rows for each kind, handed to setUpReport as a shared pointer.
        auto rows = std::make_shared<RowListData>();
        QString error;
        QVERIFY2(CertificateData::forSerial(db(), 1, rows.get(), &error), qPrintable(error));
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        QVERIFY2(TransferCertificates::setUpReport(report, c.kind, rows, &error), qPrintable(error));
        // Each kind overwrites the same file, which is read back before the next pass.
        const QString pdf = m_folder.filePath(QStringLiteral("certificate.pdf"));
        QVERIFY2(report.exportPdf(pdf), qPrintable(report.error()));
        const QString page = reporttest::squeezed(reporttest::pdfPages(pdf).join(QLatin1Char('\n')));
        for (const QString &expected : c.texts)
            QVERIFY2(page.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + page));
    }

    // Opened without choosing a kind, the register renders the birth certificate.
    BirthRegister reg(db());
    QString error;
    QVERIFY2(reg.open(&error), qPrintable(error));
    PageReport report;
    report.setWorkingFolder(m_folder.path());
    QVERIFY2(reg.setUpReport(report, &error), qPrintable(error));
    const QString pdf = m_folder.filePath(QStringLiteral("birth.pdf"));
    QVERIFY2(report.exportPdf(pdf), qPrintable(report.error()));
    const QString page = reporttest::squeezed(reporttest::pdfPages(pdf).join(QLatin1Char('\n')));
    QVERIFY2(page.contains(QStringLiteral("BIRTH CERTIFICATE")) && page.contains(QStringLiteral("Meera Iyer")),
             qPrintable(page));
}

QTEST_MAIN(TestCertificates)
#include "tst_certificates.moc"
