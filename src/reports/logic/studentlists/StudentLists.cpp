/*
 * Reads one of two fixed student lists with a statement that binds no values, and loads the
 * matching built-in layout. read names each field after its result column, so the rows carry the
 * statement's column names and aliases. setUpReport reads before loading the layout, so a query
 * failure returns before the report is touched.
 */
#include "StudentLists.h"

#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"
#include "reports/logic/common/SqlWork.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora::studentlists {

QString dataName(List list)
{
    return list == List::HouseWise ? QStringLiteral("Qrhouse") : QStringLiteral("Qrytotalstud");
}

bool read(QSqlDatabase db, List list, RowListData *rows, QString *error)
{
    // Every student row for the houses (whatever his category; students
    // without a house form one group); only those on the roll for the totals.
    const QString sql = list == List::HouseWise
        ? QStringLiteral("SELECT Name, ClCode, RollNo, Section, DOB, Fname, Sex, LAddr, IFNULL(House, '') House "
                         "FROM studmast ORDER BY House, ClCode, Section, RollNo, Name")
        : QStringLiteral("SELECT c.DESCR Cldesc, s.Section, s.StudID, s.Name, s.RollNo, s.Fname, s.DOB, s.LAddr, "
                         "s.CASTE, s.DOA, s.Sex FROM studmast s INNER JOIN clmast c ON s.ClCode = c.ClCode "
                         "WHERE s.CatCode <> 0 ORDER BY Cldesc, s.Section, s.StudID");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!reportsql::run(query, sql, {}, error))
        return false;
    QStringList fields;
    // For the house list, the IFNULL alias keeps this field named House.
    for (int i = 0; i < query.record().count(); ++i)
        fields << query.record().fieldName(i);
    *rows = RowListData(fields, {});
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i)
            row << query.value(i);
        rows->appendRow(row);
    }
    return true;
}

bool setUpReport(QSqlDatabase db, List list, PageReport &report, QString *error)
{
    auto rows = std::make_shared<RowListData>();
    if (!read(db, list, rows.get(), error))
        return false;
    const char *layout = list == List::HouseWise ? BuiltinReports::HouseWiseList : BuiltinReports::ClassSectionTotals;
    if (!report.loadBuiltin(QString::fromLatin1(layout))) {
        *error = report.error();
        return false;
    }
    // The rows are shared with the report under the list's data name; nothing is given to the
    // report when reading or loading fails.
    report.setData(dataName(list), std::move(rows));
    return true;
}

} // namespace edvora::studentlists
