#pragma once

#include "print/ColumnReport.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace edvora {

// A plain-text register or statement as the report area shows it and the
// text printer prints it. When the report could not be finished, `error`
// holds the message for the user and `lines` what was written until then
// (it stays on screen and can still be printed).
struct TextReport {
    QStringList lines;
    QString error;

    bool ok() const { return error.isEmpty(); }
    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// The days a report covers, both ends included.
struct DateRange {
    QDate from;
    QDate to;
};

namespace textreport {

// The character that puts the line printer into double width for the rest
// of the line.
inline constexpr QChar DoubleWidth{14};

// A title for the double-width line: code 14 and the text centred in 40.
QString doubleWidthTitle(const QString &text);

// The title followed by the first date and, for more than one day, " to "
// and the last date (short date format). The title carries its own blank.
QString dateLine(const QString &title, const DateRange &range);

// Runs the statement with its values bound and lays out every row with
// ColumnReport. On a database error the report gets the server's message,
// when the layout fails the message "Error". `rows` receives the number of
// rows read. False on failure.
bool appendColumns(TextReport &report, QSqlDatabase db, const QString &sql, const QVariantList &values,
                   const ColumnLayout &layout, ReportStyle style, int *rows = nullptr);

// Checks a class caption the user typed or chose against clmast (DESCR, or
// CLCAPTION with byCaption). False with a message naming it when there is no
// such class.
bool classExists(QSqlDatabase db, const QString &caption, bool byCaption, QString *error);

} // namespace textreport
} // namespace edvora
