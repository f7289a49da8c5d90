#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace edvora {

class DataGrid;
class RecordNavigator;
class ReportPane;
class SlotPanels;
class TMyData;
class TimetableRows;

// "Sample Time Table": the timetable edited in place (a panel grid and a
// table grid over the same rows), the filter, validation, free periods, the
// search for a teacher of the current row's subject and the one-time copy of
// day 1 to the other days.
class TfrmTTable : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmTTable(TMyData &data, QWidget *parent = nullptr);
    ~TfrmTTable() override;

    TimetableRows *rows() const { return m_rows.get(); }

public Q_SLOTS:
    void filter();
    void validate();
    void freePeriods();
    void searchForTeacher();
    void copyFirstDay();

protected:
    void activate() override;
    void deactivate() override;

private:
    void showReport(const QStringList &lines);
    void showAllRows();

    TMyData &m_data;
    std::unique_ptr<TimetableRows> m_rows;
    SlotPanels *m_panels;
    DataGrid *m_grid;
    RecordNavigator *m_navigator;
    QLineEdit *m_class;
    QLineEdit *m_day;
    QLineEdit *m_teacher;
    ReportPane *m_report;
    QPushButton *m_copy;
};

} // namespace edvora
