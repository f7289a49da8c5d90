/*
 * Reads and writes the weekly period counts for each class and subject and the slots when teachers
 * are away, and builds the generator's input from them. Every read goes through the local select
 * helper, which reports the server's message when it fails. Both save methods turn their arguments
 * into bound rows and pass them to replaceRows, which deletes one key's rows and inserts the new
 * ones inside a single transaction. When a class has nothing stored, forClass and fillInput both
 * fall back to evenShare, so the editor and the generator split the week by the same rule. All
 * methods share the one database handle given at construction.
 */
#include "timetable/logic/WeeklyPeriods.h"

#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace edvora {

namespace {

// Prefers the driver's own message and falls back to Qt's composed text when the driver gives
// none.
QString serverText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// The query is forward-only because every caller walks its results once with next(). Values bind
// to the ? placeholders in the order given. On failure it writes the server text to *error, so
// error must be non-null, and returns false.
bool select(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    *error = serverText(query.lastError());
    return false;
}

// Who may teach what where: a current class's subject and the teachers on
// file assigned to it.
const char AssignmentsSql[] =
    "SELECT DISTINCT c.CID, s.SID, s.TID FROM classdet c "
    "JOIN subdet s ON s.SLNO = c.SLNO "
    "JOIN clmast m ON m.CLCODE = c.CID AND m.CLCODE < 90 "
    "JOIN teacher t ON t.TID = s.TID "
    "WHERE s.SID IS NOT NULL";

} // namespace

// Worked example: 40 slots over 6 subjects gives 40 / 6 = 6 with remainder 4, so the first four
// get 7 and the last two get 6, totalling 40. With zero subjects the loop never runs, so nothing
// is divided by zero and the result is empty. With fewer slots than subjects the tail entries are
// 0.
QVector<int> WeeklyPeriods::evenShare(int weekSlots, int subjects)
{
    QVector<int> shares;
    for (int i = 0; i < subjects; ++i)
        shares << weekSlots / subjects + (i < weekSlots % subjects ? 1 : 0);
    return shares;
}

// Lists classes with a code below 90 that have at least one assignment row, ordered by code. The
// output is cleared only after the query succeeds, so on error the caller's vector is left as it
// was.
bool WeeklyPeriods::classes(QVector<ClassEntry> *classes, QString *error) const
{
    QSqlQuery query(m_db);
    if (!select(query,
                QStringLiteral("SELECT m.CLCODE, m.DESCR FROM clmast m WHERE m.CLCODE < 90 AND EXISTS "
                               "(SELECT 1 FROM classdet c JOIN subdet s ON s.SLNO = c.SLNO WHERE c.CID = m.CLCODE) "
                               "ORDER BY m.CLCODE"),
                {}, error))
        return false;
    classes->clear();
    while (query.next())
        classes->append({query.value(0).toInt(), query.value(1).toString()});
    return true;
}

// The UNION takes subject ids from both the assignments and the class's rows already in ttperiods,
// so a subject that has stored periods but no assignment still appears, and each id appears once.
// The LEFT JOINs keep subjects missing from submast, which get an empty name, and subjects with no
// stored row, whose null PERIODS reads as 0.
bool WeeklyPeriods::forClass(int classCode, int weekSlots, QVector<SubjectPeriods> *subjects, bool *stored,
                             QString *error) const
{
    QSqlQuery query(m_db);
    if (!select(query,
                QStringLiteral("SELECT u.SID, sm.DESCR, p.PERIODS FROM ("
                               "SELECT s.SID FROM classdet c JOIN subdet s ON s.SLNO = c.SLNO "
                               "WHERE c.CID = ? AND s.SID IS NOT NULL "
                               "UNION SELECT SID FROM ttperiods WHERE CCODE = ?) u "
                               "LEFT JOIN submast sm ON sm.SID = u.SID "
                               "LEFT JOIN ttperiods p ON p.CCODE = ? AND p.SID = u.SID "
                               "ORDER BY u.SID"),
                {classCode, classCode, classCode}, error))
        return false;
    subjects->clear();
    *stored = false;
    while (query.next()) {
        *stored = *stored || !query.value(2).isNull();
        subjects->append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()});
    }
    // Worked example: 30 week slots over 4 subjects gives 8, 8, 7, 7, assigned in subject-id order
    // because the rows come back sorted by SID.
    if (!*stored) {
        const QVector<int> shares = evenShare(weekSlots, int(subjects->size()));
        for (int i = 0; i < subjects->size(); ++i)
            (*subjects)[i].periods = shares[i];
    }
    return true;
}

