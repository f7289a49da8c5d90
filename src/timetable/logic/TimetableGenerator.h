#pragma once

#include <QHash>
#include <QString>
#include <QVector>

namespace edvora {

// One timetable slot as a generator deals it out.
struct TimetableSlot {
    int day = 0;
    int period = 0;
    int classCode = 0;
    int teacher = 0;
    int subject = 0;

    bool operator==(const TimetableSlot &) const = default;
};

// The weekly periods of one subject in one class and the teachers assigned
// to teach it there.
struct TeachingNeed {
    int classCode = 0;
    int subject = 0;
    int periods = 0;
    QVector<int> teachers; // ascending
};

// A day and period in which a teacher must not be given a lesson.
struct UnavailableSlot {
    int teacher = 0;
    int day = 0;
    int period = 0;
};

// What a generator works from: the wizard's answers and the teachers and
// subjects on file; for a generator that works from the assignments, also
// what each class needs and who may teach it.
struct GenerationInput {
    int days = 0;
    int periods = 0;
    int classes = 0;  // classes are numbered 1..classes
    int teachers = 0; // how many of the teacher list to use, from its start
    QVector<int> teacherIds; // every teacher id, ascending
    QVector<int> subjectIds; // every subject id, in the table's order

    QVector<TeachingNeed> needs;
    QVector<UnavailableSlot> unavailable;
    int maxInARow = 4; // a teacher's periods in a row beyond this are a breach of the soft rules
    // Names for the messages; a missing name is shown by its number.
    QHash<int, QString> classNames;
    QHash<int, QString> teacherNames;
    QHash<int, QString> subjectNames;
};

// Makes a first version of the whole week. The wizard knows generators only
// through this interface, so another way of dealing out the slots (one that
// avoids clashes, say) can stand beside the rotation without touching the
// screens.
class TimetableGenerator {
public:
    virtual ~TimetableGenerator() = default;
    virtual QString name() const = 0;
    // True when the generator works from the teaching needs (the teachers'
    // subjects and classes and the weekly periods) rather than from the
    // numbers of teachers and classes asked by the wizard.
    virtual bool usesAssignments() const { return false; }
    // Every slot of the week, in the order the rows are to be written; false
    // with a message when the input cannot give a timetable.
    virtual bool generate(const GenerationInput &input, QVector<TimetableSlot> *slots, QString *error) const = 0;
};

// Teachers and subjects dealt out in turn: class by class, day by day,
// period by period, the next teacher of the first `teachers` and the next
// subject, both wrapping round and never restarted. No attempt is made to
// avoid clashes; the editing screen's validation lists them.
class RotationGenerator final : public TimetableGenerator {
public:
    QString name() const override { return QStringLiteral("rotation"); }
    bool generate(const GenerationInput &input, QVector<TimetableSlot> *slots, QString *error) const override;
};

} // namespace edvora
