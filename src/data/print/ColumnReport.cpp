#include "print/ColumnReport.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "core/Variants.h"
#include "format/TextFormat.h"

#include <QHash>
#include <QLocale>
#include <QMetaType>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace edvora {

// ---------------------------------------------------------------------------
// Row sources

SqlReportRows::SqlReportRows(QSqlQuery &query) : m_query(query)
{
    // Screens hand over a query straight after exec(), which sits before its
    // first row; step onto it so that "current row" means the same for both.
    if (m_query.isActive() && m_query.at() == QSql::BeforeFirstRow)
        m_query.next();
}

int SqlReportRows::columnCount() const
{
    return m_query.record().count();
}

QString SqlReportRows::columnName(int column) const
{
    return m_query.record().fieldName(column);
}

bool SqlReportRows::onRow() const
{
    return m_query.isValid();
}

QVariant SqlReportRows::value(int column) const
{
    return m_query.value(column);
}

bool SqlReportRows::next()
{
    return m_query.next();
}

QString SqlReportRows::error() const
{
    const QSqlError e = m_query.lastError();
    return e.type() == QSqlError::NoError ? QString() : e.text();
}

ListReportRows::ListReportRows(QStringList columnNames, QList<QVariantList> rows)
    : m_names(std::move(columnNames)), m_rows(std::move(rows))
{
}

QVariant ListReportRows::value(int column) const
{
    return onRow() ? m_rows.at(m_row).value(column) : QVariant();
}

bool ListReportRows::next()
{
    if (m_row < m_rows.size())
        ++m_row;
    return onRow();
}

// ---------------------------------------------------------------------------
// The report

