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
// on opening they are taken from the settings file.
class TimetableWizard {
public:
    static constexpr int Steps = 4;
    static constexpr char ExitQuestion[] = "Wizard successfully completed, Do you want to Exit";
    static constexpr char CancelQuestion[] = "Are you sure you want to Exit the wizard";

    explicit TimetableWizard(const AppSettings &settings);

    int step() const { return m_step; }
    QString question() const;
    // The text typed for the current step (empty when there is none yet).
    QString answerText() const { return m_texts[m_step - 1]; }
    QString nextCaption() const;
    bool canGoBack() const { return m_step > 1; }
    bool isLastStep() const { return m_step == Steps; }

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

private:
    const AppSettings &m_settings;
    int m_step = 1;
    std::array<int, Steps> m_answers{};
    std::array<QString, Steps> m_texts;
};

} // namespace edvora
