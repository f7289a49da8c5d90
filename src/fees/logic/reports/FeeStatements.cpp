/*
 * Builds the money statements (income, items, bank, student-wise fees, salary and the yearly
 * payroll) as TextReports that each open with the school name as a double-width title and an empty
 * line. The dated ones go through statement(), which adds the title line with the range and hands
 * the query to appendColumns with the range's start and end as its only parameters. yearlyPayroll
 * takes no range and works out its pay figures in the query itself.
 */
#include "fees/logic/reports/FeeStatements.h"

namespace edvora {

using namespace textreport;

// The common opening of every statement: the school name as a double-width title, then an empty
// line.
TextReport FeeStatements::headed() const
{
    TextReport report;
    report.lines << doubleWidthTitle(m_school) << QString();
    return report;
}

// Every query passed here must have exactly two placeholders, the start and the end of the range,
// in that order.
TextReport FeeStatements::statement(const QString &title, const DateRange &range, const QString &sql,
                                    const ColumnLayout &layout) const
{
    TextReport report = headed();
    report.lines << dateLine(title, range) << QString();
    appendColumns(report, m_db, sql, {range.from, range.to}, layout, ReportStyle::Statement);
    return report;
}

TextReport FeeStatements::income(const DateRange &range) const
{
    ColumnLayout layout;
    layout.captions = {QStringLiteral("RecNo"), QStringLiteral("Bill no"), QStringLiteral("Date"),
                       QStringLiteral("Name"),  QStringLiteral("Amount"),  QStringLiteral("Late_Fee")};
    layout.widths = {-4, 10, 12, 30, -10, -10};
    // Both the fee amount and the late fee are totalled.
    layout.totalColumns = {4, 5};
    layout.amountFormat = {1};
    layout.totalWidths = {-26, -30};
    return statement(QStringLiteral("Income for "), range,
                     QStringLiteral("select fee.mr_no, fee.billno, fee.mr_date, studmast.name, fee.fee_amt, "
                                    "fee.late_fee from fee    inner join  studmast    on  (studmast.studid = "
                                    "fee.studid)   where mr_date between ? and ?"),
                     layout);
}

// One line per head name, with the sum paid under it over every receipt of the range.
TextReport FeeStatements::items(const DateRange &range) const
{
    ColumnLayout layout;
    layout.captions = {QStringLiteral("Item"), QStringLiteral("Amount")};
    layout.widths = {30, -11};
    layout.totalColumns = {1};
    layout.amountFormat = {0};
    layout.totalWidths = {-35};
    return statement(QStringLiteral("Item Report for "), range,
                     QStringLiteral("select ac_master.ac_name, sum( fee_detail.ac_amtpaid ) sum_amt from ac_master    "
                                    "inner join fee_detail    on  (fee_detail.ac_no = ac_master.ac_no)      inner "
                                    "join fee    on  (fee.mr_no = fee_detail.mr_no)   where fee.mr_date between ? "
                                    "and ? group by ac_master.ac_name"),
                     layout);
}

// Only receipts with a cheque number are listed, and the inner joins leave out any receipt whose
// bank or branch code has no matching row.
TextReport FeeStatements::bank(const DateRange &range) const
{
    ColumnLayout layout;
    layout.captions = {QStringLiteral("Chq No."), QStringLiteral("Bank"), QStringLiteral("Branch"),
                       QStringLiteral("Amount")};
    layout.widths = {15, 30, 25, -11};
    layout.totalColumns = {3};
    layout.amountFormat = {0};
    layout.totalWidths = {-35};
    return statement(QStringLiteral("Bank Statment for "), range,
                     QStringLiteral("SELECT Fee.CHQ_NO, Bmast.Descr, Brmast.Descr, Fee.CHQ_AMT FROM Fee    INNER JOIN "
                                    " Bmast    ON  (Bmast.Bcode = Fee.DRAWN_ON)      INNER JOIN  Brmast    ON  "
                                    "(Brmast.Bcode = Fee.Branch)   WHERE  Fee.CHQ_NO <> ''  and MR_DATE between ? "
                                    "and ?"),
                     layout);
}

// Grouping by class, section and student gives one line per student with the sum of all their
// receipts in the range.
TextReport FeeStatements::feeStatement(const DateRange &range) const
{
    ColumnLayout layout;
    layout.captions = {QStringLiteral("Class"), QStringLiteral("Sec"), QStringLiteral("StudID"),
                       QStringLiteral("Name"), QStringLiteral("Amount")};
    layout.widths = {15, 4, 6, 25, -11};
    layout.totalColumns = {4};
    layout.amountFormat = {0};
    layout.totalWidths = {-35};
    return statement(QStringLiteral("Student wise fee collection for "), range,
                     QStringLiteral("select clmast.descr, studmast.section, studmast.studid, studmast.name,"
                                    "sum(fee.fee_amt) amt from fee    inner join studmast    on  (fee.studid = "
                                    "studmast.studid)      inner join clmast    on  (studmast.clcode = "
                                    "clmast.clcode)  where fee.mr_date between ? and ? group by clmast.descr, "
                                    "studmast.section,studmast.studid,studmast.name order by clmast.descr, "
                                    "studmast.section,studmast.studid,studmast.name"),
                     layout);
}

// Rows come in date order, and by name within a date.
TextReport FeeStatements::salary(const DateRange &range) const
{
    ColumnLayout layout;
    layout.captions = {QStringLiteral("Name"), QStringLiteral("A/c"), QStringLiteral("Amount")};
    layout.widths = {30, 10, -15};
    layout.totalColumns = {2};
    layout.amountFormat = {0};
    layout.totalWidths = {-35};
    return statement(QStringLiteral("Salary Statment for "), range,
                     QStringLiteral("SELECT Empmast.Name, Empmast.AccNo, Trnsmst.MnthSal FROM Trnsmst    INNER JOIN "
                                    "Empmast    ON  (Empmast.EmpNo = Trnsmst.EmpNo)  WHERE Trnsmst.`Date` BETWEEN ? "
                                    "AND ? ORDER BY Trnsmst.`Date`, Empmast.Name"),
                     layout);
}

// No range and no date line: every employee in Empmast is listed, in employee-number order, under
// the school title.
TextReport FeeStatements::yearlyPayroll() const
{
    TextReport report = headed();
    ColumnLayout layout;
    layout.captions = {QStringLiteral("Name"),     QStringLiteral("A/c"),   QStringLiteral("PF A/c"),
                       QStringLiteral("Payscale"), QStringLiteral("Basic"), QStringLiteral("DA"),
                       QStringLiteral("HRA"),      QStringLiteral("Gross"), QStringLiteral("PF"),
                       QStringLiteral("Net Amt")};
    layout.widths = {30, 8, 8, 20, 10, 10, 6, 12, 8, 14};
    layout.totalColumns = {4, 5, 6, 7, 8, 9};
    // Six columns, Basic to Net Amt, are totalled.
    layout.amountFormat = {0, 1, 3, 4, 5};
    layout.totalWidths = {-67, 11, 6, 12, 8, 14};
    // PF is 12 % of basic + DA, at most 780 (the ceiling above 6500); the
    // net amount is the gross with the PF added, as the school's pay sheets
    // have always shown it.
    appendColumns(report, m_db,
                  QStringLiteral("SELECT Name, AccNo, PFAcNo, PayScale, Basic, DA, HRA, gross, PF, gross + PF NetAmt "
                                 "FROM (SELECT EmpNo, Name, AccNo, PFAcNo, PayScale,  Basic,Basic*.45 DA,200 HRA,"
                                 "(basic+basic*.45+200) gross, IF(Basic + Basic*.45 > 6500, 780, "
                                 "(Basic + Basic*.45) * .12) PF FROM Empmast) pay ORDER BY EmpNo"),
                  {}, layout, ReportStyle::Statement);
    return report;
}

} // namespace edvora
