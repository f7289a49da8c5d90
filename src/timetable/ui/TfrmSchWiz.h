#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace edvora {

class TMyData;
class TimetableGenerator;
class TimetableWizard;

// "Time Table Generation Wizard": four questions, then the whole timetable
// is replaced by a first version from the generator.
class TfrmSchWiz : public ScreenDialog {
    Q_OBJECT

public:
    // Without a generator the rotation is used.
    explicit TfrmSchWiz(TMyData &data, QWidget *parent = nullptr,
                        std::shared_ptr<const TimetableGenerator> generator = {});
    ~TfrmSchWiz() override;

public Q_SLOTS:
    void next();
    void back();
    void cancelWizard();
    void stepUp(int by);

protected:
    void activate() override;
    void deactivate() override;

private:
    void showStep();
    void finish();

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
};

} // namespace edvora
