#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

namespace edvora {

class DataGrid;
class RecordNavigator;
class ReportPane;
class TMyData;
class TeacherAttendance;

// "Attendence": the teachers reported absent, their marks, and the teachers
// free in today's periods of the absent ones.
class TfrmAttendence : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmAttendence(TMyData &data, QWidget *parent = nullptr);
    ~TfrmAttendence() override;

    TeacherAttendance *attendance() const { return m_attendance.get(); }

public Q_SLOTS:
    void makeAttendance();
    void reset();
    void search();
    void print();

protected:
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    std::unique_ptr<TeacherAttendance> m_attendance;
    DataGrid *m_absent;
    RecordNavigator *m_navigator;
    ReportPane *m_available;
};

} // namespace edvora
