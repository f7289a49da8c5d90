#pragma once

#include "dataset/Dataset.h"

#include <QDate>
#include <QSqlDatabase>
#include <memory>
#include <optional>

namespace edvora {

// Students absent on a day (studattend): the list of one date's absentees
// with admission number, name, class caption, section and roll number, the
// search for a student by class, section and roll number, and marking a
// student absent. Rows are only ever added.
class DailyAttendance {
public:
    explicit DailyAttendance(QSqlDatabase db);
    ~DailyAttendance();

    // Columns studid, ADMNO, NAME, class, section, rollno; ordered by class,
    // section and roll number.
    Dataset &absentees() { return *m_absentees; }
    const QDate &date() const { return m_date; }
    // Shows the absentees of this date (opens the list when closed).
    bool setDate(const QDate &date, QString *error);

    struct Student {
        qlonglong id = 0;
        QString name;
    };
    // The student of class, section and roll number (the first when several
    // match; students who have left are found too). Nothing found is not an
    // error; a roll number that is not a whole number is.
    bool find(const QVariant &classCode, const QString &section, const QString &rollNo,
              std::optional<Student> *student, QString *error) const;

    // Adds the absence and reads the list again. A student is absent once
    // a day: a second mark for the same date is refused with a message.
    bool markAbsent(qlonglong studentId, const QDate &date, QString *error);

    static QString alreadyAbsentMessage(const QString &name, const QDate &date);

private:
    QSqlDatabase m_db;
    std::unique_ptr<Dataset> m_absentees;
    QDate m_date;
};

} // namespace edvora
