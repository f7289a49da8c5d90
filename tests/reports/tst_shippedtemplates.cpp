// Every template shipped with the program, and the built-in lists, filled
// from fixture rows and saved as PDF; the text that lands on the pages is
// read back with pdftotext.

#include "ReportTestSupport.h"

#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "format/TextFormat.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace edvora;
using namespace reporttest;

namespace {

using Fill = std::function<void(PageReport &)>;

// One shipped-template check. The template file is loaded from the working folder and filled by
// fill. Every expected string must then appear in the squeezed page text and no absent string may
// appear.
struct Case {
    // Row name under which the data-driven test reports this case.
    QString tag;
    QString file;
    // Puts the datasets, memo texts and variables the template reads into the report.
    Fill fill;
    QStringList expected; // on the pages, blanks squeezed
    // Strings that must not appear, such as a payment line that does not apply or text from a
    // hidden band.
    QStringList absent;
    int pages = 0;        // 0: not checked
};

// The pinned today for the whole test. "As on" headings, certificate dates and ages are all
// computed against it.
const QDate kToday(2025, 9, 5);

RowListData defaulterRows()
{
    // Asha owes two heads: 2400 + 1000 = 3400. Ravi owes 4800, so class STD-V totals 8200. Meera's
    // 6500 for STD-VI brings the grand total to 14700.
    return RowListData({"admno", "name", "noterms", "diff", "clcaption", "ac_name", "fee", "amt", "ROLLNO", "SECTION"},
                       {{"A-1", "Asha Verma", 3, 2, "STD-V", "Tuition Fee", 1200.0, 2400.0, 4, "A"},
                        {"A-1", "Asha Verma", 3, 2, "STD-V", "Bus Fee", 500.0, 1000.0, 4, "A"},
                        {"A-2", "Ravi Kumar", 1, 4, "STD-V", "Tuition Fee", 1200.0, 4800.0, 7, "A"},
                        {"B-1", "Meera Das", 0, 5, "STD-VI", "Tuition Fee", 1300.0, 6500.0, 2, "B"}});
}

// Class 1 holds Ravi, Meera and Zoya, and class 2 holds Asha and Kiran, which gives the row totals
// 3 and 2 in every count report.
RowListData currentStudents()
{
    // CLCODE, CASTE, RELIGION, catdesc, DOB (ages on 5 Sep 2025: 10, 10, 11, 12, 11)
    return RowListData({"STUDID", "NAME", "CLCODE", "CASTE", "RELIGION", "catdesc", "DOB"},
                       {{1, "Asha", 2, "General", "Hindu", "Regular", QDate(2015, 1, 1)},
                        {2, "Ravi", 1, "SC", "Sikh", "Regular", QDate(2014, 11, 1)},
                        {3, "Meera", 1, "General", "Hindu", "Free ship", QDate(2014, 6, 1)},
                        {4, "Kiran", 2, "OBC", "Christian", "Regular", QDate(2013, 1, 1)},
                        {5, "Zoya", 1, "General", "Muslim", "Staff ward", QDate(2014, 3, 1)}});
}

RowListData feeLines()
{
    // Asha pays 1200 + 500 = 1700 on one receipt. With Ravi's 1200, class STD-V totals 2900;
    // Meera's 1300 for STD-VI gives 4200.
    return RowListData({"mr_no", "StudId", "Name", "clcode", "clcaption", "section", "paiddate", "ac_name", "ac_amt",
                        "Student_Detail"},
                       {{"R-1", 1201, "Asha Verma", 5, "STD-V", "A", QDate(2025, 9, 1), "Tuition Fee", 1200.0, ""},
                        {"R-1", 1201, "Asha Verma", 5, "STD-V", "A", QDate(2025, 9, 1), "Bus Fee", 500.0, ""},
                        {"R-2", 1202, "Ravi Kumar", 5, "STD-V", "A", QDate(2025, 9, 2), "Tuition Fee", 1200.0, ""},
                        {"R-3", 1301, "Meera Das", 6, "STD-VI", "B", QDate(2025, 9, 3), "Tuition Fee", 1300.0, ""}});
}

QVariantMap certificateRow()
{
    // One row carrying every field the certificate templates read. Cases copy it and change single
    // keys, such as the name, the T.C. number or CHARACTR.
    return {{"sAdmno", "A-77"},         {"SNAME", "Asha Verma"},     {"SFNAME", "Ramesh Verma"},
            {"SDOB", QDate(2005, 5, 5)}, {"SDOA", QDate(2011, 4, 4)}, {"sClass", "STD-X A"},
            {"saclass", "STD-I"},       {"SSCHOOL", ""},             {"scaste", "General"},
            {"SLNO", 31},               {"TCNO", 17},                {"DTLEFT", QDate(2025, 3, 31)},
            {"CHARACTR", ""},           {"YRFROM", "2011"},          {"YRTO", "2025"},
            {"TCDATE", QDate(2025, 4, 10)}, {"PROMOTION", ""},       {"OINFO", "None"},
            {"reason", "Family moved"}, {"schboard", "CBSE"},        {"failed", "No"},
            {"subject", "English, Hindi, Maths, Science"},           {"prom", "Yes"},
            {"promo_for", "STD-XI"},    {"fee_upto", "March 2025"},  {"work_days", 220},
            {"present_days", 205},      {"feeprof", "General"},      {"NCC", "No"},
            {"games", "Football"},      {"conduct", "Very good"},    {"doi", QDate(2025, 4, 10)},
            {"doa", QDate(2025, 4, 2)}, {"mnthyr", "March 2025"},    {"sex", "F"},
            {"appexam", "Class X"},     {"clword", ""},              {"c_feecat", "NO"},
            {"dobinword", "(Fifth May Two Thousand Five)"}};
}

// Row i has roll i, admission A-(100+i), the name "Pupil i", birth date 1 Jan 2014 plus i days,
// and phone 98150 followed by 10000+i. Odd rolls are M. For i = 1 that gives A-101, 2 Jan 2014 and
// 9815010001.
RowListData classList(int count)
{
    QVector<QVariantList> rows;
    for (int i = 1; i <= count; ++i) {
        rows.append({5, "A", QStringLiteral("A-%1").arg(100 + i), i, QStringLiteral("Pupil %1").arg(i),
                     QStringLiteral("Father %1").arg(i), QDate(2014, 1, 1).addDays(i), QStringLiteral("98150%1").arg(10000 + i),
                     i % 2 ? "M" : "F", QStringLiteral("Mother %1").arg(i), "General", "Regular"});
    }
    return RowListData({"ClCode", "Section", "AdmNo", "RollNo", "Name", "Fname", "DOB", "Phone", "SEX", "MNAME",
                        "CASTE", "fee_type"},
                       rows);
}

// Pads each exam name to 18 characters and the whole line to 70. Longer names are not cut, so they
// push later columns to the right.
QString padded(const QStringList &exams)
{
    QString line;
    for (const QString &exam : exams)
        line += exam.leftJustified(18);
    return line.leftJustified(70);
}

// Two pupils. Asha has marks for two subjects and two exams, totalling 40 + 35 = 75 and 70 + 60 =
// 130. Ravi has English only, and both have graded co-scholastic rows. withMarks shows or hides
// the ddAcad band, and that band must exist in the template.
void reportCard(PageReport &r, bool withMarks)
{
    r.setData(QStringLiteral("frxDBstudlist"),
              RowListData({"Name", "AdmNo", "clCaption", "Section", "StudId", "RollNo", "DoB"},
                          {{"Asha Verma", "A-1", "STD-V", "A", 1201, 1, QDate(2015, 1, 1)},
                           {"Ravi Kumar", "A-2", "STD-V", "A", 1202, 2, QDate(2014, 11, 1)}}));
    r.setData(QStringLiteral("frxDBMarks"),
              RowListData({"STUDID", "SUBGRPID", "SUBID", "SUBJDESC", "FMARKS", "EXMDESC", "MARKS"},
                          {{1201, 1, 11, "English", 100, "Unit 1", "40"},
                           {1201, 1, 11, "English", 100, "Half yearly", "70"},
                           {1201, 1, 12, "Maths", 100, "Unit 1", "35"},
                           {1201, 1, 12, "Maths", 100, "Half yearly", "60"},
                           {1202, 1, 11, "English", 100, "Unit 1", "55"},
                           {1202, 1, 11, "English", 100, "Half yearly", "65"}}));
    r.setData(QStringLiteral("frxDBSubgroup"),
              RowListData({"studid", "SUBGROUP", "grdmsg", "subgrpid"},
                          {{1201, "Scholastic", "", 1},
                           {1201, "Co-scholastic areas", "A: Outstanding  B: Very good  C: Good", 2},
                           {1202, "Scholastic", "", 1},
                           {1202, "Co-scholastic areas", "A: Outstanding  B: Very good  C: Good", 2}}));
    r.setData(QStringLiteral("frxDBMarksGrd"),
              RowListData({"STUDID", "SUBGRPID", "subid", "SUBJDESC", "FMARKS", "EXMDESC", "MARKS"},
                          {{1201, 2, 31, "Art Education", "", "Unit 1", "A"},
                           {1201, 2, 31, "Art Education", "", "Half yearly", "B"},
                           {1202, 2, 31, "Art Education", "", "Unit 1", "C"}}));
    r.setVariable(QStringLiteral("colhead"), padded({"Unit 1", "Half yearly"}));
    QVERIFY(r.setBandVisible(QStringLiteral("ddAcad"), withMarks));
}

// The list is rebuilt on every call. admitCardShowsThePhotograph reads the case at index 1, so the
// XI admit card must stay second.
QVector<Case> cases()
{
    QVector<Case> list;
    const QString school = QStringLiteral("Green Valley School");
    // Sets the school and title memos shared by most list templates; a missing memo fails the
    // case.
    auto orgAndTitle = [school](PageReport &r, const QString &title) {
        QVERIFY(r.setText(QStringLiteral("orgnm_memo"), school));
        QVERIFY(r.setText(QStringLiteral("hdmemo"), title));
    };

    list.append({"receipt", "frxFeeRec.fr3",
                 [](PageReport &r) {
                     // A cheque payment: CASH is false, so the cheque line is expected and "Paid
                     // in cash" must be absent.
                     r.setData(QStringLiteral("frxDBtbfee"),
                               RowListData::fromMaps({{{"MR_NO", "R-1021"}, {"MR_DATE", QDate(2025, 9, 5)}, {"NOTERM", 2},
                                                       {"FEE_AMT", 3150.0}, {"CASH", false}, {"CHQ_NO", "445566"},
                                                       {"LATE_FEE", 0.0}, {"STUDID", 1201}, {"studname", "Asha Verma"},
                                                       {"SEC", "A"}, {"tot_terms", 5}, {"tot_amt", 3150.0}, {"STD", 5},
                                                       {"CLDESC", "Fifth"}, {"DRAWN_ON", 3}, {"CHQ_AMT", 5000.0},
                                                       {"BRANCH", 2}, {"BDESC", "State Bank"}, {"BRDESC", "Mall Road"},
                                                       {"BILLNO", "12"}, {"TERM", 5}, {"ADMNO", "A-77"}, {"Admn", "A-77"},
                                                       {"FEE_PROF_CODE", 1}, {"adhoc", 0}}}));
                     // 2400 + 600 + 150 = 3150, the FEE_AMT and the printed total. The expected
                     // lines show detail rows numbered 1 to 3.
                     r.setData(QStringLiteral("frxDBtbfeeDetailS"),
                               RowListData({"MR_NO", "AC_NO", "AC_AMT", "AC_NAME", "AC_AMTPAID"},
                                           {{"R-1021", 1, 2400.0, "Tuition Fee", 2400.0},
                                            {"R-1021", 4, 600.0, "Computer Fee", 600.0},
                                            {"R-1021", 13, 150.0, "Late Fee", 150.0}}));
                     QVERIFY(r.setText(QStringLiteral("mmInfo"), QStringLiteral("Payment for the month of Jul-Aug")));
                 },
                 {school, "Hill Road, Shimla 171001", "FEE RECEIPT", "Receipt No. : R-1021", "Adm. No. : A-77",
                  "Name : Asha Verma", "Class : Fifth Section : A", "Payment for the month of Jul-Aug",
                  "1 Tuition Fee 2400.00", "3 Late Fee 150.00", "Total 3150.00",
                  "Rupees " + AmountInWords(3150, true).trimmed(), "Paid by cheque no. 445566 of Rs. 5000.00",
                  "State Bank Mall Road", "Fees once paid are not refunded", "Cashier"},
                 {"Paid in cash"},
                 1});

    // Venue and exam-time memos shared by both admit cards. Their run of blanks reads back as
    // single spaces.
    auto admitTexts = [](PageReport &r) {
        QVERIFY(r.setText(QStringLiteral("mmVenue"), QStringLiteral("Venue :QORRA")));
        QVERIFY(r.setText(QStringLiteral("mmExdt"),
                          QStringLiteral("Examination Date : 10/Mar/2025  Time :10:00:00            Reporting time :09:30:00")));
    };
    list.append({"admit card XI", "frxAdmitCard.fr3",
                 [admitTexts](PageReport &r) {
                     // Only the first applicant has a photograph; the four applicants fill two
                     // pages.
                     r.setData(QStringLiteral("frxDBAdmStudXI"),
                               RowListData({"STUDID", "NAME", "FNAME", "DOB", "PHOTO", "adm_subcode", "adm_subdescr",
                                            "adm_optsubj"},
                                           {{501, "Asha Verma", "Ramesh", QDate(2009, 1, 1), pngBytes(), 1, "Science", "Maths"},
                                            {502, "Ravi Kumar", "Suresh", QDate(2009, 2, 1), QVariant(), 2, "Commerce", "IP"},
                                            {503, "Meera Das", "Mohan", QDate(2009, 3, 1), QVariant(), 1, "Science", "Biology"},
                                            {504, "Kiran Rao", "Prakash", QDate(2009, 4, 1), QVariant(), 3, "Arts", "Music"}}));
                     admitTexts(r);
                 },
                 {school, "ADMIT CARD", "Form no. : 501", "Name : Asha Verma", "Subject option : Science Maths",
                  "Form no. : 504", "Subject option : Arts Music", "Venue :QORRA",
                  "Examination Date : 10/Mar/2025 Time :10:00:00 Reporting time :09:30:00",
                  "Recent digital", "Principal",
                  "N.B.- THIS CARD MUST BE PRESENTED ON ABOVE DATE AND TIME. PLEASE RETAIN THE ADMIT CARD",
                  "ADMISSION PURPOSE."},
                 {},
                 2});
    list.append({"admit card other classes", "frxAdmitCardOth.fr3",
                 [admitTexts](PageReport &r) {
                     r.setData(QStringLiteral("frxDBAdmStud"),
                               RowListData({"STUDID", "NAME", "FNAME", "DOB", "PHOTO", "stClDesc", "loc_descr"},
                                           {{601, "Zoya Khan", "Imran Khan", QDate(2019, 5, 1), QVariant(), "STD-I", "Town"}}));
                     admitTexts(r);
                 },
                 {"ADMIT CARD", "Form no. : 601", "Name : Zoya Khan", "Father's name : Imran Khan", "Class : STD-I",
                  "Venue :QORRA", "Examination Date : 10/Mar/2025"},
                 {},
                 1});

    // One line per pupil with the heads summed, so Asha shows 3400 and no head name such as
    // "Tuition Fee" appears.
    list.append({"defaulter summary", "frxdefaulterSumm.fr3",
                 [](PageReport &r) { r.setData(QStringLiteral("frxDBDataset1"), defaulterRows()); },
                 {school, "Defaulter Summary as on " + LocaleFormats::formatDate(kToday), "Class : STD-V",
                  "A-1 4 Asha Verma A 3 2 3400.00", "A-2 7 Ravi Kumar A 1 4 4800.00", "Total for class STD-V 8200.00",
                  "Class : STD-VI", "B-1 2 Meera Das B 0 5 6500.00", "Total amount due 14700.00", "Page 1 of 1"},
                 {"Tuition Fee"},
                 1});

    list.append({"caste count", "castrep.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Caste columns run General, OBC, SC. Class 1 has Meera and Zoya General and
                     // Ravi SC, giving "1 3 2 0 1". Class 2 has Asha General and Kiran OBC, giving
                     // "2 2 1 1 0".
                     r.setData(QStringLiteral("frxDBDataset1"), currentStudents());
                     orgAndTitle(r, QStringLiteral("Cast wise count"));
                 },
                 {school, "Cast wise count", "Class code Total", "General OBC SC", "1 3 2 0 1", "2 2 1 1 0",
                  "Total 5 3 1 1"},
                 {},
                 1});
    list.append({"religion count", "RelRep.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Columns are Christian, Hindu, Muslim and Sikh. Class 1 (Ravi Sikh, Meera
                     // Hindu, Zoya Muslim) gives 0 1 1 1, and class 2 (Asha Hindu, Kiran
                     // Christian) gives 1 1 0 0.
                     r.setData(QStringLiteral("frxDBDataset1"), currentStudents());
                     orgAndTitle(r, QStringLiteral("Religion wise count"));
                 },
                 {"Religion wise count", "Christian Hindu Muslim Sikh", "1 3 0 1 1 1", "2 2 1 1 0 0", "Total 5 1 2 1 1"},
                 {},
                 1});
    list.append({"age count", "AgeRep.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Ages on 5 Sep 2025: class 1 has Ravi 10 and Meera and Zoya 11, giving "1 3
                     // 1 2 0". Class 2 has Asha 10 and Kiran 12, giving "2 2 1 0 1".
                     r.setData(QStringLiteral("frxDBDataset1"), currentStudents());
                     orgAndTitle(r, QStringLiteral("Age wise count"));
                 },
                 {"Age wise count", "10 11 12", "1 3 1 2 0", "2 2 1 0 1", "Total 5 2 2 1"},
                 {},
                 1});
    list.append({"category count", "CatRep.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Columns are Free ship, Regular and Staff ward. Class 1 has one of each, and
                     // class 2 has two Regular.
                     r.setData(QStringLiteral("frxDBDataset1"), currentStudents());
                     orgAndTitle(r, QStringLiteral("Category report"));
                 },
                 {"Category report", "Free ship Regular Staff ward", "1 3 1 1 1", "2 2 0 2 0", "Total 5 1 3 1"},
                 {},
                 1});

    list.append({"defaulter list", "frxdefaulter.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Unlike the summary, each head is listed as fee x months, for example
                     // 1200.00 x 2 = 2400.00, before the pupil's total.
                     r.setData(QStringLiteral("frxDBDfeaulter"), defaulterRows());
                     orgAndTitle(r, QStringLiteral("Defaulter list as on 05/09/2025"));
                 },
                 {school, "Defaulter list as on 05/09/2025", "Class : STD-V", "A-1 Asha Verma Roll 4 Sec. A Terms paid 3 Months 2",
                  "Tuition Fee 1200.00 x 2 2400.00", "Bus Fee 500.00 x 2 1000.00", "Total 3400.00",
                  "Total for class STD-V 8200.00", "Class : STD-VI", "Grand total 14700.00"},
                 {},
                 1});
    // The page count is 0, so it is not checked; the expected text has Asha's and Meera's slips.
    list.append({"due slips", "frxDueSlip.fr3",
                 [orgAndTitle](PageReport &r) {
                     // The months in each total come from diff: Asha's 2 and Meera's 5.
                     r.setData(QStringLiteral("frxDBDfeaulter"), defaulterRows());
                     orgAndTitle(r, QStringLiteral("Due slip"));
                 },
                 {"Due slip", "Name : Asha Verma", "Adm. No. : A-1", "Class : STD-V Section : A Roll No. : 4",
                  "Tuition Fee 1200.00 2400.00", "Total (2 months) 3400.00", "Rupees " + AmountInWords(3400, true).trimmed(),
                  "Name : Meera Das", "Total (5 months) 6500.00"},
                 {},
                 0});

    list.append({"fee all heads", "fee1.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Heads are grouped and numbered alphabetically. Tuition Fee counts 2
                     // receipts for 1000 + 1200 = 2200, and the grand total is 4 receipts for
                     // 3000.
                     r.setData(QStringLiteral("frxDBDataset2"),
                               RowListData({"mr_no", "paiddate", "ac_name", "ac_amt"},
                                           {{"R-1", QDate(2025, 9, 1), "Tuition Fee", 1000.0},
                                            {"R-1", QDate(2025, 9, 1), "Bus Fee", 500.0},
                                            {"R-2", QDate(2025, 9, 2), "Tuition Fee", 1200.0},
                                            {"R-3", QDate(2025, 9, 3), "Computer Fee", 300.0}}));
                     orgAndTitle(r, QStringLiteral("Fee All Heads ( 01/09/2025-05/09/2025 )"));
                 },
                 {"Fee All Heads ( 01/09/2025-05/09/2025 )", "1 Bus Fee 1 500.00", "2 Computer Fee 1 300.00",
                  "3 Tuition Fee 2 2200.00", "Total 4 3000.00"},
                 {},
                 1});
    list.append({"fee heads by class", "feeclasshead.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Heads are grouped within each class: STD-V has one Bus Fee receipt and two
                     // Tuition Fee receipts.
                     r.setData(QStringLiteral("frxDBDataset5"), feeLines());
                     orgAndTitle(r, QStringLiteral("Fee Head Classwise"));
                 },
                 {"Class : STD-V", "Bus Fee 1 500.00", "Tuition Fee 2 2400.00", "Total for STD-V 2900.00",
                  "Class : STD-VI", "Tuition Fee 1 1300.00", "Grand total 4200.00"},
                 {},
                 1});
    list.append({"fee heads by student", "feeheadstud.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Grouped by class and section, then by pupil, with one line per fee head and
                     // a date in the locale's format.
                     r.setData(QStringLiteral("frxDBDataset5"), feeLines());
                     orgAndTitle(r, QStringLiteral("Fee Heads Student Detailwise"));
                 },
                 {"Class : STD-V A", "1201 Asha Verma", "R-1 " + LocaleFormats::formatDate(QDate(2025, 9, 1)) + " Bus Fee 500.00",
                  "Total for Asha Verma 1700.00", "1202 Ravi Kumar", "Total for class STD-V A 2900.00",
                  "Total for class STD-VI B 1300.00", "Grand total 4200.00"},
                 {},
                 1});
    list.append({"bank statement", "frxFeeBank.fr3",
                 [orgAndTitle](PageReport &r) {
                     // The ids field holds pupils separated by a newline and a comma. The comma
                     // must not reach the page, so ",1202" is listed as absent.
                     r.setData(QStringLiteral("frxDBqryFeeBank"),
                               RowListData({"DRAWN_ON", "DESCR", "CHQ_NO", "CHQ_AMT", "ids"},
                                           {{3, "State Bank", "445566", 5000.0, "1201 Asha Verma\n,1202 Ravi Verma\n"},
                                            {4, "City Bank", "778899", 3000.0, "1301 Meera Das\n"}}));
                     orgAndTitle(r, QStringLiteral("Bank statement ( 01/09/2025-05/09/2025 )"));
                     QVERIFY(r.setText(QStringLiteral("mmSummText"),
                                       QStringLiteral("We are enclosing 2 Nos. Cheque of Rs.8000/-. Please credit in "
                                                      "our SB A/c No. 1234567890.")));
                 },
                 {"Bank statement ( 01/09/2025-05/09/2025 )", "We are enclosing 2 Nos. Cheque of Rs.8000/-.",
                  "1 State Bank 445566 1201 Asha Verma 5000.00", "1202 Ravi Verma", "2 City Bank 778899 1301 Meera Das 3000.00",
                  "2 cheque(s), total 8000.00", "Principal"},
                 {",1202"},
                 1});
    list.append({"bounced cheques", "frxBounced.fr3",
                 [orgAndTitle](PageReport &r) {
                     // All three lines belong to cheque 445566, so the cheque total and the total
                     // of all bounced cheques are both 1200 + 500 + 1200 = 2900.
                     r.setData(QStringLiteral("frxDBqryBoucneChqDet"),
                               RowListData({"studid", "noterm", "fee_amt", "drawn_on", "chq_no", "CHQ_AMT", "mr_no",
                                            "MR_DATE", "AC_CODE", "AC_NAME", "AC_AMTPAID", "NAME", "bank", "branch",
                                            "class", "SECTION"},
                                           {{1201, 1, 1700.0, 3, "445566", 5000.0, "R-1", QDate(2025, 9, 1), "TF",
                                             "Tuition Fee", 1200.0, "Asha Verma", "State Bank", "Mall Road", "STD-V", "A"},
                                            {1201, 1, 1700.0, 3, "445566", 5000.0, "R-1", QDate(2025, 9, 1), "BF",
                                             "Bus Fee", 500.0, "Asha Verma", "State Bank", "Mall Road", "STD-V", "A"},
                                            {1202, 1, 1200.0, 3, "445566", 5000.0, "R-2", QDate(2025, 9, 1), "TF",
                                             "Tuition Fee", 1200.0, "Ravi Verma", "State Bank", "Mall Road", "STD-V", "A"}}));
                     orgAndTitle(r, QStringLiteral("Bounced cheque report"));
                 },
                 {"Bounced cheque report", "Cheque No. 445566, State Bank Mall Road, Rs. 5000.00",
                  "R-1 " + LocaleFormats::formatDate(QDate(2025, 9, 1)) + " 1201 Asha Verma STD-V A Tuition Fee 1200.00",
                  "Total 2900.00", "Total of all bounced cheques 2900.00"},
                 {},
                 1});

    // Both pupils get a card, so two pages. The totals row sums each exam column: 75 and 130.
    list.append({"report card", "frxStudcard.fr3", [](PageReport &r) { reportCard(r, true); },
                 {"REPORT CARD", "Name : Asha Verma", "Adm. No. : A-1", "Class : STD-V Section : A", "Roll No. : 2",
                  "Examinations : Unit 1 Half yearly", "Scholastic areas", "Subject Full marks Unit 1 Half yearly",
                  "English 100 40 70", "Maths 100 35 60", "Total 75 130", "Co-scholastic areas",
                  "A: Outstanding B: Very good C: Good", "Art Education A B", "Art Education C", "Class Teacher",
                  "Principal", "Parent"},
                 {},
                 2});
    // With the marks band hidden, the scholastic heading and English must vanish while the graded
    // rows stay.
    list.append({"report card without marks", "frxStudcard.fr3", [](PageReport &r) { reportCard(r, false); },
                 {"REPORT CARD", "Name : Ravi Kumar", "Co-scholastic areas", "Art Education A B"},
                 {"Scholastic areas", "English"},
                 2});
    list.append({"master sheet", "frxMastsheet.fr3",
                 [](PageReport &r) {
                     // Rows arrive unsorted, with Asha's English in two rows. Her English adds up
                     // to 40 + 70 = 110, and her total with Maths is 145. Ravi's is 55 + 61.5 =
                     // 116.5, and the output is ordered by roll.
                     r.setData(QStringLiteral("frxDBMsheet"),
                               RowListData({"name", "rlno", "subjdesc", "marks"},
                                           {{"Ravi Kumar", 2, "English", 55.0},
                                            {"Asha Verma", 1, "English", 40.0},
                                            {"Asha Verma", 1, "Maths", 35.0},
                                            {"Asha Verma", 1, "English", 70.0},
                                            {"Ravi Kumar", 2, "Maths", 61.5}}));
                     r.setVariable(QStringLiteral("colhead"), padded({"Unit 1", "Half yearly"}));
                 },
                 {"MASTER SHEET", "Examinations : Unit 1 Half yearly", "Roll Name Total English Maths",
                  "1 Asha Verma 145 110 35", "2 Ravi Kumar 116.5 55 61.5", "Page 1 of 1"},
                 {},
                 1});

    list.append({"transfer certificate", "frxTc.fr3",
                 [](PageReport &r) {
                     // A second certificate built from the same row with another name and T.C.
                     // number, which gives the second page.
                     QVariantMap second = certificateRow();
                     second["SNAME"] = "Ravi Kumar";
                     second["TCNO"] = 18;
                     r.setData(QStringLiteral("frxDBtcdata"), RowListData::fromMaps({certificateRow(), second}));
                 },
                 {"TRANSFER CERTIFICATE", "T.C. No. : 17", "Adm. No. : A-77", "Name of the pupil Asha Verma",
                  "Ramesh Verma", "(Fifth May Two Thousand Five)", "STD-X A", "Family moved", "Very good",
                  "T.C. No. : 18", "Ravi Kumar", "Class Teacher", "Checked by", "Principal"},
                 {},
                 2});
    list.append({"duration certificate", "frxDuration.fr3",
                 [](PageReport &r) { r.setData(QStringLiteral("frxDBtcdata"), RowListData::fromMaps({certificateRow()})); },
                 {"DURATION CERTIFICATE", "Asha Verma", "Ramesh Verma", "2011", "2025", "STD-X A", "Principal"},
                 {},
                 1});
    list.append({"character certificate", "frxcharc.fr3",
                 [](PageReport &r) { r.setData(QStringLiteral("frxDBtcdata"), RowListData::fromMaps({certificateRow()})); },
                 {"CHARACTER CERTIFICATE", "Asha Verma", "good moral character", "Very good"},
                 {},
                 1});
    list.append({"character certificate of the birth screen", "frxcharc.fr3",
                 [](PageReport &r) {
                     QVariantMap row = certificateRow();
                     // A filled CHARACTR replaces the usual wording, so "good moral" must not
                     // appear.
                     row["CHARACTR"] = "excellent";
                     r.setData(QStringLiteral("frxDBbirth"), RowListData::fromMaps({row}));
                 },
                 {"CHARACTER CERTIFICATE", "Asha Verma", "excellent moral character"},
                 {"good moral"},
                 1});
    // Header and footer text come from the files written in initTestCase, and the issue date is
    // the pinned today.
    list.append({"birth certificate", "frxbirth.fr3",
                 [](PageReport &r) { r.setData(QStringLiteral("frxDBbirth"), RowListData::fromMaps({certificateRow()})); },
                 {school, "Hill Road, Shimla 171001", "BIRTH CERTIFICATE", "This is to certify that", "Asha Verma",
                  "who is / was a bonafied student of this school is", "born on 05 May 2005",
                  "(Fifth May Two Thousand Five)", "as entered in the records of this school.",
                  "Date: " + LocaleFormats::formatDate(kToday), "Principal"},
                 {},
                 1});
    list.append({"current student duration certificate", "frxDurCurr.fr3",
                 [](PageReport &r) {
                     r.setData(QStringLiteral("frxDBstudmast"),
                               RowListData::fromMaps({{{"Name", "Asha Verma"}, {"ADMNO", "A-77"}, {"clcode", 5},
                                                       {"DOB", QDate(2015, 1, 1)}, {"DOA", QDate(2020, 4, 1)},
                                                       {"Fname", "Ramesh Verma"}, {"stClDesc", "STD-V"},
                                                       {"SECTION", "A"}, {"cage", "10"}}}));
                 },
                 {"BONAFIDE AND DURATION CERTIFICATE", "Asha Verma", "Ramesh Verma", "A-77", "STD-V A", "Principal"},
                 {},
                 1});

    list.append({"extended class list", "frxClassList.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Three pupils, so the count line reads 3 and the last mother's name is
                     // Mother 3.
                     r.setData(QStringLiteral("frxDBqrycllist"), classList(3));
                     orgAndTitle(r, QStringLiteral("Class list STD-V A"));
                 },
                 {school, "Class list STD-V A", "Roll Adm. No. Name Sex Date of birth Father's name Mother's name",
                  "1 A-101 Pupil 1 M", "Mother 3", "Total number of students : 3"},
                 {},
                 1});
    list.append({"identity cards", "frxIdcard.fr3",
                 [orgAndTitle](PageReport &r) {
                     // Nine pupils spread over two pages of cards, down to A-109.
                     r.setData(QStringLiteral("frxDBqrycllist"), classList(9));
                     orgAndTitle(r, QStringLiteral("Class list STD-V A"));
                 },
                 {school, "IDENTITY CARD", "Pupil 1", "Pupil 2", "Adm. No. : A-109", "Father : Father 4", "Principal"},
                 {},
                 2});
    return list;
}

} // namespace

