#pragma once

#include "dataset/Dataset.h"

#include "LookupList.h"

#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <functional>

class QToolButton;

namespace edvora {

class DataGridModel;

// A grid over a dataset. The grid's current row and the dataset's current
// row are one: clicking a row moves the dataset (posting a row being
// edited, and staying put when that fails), moving the dataset selects the
// row. Which fields show, in what order, under what titles and widths is
// the grid's own choice, so two grids can show one dataset differently.
//
// With editing allowed, cells are edited in place through Dataset::setValue
// (the record rules apply), Insert adds a row, Ctrl+Delete deletes the
// current row after the usual question and Esc cancels the pending change;
// leaving the row posts it. An editable grid shows "Add" and "Delete"
// buttons under its rows. A key typed in a cell always edits that cell (it
// never searches for another row), and a number column takes only what its
// column can hold.
//
// Text columns without a width of their own are as wide as their content
// (within reason) once rows are shown.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    struct Column {
        QString field;
        QString title;     // empty: the dataset's label for the field
        int width = -1;    // pixels; -1 leaves the default
        bool readOnly = false;
        bool check = false; // a flag shown and edited as a check box (1 / 0)
    };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    // The fields shown, in order; an empty list shows every field.
    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // A column showing a looked-up name (e.g. the document type's
    // description) edited by choosing from a list; the choice stores its
    // key in keyField of the grid's dataset. The list is asked for each
    // time the editor opens.
    void setLookupEditor(const QString &field, const QString &keyField, std::function<LookupList()> items);

    // The question asked before Ctrl+Delete deletes a row; by default
    // "Delete <the row's description>?".
    void setDeleteConfirmation(const QString &text) { m_deleteQuestion = text; }

    QToolButton *addButton() const { return m_add; }
    QToolButton *deleteButton() const { return m_delete; }

public Q_SLOTS:
    void addRow();
    void deleteRow();

    // Grid position of a field shown, -1 when it is not shown.
    int columnOf(const QString &field) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyboardSearch(const QString &search) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void updateGeometries() override;

private:
    friend class DataGridModel;
    friend class LookupDelegate;
    struct LookupEditor {
        QString keyField;
        std::function<LookupList()> items;
    };

    void applyColumns();
    void fitTextColumns();
    void updateButtons();
    void followDataset();
    bool store(int row, const QString &field, const QVariant &value);
    int sourceColumn(const QString &field) const;

    DataGridModel *m_model;
    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
    QList<Column> m_columns;
    QHash<QString, LookupEditor> m_lookups; // lower-case field
    bool m_editable = false;
    bool m_syncing = false;
    bool m_placingButtons = false;
    QString m_deleteQuestion;
    QWidget *m_buttonBar = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_delete = nullptr;
    // A click on the current cell opens its editor after the double-click
    // time, unless a key or a double click has opened it first.
    QTimer m_clickEdit;
    QPersistentModelIndex m_pressedOnCurrent;
};

} // namespace edvora
