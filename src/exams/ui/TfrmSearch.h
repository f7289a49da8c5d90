#pragma once

#include "exams/logic/SheetSearch.h"

#include <QDialog>
#include <QSqlDatabase>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace edvora {

class DataGrid;
class Dataset;

// "Search Form": finds a marks-entry sheet by exam, date, class, section or
// subject. A double-click on a sheet closes the dialog with its number.
class TfrmSearch : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSearch(QSqlDatabase db, QWidget *parent = nullptr);
    ~TfrmSearch() override;

    // Shows the dialog; the sheet double-clicked, if any.
    std::optional<int> chooseSheet();

    Dataset &results() { return *m_results; }

public Q_SLOTS:
    void search();
    void sortByCurrentColumn();

private:
    bool runQuery();

    std::unique_ptr<Dataset> m_results;
    SheetSearch m_search;
    std::optional<int> m_chosen;
    QComboBox *m_column = nullptr;
    QComboBox *m_criterion = nullptr;
    QLineEdit *m_text = nullptr;
    QLabel *m_count = nullptr;
    DataGrid *m_grid = nullptr;
};

} // namespace edvora
