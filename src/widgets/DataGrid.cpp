/*
 * Shows a Dataset in a QTableView and keeps the view's current row and the dataset's current row
 * in step. DataGridModel, an identity proxy over the dataset, supplies titles, check boxes, date
 * and decimal display, and decides which cells are editable. LookupDelegate picks each cell's
 * editor: a combo for looked-up fields, a validated line edit for other columns. Every write goes
 * through DataGrid::store, which moves the dataset to the row before setting the value. m_syncing
 * stops the view's and the dataset's current-row notifications from feeding each other, and
 * setDataset wires both directions.
 */
#include "DataGrid.h"

#include "ColumnValidators.h"
#include "DatasetErrors.h"
#include "Prompter.h"
#include "core/LocaleFormats.h"
#include "core/Variants.h"
#include "dataset/Dataset.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace edvora {

namespace {

// Widest a text column grows to fit its content.
constexpr int widestTextColumn = 320;

} // namespace

// The dataset as the grid shows it: the grid's own titles, check-box flags,
// dates in the short date format, and editing only where the grid allows.
class DataGridModel : public QIdentityProxyModel {
public:
    explicit DataGridModel(DataGrid *grid) : QIdentityProxyModel(grid), m_grid(grid) {}

    // Matches the dataset field at this section against the configured columns case-insensitively,
    // and the first match wins. Returns null without a dataset or configured column, so callers
    // use defaults.
    const DataGrid::Column *column(int section) const
    {
        const Dataset *ds = m_grid->m_dataset;
        if (!ds || section < 0 || section >= ds->fieldNames().size())
            return nullptr;
        const QString &field = ds->fieldNames().at(section);
        for (const DataGrid::Column &column : m_grid->m_columns)
            if (column.field.compare(field, Qt::CaseInsensitive) == 0)
                return &column;
        return nullptr;
    }

    // Only Double columns report decimals; every other type gives 0 and displays unchanged.
    int decimalsOf(int section) const
    {
        const Dataset *ds = m_grid->m_dataset;
        if (!ds || section < 0 || section >= ds->fieldNames().size())
            return 0;
        const QSqlField column = ds->column(ds->fieldNames().at(section));
        return column.metaType().id() == QMetaType::Double ? column.precision() : 0;
    }

    // Keys in m_lookups are lower-cased by setLookupEditor, so the field name is lower-cased here
    // too.
    bool hasLookupEditor(int section) const
    {
        const Dataset *ds = m_grid->m_dataset;
        return ds && section >= 0 && section < ds->fieldNames().size()
               && m_grid->m_lookups.contains(ds->fieldNames().at(section).toLower());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal display titles are replaced; an empty title falls back to the dataset's
        // own header.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (const DataGrid::Column *shown = column(section); shown && !shown->title.isEmpty())
                return shown->title;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const DataGrid::Column *shown = column(index.column());
        if (shown && shown->check) {
            if (role == Qt::CheckStateRole) {
                const QVariant value = QIdentityProxyModel::data(index, Qt::EditRole);
                return value.toDouble() != 0 ? Qt::Checked : Qt::Unchecked;
            }
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return {};
        }
        if (role == Qt::DisplayRole) {
            // Dates use the short locale format. In a Double column of precision 2 the value 5
            // shows as "5.00". Char types show as their number, not as a character.
            const QVariant value = QIdentityProxyModel::data(index, role);
            if (value.typeId() == QMetaType::QDate && !value.isNull())
                return LocaleFormats::formatDate(value.toDate());
            // Amounts show their paise: a column's decimals are always shown.
            if (const int decimals = decimalsOf(index.column()); decimals > 0 && !value.isNull() && isNumericType(value))
                return QString::number(value.toDouble(), 'f', decimals);
            if (value.typeId() == QMetaType::Char || value.typeId() == QMetaType::SChar
                || value.typeId() == QMetaType::UChar)
                return value.toInt();
            return value;
        }
        if (role == Qt::TextAlignmentRole) {
            // Numbers are right-aligned; anything else gets the view's default alignment.
            if (isNumericType(QIdentityProxyModel::data(index, Qt::EditRole)))
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        }
        return QIdentityProxyModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        const DataGrid::Column *shown = column(index.column());
        const Dataset *ds = m_grid->m_dataset;
        // A cell is writable only when the grid is editable, the dataset allows changes and the
        // column is not read-only. Check columns then swap editing for a user check box so a click
        // toggles them. Lookup columns are forced editable so their combo can open.
        const bool writable = m_grid->m_editable && ds && ds->canModify() && !(shown && shown->readOnly);
        if (!writable) {
            flags &= ~Qt::ItemIsEditable;
        } else if (shown && shown->check) {
            flags &= ~Qt::ItemIsEditable;
            flags |= Qt::ItemIsUserCheckable;
        } else if (hasLookupEditor(index.column())) {
            flags |= Qt::ItemIsEditable;
        }
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        const Dataset *ds = m_grid->m_dataset;
        if (!ds || !index.isValid())
            return false;
        const QString field = ds->fieldNames().value(index.column());
        const DataGrid::Column *shown = column(index.column());
        // A check column accepts only CheckStateRole and stores 1 for checked, 0 otherwise.
        if (shown && shown->check) {
            if (role != Qt::CheckStateRole)
                return false;
            return m_grid->store(index.row(), field, value.toInt() == Qt::Checked ? 1 : 0);
        }
        if (role != Qt::EditRole)
            return false;
        // Other writes go through store, which moves the dataset to the row and reports failures.
        return m_grid->store(index.row(), field, value);
    }

private:
    DataGrid *m_grid;
};

