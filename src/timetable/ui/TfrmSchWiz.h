#pragma once

#include "timetable/logic/ClashFreeGenerator.h"
#include "timetable/logic/TimetableWizard.h"
#include "widgets/ScreenDialog.h"

#include <atomic>
#include <memory>

class QLabel;
class QRadioButton;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace edvora {

class TMyData;
class TimetableGenerator;

// "Time Table Generation Wizard": four questions, then the whole timetable
// is replaced by a first version from the generator. "Without clashes"
// asks only the days and periods and searches, away from the window, for a
// week in which no teacher has two classes at once; Cancel stops the search
// and the old timetable stays until a whole new one replaces it.
class TfrmSchWiz : public ScreenDialog {
    Q_OBJECT

public:
    // Without a generator the rotation is used.
    explicit TfrmSchWiz(TMyData &data, QWidget *parent = nullptr,
                        std::shared_ptr<const TimetableGenerator> generator = {});
    ~TfrmSchWiz() override;

    // The search's time limit and the like (tests shorten them).
    void setSolverOptions(const ClashFreeSolver::Options &options) { m_solverOptions = options; }

public Q_SLOTS:
    void next();
    void back();
    void cancelWizard();
    void stepUp(int by);
    void showWeeklyPeriods();

protected:
    void activate() override;
    void deactivate() override;
    void done(int result) override;

private:
    void showStep();
    void finish();
    void showPercent(int percent);
    bool generateWithoutClashes(TimetableWizard::Outcome *outcome, QString *error);

    TMyData &m_data;
    std::shared_ptr<const TimetableGenerator> m_generator;
    std::unique_ptr<TimetableWizard> m_wizard;
    QLabel *m_question;
    QLineEdit *m_answer;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_cancel;
    QLabel *m_generating;
    QLabel *m_percent;
    QProgressBar *m_progress;
    QRadioButton *m_rotation;
    QRadioButton *m_withoutClashes;
    QPushButton *m_weeklyPeriods;
    ClashFreeSolver::Options m_solverOptions;
    bool m_searching = false;
    std::atomic<bool> m_cancelRequested{false};
};

} // namespace edvora
