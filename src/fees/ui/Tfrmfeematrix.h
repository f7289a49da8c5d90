#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

namespace edvora {

class DataGrid;
class FeeMatrixTables;
class FieldBinder;
class RecordNavigator;
class TMyData;

// "Fee Matrix": the fee profiles with, for the profile on screen, the
// amount of each head and the classes the profile is meant for. Rows of
// both grids are stored when the grid leaves them.
class Tfrmfeematrix : public ScreenDialog {
    Q_OBJECT

public:
    explicit Tfrmfeematrix(TMyData &data, QWidget *parent = nullptr);
    ~Tfrmfeematrix() override;

    // The profiles and their grids while the screen is open; null otherwise.
    FeeMatrixTables *tables() const { return m_tables.get(); }

protected:
    void activate() override;
    void deactivate() override;

private:
    void attach(bool on);

    TMyData &m_data;
    std::unique_ptr<FeeMatrixTables> m_tables;
    bool m_active = false;
    FieldBinder *m_binder = nullptr;
    DataGrid *m_matrix = nullptr;
    DataGrid *m_classes = nullptr;
    RecordNavigator *m_navigator = nullptr;
};

} // namespace edvora
