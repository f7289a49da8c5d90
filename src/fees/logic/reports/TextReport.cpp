#include "fees/logic/reports/TextReport.h"

#include "core/LocaleFormats.h"
#include "fees/logic/FeeSql.h"
#include "format/TextFormat.h"

#include <QSqlQuery>

namespace edvora::textreport {

QString doubleWidthTitle(const QString &text)
{
    return QString(DoubleWidth) + CentreText(text, 40, QLatin1Char(' '));
}

QString dateLine(const QString &title, const DateRange &range)
{
    QString line = title + LocaleFormats::formatDate(range.from);
    if (range.to != range.from)
        line += QStringLiteral(" to ") + LocaleFormats::formatDate(range.to);
    return line;
}

bool appendColumns(TextReport &report, QSqlDatabase db, const QString &sql, const QVariantList &values,
                   const ColumnLayout &layout, ReportStyle style, int *rows)
{
    QSqlQuery query(db);
    QString error;
    if (!feesql::exec(query, sql, values, &error)) {
        report.error = error;
        return false;
    }
    if (rows)
        *rows = query.size();
    if (!ColumnReport(report.lines, query, layout, style, &error)) {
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
    if (found->toInt() > 0)
        return true;
    if (error)
        *error = QStringLiteral("There is no class \"%1\".").arg(caption);
    return false;
}

} // namespace edvora::textreport
