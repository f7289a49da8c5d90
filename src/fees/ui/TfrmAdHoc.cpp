/*
 * Builds the ad hoc charges screen: a search box, a row of filter boxes sized to match the grid's
 * columns, the editable grid and a row count. Nothing touches the database until activate creates
 * an AdhocCharges on the connection, binds its adhocfee dataset to the grid and opens it.
 * Deactivate unbinds, closes and drops it, and every handler returns early while it is null.
 * Sorting, column filters and search are all handed to AdhocCharges, and each ends by refreshing
 * the row count, which also follows the dataset's reset, insert, remove and opened signals.
 */
#include "fees/ui/TfrmAdHoc.h"

#include "fees/logic/AdhocCharges.h"
#include "fees/ui/FeeScreenParts.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace edvora {

using feeui::named;

namespace {

// One grid column: the dataset field, the header title, a pixel width that its filter box also
// takes, whether the grid refuses edits to it, and whether it shows as a check box.
struct GridColumn {
    const char *field;
    const char *title;
    int width;
    bool readOnly;
    bool check;
};

// In the order of AdhocCharges::columns().
const GridColumn gridColumns[] = {
    {"dt", "Date", 90, false, false},      {"studid", "STUDID", 70, false, false},
    {"Name", "Name", 180, false, false},   {"Head", "Head", 160, false, false},
    {"amount", "Amount", 80, false, false}, {"paid", "Paid", 45, true, true},
    {"mr_no", "MR_NO", 110, true, false},
};

} // namespace

TfrmAdHoc::TfrmAdHoc(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmAdHoc"));
    setWindowTitle(QStringLiteral("Ad Hoc Charges"));

    m_search = named(new QLineEdit(this), "edtSearch");
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);

    m_grid = named(new DataGrid(this), "grdAdHoc");
    m_grid->setEditable(true);
    QList<DataGrid::Column> columns;
    auto *filterRow = new QHBoxLayout;
    filterRow->setSpacing(0);
    // Each column gets both a grid column and a filter box of the same width, so the filter row
    // lines up under the grid. The box is keyed in m_filters by field name, which is how
    // filterChanged finds it again.
    for (const GridColumn &column : gridColumns) {
        DataGrid::Column shown;
        shown.field = QString::fromLatin1(column.field);
        shown.title = QString::fromLatin1(column.title);
        shown.width = column.width;
        shown.readOnly = column.readOnly;
        shown.check = column.check;
        columns << shown;

        auto *filter = new QLineEdit(this);
        filter->setObjectName(QStringLiteral("edtFilter_") + shown.field);
        filter->setPlaceholderText(shown.title);
        filter->setFixedWidth(column.width);
        filterRow->addWidget(filter);
        m_filters.insert(shown.field, filter);
        // A copy of the field name is captured by value, because `shown` is gone once this
        // iteration ends.
        const QString field = shown.field;
        // editingFinished fires on Return or when focus leaves the box, so a filter is applied
        // once per edit, not on every keystroke.
        connect(filter, &QLineEdit::editingFinished, this, [this, field] { filterChanged(field); });
    }
    filterRow->addStretch();
    m_grid->setColumns(columns);
    // Clickable sections make the header emit sectionClicked, which is connected to sortByColumn
    // below.
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Returns a source rather than a list, so the query runs each time the grid asks for choices.
    // A failed read shows the server's message, and whatever list fromQuery left is still
    // returned.
    auto lookup = [this](const QString &sql) {
        return [this, sql] {
            LookupList list;
            QString error;
            if (!LookupList::fromQuery(m_data.myconn(), sql, &list, &error))
                feeui::showError(this, error);
            return list;
        };
    };
    // Name picks from students whose CATCODE is not 0, sorted by name; Head picks from the account
    // heads sorted by number.
    m_grid->setLookupEditor(QStringLiteral("Name"), QStringLiteral("studid"),
                            lookup(QStringLiteral("SELECT STUDID, NAME FROM studmast WHERE CATCODE <> 0 ORDER BY NAME")));
    m_grid->setLookupEditor(QStringLiteral("Head"), QStringLiteral("ac_no"),
                            lookup(QStringLiteral("SELECT AC_NO, AC_NAME FROM ac_master ORDER BY AC_NO")));

    m_rowCount = named(new QLabel(this), "lblRowCount");

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Search"), this));
    top->addWidget(m_search, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(filterRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_rowCount);

    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmAdHoc::sortByColumn);
    connect(m_search, &QLineEdit::editingFinished, this, &TfrmAdHoc::searchChanged);
    resize(820, 500);
}

