#pragma once

#include "dataset/Dataset.h"

#include <QSqlDatabase>
#include <QStringList>
#include <memory>

namespace edvora {

// Teachers reported absent (tabsent, with the teacher's name `tname`; a new
// row is dated today), their attendance marks in teacher.ABS, and the search
// for teachers free in today's periods of the absent ones.
class TeacherAttendance {
public:
    static constexpr char NobodyFreeMessage[] = "No teacher is Free";

    explicit TeacherAttendance(QSqlDatabase db);
    ~TeacherAttendance();

    Dataset &absent() { return *m_absent; }

    // "&Make Attendence": every teacher listed in tabsent (whatever the
    // date) is marked "A"; rows naming no teacher change nothing.
    bool markAbsent(QString *error);
    // "&Reset": every teacher is marked "P".
    bool resetAll(QString *error);

    // "&Search": for each of the day's rows whose teacher is marked "A", in
    // the order they were written, each teacher marked "P" who has no row in
    // that period: "Name of the Teacher     : " + name and
    // "Period     : " + period; "No teacher is Free" when there is none.
    bool freeTeachers(int day, QStringList *lines, QString *error) const;

private:
    QSqlDatabase m_db;
    std::unique_ptr<Dataset> m_absent;
};

} // namespace edvora
