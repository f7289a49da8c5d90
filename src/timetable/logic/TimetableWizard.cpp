/*
 * Drives the timetable wizard's steps and turns the answers into a written timetable. The numbers
 * live in m_answers and the typed texts in m_texts, both indexed by step − 1. next and back move
 * m_step and skip any step the chosen method does not ask. generate chains prepare, the generator
 * and write, stopping at the first failure. prepare fills the GenerationInput from the answers and
 * the database, and write replaces the rows through TimetableStore and then saves the size
 * settings.
 */
#include "timetable/logic/TimetableWizard.h"

#include "settings/AppSettings.h"
#include "timetable/logic/ClashFreeGenerator.h"
#include "timetable/logic/NumberInput.h"
#include "timetable/logic/TimetableSize.h"
#include "timetable/logic/WeeklyPeriods.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// Indexes into m_answers, following the step order: days, teachers, periods, classes.
enum Answer { Days = 0, Teachers = 1, Periods = 2, Classes = 3 };

// Setting keys in the order of the steps.
const SettingKeys::Integer *const stepKeys[TimetableWizard::Steps] = {
    &SettingKeys::DaysPerWeek, &SettingKeys::TimetableTeachers, &SettingKeys::PeriodsPerDay,
    &SettingKeys::TimetableClasses};

// Reads one integer column from every row. A query that fails to run appends nothing and leaves
// the server's message in *error.
bool readIds(QSqlDatabase db, const QString &sql, QVector<int> *ids, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        *error = query.lastError().databaseText();
        return false;
    }
    while (query.next())
        ids->append(query.value(0).toInt());
    return true;
}

} // namespace

TimetableWizard::TimetableWizard(const AppSettings &settings) : m_settings(settings)
{
    // Only the texts are restored from the settings file; a missing key gives empty text. The
    // numbers in m_answers start at zero and are set only by next().
    for (int i = 0; i < Steps; ++i)
        m_texts[i] = settings.file()
                         .value(QString::fromLatin1(stepKeys[i]->section), QString::fromLatin1(stepKeys[i]->key))
                         .value_or(QString());
}

QString TimetableWizard::question() const
{
    static const char *const questions[Steps] = {
        "Number of working  days  in week ?", "How many teachers are available  ?", "Number of periods available ?",
        "Total number of classes  ?"};
    // m_step counts from 1, so step 1 takes the first question.
    return QString::fromLatin1(questions[m_step - 1]);
}

QString TimetableWizard::nextCaption() const
{
    return isLastStep() ? QStringLiteral("&Finish") : QStringLiteral("&Next >");
}

bool TimetableWizard::next(const QString &text, QString *error)
{
    const std::optional<int> value = NumberInput::parse(text, error);
    if (!value)
        return false;
    m_answers[m_step - 1] = *value;
    m_texts[m_step - 1] = text;
    // Unless already on the last step, this moves at least one step and then past any step that
    // asks() rejects. Under the clash-free method, step 1 lands on step 3. On the last step the
    // answer is stored and m_step stays where it is.
    while (!isLastStep() && !asks(++m_step)) {
    }
    return true;
}

void TimetableWizard::back()
{
    // Mirrors next(): from step 3 under the clash-free method it returns to step 1, skipping step
    // 2. On step 1 it does nothing.
    while (m_step > 1 && !asks(--m_step)) {
    }
}

void TimetableWizard::setMethod(Method method)
{
    m_method = method;
    // Answers already typed are kept; only the position goes back to the first question.
    m_step = 1;
}

bool TimetableWizard::generate(QSqlDatabase db, const TimetableGenerator &generator,
                               const TimetableStore::Progress &progress, Outcome *outcome, QString *error)
{
    GenerationInput input;
    QVector<TimetableSlot> slots;
    // The generator runs only if prepare succeeded, and write runs only if the generator
    // succeeded.
    return prepare(db, generator, &input, outcome, error) && generator.generate(input, &slots, error)
           && write(db, generator, input, slots, progress, outcome, error);
}

