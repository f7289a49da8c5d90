#pragma once

#include "reports/logic/studentlists/StudentLists.h"

class QWidget;

namespace edvora {

// "HouseWise List" and "&Total Student": reads the list and shows it in the
// report preview, from which it is printed; a database error is shown
// instead. The data goes with the preview.
bool showStudentList(QWidget *parent, QSqlDatabase db, studentlists::List list);

} // namespace edvora
