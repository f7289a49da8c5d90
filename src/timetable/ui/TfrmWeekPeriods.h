#pragma once

#include "timetable/logic/WeeklyPeriods.h"
#include "widgets/ScreenDialog.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace edvora {

class TMyData;

// "Weekly Periods": how many periods a week each subject gets in a class,
// for the timetable generated without clashes. The subjects are those the
// class's teachers are assigned in the Teachers Master; a class never saved
// here shares its week evenly among them.
class TfrmWeekPeriods : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmWeekPeriods(TMyData &data, QWidget *parent = nullptr);

public Q_SLOTS:
    void showClass();
    void evenShare();
    bool save();

protected:
    void activate() override;
    void done(int result) override;

private:
    // Asks to save unsaved periods; false when the user wants to stay.
    bool settleChanges();
    void showTotal();
    QVector<WeeklyPeriods::SubjectPeriods> shownPeriods() const;

    TMyData &m_data;
    QComboBox *m_class;
    QTableWidget *m_grid;
    QLabel *m_total;
    QLabel *m_state;
    QVector<WeeklyPeriods::SubjectPeriods> m_subjects;
    int m_shownClass = -1;
    int m_weekSlots = 0;
    bool m_changed = false;
};

} // namespace edvora
