#pragma once

#include "reports/logic/ReportData.h"

#include <QString>
#include <QStringList>

namespace edvora {

// The spreadsheet export of the ad-hoc reports and the class list: one
// sheet, the field names as headings in row 1, one row per result row, every
// value written as text (dates in the short date format). Column A is left
// blank (the grid's narrow leading column) and the fields start at B.
namespace xlsxexport {

inline QString filter() { return QStringLiteral("Excel files (*.xlsx)"); }
inline QString successMessage() { return QStringLiteral("File exported successfully"); }

// The letters of a column counted from 1: 1 "A", 26 "Z", 27 "AA", 31 "AE", 52 "AZ".
QString columnLetters(int column);

// The file name with ".xlsx" added when it has no extension.
QString withExtension(const QString &path);

// Writes the data; false and a message when the file cannot be written.
bool write(const QString &path, const ReportData &data, const QStringList &fields, QString *error);

} // namespace xlsxexport
} // namespace edvora
