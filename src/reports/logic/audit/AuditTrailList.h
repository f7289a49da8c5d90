#pragma once

#include "reports/logic/ReportData.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace edvora {

// The audit trail as the super user reads it: the rows of a span of days,
// optionally of one login id and one kind, oldest first. The list screen
// and "edvora-admin audit" both read it here, so the spreadsheet the
// command writes is the one the screen exports.
struct AuditFilter {
    QDate from;      // null: from the first row
    QDate to;        // null: up to the last row; the whole day is included
    QString loginId; // empty: every user
    QString kind;    // empty: every kind
};

namespace audittrail {

// The columns of the list, in order: the headings of the grid and the sheet.
QStringList fields();

// The kinds a row can have, for the filter's choice.
QStringList kinds();

bool load(QSqlDatabase db, const AuditFilter &filter, RowListData *rows, QString *error);

} // namespace audittrail
} // namespace edvora
