/*
 * Shared pieces of the plain-text reports: the double-width title, the date line, streaming a
 * statement's rows into a ColumnReport layout while counting the rows read, and checking that a
 * class exists in clmast.
 */
#include "fees/logic/reports/TextReport.h"

#include "core/LocaleFormats.h"
#include "fees/logic/FeeSql.h"
#include "format/TextFormat.h"

#include <QSqlQuery>

namespace edvora::textreport {

QString doubleWidthTitle(const QString &text)
{
    // The code-14 character comes first, followed by the text centred in 40 characters and padded
    // with blanks.
    return QString(DoubleWidth) + CentreText(text, 40, QLatin1Char(' '));
}

QString dateLine(const QString &title, const DateRange &range)
{
    QString line = title + LocaleFormats::formatDate(range.from);
    // A one-day range prints a single date.
    if (range.to != range.from)
        line += QStringLiteral(" to ") + LocaleFormats::formatDate(range.to);
    return line;
}

namespace {

// The rows of a query read once from start to end, counting them as they
// go by.
class CountedRows final : public ReportRowSource {
public:
    // The row source may already stand on its first row when built, which counts as 1. Each
    // successful next adds one more, so the count equals the rows handed to the layout.
    explicit CountedRows(QSqlQuery &query) : m_rows(query), m_count(m_rows.onRow() ? 1 : 0) {}

    int count() const { return m_count; }
    int columnCount() const override { return m_rows.columnCount(); }
    QString columnName(int column) const override { return m_rows.columnName(column); }
    bool onRow() const override { return m_rows.onRow(); }
    QVariant value(int column) const override { return m_rows.value(column); }
    bool next() override
    {
        const bool more = m_rows.next();
        m_count += more ? 1 : 0;
        return more;
    }
    QString error() const override { return m_rows.error(); }

private:
    SqlReportRows m_rows;
    int m_count;
};

} // namespace

bool appendColumns(TextReport &report, QSqlDatabase db, const QString &sql, const QVariantList &values,
                   const ColumnLayout &layout, ReportStyle style, int *rows)
{
    // Rows stream from the server as they are laid out instead of being
    // held twice: a year's register runs to tens of thousands of lines.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString error;
    if (!feesql::exec(query, sql, values, &error)) {
        report.error = error;
        return false;
    }
    CountedRows counted(query);
    // A row-source error is fatal here only when no row could be read.
    if (!counted.error().isEmpty() && !counted.onRow()) {
        report.error = counted.error();
        return false;
    }
    const bool laidOut = ColumnReport(report.lines, counted, layout, style, &error);
    // The count is handed back even when the layout fails, covering the rows read so far.
    if (rows)
        *rows = counted.count();
    if (!laidOut) {
        report.error = QString::fromLatin1(ColumnReportFailedMessage);
        return false;
    }
    return true;
}

bool classExists(QSqlDatabase db, const QString &caption, bool byCaption, QString *error)
{
    const QString sql = byCaption ? QStringLiteral("SELECT COUNT(*) FROM clmast WHERE CLCAPTION = ?")
                                  : QStringLiteral("SELECT COUNT(*) FROM clmast WHERE DESCR = ?");
    const std::optional<QVariant> found = feesql::scalar(db, sql, {caption}, error);
    if (!found)
        return false;
    // Any count above zero is enough; duplicate captions are not told apart.
    if (found->toInt() > 0)
        return true;
    if (error)
        *error = QStringLiteral("There is no class \"%1\".").arg(caption);
    return false;
}

} // namespace edvora::textreport
