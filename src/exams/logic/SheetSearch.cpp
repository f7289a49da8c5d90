/*
 * Builds the sheet-search statement from a grid column, a comparison and the text typed for it.
 * Column names pass through a fixed map to table fields, so only the six known fields reach the
 * SQL text, and the typed text is always bound as :text. setCondition and setOrder store pieces
 * that statement() appends to the fixed join, and reset clears them.
 */
#include "exams/logic/SheetSearch.h"

#include <QHash>

namespace edvora {

namespace {

// The columns as the grid names them, and where each comes from.
const QHash<QString, QString> &qualified()
{
    // Keys are upper case, and lookups upper-case the column they are given.
    static const QHash<QString, QString> columns{
        {QStringLiteral("SHEETID"), QStringLiteral("sht.SHEETID")},
        {QStringLiteral("EXMDESC"), QStringLiteral("xm.EXMDESC")},
        {QStringLiteral("EXMDATE"), QStringLiteral("xm.EXMDATE")},
        {QStringLiteral("CLCAPTION"), QStringLiteral("cls.CLCAPTION")},
        {QStringLiteral("SECTION"), QStringLiteral("sht.SECTION")},
        {QStringLiteral("SUBJDESC"), QStringLiteral("sbj.SUBJDESC")},
    };
    return columns;
}

} // namespace

QStringList SheetSearch::columns()
{
    return {QStringLiteral("SHEETID"),   QStringLiteral("EXMDESC"), QStringLiteral("EXMDATE"),
            QStringLiteral("CLCAPTION"), QStringLiteral("SECTION"), QStringLiteral("SUBJDESC")};
}

QStringList SheetSearch::criteria()
{
    return {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
            QStringLiteral("Like")};
}

bool SheetSearch::setCondition(const QString &column, const QString &criterion, const QString &text, QString *error)
{
    // An empty column removes the filter but keeps the order.
    if (column.isEmpty()) {
        m_condition.clear();
        m_values.clear();
        return true;
    }
    const QString field = qualified().value(column.toUpper());
    // An unknown column or criterion leaves the earlier condition in place. error must not be
    // null.
    if (field.isEmpty() || !criteria().contains(criterion, Qt::CaseInsensitive)) {
        *error = QStringLiteral("Invalid Expression");
        return false;
    }
    if (criterion.compare(QStringLiteral("Like"), Qt::CaseInsensitive) == 0) {
        // The field is cast to 30 characters and upper-cased, and the text is upper-cased and
        // wrapped in %. So "ab" becomes "%AB%" and matches anywhere, whatever the case.
        m_condition = QStringLiteral(" WHERE UPPER(CAST(%1 AS CHAR(30))) LIKE :text").arg(field);
        m_values = {QStringLiteral("%") + text.toUpper() + QStringLiteral("%")};
    } else {
        m_condition = QStringLiteral(" WHERE %1 %2 :text").arg(field, criterion);
        m_values = {text};
    }
    return true;
}

bool SheetSearch::setOrder(const QString &column)
{
    const QString field = qualified().value(column.toUpper());
    // An unknown column leaves the earlier order in place.
    if (field.isEmpty())
        return false;
    m_order = QStringLiteral(" ORDER BY ") + field;
    return true;
}

void SheetSearch::reset()
{
    m_condition.clear();
    m_values.clear();
    m_order.clear();
}

QString SheetSearch::statement() const
{
    // The condition comes before the order. With neither, every sheet is listed in the server's
    // own order.
    return QStringLiteral("SELECT sht.SHEETID, xm.EXMDESC, xm.EXMDATE, cls.CLCAPTION, sht.SECTION, sbj.SUBJDESC"
                          " FROM sheet sht"
                          " INNER JOIN exmmast xm ON xm.EXMID = sht.EXMID"
                          " INNER JOIN clmast cls ON cls.CLCODE = sht.CLCODE"
                          " INNER JOIN exsubmast sbj ON sbj.SUBJID = sht.SUBID")
           + m_condition + m_order;
}

} // namespace edvora
