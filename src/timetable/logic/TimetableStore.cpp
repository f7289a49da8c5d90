/*
 * Writes whole timetables inside transactions. replace deletes every ttable row and inserts the
 * slots in multi-row batches, reporting progress after each batch. copyFirstDay rewrites days 2
 * onward from day 1. Every failure after the transaction starts goes through fail(), which rolls
 * back before reporting, so a caller sees either all of the changes or none.
 */
#include "timetable/logic/TimetableStore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// Prefers the server's own message and falls back to Qt's text when the driver gave none.
QString serverText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

bool TimetableStore::fail(const QString &message, QString *error)
{
    m_db.rollback();
    if (error)
        *error = message;
    return false;
}

bool TimetableStore::replace(const QVector<TimetableSlot> &slots, const Progress &progress, QString *error)
{
    if (!m_db.transaction())
        return fail(serverText(m_db.lastError()), error);
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("DELETE FROM ttable")))
        return fail(serverText(query.lastError()), error);

    const int total = int(slots.size());
    QSqlQuery insert(m_db);
    // The statement is prepared again only when the batch size changes. For example, 1000 slots go
    // in batches of 400, 400 and 200, so the statement is prepared twice.
    int preparedFor = -1;
    for (int start = 0; start < total; start += BatchSize) {
        const int count = std::min(BatchSize, total - start);
        if (count != preparedFor) {
            // One placeholder group per row, with five values in the column order DAY, PERIOD,
            // CCODE, TEACHER, SID.
            QStringList rows(count, QStringLiteral("(?, ?, ?, ?, ?)"));
            if (!insert.prepare(QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES ")
                                + rows.join(QStringLiteral(", "))))
                return fail(serverText(insert.lastError()), error);
            preparedFor = count;
        }
        int position = 0;
        for (int i = start; i < start + count; ++i) {
            const TimetableSlot &slot = slots[i];
            // Values are bound by position in the same order as the column list, so position runs
            // from 0 to 5 × count − 1.
            for (int value : {slot.day, slot.period, slot.classCode, slot.teacher, slot.subject})
                insert.bindValue(position++, value);
        }
        if (!insert.exec())
            return fail(serverText(insert.lastError()), error);
        // The qint64 keeps (start + count) × 100 from overflowing; for example, 1000 slots report
        // 40, 80 and 100. An empty slots vector skips the loop entirely, so no progress is
        // reported and the table is left empty. A false return from progress rolls back and keeps
        // the old rows.
        if (progress && !progress(int(qint64(start + count) * 100 / total)))
            return fail(QString::fromLatin1(InterruptedMessage), error);
    }
    if (!m_db.commit())
        return fail(serverText(m_db.lastError()), error);
    return true;
}

bool TimetableStore::copyFirstDay(int days, int *written, QString *error)
{
    if (!m_db.transaction())
        return fail(serverText(m_db.lastError()), error);
    QSqlQuery query(m_db);
    // The DISTINCT CCODE list is wrapped in the derived table f, so the subquery does not read
    // ttable directly while rows are deleted from it. Only classes that have day-1 rows lose their
    // other days. A days value below 2 deletes nothing.
    query.prepare(QStringLiteral("DELETE FROM ttable WHERE DAY BETWEEN 2 AND ? "
                                 "AND CCODE IN (SELECT CCODE FROM (SELECT DISTINCT CCODE FROM ttable WHERE DAY = 1) f)"));
    query.addBindValue(days);
    if (!query.exec())
        return fail(serverText(query.lastError()), error);
    int rows = 0;
    // Each pass copies every day-1 row with only the day changed. For example, days = 6 and 30
    // rows on day 1 write 150 rows.
    for (int day = 2; day <= days; ++day) {
        query.prepare(QStringLiteral("INSERT INTO ttable (PERIOD, DAY, CCODE, TEACHER, SID) "
                                     "SELECT PERIOD, ?, CCODE, TEACHER, SID FROM ttable WHERE DAY = 1 ORDER BY SLNO"));
        query.addBindValue(day);
        if (!query.exec())
            return fail(serverText(query.lastError()), error);
        // Sums the rows copied on each day to give *written.
        rows += query.numRowsAffected();
    }
    if (!m_db.commit())
        return fail(serverText(m_db.lastError()), error);
    if (written)
        *written = rows;
    return true;
}

} // namespace edvora
