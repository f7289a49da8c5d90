/*
 * Maps each short report name to one call on FeeRegisters or FeeStatements, both built over the
 * same connection on every run. The name list, the class test and the dispatch in run use the same
 * spellings. An unknown name gives a report with no lines and only the error set.
 */
#include "fees/logic/reports/TextReportCatalogue.h"

#include "fees/logic/reports/FeeRegisters.h"
#include "fees/logic/reports/FeeStatements.h"

namespace edvora {

QStringList TextReportCatalogue::names()
{
    // The order follows the header: the fee reports screen's registers first, then the statements.
    // exists() searches this list on every call.
    return {QStringLiteral("by-bus"),     QStringLiteral("fee-collection"),   QStringLiteral("freeship"),
            QStringLiteral("head-separation"), QStringLiteral("tc-issued"), QStringLiteral("admissions"),
            QStringLiteral("class-collection"), QStringLiteral("income"),   QStringLiteral("items"),
            QStringLiteral("bank"),       QStringLiteral("fee-statement"),    QStringLiteral("salary"),
            QStringLiteral("yearly-payroll")};
}

bool TextReportCatalogue::takesClass(const QString &name)
{
    // Only these two reports receive the class description from the request; the others never read
    // it.
    return name == QLatin1String("fee-collection") || name == QLatin1String("class-collection");
}

TextReport TextReportCatalogue::run(QSqlDatabase db, const QString &name, const Request &request)
{
    // Both objects are built even when only one of them is called. The school name reaches only
    // the statements.
    const FeeRegisters registers(db);
    const FeeStatements statements(db, request.schoolName);
    const DateRange &range = request.range;
    if (name == QLatin1String("by-bus"))
        return registers.byBus();
    if (name == QLatin1String("fee-collection"))
        return registers.feeCollection(range, request.classDescr);
    if (name == QLatin1String("freeship"))
        return registers.freeship();
    if (name == QLatin1String("head-separation"))
        return registers.headSeparation(range);
    if (name == QLatin1String("tc-issued"))
        return registers.tcIssued(range);
    if (name == QLatin1String("admissions"))
        return registers.admissions(range);
    if (name == QLatin1String("class-collection"))
        return registers.classCollection(range, request.classDescr);
    if (name == QLatin1String("income"))
        return statements.income(range);
    if (name == QLatin1String("items"))
        return statements.items(range);
    if (name == QLatin1String("bank"))
        return statements.bank(range);
    if (name == QLatin1String("fee-statement"))
        return statements.feeStatement(range);
    if (name == QLatin1String("salary"))
        return statements.salary(range);
    if (name == QLatin1String("yearly-payroll"))
        return statements.yearlyPayroll();
    TextReport unknown;
    unknown.error = QStringLiteral("There is no report \"%1\".").arg(name);
    return unknown;
}

} // namespace edvora