class TestShippedTemplates : public QObject {
    Q_OBJECT

private:
    // Every PDF for the run goes here, next to the templates and settings.
    QTemporaryDir m_folder;
    std::unique_ptr<ScopedClock> m_clock;
    // Counts renders so that each one writes a new outN.pdf and never overwrites a file another
    // check still reads.
    int m_pdfs = 0;

    // Fills the report, saves it and returns the pages' text.
    QStringList render(PageReport &report, QString *pdfPath = nullptr)
    {
        // Each call writes a new numbered file in the working folder.
        const QString pdf = m_folder.filePath(QStringLiteral("out%1.pdf").arg(++m_pdfs));
        // An export failure is logged with the report's error and gives an empty list, which every
        // caller treats as failure.
        if (!report.exportPdf(pdf)) {
            qWarning("%s", qPrintable(report.error()));
            return {};
        }
        // Reports the path only after a successful export, for checks that inspect the PDF's
        // images.
        if (pdfPath)
            *pdfPath = pdf;
        return pdfPages(pdf);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_clock = std::make_unique<ScopedClock>(kToday);
        // The organisation name and the header and footer files are the ones the receipt and birth
        // certificate expect to find on the page.
        writeFile(m_folder.path(), QStringLiteral("edvora.ini"), "[General]\norgnm=Green Valley School\n");
        writeFile(m_folder.path(), QStringLiteral("edvoraHeader.txt"), "Hill Road, Shimla 171001\r\n");
        writeFile(m_folder.path(), QStringLiteral("edvoraFooter.txt"), "Fees once paid are not refunded\r\n");
        QStringList installed;
        QString error;
        QVERIFY2(installTemplates(m_folder.path(), &installed, &error), qPrintable(error));
        // The install must copy exactly the shipped set, in the same order as
        // shippedTemplateNames.
        QCOMPARE(installed, shippedTemplateNames());
    }

