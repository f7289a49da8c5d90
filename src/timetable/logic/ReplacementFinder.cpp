/*
 * Builds the report lines of a replacement search in two steps: the first query fixes the
 * timetabled teacher and subject of the given day, period and class, and the second lists the
 * other teachers who may take that slot. Both steps append to *lines, so a failure in the second
 * leaves the header lines already added.
 */
#include "timetable/logic/ReplacementFinder.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

bool ReplacementFinder::search(int day, int period, int classCode, QStringList *lines, QString *error) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT t.TEACHER, t.SID, tc.DESCR, c.DESCR, t.PERIOD FROM ttable t "
                                 "LEFT JOIN teacher tc ON tc.TID = t.TEACHER LEFT JOIN clmast c ON c.CLCODE = t.CCODE "
                                 "WHERE t.PERIOD = ? AND t.DAY = ? AND t.CCODE = ? ORDER BY t.SLNO LIMIT 1"));
    query.addBindValue(period);
    query.addBindValue(day);
    query.addBindValue(classCode);
    if (!query.exec()) {
        *error = query.lastError().databaseText();
        return false;
    }
    // No timetable row for the slot is not an error: the pane just shows the nobody-free message.
    if (!query.next()) {
        lines->append(QString::fromLatin1(NobodyFreeMessage));
        return true;
    }
    // Kept as variants so a NULL teacher or subject is bound as NULL in the second query.
    const QVariant slotTeacher = query.value(0);
    const QVariant subject = query.value(1);
    *lines << QStringLiteral("Replacement Found for   :") << QStringLiteral("------------------------") << QString()
           << QStringLiteral("Name of the teacher     : ") + query.value(2).toString()
           << QStringLiteral("Class Description       : ") + query.value(3).toString()
           << QStringLiteral("Period                  : ") + query.value(4).toString() << QString()
           << QStringLiteral("Details of Replacements :") << QStringLiteral("-----------------------------")
           << QString();

    // Each other teacher's first assignment of the subject, when its class
    // list holds the class and the teacher is not busy in the period.
    query.prepare(QStringLiteral(
        "SELECT tc.DESCR, s.DESCR FROM teacher tc "
        "JOIN subdet d ON d.SLNO = (SELECT MIN(x.SLNO) FROM subdet x WHERE x.SID = ? AND x.TID = tc.TID) "
        "LEFT JOIN submast s ON s.SID = d.SID "
        "WHERE NOT (tc.TID <=> ?) "
        "AND EXISTS (SELECT 1 FROM classdet c WHERE c.SLNO = d.SLNO AND c.CID = ?) "
        "AND NOT EXISTS (SELECT 1 FROM ttable b WHERE b.PERIOD = ? AND b.DAY = ? AND b.TEACHER = tc.TID) "
        "ORDER BY tc.TID"));
    // Bound in placeholder order: the subject for the MIN(SLNO) lookup, the slot's teacher for the
    // null-safe <=> exclusion, then class, period and day.
    for (const QVariant &value : {subject, slotTeacher, QVariant(classCode), QVariant(period), QVariant(day)})
        query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError().databaseText();
        return false;
    }
    bool found = false;
    while (query.next()) {
        found = true;
        *lines << QStringLiteral("Name of the Teacher     : ") + query.value(0).toString()
               << QStringLiteral("Subject                 : ") + query.value(1).toString() << QString();
    }
    // An empty result after the header still ends in the nobody-free line.
    if (!found)
        lines->append(QString::fromLatin1(NobodyFreeMessage));
    return true;
}

} // namespace edvora