// Checks every entry before writing anything, so a single negative count rejects the whole save
// and changes nothing. Zero counts are still stored as rows, and such a row marks the class as
// stored. An empty list removes all of the class's rows, which puts it back on the even share.
bool WeeklyPeriods::save(int classCode, const QVector<SubjectPeriods> &subjects, QString *error)
{
    QVector<QVariantList> rows;
    for (const SubjectPeriods &subject : subjects) {
        if (subject.periods < 0) {
            *error = QStringLiteral("The periods of %1 cannot be below 0.").arg(subject.name);
            return false;
        }
        rows.append({classCode, subject.subject, subject.periods});
    }
    return replaceRows(QStringLiteral("DELETE FROM ttperiods WHERE CCODE = ?"), classCode,
                       QStringLiteral("INSERT INTO ttperiods (CCODE, SID, PERIODS) VALUES (?, ?, ?)"), rows, error);
}

// Pairs come back ordered by day, then by period. The output is cleared only after the query
// succeeds.
bool WeeklyPeriods::awaySlots(int teacher, QVector<QPair<int, int>> *slots, QString *error) const
{
    QSqlQuery query(m_db);
    if (!select(query, QStringLiteral("SELECT DAY, PERIOD FROM ttunavail WHERE TID = ? ORDER BY DAY, PERIOD"),
                {teacher}, error))
        return false;
    slots->clear();
    while (query.next())
        slots->append(qMakePair(query.value(0).toInt(), query.value(1).toInt()));
    return true;
}

// An empty list removes all of the teacher's away slots.
bool WeeklyPeriods::saveAwaySlots(int teacher, const QVector<QPair<int, int>> &slots, QString *error)
{
    QVector<QVariantList> rows;
    for (const auto &[day, period] : slots)
        rows.append({teacher, day, period});
    return replaceRows(QStringLiteral("DELETE FROM ttunavail WHERE TID = ?"), teacher,
                       QStringLiteral("INSERT INTO ttunavail (TID, DAY, PERIOD) VALUES (?, ?, ?)"), rows, error);
}

// The delete runs first, then one insert per row, all in one transaction. If any statement fails,
// the transaction is rolled back and the old rows stay. The insert is prepared once and executed
// again for each row, so each row must hold exactly as many values as the insert has placeholders.
bool WeeklyPeriods::replaceRows(const QString &deleteSql, int key, const QString &insertSql,
                                const QVector<QVariantList> &rows, QString *error)
{
    // Used only after the transaction has started. It records the error and rolls back.
    const auto fail = [&](const QSqlError &sqlError) {
        *error = serverText(sqlError);
        m_db.rollback();
        return false;
    };
    // If the transaction cannot start, nothing has been written, so nothing needs rolling back.
    if (!m_db.transaction()) {
        *error = serverText(m_db.lastError());
        return false;
    }
    QSqlQuery query(m_db);
    query.prepare(deleteSql);
    query.addBindValue(key);
    if (!query.exec())
        return fail(query.lastError());
    query.prepare(insertSql);
    for (const QVariantList &row : rows) {
        for (const QVariant &value : row)
            query.addBindValue(value);
        if (!query.exec())
            return fail(query.lastError());
    }
    // A failed commit is also rolled back through fail.
    if (!m_db.commit())
        return fail(m_db.lastError());
    return true;
}

