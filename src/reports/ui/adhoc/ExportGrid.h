#pragma once

#include "reports/logic/ReportData.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <memory>

class QPushButton;
class QTableView;

namespace edvora {

// Rows of a result as a read-only table: one column per field, headed by
// the field's name.
class RowListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::shared_ptr<const RowListData> rows);
    const RowListData *rows() const { return m_rows.get(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const RowListData> m_rows;
};

// The result grid of the spreadsheet exports with its "Export to excel"
// button: asks for a file name and writes the rows as shown.
class ExportGrid : public QWidget {
    Q_OBJECT

public:
    explicit ExportGrid(QWidget *parent = nullptr);

    void setRows(std::shared_ptr<const RowListData> rows);
    void clear() { setRows(nullptr); }
    QTableView *view() const { return m_view; }
    QPushButton *exportButton() const { return m_export; }

public Q_SLOTS:
    // True when a file was written.
    bool exportToExcel();

private:
    RowListModel *m_model;
    QTableView *m_view;
    QPushButton *m_export;
};

} // namespace edvora
