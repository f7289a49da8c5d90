#pragma once

#include "fees/logic/reports/TextReport.h"

#include <QSqlDatabase>
#include <QString>

namespace edvora {

// The plain-text statements of the "Other Reports" screen, each headed by
// the school's name in double width and (except the yearly payroll) its
// title with the dates:
//   income        every receipt of the range with its late fee;
//   items         the amount collected per fee head;
//   bank          the cheques received (with a known bank and branch);
//   feeStatement  the collection per student, class by class;
//   salary        the salaries paid in the range (payroll tables);
//   yearlyPayroll every employee's pay: DA 45 % of basic, HRA 200, PF 12 %
//                 of basic + DA up to 780.
class FeeStatements {
public:
    FeeStatements(QSqlDatabase db, QString schoolName) : m_db(std::move(db)), m_school(std::move(schoolName)) {}

    TextReport income(const DateRange &range) const;
    TextReport items(const DateRange &range) const;
    TextReport bank(const DateRange &range) const;
    TextReport feeStatement(const DateRange &range) const;
    TextReport salary(const DateRange &range) const;
    TextReport yearlyPayroll() const;

private:
    TextReport statement(const QString &title, const DateRange &range, const QString &sql,
                         const ColumnLayout &layout) const;
    TextReport headed() const;

    QSqlDatabase m_db;
    QString m_school;
};

} // namespace edvora
