#pragma once

#include "reports/logic/ReportData.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace edvora {

class PageReport;

// The two fixed student lists of the main menu: every student by house
// ("HouseWise List") and the students on the roll by class and section with
// their numbers ("&Total Student").
namespace studentlists {

enum class List { HouseWise, ClassSectionTotals };

// Reads the list's rows and loads its layout into the report.
bool setUpReport(QSqlDatabase db, List list, PageReport &report, QString *error);

// The rows alone (data name "Qrhouse" or "Qrytotalstud").
bool read(QSqlDatabase db, List list, RowListData *rows, QString *error);
QString dataName(List list);

} // namespace studentlists
} // namespace edvora
