/*
 * Runs the timetable editing screen's checks against ttable, subdet and classdet, appending report
 * lines to the caller's list. A shared helper prepares, binds in order and executes each
 * statement. The idle-period check works out its gaps in code from a set of busy slots.
 */
#include "timetable/logic/TimetableChecks.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// Values are bound by position in list order. The error falls back to the driver's general text
// when the server gave none, and is written only when a place for it is given.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok && error)
        *error = query.lastError().databaseText().isEmpty() ? query.lastError().text()
                                                            : query.lastError().databaseText();
    return ok;
}

} // namespace

bool TimetableChecks::duplicates(int days, int periods, int teachers, QStringList *lines, QString *error) const
{
    // One grouped statement gives what counting each of the teachers x days
    // x periods combinations would, in the same order.
    QSqlQuery query(m_db);
    // Bound in the order teachers, days, periods to match the three BETWEEN ranges; rows outside
    // them are never reported.
    if (!run(query,
             QStringLiteral("SELECT TEACHER, DAY, PERIOD FROM ttable "
                            "WHERE TEACHER BETWEEN 1 AND ? AND DAY BETWEEN 1 AND ? AND PERIOD BETWEEN 1 AND ? "
                            "GROUP BY TEACHER, DAY, PERIOD HAVING COUNT(*) >= 2 ORDER BY TEACHER, DAY, PERIOD"),
             {teachers, days, periods}, error))
        return false;
    while (query.next())
        lines->append(QStringLiteral("Duplicate for Teacher=%1 and day=%2 and period=%3")
                          .arg(query.value(0).toInt())
                          .arg(query.value(1).toInt())
                          .arg(query.value(2).toInt()));
    return true;
}

bool TimetableChecks::idlePeriods(int teacher, int days, int periods, QStringList *lines, QString *error) const
{
    QSqlQuery query(m_db);
    if (!run(query, QStringLiteral("SELECT DISTINCT DAY, PERIOD FROM ttable WHERE TEACHER = ?"), {teacher}, error))
        return false;
    QSet<QPair<int, int>> busy;
    while (query.next())
        busy.insert({query.value(0).toInt(), query.value(1).toInt()});
    // Walks day by day: with 2 days, 3 periods and only day 1 period 2 busy, the lines come out as
    // (1,1), (1,3), (2,1), (2,2), (2,3).
    for (int day = 1; day <= days; ++day)
        for (int period = 1; period <= periods; ++period)
            if (!busy.contains({day, period}))
                lines->append(QStringLiteral("Idle for day %1 Period %2").arg(day).arg(period));
    return true;
}

bool TimetableChecks::teachersFor(const QVariant &subjectId, const QString &subjectName, int classCode,
                                  QStringList *lines, QString *error) const
{
    QSqlQuery query(m_db);
    if (!run(query, QStringLiteral("SELECT COUNT(*) FROM subdet"), {}, error) || !query.next())
        return false;
    lines->append(QStringLiteral("Start") + query.value(0).toString());

    // Each teacher's first assignment of the subject, and whether its class
    // list holds the class.
    if (!run(query,
             QStringLiteral("SELECT t.DESCR, d.SLNO, "
                            "EXISTS (SELECT 1 FROM classdet c WHERE c.SLNO = d.SLNO AND c.CID = ?) "
                            "FROM teacher t LEFT JOIN subdet d ON d.SLNO = "
                            "(SELECT MIN(x.SLNO) FROM subdet x WHERE x.SID = ? AND x.TID = t.TID) "
                            "ORDER BY t.TID"),
             {classCode, subjectId}, error))
        return false;
    // classCode is bound first because the EXISTS in the select list comes before the subquery in
    // the join. A NULL SLNO comes from the LEFT JOIN for a teacher with no assignment of the
    // subject, and that teacher is skipped; EXISTS yields 1 when the class is listed.
    while (query.next()) {
        if (query.value(1).isNull())
            continue;
        lines->append(QStringLiteral("Subject") + subjectName);
        if (query.value(2).toInt() == 1)
            lines->append(QStringLiteral("Teacher found") + query.value(0).toString() + QStringLiteral("For the subject")
                          + subjectName);
    }
    return true;
}

} // namespace edvora
