#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace edvora {

// The checks of the timetable editing screen, each giving the lines of its
// report pane.
class TimetableChecks {
public:
    explicit TimetableChecks(QSqlDatabase db) : m_db(std::move(db)) {}

    // "&Validate": every teacher id 1..teachers, day 1..days and period
    // 1..periods booked twice or more, once each, in that order:
    // "Duplicate for Teacher=3 and day=2 and period=5".
    bool duplicates(int days, int periods, int teachers, QStringList *lines, QString *error) const;

    // "&Free Periods": the day and period of each slot of the week in which
    // the teacher has no row: "Idle for day 2 Period 5".
    bool idlePeriods(int teacher, int days, int periods, QStringList *lines, QString *error) const;

    // "Search For Teacher": who, among all teachers, has the subject and
    // teaches it to the class: "Start" and the number of teacher-subject
    // assignments, then per teacher with the subject "Subject" + its name,
    // and "Teacher found" + name + "For the subject" + subject when the
    // class is among the assignment's classes.
    bool teachersFor(const QVariant &subjectId, const QString &subjectName, int classCode, QStringList *lines,
                     QString *error) const;

private:
    QSqlDatabase m_db;
};

} // namespace edvora