// Drop-down editor for looked-up columns: shows the names, stores the key.
class LookupDelegate : public QStyledItemDelegate {
public:
    explicit LookupDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const DataGrid::LookupEditor *lookup = lookupFor(index);
        if (!lookup) {
            // Numbers and text are typed into a line that takes only what the
            // column holds (a spin box would swallow or reset typed digits).
            const QSqlField column = columnFor(index);
            // Dates and date-times keep the default delegate editor, as do cells with no known
            // column.
            if (column.isValid() && column.metaType().id() != QMetaType::QDate
                && column.metaType().id() != QMetaType::QDateTime) {
                auto *edit = new QLineEdit(parent);
                edit->setFrame(false);
                // A numeric validator comes first, then the phone pattern by name, then a length
                // cap for string columns. For example, a string column of length 30 accepts at
                // most 30 characters.
                if (QValidator *validator = ColumnValidators::forColumn(column, edit))
                    edit->setValidator(validator);
                else if (ColumnValidators::isPhoneColumn(column.name()))
                    edit->setValidator(ColumnValidators::forPhone(edit));
                else if (column.length() > 0 && column.metaType().id() == QMetaType::QString)
                    edit->setMaxLength(column.length());
                return edit;
            }
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        auto *combo = new QComboBox(parent);
        // A lookup without an items function gives an empty combo.
        const LookupList items = lookup->items ? lookup->items() : LookupList();
        for (const LookupList::Item &item : items.items())
            combo->addItem(item.text, item.key);
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const DataGrid::LookupEditor *lookup = lookupFor(index);
        if (!lookup) {
            if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && columnFor(index).isValid()) {
                // Typing started the editor: keep what was typed.
                if (edit->text().isEmpty())
                    edit->setText(index.data(Qt::EditRole).toString());
                return;
            }
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        auto *combo = static_cast<QComboBox *>(editor);
        // Reads the key field, not the displayed column. Keys are compared as strings, so an
        // integer key finds a string item. A null key or no match leaves the combo with no
        // selection.
        const QVariant key = m_grid->m_dataset->valueAt(index.row(), lookup->keyField);
        int position = -1;
        for (int i = 0; i < combo->count() && position < 0 && !key.isNull(); ++i)
            if (combo->itemData(i).toString() == key.toString())
                position = i;
        combo->setCurrentIndex(position);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const DataGrid::LookupEditor *lookup = lookupFor(index);
        if (!lookup) {
            const QSqlField column = columnFor(index);
            if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && column.isValid()) {
                const QVariant value = ColumnValidators::storedValue(column, edit->text());
                const QVariant old = index.data(Qt::EditRole);
                // Only a real change is written. For example, "5" over a stored 5, or empty text
                // over null, calls no setData.
                if (value.isNull() != old.isNull() || value.toString() != old.toString())
                    model->setData(index, value, Qt::EditRole);
                return;
            }
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        auto *combo = static_cast<QComboBox *>(editor);
        // No item chosen means nothing is stored.
        if (combo->currentIndex() < 0)
            return;
        const QVariant key = combo->currentData();
        // The chosen key is written to keyField directly through store, bypassing the proxy's
        // setData.
        if (key.toString() != m_grid->m_dataset->valueAt(index.row(), lookup->keyField).toString())
            m_grid->store(index.row(), lookup->keyField, key);
    }

private:
    QSqlField columnFor(const QModelIndex &index) const
    {
        const Dataset *ds = m_grid->m_dataset;
        // Without a dataset or a valid index this gives an invalid QSqlField, and callers fall
        // back to the default editor.
        return ds && index.isValid() ? ds->column(ds->fieldNames().value(index.column())) : QSqlField();
    }

