#pragma once

#include "timetable/logic/TimetableGenerator.h"
#include "timetable/logic/TimetableStore.h"

#include <QSqlDatabase>
#include <QString>
#include <array>

namespace edvora {

class AppSettings;

// The four questions of the timetable wizard and the generation they lead
// to. Step 1 asks the working days, 2 the teachers, 3 the periods and 4 the
// classes; the answers typed earlier come back when a step is revisited, and
// on opening they are taken from the settings file. Generating without
// clashes works from the teachers' subjects and classes, so it asks only
// steps 1 and 3.
class TimetableWizard {
public:
    static constexpr int Steps = 4;
    enum class Method { Rotation, WithoutClashes };
    static constexpr char ExitQuestion[] = "Wizard successfully completed, Do you want to Exit";
    static constexpr char CancelQuestion[] = "Are you sure you want to Exit the wizard";

    explicit TimetableWizard(const AppSettings &settings);

    int step() const { return m_step; }
    QString question() const;
    // The text typed for the current step (empty when there is none yet).
    QString answerText() const { return m_texts[m_step - 1]; }
    QString nextCaption() const;
    bool canGoBack() const { return m_step > 1; }
    bool isLastStep() const { return m_step == lastStep(); }

    Method method() const { return m_method; }
    // Changing the method goes back to the first question.
    void setMethod(Method method);

    // "&Next >" / "&Finish": keeps the typed text as this step's answer and
    // moves on (on the last step it stays). A text that is not a whole number
    // is refused with the conversion message and the step does not change.
    bool next(const QString &text, QString *error);
    // "< &Back".
    void back();

    struct Outcome {
        int rows = 0;
        QString notice; // something the user should know (the teachers were capped)
    };
    // The last step's work: checks the answers, writes them to the settings
    // file and replaces the whole timetable with what the generator makes.
    // The teachers asked for are capped at the teachers on file.
    bool generate(QSqlDatabase db, const TimetableGenerator &generator, const TimetableStore::Progress &progress,
                  Outcome *outcome, QString *error);

    // generate() in its three parts, for a screen that runs the generator
    // away from the window: the answers checked and the generator's input
    // read; the generator's work; the slots written with the settings.
    bool prepare(QSqlDatabase db, const TimetableGenerator &generator, GenerationInput *input, Outcome *outcome,
                 QString *error) const;
    bool write(QSqlDatabase db, const TimetableGenerator &generator, const GenerationInput &input,
               const QVector<TimetableSlot> &slots, const TimetableStore::Progress &progress, Outcome *outcome,
               QString *error) const;

private:
    int lastStep() const { return m_method == Method::Rotation ? Steps : 3; }
    bool asks(int step) const { return m_method == Method::Rotation || step == 1 || step == 3; }

    const AppSettings &m_settings;
    int m_step = 1;
    Method m_method = Method::Rotation;
    std::array<int, Steps> m_answers{};
    std::array<QString, Steps> m_texts;
};

} // namespace edvora
