/*
 * Lets a user pick a stored report, answer its parameters and see the resulting rows in an
 * ExportGrid for export. activate opens the report list, sorted by title, for the combo.
 * openReport finds the chosen record, prompts once per parameter in its SQL and runs it.
 * deactivate drops everything. TfrmXlclasslist is only an ExportGrid in a dialog.
 */
#include "TfrmXlreport.h"

#include "ExportGrid.h"
#include "module/TMyData.h"
#include "reports/logic/adhoc/AdhocQuery.h"
#include "reports/ui/ScreenParts.h"
#include "widgets/LookupCombo.h"
#include "widgets/Named.h"
#include "widgets/Prompter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

TfrmXlreport::TfrmXlreport(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmXlreport"));
    setWindowTitle(QStringLiteral("Ad-hoc Excel export"));

    m_choice = named(new LookupCombo(this), "cmbReport");
    m_choice->setMinimumWidth(260);
    auto *open = reportsui::pushButton(this, "btnOpen", QStringLiteral("Open"));
    m_grid = named(new ExportGrid(this), "pnlGrid");

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Report"), this));
    top->addWidget(m_choice, 1);
    top->addWidget(open);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    connect(open, &QPushButton::clicked, this, &TfrmXlreport::openReport);
    resize(820, 520);
}

TfrmXlreport::~TfrmXlreport() = default;

void TfrmXlreport::activate()
{
    m_reports = adhocreports::masterTable(m_data.myconn());
    m_reports->setOrderBy(QStringLiteral("rep_head, repid"));
    if (!m_reports->open())
        reportsui::showError(this, m_reports->lastError());
    // The combo is fed after open, keyed by repid and showing rep_head.
    m_choice->setSource(m_reports.get(), QStringLiteral("repid"), QStringLiteral("rep_head"));
    m_grid->clear();
}

void TfrmXlreport::deactivate()
{
    // The combo holds a raw pointer to m_reports, so it is detached before reset frees the
    // dataset.
    m_choice->setSource(nullptr, {}, {});
    m_grid->clear();
    m_reports.reset();
}

bool TfrmXlreport::openReport()
{
    // Nothing is run when no report is chosen or when its id can no longer be located.
    if (!m_reports || !m_choice->key().isValid() || !m_reports->locate(QStringLiteral("repid"), m_choice->key()))
        return false;
    const QString stored = m_reports->value(QStringLiteral("rep_sql")).toString();
    QStringList answers;
    // Prompts are numbered from 1. A cancelled prompt stores an empty answer, so the list keeps
    // one entry per parameter; e.g. three parameters always give three answers.
    for (int i = 1; i <= AdhocQuery::parameterCount(stored); ++i) {
        QString answer;
        if (!Prompter::current().input(this, AdhocQuery::prompt(i), &answer, false, AdhocQuery::promptTitle()))
            answer.clear();
        answers << answer;
    }
    auto rows = std::make_shared<RowListData>();
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = AdhocQuery::run(m_data.myconn(), stored, answers, rows.get(), &error);
    QApplication::restoreOverrideCursor();
    // On failure the grid is cleared, so the export button cannot write rows left from an earlier
    // report.
    if (!ok) {
        m_grid->clear();
        reportsui::showError(this, error);
        return false;
    }
    m_grid->setRows(rows);
    return true;
}

TfrmXlclasslist::TfrmXlclasslist(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmXlclasslist"));
    setWindowTitle(QStringLiteral("Class list for Excel export"));
    m_grid = named(new ExportGrid(this), "pnlGrid");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    resize(820, 480);
}

} // namespace edvora