// deactivate dereferences m_charges, so it runs only while the screen is active.
TfrmAdHoc::~TfrmAdHoc()
{
    if (m_active)
        deactivate();
}

// The error display and the row-count signals are attached before open, so a failure or the opened
// signal during opening is already seen. The filter boxes, search box and sort arrow are reset, so
// they show nothing the newly made charges object was not given.
void TfrmAdHoc::activate()
{
    m_active = true;
    m_charges = std::make_unique<AdhocCharges>(m_data.myconn());
    Dataset &rows = m_charges->adhocfee();
    feeui::showErrorsOver(rows, this);
    connect(&rows, &QAbstractItemModel::modelReset, this, &TfrmAdHoc::showRowCount);
    connect(&rows, &QAbstractItemModel::rowsInserted, this, &TfrmAdHoc::showRowCount);
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, &TfrmAdHoc::showRowCount);
    connect(&rows, &Dataset::opened, this, &TfrmAdHoc::showRowCount);
    for (QLineEdit *filter : std::as_const(m_filters))
        filter->clear();
    m_search->clear();
    m_grid->horizontalHeader()->setSortIndicatorShown(false);
    m_grid->setDataset(&rows);
    QString error;
    if (!m_charges->open(&error))
        feeui::showError(this, error);
    // Runs even when open failed; an inactive dataset shows "Rows: 0".
    showRowCount();
}

void TfrmAdHoc::deactivate()
{
    m_active = false;
    // The grid lets go of the dataset before it is closed and destroyed, so it never reads rows
    // that are gone.
    m_grid->setDataset(nullptr);
    m_charges->close();
    m_charges.reset();
    // m_charges is now null, so the label reads "Rows: 0".
    showRowCount();
}

// `section` is the header's logical index, which is the dataset's field index. The loop maps it
// back to a field name. A section that matches none of the grid's columns does nothing.
void TfrmAdHoc::sortByColumn(int section)
{
    if (!m_charges)
        return;
    // The header reports the dataset's column (its logical section).
    for (const DataGrid::Column &column : m_grid->columns()) {
        if (m_charges->adhocfee().fieldIndex(column.field) != section)
            continue;
        QString error;
        if (!m_charges->sortBy(column.field, &error)) {
            feeui::showError(this, error);
            return;
        }
        QHeaderView *header = m_grid->horizontalHeader();
        // The arrow is shown only after sortBy succeeds, with its direction taken from what
        // AdhocCharges reports.
        header->setSortIndicatorShown(true);
        header->setSortIndicator(section, m_charges->sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
}

void TfrmAdHoc::filterChanged(const QString &column)
{
    if (!m_charges)
        return;
    const QString text = m_filters.value(column)->text();
    // Leaving a box unchanged re-reads nothing. For example, "  12 " when the filter already holds
    // "12" returns here.
    if (text.trimmed() == m_charges->columnFilter(column))
        return;
    QString error;
    if (!m_charges->setColumnFilter(column, text, &error))
        feeui::showError(this, error);
    showRowCount();
}

void TfrmAdHoc::searchChanged()
{
    if (!m_charges)
        return;
    QString error;
    // Unlike the column filters, the search is reapplied each time the box is left, even if its
    // text has not changed.
    if (!m_charges->setSearchText(m_search->text(), &error))
        feeui::showError(this, error);
    showRowCount();
}

void TfrmAdHoc::showRowCount()
{
    // Zero both when no charges object exists and when its dataset is not active.
    const int rows = m_charges && m_charges->adhocfee().isActive() ? m_charges->rowCount() : 0;
    m_rowCount->setText(QStringLiteral("Rows: %1").arg(rows));
}

} // namespace edvora
