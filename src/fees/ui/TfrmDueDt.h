#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

namespace edvora {

class DataGrid;
class DueDates;
class RecordNavigator;
class TMyData;

// "Due date ": the day of the month by which each month's fee is due.
class TfrmDueDt : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmDueDt(TMyData &data, QWidget *parent = nullptr);
    ~TfrmDueDt() override;

    // The table while the screen is open; null otherwise.
    DueDates *dueDates() const { return m_dueDates.get(); }

protected:
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    std::unique_ptr<DueDates> m_dueDates;
    bool m_active = false;
    DataGrid *m_grid = nullptr;
    RecordNavigator *m_navigator = nullptr;
};

} // namespace edvora