    void cleanupTestCase() { m_clock.reset(); }

    void everyTemplateNameIsShipped()
    {
        QStringList expected{"AgeRep.fr3",       "castrep.fr3",       "CatRep.fr3",       "fee1.fr3",
                             "feeclasshead.fr3", "feeheadstud.fr3",   "frxAdmitCard.fr3", "frxAdmitCardOth.fr3",
                             "frxbirth.fr3",     "frxBounced.fr3",    "frxcharc.fr3",     "frxClassList.fr3",
                             "frxdefaulter.fr3", "frxdefaulterSumm.fr3", "frxDueSlip.fr3", "frxDurCurr.fr3",
                             "frxDuration.fr3",  "frxFeeBank.fr3",    "frxFeeRec.fr3",    "frxIdcard.fr3",
                             "frxMastsheet.fr3", "frxStudcard.fr3",   "frxTc.fr3",        "RelRep.fr3"};
        QStringList shipped = shippedTemplateNames();
        // The comparison is exact, order included, so the expected names are sorted
        // case-insensitively first.
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(shipped, expected);
        QStringList covered;
        // Every shipped template must be used by at least one case, so a new template cannot ship
        // untested.
        for (const Case &c : cases())
            covered.append(c.file);
        for (const QString &name : shipped)
            QVERIFY2(covered.contains(name), qPrintable(name + " has no fixture below"));
    }

