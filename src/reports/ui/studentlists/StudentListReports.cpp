/*
 * Sets up the page report for the chosen list and hands it to the report preview; if setup fails,
 * it shows the error and returns false.
 */
#include "StudentListReports.h"

#include "reports/logic/PageReport.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ScreenParts.h"

namespace edvora {

bool showStudentList(QWidget *parent, QSqlDatabase db, studentlists::List list)
{
    PageReport report;
    QString error;
    if (!studentlists::setUpReport(db, list, report, &error)) {
        reportsui::showError(parent, error);
        return false;
    }
    return showPageReport(parent, report);
}

} // namespace edvora
