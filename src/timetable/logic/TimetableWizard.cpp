#include "timetable/logic/TimetableWizard.h"

#include "settings/AppSettings.h"
#include "timetable/logic/NumberInput.h"
#include "timetable/logic/TimetableSize.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

enum Answer { Days = 0, Teachers = 1, Periods = 2, Classes = 3 };

// Setting keys in the order of the steps.
const SettingKeys::Integer *const stepKeys[TimetableWizard::Steps] = {
    &SettingKeys::DaysPerWeek, &SettingKeys::TimetableTeachers, &SettingKeys::PeriodsPerDay,
    &SettingKeys::TimetableClasses};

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
    if (!isLastStep())
        ++m_step;
    return true;
}

void TimetableWizard::back()
{
    if (m_step > 1)
        --m_step;
}

bool TimetableWizard::generate(QSqlDatabase db, const TimetableGenerator &generator,
                               const TimetableStore::Progress &progress, Outcome *outcome, QString *error)
{
    GenerationInput input;
    input.days = m_answers[Days];
    input.teachers = m_answers[Teachers];
    input.periods = m_answers[Periods];
    input.classes = m_answers[Classes];
    if (input.days < 1 || input.days > TimetableSize::MaxDays) {
        *error = QStringLiteral("The number of working days must be from 1 to %1.").arg(TimetableSize::MaxDays);
        return false;
    }
    if (input.teachers < 1 || input.periods < 1 || input.classes < 1) {
        *error = QStringLiteral("The numbers of teachers, periods and classes must be at least 1.");
        return false;
    }
    if (!readIds(db, QStringLiteral("SELECT TID FROM teacher ORDER BY TID"), &input.teacherIds, error)
        || !readIds(db, QStringLiteral("SELECT SID FROM submast ORDER BY SID"), &input.subjectIds, error))
        return false;

    *outcome = {};
    if (input.teachers > input.teacherIds.size() && !input.teacherIds.isEmpty()) {
        outcome->notice = QStringLiteral("Only %1 teachers are on file; the timetable is made with those %1.")
                              .arg(input.teacherIds.size());
        input.teachers = int(input.teacherIds.size());
    }

    QVector<TimetableSlot> slots;
    if (!generator.generate(input, &slots, error))
        return false;

    TimetableSize size;
    size.days = input.days;
    size.periods = input.periods;
    size.teachers = input.teachers;
    size.classes = input.classes;
    size.write(m_settings);

    TimetableStore store(db);
    if (!store.replace(slots, progress, error))
        return false;
    outcome->rows = int(slots.size());
    return true;
}

} // namespace edvora
