#pragma once

// A generated school for the clash-free timetable: classes of 6 days x 8
// periods, each with nine subjects filling its 48 periods; each subject has
// its own teachers, each teaching it in a few neighbouring classes (about
// three quarters of the week); in one class subject of five a colleague of
// the same subject may stand in; one teacher in fifteen is not free on a
// morning or an afternoon of the week.

#include "timetable/logic/TimetableGenerator.h"

#include <random>

namespace edvora::bench {

inline GenerationInput timetableSchool(int classes, unsigned seed = 7, int teacherPeriods = 36)
{
    struct Subject {
        const char *name;
        int periods;
    };
    static const Subject subjects[] = {{"English", 7}, {"Maths", 8},    {"Science", 7},
                                       {"Social", 6},  {"Hindi", 6},    {"Sanskrit", 5},
                                       {"Computer", 3}, {"Games", 3},   {"Art", 3}};
    std::mt19937 random(seed);
    GenerationInput input;
    input.days = 6;
    input.periods = 8;
    input.maxInARow = 4;
    for (int c = 1; c <= classes; ++c)
        input.classNames.insert(c, QStringLiteral("%1-%2").arg(1 + (c - 1) / 4).arg(QChar(u'A' + (c - 1) % 4)));

    int nextTeacher = 1;
    int subjectId = 100;
    for (const Subject &subject : subjects) {
        ++subjectId;
        input.subjectNames.insert(subjectId, QString::fromLatin1(subject.name));
        // About teacherPeriods periods a teacher: classes per teacher.
        const int perTeacher = std::max(1, teacherPeriods / subject.periods);
        const int teachers = (classes + perTeacher - 1) / perTeacher;
        const int first = nextTeacher;
        nextTeacher += teachers;
        for (int t = first; t < nextTeacher; ++t)
            input.teacherNames.insert(t, QStringLiteral("%1 teacher %2").arg(QString::fromLatin1(subject.name)).arg(t));
        for (int c = 1; c <= classes; ++c) {
            TeachingNeed need;
            need.classCode = c;
            need.subject = subjectId;
            need.periods = subject.periods;
            const int own = first + (c - 1) / perTeacher;
            need.teachers << own;
            if (teachers > 1 && random() % 5 == 0) {
                const int colleague = first + (own - first + 1) % teachers;
                need.teachers << colleague;
                std::sort(need.teachers.begin(), need.teachers.end());
            }
            input.needs << need;
        }
    }
    for (int t = 1; t < nextTeacher; ++t) {
        input.teacherIds << t;
        if (random() % 15 == 0) {
            const int day = 1 + int(random() % 6);
            const int firstPeriod = random() % 2 ? 1 : 5;
            for (int p = firstPeriod; p < firstPeriod + 4; ++p)
                input.unavailable.append({t, day, p});
        }
    }
    input.teachers = int(input.teacherIds.size());
    input.classes = classes;
    return input;
}

} // namespace edvora::bench