namespace {

// The time as the heading prints it: the computer's time format with seconds,
// without the time zone the long format of some locales carries.
QString longTime(const QTime &time)
{
    QString format = LocaleFormats::shortTimeFormat();
    if (!format.contains(QLatin1Char('s'))) {
        static const QRegularExpression minutes(QStringLiteral("(mm?)"));
        const QRegularExpressionMatch m = minutes.match(format);
        if (m.hasMatch())
            format.insert(m.capturedEnd(), QStringLiteral(":ss"));
    }
    return QLocale().toString(time, format);
}

bool isBlank(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// Dates in the computer's short format. A year's register has tens of
// thousands of dated rows but only a few hundred different days, so each
// day is formatted once per report.
class DateText {
public:
    DateText() : m_format(LocaleFormats::shortDateFormat()) {}
    QString operator()(const QDate &date) const
    {
        if (!date.isValid())
            return {};
        auto known = m_days.constFind(date.toJulianDay());
        if (known == m_days.constEnd())
            known = m_days.insert(date.toJulianDay(), m_locale.toString(date, m_format));
        return *known;
    }

private:
    QLocale m_locale;
    QString m_format;
    mutable QHash<qint64, QString> m_days;
};

// The text of a value as a data grid would show it.
QString cellText(const QVariant &value, const DateText &dateText)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return longTime(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        if (at.time() == QTime(0, 0))
            return dateText(at.date());
        return dateText(at.date()) + QLatin1Char(' ') + longTime(at.time());
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// A value read as a number; blank counts as 0, anything else that is not a
// number gives nothing.
std::optional<double> numberOf(const QVariant &value)
{
    if (isBlank(value))
        return 0.0;
    if (isNumericType(value))
        return value.toDouble();
    // Amounts reach us as the server's text ("1234.60"), always with a point.
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Whole rupees followed by a literal ".00": 1234.6 prints as "1235.00".
// Halves round away from zero, as a cashier would.
QString wholeRupees(double amount)
{
    return QString::number(std::round(amount) + 0.0, 'f', 0) + QStringLiteral(".00");
}

// The shortest general form, up to 15 significant digits: 1234.6, 250, 0.3.
QString generalNumber(double number)
{
    return QString::number(number + 0.0, 'g', 15);
}

// PadText appended in place: a register lays out tens of thousands of
// lines, and the line, reserved once, takes each cell without a temporary.
void appendPadded(QString &line, const QString &text, int width)
{
    const qsizetype w = std::abs(width);
    const qsizetype fill = w - text.size();
    if (fill <= 0) {
        line += text;
    } else if (width > 0) {
        line += text;
        line.resize(line.size() + fill, QLatin1Char(' '));
    } else {
        line.resize(line.size() + fill, QLatin1Char(' '));
        line += text;
        line += QLatin1Char(' ');
    }
}

void fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

} // namespace

bool ColumnReport(QStringList &target, ReportRowSource &rows, const ColumnLayout &layout,
                  ReportStyle style, QString *error)
{
    const int columns = rows.columnCount();
    if (layout.widths.size() < columns) {
        fail(error, QStringLiteral("%1 column widths for %2 columns").arg(layout.widths.size()).arg(columns));
        return false;
    }
    const bool withTotals = !layout.totalColumns.isEmpty() && layout.totalColumns.first() != 0;
    for (const int column : layout.totalColumns) {
        if (column < 0 || column >= columns) {
            fail(error, QStringLiteral("no column %1 to total").arg(column));
            return false;
        }
    }
    QList<int> totalWidths = layout.totalWidths;
    const bool computeTotalWidths = totalWidths.isEmpty() || totalWidths.first() == 0;
    if (withTotals && !computeTotalWidths && totalWidths.size() < layout.totalColumns.size()) {
        fail(error, QStringLiteral("%1 total widths for %2 totals")
                        .arg(totalWidths.size()).arg(layout.totalColumns.size()));
        return false;
    }

    // Columns printed as whole rupees: those named through a position of
    // totalColumns in amountFormat.
    QList<bool> wholeRupeeColumn(columns, false);
    QList<bool> wholeRupeeTotal(layout.totalColumns.size(), false);
    for (const int k : layout.amountFormat) {
        if (k < 0 || k >= layout.totalColumns.size())
            continue;
        wholeRupeeColumn[layout.totalColumns.at(k)] = true;
        wholeRupeeTotal[k] = true;
    }

    QList<double> totals(layout.totalColumns.size(), 0.0);
    const DateText dateText;

    const QDateTime printedAt = Clock::current().now();
    target << QStringLiteral("Report printed on :   ") + LocaleFormats::formatDate(printedAt.date())
                  + QStringLiteral("  at :  ") + longTime(printedAt.time());
    target << QString();
    if (style == ReportStyle::Register)
        target << QString();

    QString captionLine = QStringLiteral("Sl. ");
    QString ruleLine = QStringLiteral("~~~~");
    for (int i = 0; i < columns; ++i) {
        QString caption = layout.captions.value(i);
        if (caption.isEmpty())
            caption = rows.columnName(i);
        captionLine += PadText(caption, layout.widths.at(i), QLatin1Char(' '));
        ruleLine += RepeatChar(QLatin1Char('~'), layout.widths.at(i));
    }
    target << captionLine << ruleLine;

    // Each row's values are read once, for its line and for the totals.
    QVariantList values(columns);
    qsizetype lineWidth = 4;
    for (int i = 0; i < columns; ++i)
        lineWidth += std::abs(layout.widths.at(i)) + 1;

    for (int n = 1; rows.onRow(); ++n) {
        for (int i = 0; i < columns; ++i)
            values[i] = rows.value(i);
        // "%3d ": the row number right-aligned in 3, then a blank.
        QString line;
        line.reserve(lineWidth);
        line += QString::number(n).rightJustified(3);
        line += QLatin1Char(' ');
        for (int i = 0; i < columns; ++i) {
            if (layout.widths.at(i) == 0)
                continue;
            const QVariant &value = values.at(i);
            QString text;
            if (wholeRupeeColumn.at(i) && !isBlank(value)) {
                const std::optional<double> amount = numberOf(value);
                if (!amount) {
                    fail(error, QStringLiteral("row %1: \"%2\" in column %3 is not a number")
                                    .arg(n).arg(value.toString(), rows.columnName(i)));
                    return false;
                }
                text = wholeRupees(*amount);
            } else {
                text = cellText(value, dateText);
            }
            appendPadded(line, text, layout.widths.at(i));
        }
        target << line;

        if (withTotals) {
            for (qsizetype j = 0; j < layout.totalColumns.size(); ++j) {
                const int column = layout.totalColumns.at(j);
                const QVariant &value = values.at(column);
                const std::optional<double> amount = numberOf(value);
                if (!amount) {
                    fail(error, QStringLiteral("row %1: \"%2\" in column %3 is not a number")
                                    .arg(n).arg(value.toString(), rows.columnName(column)));
                    return false;
                }
                totals[j] += *amount;
            }
        }

        if (!rows.next() && !rows.error().isEmpty()) {
            fail(error, rows.error());
            return false;
        }
    }

    target << ruleLine;

    if (!withTotals)
        return true;

    if (computeTotalWidths) {
        // Each total is placed by the widths of the columns up to its own;
        // the odd arithmetic is the long-standing layout of these reports.
        totalWidths = QList<int>(layout.totalColumns.size(), 0);
        int placed = 0;
        for (qsizetype j = 0; j < layout.totalColumns.size(); ++j) {
            int upToColumn = 0;
            for (int i = 0; i <= layout.totalColumns.at(j); ++i)
                upToColumn += std::abs(layout.widths.at(i));
            totalWidths[j] = (j == 0 ? 9 : placed) - upToColumn;
            placed += std::abs(totalWidths.at(j));
        }
    }

    QString totalLine = style == ReportStyle::Register ? QStringLiteral("Total : ")
                                                       : QStringLiteral("  Total : ");
    for (qsizetype j = 0; j < layout.totalColumns.size(); ++j) {
        const QString cell = wholeRupeeTotal.at(j) ? wholeRupees(totals.at(j)) : generalNumber(totals.at(j));
        totalLine += PadText(cell, totalWidths.at(j), QLatin1Char(' '));
    }
    target << totalLine;
    return true;
}

bool ColumnReport(QStringList &target, QSqlQuery &query, const ColumnLayout &layout, ReportStyle style,
                  QString *error)
{
    if (!query.isActive()) {
        fail(error, query.lastError().text());
        return false;
    }
    SqlReportRows rows(query);
    if (!rows.error().isEmpty() && !rows.onRow()) {
        fail(error, rows.error());
        return false;
    }
    return ColumnReport(target, rows, layout, style, error);
}

} // namespace edvora
