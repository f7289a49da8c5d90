/*
 * Lets the user look up marks-entry sheets by one condition and pick one by double-click. The
 * chosen column, criterion and text go into a SheetSearch, which produces the SQL statement and
 * its bound value; runQuery reopens the results dataset with it and reattaches the grid. A failed
 * condition or query puts back the previous SheetSearch, so the grid and the stored search stay in
 * step. chooseSheet clears everything, runs the dialog modally and returns the picked SHEETID, if
 * any.
 */
#include "exams/ui/TfrmSearch.h"

#include "dataset/Dataset.h"
#include "exams/ui/ExamScreenParts.h"
#include "widgets/DataGrid.h"
#include "widgets/Prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using examui::named;

TfrmSearch::TfrmSearch(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_results(std::make_unique<Dataset>(db))
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search Form"));

    m_column = named(new QComboBox(this), "cboSearchBy");
    // The blank first entry stands for no column; SheetSearch::setCondition decides whether that
    // is accepted.
    m_column->addItem(QString());
    m_column->addItems(SheetSearch::columns());
    m_criterion = named(new QComboBox(this), "cboCriteria");
    m_criterion->addItems(SheetSearch::criteria());
    m_text = named(new QLineEdit(this), "edtSearch");
    auto *find = named(new QPushButton(QStringLiteral("&Search"), this), "btnSearch");
    find->setDefault(true);
    connect(find, &QPushButton::clicked, this, &TfrmSearch::search);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Search By"), m_column);
    form->addRow(QStringLiteral("Criteria"), m_criterion);
    form->addRow(QStringLiteral("Search String"), m_text);

    m_grid = named(new DataGrid(this), "grdSheets");
    m_grid->setColumns({{QStringLiteral("SHEETID"), QStringLiteral("Sheet No"), 70},
                        {QStringLiteral("EXMDESC"), QStringLiteral("      Examination"), 120},
                        {QStringLiteral("EXMDATE"), QStringLiteral("      Date"), 90},
                        {QStringLiteral("CLCAPTION"), QStringLiteral("      Class"), 80},
                        {QStringLiteral("SECTION"), QStringLiteral("Section"), 60},
                        {QStringLiteral("SUBJDESC"), QStringLiteral("       Subject"), 120}});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The context menu offers sorting on the current column and closing the dialog.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("&Sort"), this, &TfrmSearch::sortByCurrentColumn);
        menu.addAction(QStringLiteral("&Exit"), this, &QDialog::reject);
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        // Only an open, non-empty result can be picked; the SHEETID is taken from the results'
        // current row.
        if (m_results->isActive() && !m_results->isEmpty()) {
            m_chosen = m_results->value(QStringLiteral("SHEETID")).toInt();
            accept();
        }
    });
    m_count = named(new QLabel(this), "lblCount");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(examui::heading(this, QStringLiteral(" Search Form ")));
    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(find, 0, Qt::AlignBottom);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_count);
    resize(640, 440);
}

TfrmSearch::~TfrmSearch() = default;

std::optional<int> TfrmSearch::chooseSheet()
{
    // Every call starts from an empty search, no choice and a closed, detached result, so nothing
    // from an earlier use shows.
    m_chosen.reset();
    m_search.reset();
    m_results->close();
    m_grid->setDataset(nullptr);
    m_count->setText(QStringLiteral("Total No. of items displayed: 0"));
    exec();
    // After the dialog closes the grid is detached before the dataset is closed, and only m_chosen
    // survives.
    m_grid->setDataset(nullptr);
    m_results->close();
    return m_chosen;
}

void TfrmSearch::search()
{
    const QString column = m_column->currentText();
    QString error;
    // The condition is tried on a copy, so a rejected condition leaves the stored search
    // unchanged.
    SheetSearch candidate = m_search;
    if (!candidate.setCondition(column, m_criterion->currentText(), m_text->text(), &error)) {
        examui::showError(this, error);
        return;
    }
    const SheetSearch previous = m_search;
    m_search = candidate;
    if (!runQuery())
        m_search = previous;
}

void TfrmSearch::sortByCurrentColumn()
{
    // Without a current cell the first visible column is used; the visual position is mapped to
    // its logical column so moved headers still sort on the right field.
    const int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
    const QString field = m_grid->columns().value(m_grid->horizontalHeader()->logicalIndex(column)).field;
    const SheetSearch previous = m_search;
    // An out-of-range column gives an empty field and falls back to SHEETID; if the order or the
    // query fails, the previous search is kept.
    if (!m_search.setOrder(field.isEmpty() ? QStringLiteral("SHEETID") : field) || !runQuery())
        m_search = previous;
}

bool TfrmSearch::runQuery()
{
    // The grid is detached before the dataset closes so it never shows a closed result.
    m_grid->setDataset(nullptr);
    m_results->close();
    m_results->setQuery(m_search.statement());
    // The :text parameter is bound only when the search has a text value, and then with the first
    // of its values.
    if (m_search.hasText())
        m_results->bindValue(QStringLiteral(":text"), m_search.values().constFirst());
    if (!m_results->open()) {
        examui::showError(this, m_results->lastError() + QStringLiteral("\nInvalid Expression"));
        return false;
    }
    m_grid->setDataset(m_results.get());
    m_count->setText(QStringLiteral("Total No. of items displayed: %1").arg(m_results->recordCount()));
    return true;
}

} // namespace edvora
