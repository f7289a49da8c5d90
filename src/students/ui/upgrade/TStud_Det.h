#pragma once

#include "students/logic/upgrade/DetainedStudents.h"
#include "widgets/ScreenDialog.h"

#include <memory>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace edvora {

class DataGrid;
class LookupCombo;
class TMyData;

// The year-end class upgradation ("Class Upgradation Form"): the range of
// classes, the students to hold back, and the run with its log.
class TStud_Det : public ScreenDialog {
    Q_OBJECT

public:
    explicit TStud_Det(TMyData &data, QWidget *parent = nullptr);
    ~TStud_Det() override;

    DetainedStudents &detainedStudents() { return *m_detained; }

public Q_SLOTS:
    void clearDetained();
    void upgrade();

protected:
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    std::unique_ptr<DetainedStudents> m_detained;
    bool m_active = false;
    // The chosen classes stay while the program runs (0: not chosen yet).
    int m_fromCode = 0;
    int m_toCode = 0;

    LookupCombo *m_from = nullptr;
    LookupCombo *m_to = nullptr;
    DataGrid *m_grid = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_upgrade = nullptr;
    QProgressBar *m_progress = nullptr;
    QPlainTextEdit *m_log = nullptr;
};

} // namespace edvora
