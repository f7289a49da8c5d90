#pragma once

#include "timetable/logic/TimetableGenerator.h"

#include <QStringList>
#include <atomic>

namespace edvora {

// How far a timetable falls short of the soft rules, counted in lessons.
struct SoftBreaches {
    int subjectTwiceADay = 0; // a subject's lessons in a class on a day beyond its fair share of the week
    int teacherCrowdedDay = 0; // a teacher's lessons on a day beyond his fair share of the week
    int tooManyInARow = 0;     // a teacher's periods in a row beyond the allowed run

    int total() const { return subjectTwiceADay + teacherCrowdedDay + tooManyInARow; }
};

// Places every lesson of the week so that no teacher is in two classes at
// once and no teacher is given a period he is not free for, from what each
// class needs and who may teach it. The hard rules always hold in what it
// returns; the soft ones are kept as well as the time allows.
class ClashFreeSolver {
public:
    struct Options {
        double timeLimitSeconds = 30;
        // Polled while searching: true stops the search.
        const std::atomic<bool> *cancel = nullptr;
        // Set while searching, 0 to 100.
        std::atomic<int> *progress = nullptr;
        // After the first clash-free timetable, time spent on the soft rules:
        // as long again as the first took, at least this and within the limit.
        double minPolishSeconds = 3;
        unsigned seed = 20260101;
    };

    enum class Status { Solved, Impossible, TimedOut, Cancelled };

    struct Result {
        Status status = Status::Impossible;
        QVector<TimetableSlot> slots; // class by class, day by day, period by period
        QStringList reasons;          // why there is no timetable, in office words
        double firstSolutionMs = 0;   // time to the first clash-free timetable
        SoftBreaches breaches;
    };

    static Result solve(const GenerationInput &input, const Options &options);

    // Counts the breaches of the soft rules in a timetable.
    static SoftBreaches softBreaches(const GenerationInput &input, const QVector<TimetableSlot> &slots);

    static constexpr char CancelledMessage[] = "The timetable was not replaced; the old one is kept.";
};

// The wizard's "Without clashes": the solver behind the generator interface.
class ClashFreeGenerator final : public TimetableGenerator {
public:
    explicit ClashFreeGenerator(ClashFreeSolver::Options options = {}) : m_options(options) {}

    // The first line of the message when the school's needs rule a timetable out.
    static constexpr char ImpossibleHeading[] = "No timetable without clashes can exist:";

    QString name() const override { return QStringLiteral("without clashes"); }
    bool usesAssignments() const override { return true; }
    bool generate(const GenerationInput &input, QVector<TimetableSlot> *slots, QString *error) const override;

private:
    ClashFreeSolver::Options m_options;
};

} // namespace edvora
