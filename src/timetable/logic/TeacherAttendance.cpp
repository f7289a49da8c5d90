/*
 * Backs the teacher absence screen: a tabsent dataset with each teacher's name looked up from
 * teacher.DESCR, bulk updates of teacher.ABS, and a free-teacher search. The search reads the 'A'
 * and 'P' marks, so it reflects tabsent only after markAbsent has copied it into them.
 */
#include "timetable/logic/TeacherAttendance.h"

#include "core/Clock.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// Forward-only is set before prepare; the day is bound only when it is positive, so callers pass 0
// for statements without a placeholder.
bool exec(QSqlQuery &query, const QString &sql, int day, QString *error)
{
    query.setForwardOnly(true);
    query.prepare(sql);
    if (day > 0)
        query.addBindValue(day);
    if (query.exec())
        return true;
    *error = query.lastError().databaseText();
    return false;
}

} // namespace

TeacherAttendance::TeacherAttendance(QSqlDatabase db) : m_db(db), m_absent(std::make_unique<Dataset>(db))
{
    Dataset &ds = *m_absent;
    ds.setTable(QStringLiteral("tabsent"));
    ds.setOrderBy(QStringLiteral("SLNO"));
    ds.addLookupField(QStringLiteral("tname"), QStringLiteral("TID"), QStringLiteral("teacher"), QStringLiteral("TID"),
                      QStringLiteral("DESCR"));
    ds.setDisplayLabel(QStringLiteral("tname"), QStringLiteral("Teacher name"));
    // Each newly inserted row is dated today by the shared clock.
    ds.afterInsert = [](Dataset &row) { row.setValue(QStringLiteral("DTE"), Clock::current().today()); };
}

TeacherAttendance::~TeacherAttendance() = default;

bool TeacherAttendance::markAbsent(QString *error)
{
    QSqlQuery query(m_db);
    return exec(query, QStringLiteral("UPDATE teacher SET ABS = 'A' WHERE TID IN (SELECT TID FROM tabsent)"), 0, error);
}

bool TeacherAttendance::resetAll(QString *error)
{
    QSqlQuery query(m_db);
    return exec(query, QStringLiteral("UPDATE teacher SET ABS = 'P'"), 0, error);
}

bool TeacherAttendance::freeTeachers(int day, QStringList *lines, QString *error) const
{
    QSqlQuery query(m_db);
    // Who teaches in which period of the day.
    if (!exec(query, QStringLiteral("SELECT DISTINCT PERIOD, TEACHER FROM ttable WHERE DAY = ?"), day, error))
        return false;
    // Stored as (period, teacher) pairs, so the loop below tests one teacher in one period.
    QSet<QPair<int, int>> busy;
    while (query.next())
        busy.insert({query.value(0).toInt(), query.value(1).toInt()});

    if (!exec(query, QStringLiteral("SELECT TID, DESCR FROM teacher WHERE ABS = 'P' ORDER BY TID"), 0, error))
        return false;
    QList<QPair<int, QString>> present;
    while (query.next())
        present.append({query.value(0).toInt(), query.value(1).toString()});

    // One result row per timetable row of an absent teacher, so a period with two absent teachers
    // lists its free teachers twice; present teachers come in TID order.
    if (!exec(query,
              QStringLiteral("SELECT t.PERIOD FROM ttable t JOIN teacher a ON a.TID = t.TEACHER "
                             "WHERE t.DAY = ? AND a.ABS = 'A' ORDER BY t.SLNO"),
              day, error))
        return false;
    // Counting from the current size lets the nobody-free line be added even when *lines already
    // held text.
    const int before = int(lines->size());
    while (query.next()) {
        const int period = query.value(0).toInt();
        for (const auto &[tid, name] : std::as_const(present)) {
            if (busy.contains({period, tid}))
                continue;
            lines->append(QStringLiteral("Name of the Teacher     : ") + name);
            lines->append(QStringLiteral("Period     : ") + QString::number(period));
        }
    }
    if (lines->size() == before)
        lines->append(QString::fromLatin1(NobodyFreeMessage));
    return true;
}

} // namespace edvora
