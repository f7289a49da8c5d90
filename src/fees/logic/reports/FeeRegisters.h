#pragma once

#include "fees/logic/reports/TextReport.h"

#include <QSqlDatabase>
#include <QString>

namespace edvora {

// The plain-text registers of the fee reports screen ("Reports"), line for
// line as its report area shows them and the text printer prints them. The
// class is a class description (clmast.DESCR) as the screen's drop-down shows
// it; empty means every class. An unknown class is refused with a message
// rather than giving an empty register that looks like no collection.
class FeeRegisters {
public:
    explicit FeeRegisters(QSqlDatabase db) : m_db(std::move(db)) {}

    // "&By Bus": every student who comes by school bus (any class).
    TextReport byBus() const;
    // "&Fee Collection": every receipt of the range, by class and section,
    // with the total of the fee amounts.
    TextReport feeCollection(const DateRange &range, const QString &classDescr = {}) const;
    // "F&reeShip Stud": the students of the free-ship category.
    TextReport freeship() const;
    // "&Fee HeadWise": one line per receipt, one column per fee head.
    TextReport headSeparation(const DateRange &range) const;
    // "&Tc Issued": transfer certificates dated in the range.
    TextReport tcIssued(const DateRange &range) const;
    // "Admission List": students admitted in the range.
    TextReport admissions(const DateRange &range) const;
    // "&Class": the collection of the range per class.
    TextReport classCollection(const DateRange &range, const QString &classDescr = {}) const;

private:
    bool checkClass(TextReport &report, const QString &classDescr) const;

    QSqlDatabase m_db;
};

} // namespace edvora
