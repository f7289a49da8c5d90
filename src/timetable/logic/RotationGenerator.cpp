/*
 * Fills every class, day and period slot by cycling through teachers and subjects independently,
 * one step per slot.
 */
#include "timetable/logic/TimetableGenerator.h"

#include <algorithm>

namespace edvora {

bool RotationGenerator::generate(const GenerationInput &input, QVector<TimetableSlot> *slots, QString *error) const
{
    // Only the first input.teachers ids are used, capped at the number of ids on file.
    const int teachers = std::min<int>(input.teachers, int(input.teacherIds.size()));
    if (teachers < 1 || input.subjectIds.isEmpty()) {
        *error = QStringLiteral("The timetable needs at least one teacher and one subject on file.");
        return false;
    }
    slots->clear();
    slots->reserve(input.classes * input.days * input.periods);
    int t = 0;
    int j = 0;
    for (int c = 1; c <= input.classes; ++c)
        for (int d = 1; d <= input.days; ++d)
            for (int p = 1; p <= input.periods; ++p) {
                slots->append({d, p, c, input.teacherIds[t], input.subjectIds[j]});
                // Both counters carry over between classes and days: with 2 teachers and 3
                // subjects the slots get (teacher, subject) indexes (0,0), (1,1), (0,2), (1,0).
                t = (t + 1) % teachers;
                j = (j + 1) % int(input.subjectIds.size());
            }
    return true;
}

} // namespace edvora
