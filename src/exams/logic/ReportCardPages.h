#pragma once

#include <QSqlDatabase>
#include <QString>

namespace edvora {

class PageReport;

// The page reports of the report screen: the graphical report cards of a
// class (template "frxStudcard.fr3") and the class master sheet
// ("frxMastsheet.fr3"). Both read the marks of the selected examinations;
// class and section are bound values.
//
// The card template reads the students as "frxDBstudlist", their subject
// groups as "frxDBSubgroup", marks as "frxDBMarks" and grades as
// "frxDBMarksGrd"; the band "ddAcad" (the marks table) shows only when the
// first student has marks. The master sheet reads "frxDBMsheet". Both get
// the selected examinations as the variable "colhead".
namespace ReportCardPages {

inline constexpr char CardTemplate[] = "frxStudcard.fr3";
inline constexpr char MasterSheetTemplate[] = "frxMastsheet.fr3";

// The selected examinations, each left-aligned in 18, the whole in 70.
bool examHeading(QSqlDatabase db, QString *heading, QString *error);

// An empty section takes every section of the class.
bool fillCards(PageReport &report, QSqlDatabase db, int classCode, const QString &section, QString *error);
bool fillMasterSheet(PageReport &report, QSqlDatabase db, int classCode, const QString &section, QString *error);

} // namespace ReportCardPages

} // namespace edvora
