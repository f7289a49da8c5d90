// Times the clash-free timetable on generated schools of 15, 50 and 100
// classes x 6 days x 8 periods (see TimetableSchool.h): the time to the
// first timetable in which no teacher has two classes at once and no
// teacher a period he is not free for, and the breaches of the soft rules
// left after the search has spent as long again on them.
//
//   bench_ttsolver [classes...]
//
// There are no bare statements to compare a search with, so the comparison
// column of the BENCH lines holds the goal instead: 5 s for 50 classes and
// 30 s for 100 (for 15 classes the 50-class goal). Every timetable found is
// checked here for clashes before its figures are printed.

#include "timetable/logic/ClashFreeGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include "BenchSupport.h"
#include "TimetableSchool.h"

using namespace edvora;
using namespace benchsupport;

namespace {

// Clashes and breaches of the hard rules, counted afresh from the slots.
int hardBreaches(const GenerationInput &input, const QVector<TimetableSlot> &slots)
{
    int breaches = 0;
    QSet<qint64> teacherSlots, classSlots, away;
    for (const UnavailableSlot &slot : input.unavailable)
        away.insert((qint64(slot.teacher) << 16) | (slot.day << 8) | slot.period);
    QHash<QPair<int, int>, int> lessons;
    for (const TimetableSlot &slot : slots) {
        const qint64 when = (slot.day << 8) | slot.period;
        const qint64 teacherKey = (qint64(slot.teacher) << 16) | when;
        const qint64 classKey = (qint64(slot.classCode) << 16) | when;
        breaches += teacherSlots.contains(teacherKey) + classSlots.contains(classKey) + away.contains(teacherKey);
        teacherSlots.insert(teacherKey);
        classSlots.insert(classKey);
        ++lessons[qMakePair(slot.classCode, slot.subject)];
    }
    for (const TeachingNeed &need : input.needs)
        breaches += lessons.value(qMakePair(need.classCode, need.subject)) != need.periods;
    return breaches;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {15, 50, 100};

    for (int classes : sizes) {
        const GenerationInput school = bench::timetableSchool(classes);
        const double goalMs = classes > 50 ? 30000 : 5000;
        ClashFreeSolver::Options options;
        options.timeLimitSeconds = goalMs / 1000 * 2;
        QElapsedTimer timer;
        timer.start();
        const ClashFreeSolver::Result result = ClashFreeSolver::solve(school, options);
        const double totalMs = timer.nsecsElapsed() / 1e6;
        say(QStringLiteral("school: %1 classes, %2 teachers, %3 lessons, %4 teachers with unavailable periods")
                .arg(classes)
                .arg(school.teacherIds.size())
                .arg(classes * 48)
                .arg(QSet<int>([&] {
                         QSet<int> away;
                         for (const UnavailableSlot &slot : school.unavailable)
                             away.insert(slot.teacher);
                         return away;
                     }())
                         .size()));
        if (result.status != ClashFreeSolver::Status::Solved) {
            say(QStringLiteral("  no timetable: ") + result.reasons.join(QStringLiteral("; ")));
            return 1;
        }
        const int hard = hardBreaches(school, result.slots);
        if (hard != 0) {
            say(QStringLiteral("  the timetable breaks the hard rules %1 times").arg(hard));
            return 1;
        }
        const SoftBreaches soft = result.breaches;
        benchFigure(QStringLiteral("ttsolver: %1 classes, first clash-free").arg(classes), result.firstSolutionMs,
                    goalMs);
        benchFigure(QStringLiteral("ttsolver: %1 classes, with soft rules").arg(classes), totalMs, goalMs);
        say(QStringLiteral("  first clash-free timetable %1 ms (goal %2 ms); finished after %3 ms")
                .arg(result.firstSolutionMs, 0, 'f', 1)
                .arg(goalMs, 0, 'f', 0)
                .arg(totalMs, 0, 'f', 1));
        say(QStringLiteral("  soft-rule breaches: %1 (subject beyond its daily share %2, teacher's crowded days %3, "
                           "beyond %4 periods in a row %5)")
                .arg(soft.total())
                .arg(soft.subjectTwiceADay)
                .arg(soft.teacherCrowdedDay)
                .arg(school.maxInARow)
                .arg(soft.tooManyInARow));
    }
    return 0;
}
