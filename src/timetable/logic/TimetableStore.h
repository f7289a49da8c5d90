#pragma once

#include "timetable/logic/TimetableGenerator.h"

#include <QSqlDatabase>
#include <functional>

namespace edvora {

// Writes whole timetables: the wizard's replacement of the week and the
// editing screen's copy of day 1 to the other days. Both run in one
// transaction, so an error or an interruption leaves the timetable as it was.
class TimetableStore {
public:
    // Rows sent per INSERT statement.
    static constexpr int BatchSize = 400;

    explicit TimetableStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // Told the share of the rows written so far, 0 to 100, after each batch;
    // returning false stops the work and keeps the old timetable.
    using Progress = std::function<bool(int percent)>;

    // Deletes every row of the timetable and writes these slots instead.
    bool replace(const QVector<TimetableSlot> &slots, const Progress &progress, QString *error);

    // Makes days 2..days of each class that has rows on day 1 copies of its
    // day 1 (teacher and subject alike); those classes' earlier rows on
    // those days go, so the copy never doubles a slot. Returns the number of
    // rows written.
    bool copyFirstDay(int days, int *written, QString *error);

    static constexpr char InterruptedMessage[] = "The timetable was not replaced; the old one is kept.";

private:
    bool fail(const QString &message, QString *error);

    QSqlDatabase m_db;
};

} // namespace edvora
