#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace edvora {

class DailyAttendance;
class DataGrid;
class LookupCombo;
class TMyData;

// "Daily attendance for students": finds a student by class, section and
// roll number and marks him absent on the chosen date; the grid lists the
// date's absentees.
class TfrmDailyAttnd : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmDailyAttnd(TMyData &data, QWidget *parent = nullptr);
    ~TfrmDailyAttnd() override;

    DailyAttendance *attendance() const { return m_attendance.get(); }

public Q_SLOTS:
    void find();
    void markAbsent();

protected:
    void activate() override;
    void deactivate() override;

private:
    void dateChanged();

    TMyData &m_data;
    std::unique_ptr<DailyAttendance> m_attendance;
    qlonglong m_studentId = 0;
    QDateEdit *m_date;
    LookupCombo *m_class;
    QComboBox *m_section;
    QLineEdit *m_rollNo;
    QLabel *m_name;
    QPushButton *m_mark;
    DataGrid *m_absentees;
};

} // namespace edvora
