#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QPushButton;

namespace edvora {

class Dataset;
class ExportGrid;
class LookupCombo;
class TMyData;

// "Ad-hoc Excel export": runs a stored report, asking for its numbered
// parameters, shows the rows and saves them as a spreadsheet.
class TfrmXlreport : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmXlreport(TMyData &data, QWidget *parent = nullptr);
    ~TfrmXlreport() override;

    ExportGrid *grid() const { return m_grid; }

public Q_SLOTS:
    // "Open": false when the query failed (the grid is then empty).
    bool openReport();

protected:
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    std::unique_ptr<Dataset> m_reports;
    LookupCombo *m_choice;
    ExportGrid *m_grid;
};

// "Class list for Excel export": the class list's rows in a grid, saved as
// a spreadsheet.
class TfrmXlclasslist : public QDialog {
    Q_OBJECT

public:
    explicit TfrmXlclasslist(QWidget *parent = nullptr);
    ExportGrid *grid() const { return m_grid; }

private:
    ExportGrid *m_grid;
};

} // namespace edvora