    void shippedTemplate_data()
    {
        QTest::addColumn<int>("index");
        const QVector<Case> all = cases();
        // Each row carries only an index; the case is rebuilt in the test, because its fill
        // functions cannot be stored in the table.
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).tag)) << i;
    }

    void shippedTemplate()
    {
        QFETCH(int, index);
        // The fill functions capture only values, so each rebuilt case stands on its own.
        const Case c = cases().at(index);
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        // The name is given with a ".\" prefix here and bare in other tests; both must resolve
        // within the working folder.
        QVERIFY2(report.load(QStringLiteral(".\\") + c.file), qPrintable(report.error()));
        c.fill(report);
        const QStringList pages = render(report);
        QVERIFY2(!pages.isEmpty(), qPrintable(report.error()));
        // Runs of blanks are squeezed so expected strings can be written with single spaces
        // whatever the layout spacing.
        const QString text = squeezed(pages.join(QLatin1Char('\n')));
        for (const QString &expected : c.expected)
            QVERIFY2(text.contains(expected), qPrintable(QStringLiteral("\"%1\" not on:\n%2").arg(expected, text)));
        for (const QString &absent : c.absent)
            QVERIFY2(!text.contains(absent), qPrintable(QStringLiteral("\"%1\" should not be on:\n%2").arg(absent, text)));
        // Only cases with a positive page count check the number of pages.
        if (c.pages > 0)
            QCOMPARE(pages.size(), c.pages);
    }

    // The example of the format's documentation is a working template.
    void documentedExampleWorks()
    {
        QFile readme(QFINDTESTDATA("../../templates/README.md"));
        QVERIFY2(readme.open(QIODevice::ReadOnly), "templates/README.md");
        const QString text = QString::fromUtf8(readme.readAll());
        const int section = int(text.indexOf(QLatin1String("## Worked example")));
        // Skips the four characters of the opening fence and its newline; the block runs to the
        // next fence.
        const int start = int(text.indexOf(QLatin1String("```\n"), section)) + 4;
        const int end = int(text.indexOf(QLatin1String("```"), start));
        // Fails if the heading is missing or the fences do not follow it in order.
        QVERIFY(section > 0 && start > section && end > start);
        writeFile(m_folder.path(), QStringLiteral("frxExample.fr3"), text.mid(start, end - start).toUtf8());

        PageReport report;
        report.setWorkingFolder(m_folder.path());
        QVERIFY2(report.load(QStringLiteral("frxExample.fr3")), qPrintable(report.error()));
        report.setData(QStringLiteral("frxDBqrycllist"), classList(5)); // odd roll numbers are boys
        QVERIFY(report.setText(QStringLiteral("orgnm_memo"), QStringLiteral("Green Valley School")));
        QVERIFY(report.setText(QStringLiteral("hdmemo"), QStringLiteral("Class list STD-V A")));
        const QStringList pages = render(report);
        QCOMPARE(pages.size(), 1);
        const QString page = squeezed(pages.first());
        const QStringList order{"Green Valley School", "Class list STD-V A", "Roll Name Date of birth", "F",
                                "2 Pupil 2", "4 Pupil 4", "2 pupils", "M", "1 Pupil 1", "5 Pupil 5", "3 pupils",
                                "Total: 5 pupils", "Page 1 of 1"};
        // Each search starts one character past the previous match, so the strings must appear in
        // the listed order. With classList(5), the F group holds rolls 2 and 4, and the M group
        // holds 1, 3 and 5.
        int at = 0;
        for (const QString &expected : order) {
            const int found = int(page.indexOf(expected, at));
            QVERIFY2(found >= 0, qPrintable(expected + "\n" + page));
            at = found + 1;
        }
    }

    void admitCardShowsThePhotograph()
    {
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        QVERIFY(report.load(QStringLiteral("frxAdmitCard.fr3")));
        // Index 1 is the XI admit card's fill, whose first applicant carries the photograph.
        cases().at(1).fill(report);
        QString pdf;
        QVERIFY(!render(report, &pdf).isEmpty());
        QCOMPARE(pdfImageCount(pdf), 1); // only the first applicant has a photograph; no signature file here
        const auto prepared = report.prepare();
        QVERIFY(prepared);
        // At 72 dpi one millimetre is 72/25.4 pixels.
        const double dpi = 72;
        const QImage page = prepared->pageImage(0, dpi);
        // The photograph box of the first card: x 151 mm, y 24 mm in the card (margins 10 and 8).
        const QColor inBox = page.pixelColor(qRound((10 + 151 + 17) / 25.4 * dpi), qRound((8 + 24 + 21) / 25.4 * dpi));
        // The pixel must be Qt::darkGreen, the colour the photograph is expected to paint there.
        QCOMPARE(inBox, QColor(Qt::darkGreen));
    }

    void generalClassListNumbersEveryPage()
    {
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        QVERIFY2(report.loadBuiltin(QString::fromLatin1(BuiltinReports::GeneralClassList)), qPrintable(report.error()));
        // A hundred pupils force at least two pages, so headings and page numbers are checked
        // beyond the first.
        report.setData(QStringLiteral("frxDBqrycllist"), classList(100));
        report.setVariable(QStringLiteral("class_caption"), QStringLiteral("STD-V"));
        report.setVariable(QStringLiteral("class_section"), QStringLiteral("A"));
        const QStringList pages = render(report);
        QVERIFY2(pages.size() >= 2, qPrintable(report.error()));
        for (int p = 0; p < pages.size(); ++p) {
            const QString page = squeezed(pages.at(p));
            // Page p must show "Page p+1" and repeat all six column headings.
            QVERIFY2(page.contains(QStringLiteral("Page %1").arg(p + 1)), qPrintable(page));
            for (const char *heading : {"AdNo.", "Roll No.", "Name", "Father's Name", "Date Of Birth", "Phone"})
                QVERIFY2(page.contains(QLatin1String(heading)), heading);
        }
        const QString first = squeezed(pages.first());
        QVERIFY(first.contains(QLatin1String("Date ") + LocaleFormats::formatDate(kToday)));
        QVERIFY(first.contains(QLatin1String("Class List of STD-V A")));
        // The first row: A-101, roll 1, Pupil 1, Father 1, born 2 Jan 2014 (the start date plus
        // one day), phone 9815010001.
        QVERIFY(first.contains(QLatin1String("A-101 1 Pupil 1 Father 1 ") + LocaleFormats::formatDate(QDate(2014, 1, 2))
                               + QLatin1String(" 9815010001")));
        QVERIFY(squeezed(pages.last()).contains(QLatin1String("Total Number of students in this class is 100")));

        // The columns stand where the layout puts them (12.7 mm margin).
        const auto prepared = report.prepare();
        QVERIFY(prepared);
        QHash<QString, double> left;
        // Item positions are in millimetres. Taking off the 12.7 mm left margin gives each
        // column's offset in the layout.
        for (const PageItem &item : prepared->pages.at(0))
            left.insert(item.text, item.rect.x() - 12.7);
        QCOMPARE(left.value(QStringLiteral("Roll No.")), 19.0);
        QCOMPARE(left.value(QStringLiteral("Father's Name")), 93.0);
        QCOMPARE(left.value(QStringLiteral("Phone")), 169.0);
    }

    void teachersClassList()
    {
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        QVERIFY(report.loadBuiltin(QString::fromLatin1(BuiltinReports::TeachersClassList)));
        report.setData(QStringLiteral("frxDBqrycllist"), classList(5));
        report.setVariable(QStringLiteral("class_caption"), QStringLiteral("STD-V"));
        report.setVariable(QStringLiteral("class_section"), QStringLiteral("A"));
        const QStringList pages = render(report);
        QCOMPARE(pages.size(), 1);
        const QString page = squeezed(pages.first());
        // Every listed text must be on the single page; order is not checked here.
        for (const QString &expected :
             {QStringLiteral("Green Valley School"), QStringLiteral("Hill Road, Shimla 171001"),
              QStringLiteral("Class List of STD-V A"), QStringLiteral("Session ---"),
              QStringLiteral("Roll No. Name Admn No. Gender"), QStringLiteral("1 Pupil 1 A-101 M"),
              QStringLiteral("Total Number of students in this class is 5"), QStringLiteral("Page 1")})
            QVERIFY2(page.contains(expected), qPrintable(expected + "\n" + page));
    }

    void houseWiseListCountsEachHouse()
    {
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        QVERIFY(report.loadBuiltin(QString::fromLatin1(BuiltinReports::HouseWiseList)));
        // In order of House, as the query reads them; no house sorts first.
        report.setData(QStringLiteral("Qrhouse"),
                       RowListData({"Name", "ClCode", "RollNo", "Section", "DOB", "Fname", "Sex", "LAddr", "House"},
                                   {{"Kiran Rao", 5, 3, "A", QDate(2014, 1, 1), "Prakash", "M", "Lane 4", ""},
                                    {"Asha Verma", 5, 1, "A", QDate(2014, 2, 1), "Ramesh", "F", "Mall Road", "Blue"},
                                    {"Ravi Kumar", 6, 2, "B", QDate(2013, 3, 1), "Suresh", "M", "Cart Road", "Blue"},
                                    {"Meera Das", 6, 4, "B", QDate(2013, 4, 1), "Mohan", "F", "Lakkar Bazar", "Red"}}));
        const QStringList pages = render(report);
        QCOMPARE(pages.size(), 1);
        const QString page = squeezed(pages.first());
        // An empty house prints "House :" with nothing before the line break. Each house's count
        // follows its pupils: 1 for no house, 2 for Blue and 1 for Red.
        const QStringList order{"House Wise Student List", "Father Name",
                                "House :\n", "Kiran Rao 3 Lane 4 Prakash M", "Number of students in the house : 1",
                                "House : Blue", "Asha Verma 1 Mall Road Ramesh F", "Ravi Kumar",
                                "Number of students in the house : 2", "House : Red", "Meera Das",
                                "Number of students in the house : 1", "Total Number of Student : 4"};
        int at = 0;
        for (const QString &expected : order) {
            const int found = int(page.indexOf(expected, at));
            QVERIFY2(found >= 0, qPrintable(expected + "\n" + page));
            at = found + 1;
        }
    }

    void classSectionTotals()
    {
        PageReport report;
        report.setWorkingFolder(m_folder.path());
        QVERIFY(report.loadBuiltin(QString::fromLatin1(BuiltinReports::ClassSectionTotals)));
        // Fifth has 2 pupils in A and 1 in B, 3 for the class. Sixth has 1 in A, and the school
        // total is 4.
        report.setData(QStringLiteral("Qrytotalstud"),
                       RowListData({"Cldesc", "Section", "StudID", "Name", "RollNo", "Fname", "DOB", "LAddr", "CASTE",
                                    "DOA", "Sex"},
                                   {{"Fifth", "A", 1201, "Asha Verma", 1, "Ramesh", QDate(2015, 1, 1), "Mall Road", "", QDate(), "F"},
                                    {"Fifth", "A", 1202, "Ravi Kumar", 2, "Suresh", QDate(2015, 1, 2), "Cart Road", "", QDate(), "M"},
                                    {"Fifth", "B", 1203, "Meera Das", 1, "Mohan", QDate(2015, 1, 3), "Lane 4", "", QDate(), "F"},
                                    {"Sixth", "A", 1301, "Kiran Rao", 1, "Prakash", QDate(2014, 1, 1), "Lane 5", "", QDate(), "M"}}));
        const QStringList pages = render(report);
        QCOMPARE(pages.size(), 1);
        const QString page = squeezed(pages.first());
        const QStringList order{"Class & Section Wise Student Total", "Class : Fifth", "Section : A", "Asha Verma",
                                "Ravi Kumar", "Number of Student in Section: A : 2", "Section : B", "Meera Das",
                                "Number of Student in Section: B : 1", "Number of Student in Class : Fifth : 3",
                                "Class : Sixth", "Number of Student in Section: A : 1",
                                "Number of Student in Class : Sixth : 1", "Total Number of Student : 4"};
        // The same in-order search as above, so each section total must follow its own pupils and
        // come before its class total.
        int at = 0;
        for (const QString &expected : order) {
            const int found = int(page.indexOf(expected, at));
            QVERIFY2(found >= 0, qPrintable(expected + "\n" + page));
            at = found + 1;
        }
    }
};

QTEST_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
