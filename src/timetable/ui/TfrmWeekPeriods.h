#pragma once

#include "timetable/logic/WeeklyPeriods.h"
#include "widgets/ScreenDialog.h"

class QComboBox;
class QTableWidgetItem;
class QLabel;
class QTableWidget;

namespace edvora {

class TMyData;

// "Weekly Periods": how many periods a week each subject gets in a class,
// and the periods each teacher is not free, for the timetable generated
// without clashes. The subjects are those the class's teachers are assigned
// in the Teachers Master; a class never saved here shares its week evenly
// among them.
class TfrmWeekPeriods : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmWeekPeriods(TMyData &data, QWidget *parent = nullptr);

public Q_SLOTS:
    void showClass();
    void showTeacher();
    void evenShare();
    bool save();

protected:
    void activate() override;
    void done(int result) override;

private:
    // Asks to save the unsaved periods a week (periods) and a teacher's
    // periods not free (away); false when the user wants to stay.
    bool settleChanges(bool periods, bool away);
    bool save(bool periods, bool away);
    void showTotal();
    QVector<WeeklyPeriods::SubjectPeriods> shownPeriods() const;

    TMyData &m_data;
    QComboBox *m_class;
    QTableWidget *m_grid;
    QLabel *m_total;
    QLabel *m_state;
    QComboBox *m_teacher;
    QTableWidget *m_away;
    int m_shownTeacher = -1;
    int m_days = 0;
    int m_periods = 0;
    bool m_awayChanged = false;
    QVector<WeeklyPeriods::SubjectPeriods> m_subjects;
    int m_shownClass = -1;
    int m_weekSlots = 0;
    bool m_changed = false;
};

} // namespace edvora
