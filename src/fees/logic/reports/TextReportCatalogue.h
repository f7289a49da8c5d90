#pragma once

#include "fees/logic/reports/TextReport.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace edvora {

// Every plain-text register and statement by a short name, for the admin
// tool and the benchmark: the same classes the screens call, so a report
// run from a script is line for line what the screen shows.
//
//   by-bus, fee-collection, freeship, head-separation, tc-issued,
//   admissions, class-collection       the fee reports screen
//   income, items, bank, fee-statement,
//   salary, yearly-payroll             the other-reports screen
class TextReportCatalogue {
public:
    struct Request {
        DateRange range;
        QString classDescr;  // fee-collection and class-collection only
        QString schoolName;  // heading of the statements
    };

    static QStringList names();
    static bool exists(const QString &name) { return names().contains(name); }
    // Whether the report reads the chosen class.
    static bool takesClass(const QString &name);

    static TextReport run(QSqlDatabase db, const QString &name, const Request &request);
};

} // namespace edvora
