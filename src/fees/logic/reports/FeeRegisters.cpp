/*
 * Builds each fee register as a TextReport: a title or date line, then rows read by one SQL query
 * and laid out by appendColumns from a ColumnLayout of captions, widths and total columns.
 * Registers that take a class run checkClass first, which stops them with its error before any
 * line is written. headSeparation alone lays out its own lines, reading the fee heads first to fix
 * its columns and then every receipt line of the range, giving one printed line per receipt.
 */
#include "fees/logic/reports/FeeRegisters.h"

#include "fees/logic/FeeSql.h"

#include <QMap>
#include <QSqlQuery>

namespace edvora {

using namespace textreport;

// An empty class needs no check; otherwise the report carries whatever message classExists left
// when the class is not found.
bool FeeRegisters::checkClass(TextReport &report, const QString &classDescr) const
{
    if (classDescr.isEmpty())
        return true;
    QString error;
    if (classExists(m_db, classDescr, false, &error))
        return true;
    report.error = error;
    return false;
}

TextReport FeeRegisters::byBus() const
{
    TextReport report;
    report.lines << doubleWidthTitle(QStringLiteral("Students travelling by Bus")) << QString();
    ColumnLayout layout;
    // The third and fourth printed columns are the class code and the roll
    // number; section, guardian and address are read but not printed.
    layout.widths = {10, 15, -16, 3, 0, 0, 0};
    layout.captions = {QStringLiteral("Stud Id"), QStringLiteral("Name"), QStringLiteral("Class"),
                       QStringLiteral("Roll")};
    // Counts the rows appendColumns wrote, for the closing total line.
    int rows = 0;
    // When appendColumns returns false the report goes back as it stands, without the count line.
    if (!appendColumns(report, m_db,
                       QStringLiteral("SELECT StudID, Name, ClCode, RollNo, Section, GName, LAddr FROM studmast "
                                      "where bybus=true"),
                       {}, layout, ReportStyle::Register, &rows))
        return report;
    report.lines << QStringLiteral("Total Student travelling by bus :") + QString::number(rows);
    return report;
}

TextReport FeeRegisters::feeCollection(const DateRange &range, const QString &classDescr) const
{
    TextReport report;
    if (!checkClass(report, classDescr))
        return report;
    report.lines << dateLine(QStringLiteral("Fee Collection Register for"), range);
    QString sql = QStringLiteral(
        "select studmast.admno, studmast.name,clmast.descr, studmast.section, fee.fee_amt, fee.mr_no,  fee.billno "
        "from fee    inner join studmast    on  (fee.studid = studmast.studid)      inner join clmast    on  "
        "(studmast.clcode = clmast.clcode)  where fee.mr_date between ? and ?");
    // Values bind to the placeholders in order: the two dates first, then the class, which is why
    // the class condition is appended after the date condition.
    QVariantList values{range.from, range.to};
    if (!classDescr.isEmpty()) {
        sql += QStringLiteral(" and clmast.descr = ?");
        values << classDescr;
    }
    // By class and section, and within a section by receipt, so that the
    // same register printed twice lists its receipts in the same order.
    sql += QStringLiteral(" order by clmast.descr, studmast.section, fee.mr_no");
    ColumnLayout layout;
    layout.captions = {QStringLiteral("AdmNo"),   QStringLiteral("StudentName"), QStringLiteral("Class"),
                       QStringLiteral("Section"), QStringLiteral("Fee Amount"),  QStringLiteral("Receipt No"),
                       QStringLiteral("Book No")};
    layout.widths = {7, 24, 10, 6, -12, 8, -9};
    // The total is taken over the fee amount, the fifth column.
    layout.totalColumns = {4};
    layout.totalWidths = {-55};
    appendColumns(report, m_db, sql, values, layout, ReportStyle::Register);
    return report;
}

TextReport FeeRegisters::freeship() const
{
    TextReport report;
    report.lines << doubleWidthTitle(QStringLiteral("FreeShip Student")) << QString();
    ColumnLayout layout;
    layout.captions = {QStringLiteral("Class"),   QStringLiteral("Section"),       QStringLiteral("Name"),
                       QStringLiteral("Roll No"), QStringLiteral("Guardian Name"), QStringLiteral("Address")};
    layout.widths = {8, 8, 20, 9, 16, 10};
    int rows = 0;
    if (!appendColumns(report, m_db,
                       QStringLiteral("SELECT  ClMast.DESCR,Studmast.Section,Studmast.Name, Studmast.RollNo, "
                                      "Studmast.GName, Studmast.LAddr FROM Studmast    INNER JOIN Clmast    ON  "
                                      "(Studmast.ClCode = Clmast.ClCode)  WHERE  CatCode=2 "),
                       {}, layout, ReportStyle::Register, &rows))
        return report;
    report.lines << QStringLiteral("Total Number of Freeship Student :") + QString::number(rows);
    return report;
}

TextReport FeeRegisters::headSeparation(const DateRange &range) const
{
    TextReport report;
    report.lines << doubleWidthTitle(QStringLiteral("Head Separation register")) << QString(50, QLatin1Char('-'));

    // The heads, one column each in head-number order.
    QSqlQuery heads(m_db);
    QString error;
    // Fails only when the head query itself fails; with no heads the register still has its three
    // leading columns and a row total.
    if (!feesql::exec(heads, QStringLiteral("SELECT AC_NO, AC_CODE FROM ac_master ORDER BY AC_NO"), {}, &error)) {
        report.error = error;
        return report;
    }
    QMap<int, int> columnOfHead;
    QString heading = QStringLiteral("Cls           Sec ADMNo   ");
    while (heads.next()) {
        // Each AC_NO gets the next column index in AC_NO order (0, 1, 2, ...), so a line's head
        // number finds its printed column directly.
        columnOfHead.insert(heads.value(0).toInt(), int(columnOfHead.size()));
        // Head codes are right-justified to 12 columns, the same width appendAmount gives each
        // amount below.
        heading += heads.value(1).toString().rightJustified(12);
    }
    const int headCount = int(columnOfHead.size());
    heading += QStringLiteral("      RowTotal");

    // A receipt's lines in the order they were entered, so that "the later
    // line of a head" is always the same one.
    QSqlQuery lines(m_db);
    // The lines are read once, front to back, so a forward-only query is enough.
    lines.setForwardOnly(true);
    // Ordering by date and receipt keeps every receipt's lines next to each other, which the
    // grouping loop below depends on.
    if (!feesql::exec(lines,
                      QStringLiteral("select fee.mr_no, clmast.descr, studmast.section,fee_detail.ac_no,"
                                     "fee_detail.ac_amtpaid, studmast.admno, studmast.name from fee     inner join "
                                     "studmast    on  (studmast.studid= fee.studid)    inner join clmast    on "
                                     "(studmast.clcode=clmast.clcode)    inner join fee_detail    on "
                                     "(fee_detail.mr_no=fee.mr_no) where fee.mr_date between ? and ?  order by "
                                     "fee.mr_date,fee.mr_no,fee_detail.slno"),
                      {range.from, range.to}, &error)) {
        report.error = error;
        return report;
    }

    const int ruleWidth = (headCount + 2) * 15;
    report.lines << heading << QString(ruleWidth, QLatin1Char('='));

    // Column totals in head order, and the sum of every row total.
    QVector<double> columnTotals(headCount, 0.0);
    double grandTotal = 0;
    // "%12.2f", appended in place: a year's register has tens of thousands
    // of lines of a dozen cells each.
    const auto appendAmount = [](QString &line, double amount) {
        // For example 1234.5 becomes "1234.50", seven characters, so five spaces go in front; a
        // number of twelve characters or more gets no padding and widens the line.
        const QString number = QString::number(amount, 'f', 2);
        if (number.size() < 12)
            line.resize(line.size() + 12 - number.size(), QLatin1Char(' '));
        line += number;
    };
    const qsizetype lineWidth = 27 + (qsizetype(headCount) + 1) * 12;
    // cellAmounts keeps values from earlier receipts; only cellFilled is cleared for each receipt,
    // so a stale amount is never printed.
    QVector<double> cellAmounts(headCount, 0.0);
    QVector<bool> cellFilled(headCount, false);

    // more tells whether a fetched row is waiting; each pass of the outer loop starts on the first
    // row of a receipt that was already fetched.
    bool more = lines.next();
    while (more) {
        // One receipt: its lines come one after the other.
        const QString receipt = lines.value(0).toString();
        QString line;
        line.reserve(lineWidth);
        // The class is padded to 14 but not cut, so a longer class name shifts the rest of the
        // line.
        line += lines.value(1).toString().leftJustified(14);
        line += QLatin1Char(' ');
        line += lines.value(2).toString().rightJustified(2);
        line += QLatin1Char(' ');
        line += lines.value(5).toString().leftJustified(7);
        line += QLatin1Char(' ');
        cellFilled.fill(false);
        double rowTotal = 0;
        do {
            const double amount = feesql::money(lines.value(4));
            // A later line of the same head shows in place of the earlier
            // one; both count in the totals.
            const auto column = columnOfHead.constFind(lines.value(3).toInt());
            // A head missing from ac_master gets no column and no column total, but still counts
            // in the row total and the grand total.
            if (column != columnOfHead.constEnd()) {
                // For example lines of 100 and then 50 for one head show 50 in its cell, while its
                // column total and the row total both grow by 150.
                cellAmounts[*column] = amount;
                cellFilled[*column] = true;
                columnTotals[*column] += amount;
            }
            rowTotal += amount;
            more = lines.next();
        } while (more && lines.value(0).toString() == receipt);
        for (int column = 0; column < headCount; ++column) {
            if (cellFilled.at(column))
                appendAmount(line, cellAmounts.at(column));
            else
                line.resize(line.size() + 12, QLatin1Char(' '));
        }
        appendAmount(line, rowTotal);
        grandTotal += rowTotal;
        report.lines << line;
    }

    report.lines << QString(ruleWidth, QLatin1Char('-'));
    QString total = QStringLiteral("  Total          :        ");
    // The total line lists the column totals in head order, then the grand total under the row
    // totals.
    for (const double amount : columnTotals)
        appendAmount(total, amount);
    appendAmount(total, grandTotal);
    report.lines << total;
    return report;
}

TextReport FeeRegisters::tcIssued(const DateRange &range) const
{
    TextReport report;
    report.lines << dateLine(QStringLiteral("Total Number of TC issued"), range);
    ColumnLayout layout;
    layout.captions = {QStringLiteral("AdmNo"), QStringLiteral("TcDate"),  QStringLiteral("Date Left"),
                       QStringLiteral("CL Code"), QStringLiteral("Name"), QStringLiteral("Section"),
                       QStringLiteral("RollNo")};
    layout.widths = {8, 10, -12, 10, 20, 5, 8};
    // The certificate dates are compared as dates.
    appendColumns(report, m_db,
                  QStringLiteral("SELECT Tcdata.AdmNo, Tcdata.TcDate, Tcdata.DtLeft, Studmast.ClCode, Studmast.Name, "
                                 "Studmast.Section, Studmast.RollNo FROM Tcdata    INNER JOIN Studmast    ON  "
                                 "(Tcdata.AdmNo = Studmast.StudID)  WHERE Tcdata.TcDate BETWEEN ? AND ?"),
                  {range.from, range.to}, layout, ReportStyle::Register);
    return report;
}

TextReport FeeRegisters::admissions(const DateRange &range) const
{
    TextReport report;
    report.lines << dateLine(QStringLiteral("Total Admission for"), range);
    ColumnLayout layout;
    layout.captions = {QStringLiteral("StudId"),  QStringLiteral("Name"), QStringLiteral("ClCode"),
                       QStringLiteral("Section"), QStringLiteral("DOB"),  QStringLiteral("Fname")};
    layout.widths = {8, 15, -6, 8, 12, 15};
    int rows = 0;
    if (!appendColumns(report, m_db,
                       QStringLiteral("SELECT StudID, Name, ClCode, Section, DOB, Fname FROM studmast where DOA "
                                      "between ? and ?"),
                       {range.from, range.to}, layout, ReportStyle::Register, &rows))
        return report;
    report.lines << QStringLiteral("Total Number of Student :") + QString::number(rows);
    return report;
}

TextReport FeeRegisters::classCollection(const DateRange &range, const QString &classDescr) const
{
    TextReport report;
    if (!checkClass(report, classDescr))
        return report;
    report.lines << dateLine(QStringLiteral("class wise Fee Collection report for"), range);
    QString sql = QStringLiteral(
        "SELECT Clmast.Descr,sum(Fee.FEE_AMT) amt  FROM Fee    INNER JOIN Studmast    ON  (Fee.StudID = "
        "Studmast.StudID)      INNER JOIN Clmast    ON  (Studmast.ClCode = Clmast.ClCode)  where fee.mr_date "
        "between ? and ?");
    QVariantList values{range.from, range.to};
    if (!classDescr.isEmpty()) {
        sql += QStringLiteral(" and Clmast.Descr = ?");
        values << classDescr;
    }
    sql += QStringLiteral(" group  BY Clmast.Descr");
    ColumnLayout layout;
    layout.captions = {QStringLiteral("Class"), QStringLiteral("Amount")};
    layout.widths = {15, -25};
    layout.totalColumns = {1};
    layout.amountFormat = {0};
    layout.totalWidths = {-40};
    appendColumns(report, m_db, sql, values, layout, ReportStyle::Register);
    return report;
}

} // namespace edvora
