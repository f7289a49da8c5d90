/*
 * Shows a shared, read-only result in a table and writes it to a spreadsheet file. RowListModel
 * exposes only what setRows handed it. ExportGrid owns the model and the view and resizes the
 * columns whenever the rows change. Its export button reads the same rows back from the model, so
 * the file holds whatever was last set, or nothing after clear.
 */
#include "ExportGrid.h"

#include "core/LocaleFormats.h"
#include "reports/logic/adhoc/XlsxExport.h"
#include "widgets/Named.h"
#include "widgets/Prompter.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace edvora {

void RowListModel::setRows(std::shared_ptr<const RowListData> rows)
{
    // A full reset is used because the new rows may bring different fields, so the view rebuilds
    // its columns and headers.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: child indexes and a cleared model both report no rows.
    return parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
}

int RowListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rows ? 0 : int(m_rows->fields().size());
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    if (!m_rows || role != Qt::DisplayRole || !index.isValid())
        return {};
    const QVariant value = m_rows->value(index.row(), index.column());
    // Only the display role is served. Dates become locale-formatted text, byte arrays show as
    // blank cells, and other values pass through unchanged.
    if (value.typeId() == QMetaType::QDate)
        return LocaleFormats::formatDate(value.toDate());
    if (value.typeId() == QMetaType::QByteArray)
        return {};
    return value;
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_rows)
        return {};
    if (orientation == Qt::Horizontal)
        return m_rows->fields().value(section);
    return {}; // the narrow leading column shows no data
}

ExportGrid::ExportGrid(QWidget *parent) : QWidget(parent)
{
    m_model = new RowListModel(this);
    m_view = named(new QTableView(this), "grdResult");
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are six pixels taller than the font, e.g. a 16-pixel font gives 22-pixel rows.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setFixedWidth(14);
    m_export = named(new QPushButton(QStringLiteral("Export to excel"), this), "btnExport");
    // Not auto-default, so the button does not become the dialog's default when it gets focus and
    // Enter is not routed to it.
    m_export->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    connect(m_export, &QPushButton::clicked, this, &ExportGrid::exportToExcel);
}

void ExportGrid::setRows(std::shared_ptr<const RowListData> rows)
{
    m_model->setRows(std::move(rows));
    m_view->resizeColumnsToContents();
}

bool ExportGrid::exportToExcel()
{
    const RowListData *rows = m_model->rows();
    QString file = Prompter::current().saveFileName(this, QStringLiteral("Export to excel"), QString(),
                                                    xlsxexport::filter());
    // A cancelled file dialog returns false without writing anything.
    if (file.isEmpty())
        return false;
    file = xlsxexport::withExtension(file);
    const RowListData empty;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // After clear the model has no rows, so an empty data set with no field names is written.
    const bool written = xlsxexport::write(file, rows ? *rows : empty, rows ? rows->fields() : QStringList(), &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        Prompter::current().error(this, error);
        return false;
    }
    Prompter::current().information(this, xlsxexport::successMessage());
    return true;
}

} // namespace edvora