bool WeeklyPeriods::fillInput(GenerationInput *input, QString *error) const
{
    // Worked example: 5 days × 8 periods = 40 slots, which are shared among the subjects of any
    // class without stored periods.
    const int weekSlots = input->days * input->periods;
    QSqlQuery query(m_db);

    // (class, subject) -> teachers, in class and subject order.
    QMap<QPair<int, int>, QVector<int>> teachers;
    // DISTINCT applies to (class, subject, teacher) triples, so a pair can have several teachers
    // but lists each teacher once.
    if (!select(query, QString::fromLatin1(AssignmentsSql), {}, error))
        return false;
    while (query.next())
        teachers[qMakePair(query.value(0).toInt(), query.value(1).toInt())] << query.value(2).toInt();

    // stored also keeps zero counts. storedClasses records every class with any stored row,
    // including zero rows, which keeps such classes out of the even share below.
    QMap<QPair<int, int>, int> stored;
    QSet<int> storedClasses;
    if (!select(query,
                QStringLiteral("SELECT p.CCODE, p.SID, p.PERIODS FROM ttperiods p "
                               "JOIN clmast m ON m.CLCODE = p.CCODE AND m.CLCODE < 90"),
                {}, error))
        return false;
    while (query.next()) {
        stored.insert(qMakePair(query.value(0).toInt(), query.value(1).toInt()), query.value(2).toInt());
        storedClasses.insert(query.value(0).toInt());
    }

    // Cleared first so that repeated calls replace the needs rather than adding to them.
    input->needs.clear();
    // Classes with stored periods: exactly those.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (it.value() > 0) {
            // A stored subject with no assigned teacher gets an empty teacher list. Teachers are
            // sorted so the input does not depend on the order rows arrive from the server.
            QVector<int> who = teachers.value(it.key());
            std::sort(who.begin(), who.end());
            input->needs.append({it.key().first, it.key().second, it.value(), who});
        }
    // The others: an even share among their assigned subjects.
    QMap<int, QVector<int>> subjectsOf;
    // QMap iterates in (class, subject) order, so each class's subject list is built in subject-id
    // order, and the lowest ids get evenShare's extra periods.
    for (auto it = teachers.cbegin(); it != teachers.cend(); ++it)
        if (!storedClasses.contains(it.key().first))
            subjectsOf[it.key().first] << it.key().second;
    for (auto it = subjectsOf.cbegin(); it != subjectsOf.cend(); ++it) {
        const QVector<int> shares = evenShare(weekSlots, int(it.value().size()));
        for (int i = 0; i < it.value().size(); ++i) {
            // A share is 0 only when a class has more subjects than the week has slots. No need is
            // added for it.
            if (shares[i] <= 0)
                continue;
            QVector<int> who = teachers.value(qMakePair(it.key(), it.value()[i]));
            std::sort(who.begin(), who.end());
            input->needs.append({it.key(), it.value()[i], shares[i], who});
        }
    }
    // Stored needs are added before shared ones, so this sort merges them into a single (class,
    // subject) order. The keys are unique because each class is either stored or shared, so an
    // unstable sort still gives one fixed order.
    std::sort(input->needs.begin(), input->needs.end(), [](const TeachingNeed &a, const TeachingNeed &b) {
        return std::pair(a.classCode, a.subject) < std::pair(b.classCode, b.subject);
    });

    input->unavailable.clear();
    if (!select(query, QStringLiteral("SELECT TID, DAY, PERIOD FROM ttunavail"), {}, error))
        return false;
    while (query.next())
        input->unavailable.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()});

    // Reuses the same query object and error string. Each successful read replaces the target map.
    const auto names = [&](const QString &sql, QHash<int, QString> *into) {
        if (!select(query, sql, {}, error))
            return false;
        into->clear();
        while (query.next())
            into->insert(query.value(0).toInt(), query.value(1).toString());
        return true;
    };
    // && stops at the first failed read, so later maps keep their earlier contents. The result is
    // true only if all three tables load.
    return names(QStringLiteral("SELECT CLCODE, DESCR FROM clmast"), &input->classNames)
           && names(QStringLiteral("SELECT TID, DESCR FROM teacher"), &input->teacherNames)
           && names(QStringLiteral("SELECT SID, DESCR FROM submast"), &input->subjectNames);
}

} // namespace edvora