    const DataGrid::LookupEditor *lookupFor(const QModelIndex &index) const
    {
        const Dataset *ds = m_grid->m_dataset;
        if (!ds || !index.isValid())
            return nullptr;
        auto it = m_grid->m_lookups.constFind(ds->fieldNames().value(index.column()).toLower());
        return it == m_grid->m_lookups.constEnd() ? nullptr : &it.value();
    }

    DataGrid *m_grid;
};

// Starts read-only with single-row selection; setEditable turns on the edit triggers. Row height
// is the font height plus 6 pixels.
DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new DataGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new LookupDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The view and its selection model have seen the change by now.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);

    // "Add" and "Delete" under the rows of an editable grid, so nobody has
    // to know the keys (they are in the hints).
    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("barGridButtons"));
    m_buttonBar->setAutoFillBackground(true);
    auto *bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(2, 1, 2, 1);
    bar->setSpacing(4);
    auto makeButton = [this](const char *name, const QString &text, const QString &hint, QStyle::StandardPixmap icon) {
        auto *button = new QToolButton(m_buttonBar);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_add = makeButton("btnGridAdd", QStringLiteral("Add"), QStringLiteral("Add a row (Insert)"),
                       QStyle::SP_FileDialogNewFolder);
    m_delete = makeButton("btnGridDelete", QStringLiteral("Delete"), QStringLiteral("Delete this row (Ctrl+Delete)"),
                          QStyle::SP_TrashIcon);
    bar->addWidget(m_add);
    bar->addWidget(m_delete);
    bar->addStretch();
    m_buttonBar->hide();
    connect(m_add, &QToolButton::clicked, this, &DataGrid::addRow);
    connect(m_delete, &QToolButton::clicked, this, &DataGrid::deleteRow);

    m_clickEdit.setSingleShot(true);
    // Fires one double-click interval after a release. It opens the editor only if none is open
    // and the pressed cell is still current, so a double-click, a typed key or a move away cancels
    // it.
    connect(&m_clickEdit, &QTimer::timeout, this, [this] {
        if (state() != QAbstractItemView::EditingState && m_pressedOnCurrent.isValid()
            && m_pressedOnCurrent == currentIndex())
            edit(currentIndex(), QAbstractItemView::EditKeyPressed, nullptr);
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataset(Dataset *dataset)
{
    if (m_dataset == dataset)
        return;
    // Only connections made by this function are dropped, so the old dataset stops driving this
    // grid.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        // While rows come and go the view moves its own current row; only
        // the user's moves are passed on to the dataset. These are connected
        // before the grid's model so the flag is up before the view reacts,
        // and lowered on the grid's model after the view has reacted.
        auto changing = [this] { m_syncing = true; };
        m_connections << connect(dataset, &QAbstractItemModel::rowsAboutToBeInserted, this, changing)
                      << connect(dataset, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing)
                      << connect(dataset, &QAbstractItemModel::modelAboutToBeReset, this, changing);
    }
    // Resetting the proxy emits modelReset, which reruns applyColumns through the constructor's
    // connection.
    m_model->setSourceModel(dataset);
    if (dataset) {
        auto changed = [this] {
            m_syncing = false;
            followDataset();
        };
        m_connections << connect(m_model, &QAbstractItemModel::rowsInserted, this, changed)
                      << connect(m_model, &QAbstractItemModel::rowsRemoved, this, changed)
                      << connect(m_model, &QAbstractItemModel::modelReset, this, changed)
                      << connect(dataset, &Dataset::currentRowChanged, this, &DataGrid::followDataset)
                      << connect(dataset, &Dataset::stateChanged, this, [this] {
                             viewport()->update();
                             updateButtons();
                         })
                      << connect(dataset, &Dataset::currentRowChanged, this, &DataGrid::updateButtons)
                      << connect(dataset, &Dataset::opened, this, &DataGrid::fitTextColumns);
    }
    // Also run when the dataset is null, which clears the current index and disables both buttons.
    applyColumns();
    followDataset();
    updateButtons();
}

void DataGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    applyColumns();
}

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
    // No SelectedClicked: Qt delays that editor and meanwhile takes typed
    // keys as a search that jumps to another row. The grid opens the editor
    // of a clicked current cell itself (see mouseReleaseEvent).
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    // When shown, updateGeometries puts the bar in a bottom margin under the rows.
    m_buttonBar->setVisible(editable);
    updateGeometries();
    updateButtons();
}

