/*
 * Writes report rows to one-sheet .xlsx files through libxlsxwriter. Headings go in row 0 and data
 * starts at row 1, with fields from column index 1 so that column A stays empty. write looks up
 * each requested field's data index once and turns every value into text with cellText. It then
 * sends every cell through a single lambda that stops writing after the first library error. Once
 * the workbook exists it is always closed, and a write error is reported ahead of a close error.
 */
#include "XlsxExport.h"

#include "core/LocaleFormats.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

namespace edvora::xlsxexport {

// Counts in base 26 with no zero digit. For 28: (27 % 26) = 1 gives 'B' and column becomes 27 / 26
// = 1; then 0 gives 'A' and column becomes 0, so the result is "AB". Zero or a negative number
// gives an empty string.
QString columnLetters(int column)
{
    QString letters;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.prepend(QChar('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

QString withExtension(const QString &path)
{
    // The suffix is taken from the file name, so "report.csv" stays as it is and only "report"
    // becomes "report.xlsx".
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".xlsx") : path;
}

namespace {

QString cellText(const QVariant &value)
{
    // A null value becomes empty text, which put skips, so no cell is created for it.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return LocaleFormats::formatDate(value.toDate());
    case QMetaType::QDateTime:
        return LocaleFormats::formatDate(value.toDateTime().date()) + QLatin1Char(' ') + LocaleFormats::formatTime(value.toDateTime().time());
    case QMetaType::QByteArray:
        return {}; // pictures are not exported
    default:
        return value.toString();
    }
}

} // namespace

bool write(const QString &path, const ReportData &data, const QStringList &fields, QString *error)
{
    const QByteArray file = QFile::encodeName(withExtension(path));
    lxw_workbook_options options{};
    // In constant-memory mode each row is flushed when a later row is started, so cells must
    // arrive row by row in ascending order. The loops below keep that order.
    options.constant_memory = LXW_TRUE; // rows go to disk as written: any size of result
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook) {
        *error = QStringLiteral("Cannot create %1").arg(withExtension(path));
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_error status = LXW_NO_ERROR;
    // Empty text writes nothing, and after the first failed write every later call does nothing,
    // so status keeps the first error.
    auto put = [&](int row, int column, const QString &text) {
        if (text.isEmpty() || status != LXW_NO_ERROR)
            return;
        status = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), nullptr);
    };
    QVector<int> indexes;
    for (int i = 0; i < fields.size(); ++i) {
        put(0, i + 1, fields[i]);
        // An unknown field gets a negative index, and its column is left blank under its heading.
        indexes << data.fieldIndex(fields[i]);
    }
    for (int row = 0; row < data.rowCount() && status == LXW_NO_ERROR; ++row)
        for (int i = 0; i < fields.size(); ++i)
            put(row + 1, i + 1, indexes[i] < 0 ? QString() : cellText(data.value(row, indexes[i])));
    // The workbook is closed even after a failed write so that it is released. The write error, if
    // any, wins over the close result.
    const lxw_error closed = workbook_close(workbook);
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR) {
        *error = QStringLiteral("Cannot write %1: %2").arg(withExtension(path), QString::fromUtf8(lxw_strerror(status)));
        return false;
    }
    return true;
}

} // namespace edvora::xlsxexport