bool TimetableWizard::prepare(QSqlDatabase db, const TimetableGenerator &generator, GenerationInput *input,
                              Outcome *outcome, QString *error) const
{
    *input = {};
    *outcome = {};
    // Days are checked against 1..MaxDays for both methods, because day numbers stop at Sunday.
    input->days = m_answers[Days];
    input->periods = m_answers[Periods];
    if (input->days < 1 || input->days > TimetableSize::MaxDays) {
        *error = QStringLiteral("The number of working days must be from 1 to %1.").arg(TimetableSize::MaxDays);
        return false;
    }
    if (generator.usesAssignments()) {
        if (input->periods < 1) {
            *error = QStringLiteral("The number of periods must be at least 1.");
            return false;
        }
        // A missing setting gives 4, and any value below 1 becomes 1.
        input->maxInARow = std::max(1, m_settings.integer(SettingKeys::TimetableMaxInARow, 4));
        // For this method, teachers and classes stay 0 here, and the rest of the input is left to
        // WeeklyPeriods::fillInput.
        return WeeklyPeriods(db).fillInput(input, error);
    }

    input->teachers = m_answers[Teachers];
    input->classes = m_answers[Classes];
    if (input->teachers < 1 || input->periods < 1 || input->classes < 1) {
        *error = QStringLiteral("The numbers of teachers, periods and classes must be at least 1.");
        return false;
    }
    if (!readIds(db, QStringLiteral("SELECT TID FROM teacher ORDER BY TID"), &input->teacherIds, error)
        || !readIds(db, QStringLiteral("SELECT SID FROM submast ORDER BY SID"), &input->subjectIds, error))
        return false;
    // The cap applies only when at least one teacher is on file; with none on file, the number
    // asked for is kept. For example, asking for 12 with 8 on file sets teachers to 8 and adds the
    // notice.
    if (input->teachers > input->teacherIds.size() && !input->teacherIds.isEmpty()) {
        outcome->notice = QStringLiteral("Only %1 teachers are on file; the timetable is made with those %1.")
                              .arg(input->teacherIds.size());
        input->teachers = int(input->teacherIds.size());
    }
    return true;
}

bool TimetableWizard::write(QSqlDatabase db, const TimetableGenerator &generator, const GenerationInput &input,
                            const QVector<TimetableSlot> &slots, const TimetableStore::Progress &progress,
                            Outcome *outcome, QString *error) const
{
    TimetableStore store(db);
    if (!store.replace(slots, progress, error))
        return false;

    TimetableSize size;
    size.days = input.days;
    size.periods = input.periods;
    size.teachers = input.teachers;
    size.classes = input.classes;
    if (generator.usesAssignments()) {
        // The validation checks teacher ids up to this setting: every
        // teacher of the new timetable must be within it.
        QSet<int> classes;
        // size.teachers becomes the highest teacher id used, and size.classes the number of
        // distinct class codes. For example, teachers 3, 9 and 14 give 14.
        size.teachers = 0;
        for (const TimetableSlot &slot : slots) {
            size.teachers = std::max(size.teachers, slot.teacher);
            classes.insert(slot.classCode);
        }
        size.classes = int(classes.size());
        const SoftBreaches breaches = ClashFreeSolver::softBreaches(input, slots);
        // Broken soft rules do not fail the generation; they are only counted in the notice.
        if (breaches.total() > 0)
            outcome->notice = QStringLiteral("No teacher has two classes at once. Not every wish could be kept: "
                                             "%1 lessons of a subject more than once a day, %2 lessons on a "
                                             "teacher's crowded days, %3 periods beyond %4 in a row.")
                                  .arg(breaches.subjectTwiceADay)
                                  .arg(breaches.teacherCrowdedDay)
                                  .arg(breaches.tooManyInARow)
                                  .arg(input.maxInARow);
    }
    // The settings are written only after replace has committed, so a failed write leaves both the
    // rows and the settings as they were.
    size.write(m_settings);
    outcome->rows = int(slots.size());
    return true;
}

} // namespace edvora