void DataGrid::updateButtons()
{
    Dataset *ds = m_dataset;
    const bool modifiable = m_editable && ds && ds->isActive() && ds->canModify();
    m_add->setEnabled(modifiable);
    // Delete also needs a current row.
    m_delete->setEnabled(modifiable && ds->currentRow() >= 0);
}

void DataGrid::addRow()
{
    Dataset *ds = m_dataset;
    if (!m_editable || !ds || !ds->isActive() || !ds->canModify())
        return;
    // runReported gives the insert's success. Only then does focus return to the grid and the view
    // move to the new row.
    if (runReported(ds, this, [ds] { return ds->insert(); })) {
        setFocus();
        followDataset();
    }
}

void DataGrid::deleteRow()
{
    Dataset *ds = m_dataset;
    if (!m_editable || !ds || !ds->isActive() || !ds->canModify() || ds->currentRow() < 0)
        return;
    // A row not yet stored is simply dropped.
    if (ds->state() == DatasetState::Insert) {
        ds->cancel();
        return;
    }
    // A set m_deleteQuestion is used as is; otherwise the question is "Delete " plus the dataset's
    // description of the row.
    const QString question = m_deleteQuestion.isEmpty()
                                 ? QStringLiteral("Delete %1?").arg(ds->describeCurrent())
                                 : m_deleteQuestion;
    if (Prompter::current().confirm(this, question))
        runReported(ds, this, [ds] { return ds->remove(); });
}

void DataGrid::updateGeometries()
{
    // setViewportMargins calls back into updateGeometries, and this flag stops that recursion.
    if (m_placingButtons)
        return;
    m_placingButtons = true;
    QTableView::updateGeometries();
    if (m_buttonBar && m_buttonBar->isVisibleTo(this)) {
        // The bar sits in a margin under the rows, inside the frame.
        const int height = m_buttonBar->sizeHint().height();
        const QMargins margins = viewportMargins();
        // The margin changes only when it differs, so repeated layout passes settle.
        if (margins.bottom() != height)
            setViewportMargins(margins.left(), margins.top(), margins.right(), height);
        const QRect rows = viewport()->geometry();
        // The bar starts under the viewport's last pixel and reaches left over the margin, so it
        // spans the full inner width.
        m_buttonBar->setGeometry(rows.left() - margins.left(), rows.bottom() + 1, rows.width() + margins.left(), height);
        m_buttonBar->raise();
    }
    m_placingButtons = false;
}

void DataGrid::fitTextColumns()
{
    Dataset *ds = m_dataset;
    // Nothing is fitted while hidden or without a dataset. Only configured columns with a negative
    // width and no check box are fitted, capped at 320 pixels: content 500 wide ends at 320.
    if (!ds || !isVisible())
        return;
    for (const Column &column : std::as_const(m_columns)) {
        const int logical = sourceColumn(column.field);
        if (logical < 0 || column.width >= 0 || column.check)
            continue;
        resizeColumnToContents(logical);
        setColumnWidth(logical, qMin(columnWidth(logical), widestTextColumn));
    }
}

void DataGrid::keyboardSearch(const QString &search)
{
    // In a grid that is typed into, a key never moves to another row.
    if (!m_editable)
        QTableView::keyboardSearch(search);
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    const QModelIndex clicked = indexAt(event->position().toPoint());
    // Remembered only when the press lands on the row that was already current. The first click on
    // a row just selects it, and a later click on that row may open the editor.
    m_pressedOnCurrent = m_editable && clicked.isValid() && before.isValid() && clicked.row() == before.row()
                             ? QPersistentModelIndex(clicked)
                             : QPersistentModelIndex();
}

void DataGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // Starts the delayed editor only for a left-button release on the same cell that was pressed.
    if (m_pressedOnCurrent.isValid() && indexAt(event->position().toPoint()) == m_pressedOnCurrent
        && event->button() == Qt::LeftButton)
        m_clickEdit.start(QApplication::doubleClickInterval());
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click cancels the pending click editor; the DoubleClicked trigger opens the editor
    // instead.
    m_clickEdit.stop();
    QTableView::mouseDoubleClickEvent(event);
}

void DataGrid::setLookupEditor(const QString &field, const QString &keyField, std::function<LookupList()> items)
{
    // A later call for the same field replaces the earlier lookup.
    m_lookups.insert(field.toLower(), {keyField, std::move(items)});
}

