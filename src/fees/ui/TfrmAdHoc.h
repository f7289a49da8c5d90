#pragma once

#include "widgets/ScreenDialog.h"

#include <QHash>
#include <memory>

class QLabel;
class QLineEdit;

namespace edvora {

class AdhocCharges;
class DataGrid;
class TMyData;

// "Ad Hoc Charges": one-off charges waiting for a student's next receipt,
// edited in one grid that sorts by a click on a column title, narrows its
// rows by a filter row and a search box, and shows how many rows it holds.
class TfrmAdHoc : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmAdHoc(TMyData &data, QWidget *parent = nullptr);
    ~TfrmAdHoc() override;

    // The charges while the screen is open; null otherwise.
    AdhocCharges *charges() const { return m_charges.get(); }

protected:
    void activate() override;
    void deactivate() override;

private:
    void sortByColumn(int section);
    void filterChanged(const QString &column);
    void searchChanged();
    void showRowCount();

    TMyData &m_data;
    std::unique_ptr<AdhocCharges> m_charges;
    bool m_active = false;
    DataGrid *m_grid = nullptr;
    QHash<QString, QLineEdit *> m_filters; // column -> its filter box
    QLineEdit *m_search = nullptr;
    QLabel *m_rowCount = nullptr;
};

} // namespace edvora
