#pragma once

#include "timetable/logic/TimetableGenerator.h"

#include <QStringList>
#include <QVector>

namespace edvora {

// Counting checks that prove a school's needs cannot give a timetable
// without clashes, and the sharing of each need's periods among its
// teachers. Both are cheap next to the search for a timetable and run
// before it.
class TimetableDiagnosis {
public:
    explicit TimetableDiagnosis(const GenerationInput &input);

    // Why no timetable exists, in office words, the smallest causes first:
    // a class needing more periods than the week has, a need nobody is
    // assigned to, a teacher (or a few) wanted more often than they are
    // free. Empty when the counts allow a timetable (which the search must
    // then still find).
    QStringList reasons() const;

    // A teacher's share of one need.
    struct Share {
        int teacher = 0;
        int periods = 0;
    };
    // For each need (in input order), who teaches how many of its periods:
    // one teacher per need wherever the teachers' free periods allow, else
    // the periods split. False when no sharing fits the free periods (then
    // reasons() names the cause).
    bool shareOut(QVector<QVector<Share>> *shares) const;

    // The periods a teacher is free for in the week.
    int freePeriods(int teacher) const;

private:
    // Need → teacher flow: true when every need's periods fit the teachers'
    // free periods. Otherwise, the needs and teachers of the tightest group.
    bool flowFits(QVector<QVector<Share>> *shares, QVector<int> *stuckNeeds, QVector<int> *stuckTeachers) const;
    QString className(int classCode) const;
    QString classList(const QVector<int> &classCodes) const;
    QString subjectName(int subject) const;
    QString teacherName(int teacher) const;
    QString neededLessons(const QVector<int> &needIndexes) const;
    QString weekOf(const QVector<int> &teachers) const;

    const GenerationInput &m_input;
    int m_weekSlots;
    QHash<int, int> m_unavailable; // teacher -> slots he is not free
    QVector<int> m_teachers;       // every teacher named by a need, ascending
};

} // namespace edvora