int DataGrid::sourceColumn(const QString &field) const
{
    return m_dataset ? m_dataset->fieldIndex(field) : -1;
}

int DataGrid::columnOf(const QString &field) const
{
    const int logical = sourceColumn(field);
    // Gives -1 for an unknown or hidden field, otherwise the visual position, which applyColumns
    // may have moved away from the logical one.
    return logical < 0 || isColumnHidden(logical) ? -1 : horizontalHeader()->visualIndex(logical);
}

void DataGrid::applyColumns()
{
    QHeaderView *header = horizontalHeader();
    const int count = m_model->columnCount();
    // With no configured columns every field stays visible. Otherwise all are hidden and only the
    // configured fields are shown, in configured order: columns NAME then CODE put NAME at visual
    // 0 and CODE at 1.
    for (int logical = 0; logical < count; ++logical)
        setColumnHidden(logical, !m_columns.isEmpty());
    int visual = 0;
    for (const Column &column : std::as_const(m_columns)) {
        const int logical = sourceColumn(column.field);
        if (logical < 0)
            continue; // fields are known once the dataset is open
        setColumnHidden(logical, false);
        header->moveSection(header->visualIndex(logical), visual++);
        // Messages about the field use the title the office sees.
        if (!column.title.trimmed().isEmpty() && m_dataset->caption(column.field) == m_dataset->fieldNames().value(logical))
            m_dataset->setDisplayLabel(column.field, column.title.trimmed());
        if (column.width >= 0)
            setColumnWidth(logical, column.width);
    }
}

void DataGrid::followDataset()
{
    // Skipped while rows are inserted, removed or reset, and while this function itself moves the
    // index.
    if (m_syncing)
        return;
    Dataset *ds = m_dataset;
    const int row = ds ? ds->currentRow() : -1;
    if (currentIndex().isValid() && currentIndex().row() == row)
        return;
    m_syncing = true;
    if (row < 0) {
        setCurrentIndex(QModelIndex());
    } else {
        // Keeps the current column if visible; otherwise takes the first visible column in visual
        // order, falling back to 0.
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        for (int visual = 0; (column < 0 || isColumnHidden(column)) && visual < m_model->columnCount(); ++visual)
            column = horizontalHeader()->logicalIndex(visual);
        if (column < 0)
            column = 0;
        const QModelIndex target = m_model->index(row, column);
        setCurrentIndex(target);
        scrollTo(target);
    }
    m_syncing = false;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    Dataset *ds = m_dataset;
    // Only moves made by the user reach the dataset; programmatic moves and rows already current
    // are ignored.
    if (m_syncing || !ds || !current.isValid() || current.row() == ds->currentRow())
        return;
    const int wanted = current.row();
    runReported(ds, this, [ds, wanted] {
        const bool wasEditing = ds->isEditing();
        // Fails only when the move failed and the dataset was editing before and still is, meaning
        // the edited row could not be posted.
        return ds->setCurrentRow(wanted) || !(wasEditing && ds->isEditing());
    });
    // The row being edited could not be posted: stay on it.
    if (ds->currentRow() != wanted) {
        m_syncing = true;
        // Puts the view back on the dataset's row in the same column, with m_syncing raised so
        // this handler does not try to move the dataset again.
        setCurrentIndex(ds->currentRow() < 0 ? QModelIndex() : m_model->index(ds->currentRow(), current.column()));
        m_syncing = false;
    }
}

bool DataGrid::store(int row, const QString &field, const QVariant &value)
{
    Dataset *ds = m_dataset;
    if (!ds)
        return false;
    return runReported(ds, this, [&] {
        // Leaving another row fails only when it cannot be posted.
        if (row != ds->currentRow() && !ds->setCurrentRow(row))
            return false;
        return ds->setValue(field, value);
    });
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    Dataset *ds = m_dataset;
    // These keys act only while no cell editor is open, so inside an editor Insert, Delete and
    // Escape keep their usual meaning.
    if (m_editable && ds && ds->isActive() && ds->canModify() && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            addRow();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            deleteRow();
            return;
        }
        // Escape cancels the dataset's pending edit or insert of the current row.
        if (event->key() == Qt::Key_Escape && ds->isEditing()) {
            ds->cancel();
            return;
        }
    }
    // A key typed now edits the current cell; the click's delayed editor is not needed.
    if (!event->text().isEmpty())
        m_clickEdit.stop();
    QTableView::keyPressEvent(event);
}

} // namespace edvora
