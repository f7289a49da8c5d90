#pragma once

#include "timetable/logic/TimetableGenerator.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

namespace edvora {

// The periods a week of each subject in each class (`ttperiods`), the days
// and periods teachers are not free (`ttunavail`), and from them and the
// teachers' subjects and classes what the clash-free timetable must place.
// A class without stored periods shares its week evenly among the subjects
// its teachers are assigned to teach it.
class WeeklyPeriods {
public:
    explicit WeeklyPeriods(QSqlDatabase db) : m_db(std::move(db)) {}

    struct ClassEntry {
        int code = 0;
        QString name;
    };
    struct SubjectPeriods {
        int subject = 0;
        QString name;
        int periods = 0;
    };

    // The current classes with at least one teacher assigned, by code.
    bool classes(QVector<ClassEntry> *classes, QString *error) const;

    // A class's subjects (those assigned to its teachers and those with
    // stored periods), by subject id, with the stored periods, or the even
    // share of the week when the class has none stored (*stored false).
    bool forClass(int classCode, int weekSlots, QVector<SubjectPeriods> *subjects, bool *stored,
                  QString *error) const;

    // Replaces a class's stored periods with these, in one transaction.
    bool save(int classCode, const QVector<SubjectPeriods> &subjects, QString *error);

    // The days and periods a teacher is not free, as (day, period) pairs.
    bool awaySlots(int teacher, QVector<QPair<int, int>> *slots, QString *error) const;
    // Replaces them, in one transaction.
    bool saveAwaySlots(int teacher, const QVector<QPair<int, int>> &slots, QString *error);

    // `slots` periods shared among `subjects` subjects: the first ones get
    // one period more when the share is not even.
    static QVector<int> evenShare(int weekSlots, int subjects);

    // Fills the input's needs, unavailable slots and names for a week of
    // input->days x input->periods.
    bool fillInput(GenerationInput *input, QString *error) const;

private:
    // Runs the statements with their values in one transaction.
    bool replaceRows(const QString &deleteSql, int key, const QString &insertSql,
                     const QVector<QVariantList> &rows, QString *error);

    QSqlDatabase m_db;
};

} // namespace edvora
