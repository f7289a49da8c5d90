/*
 * Edits the table of monthly due dates in a two-column grid of month and due date, with a
 * navigator for moving, inserting, deleting and cancelling rows. Both widgets are bound to the
 * DueDates duedt dataset only between activate and deactivate.
 */
#include "fees/ui/TfrmDueDt.h"

#include "fees/logic/AdhocCharges.h"
#include "fees/ui/FeeScreenParts.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/RecordNavigator.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace edvora {

using feeui::named;

TfrmDueDt::TfrmDueDt(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmDueDt"));
    setWindowTitle(QStringLiteral("Due date "));

    m_grid = named(new DataGrid(this), "grdDueDt");
    m_grid->setEditable(true);
    m_grid->setColumns({{QStringLiteral("mnth"), QStringLiteral("Month"), 80},
                        {QStringLiteral("fee_dt"), QStringLiteral("Due date"), 80}});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Insert | RecordNavigator::Delete
                                                | RecordNavigator::Cancel,
                                            this),
                        "navDueDt");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_navigator);
    resize(260, 380);
}

TfrmDueDt::~TfrmDueDt()
{
    // deactivate dereferences m_dueDates, so it runs only while the screen is active.
    if (m_active)
        deactivate();
}

void TfrmDueDt::activate()
{
    m_active = true;
    m_dueDates = std::make_unique<DueDates>(m_data.myconn());
    // The error display is attached before the widgets and before open, so a failure while opening
    // is shown.
    feeui::showErrorsOver(m_dueDates->duedt(), this);
    m_grid->setDataset(&m_dueDates->duedt());
    m_navigator->setDataset(&m_dueDates->duedt());
    QString error;
    if (!m_dueDates->open(&error))
        feeui::showError(this, error);
}

void TfrmDueDt::deactivate()
{
    m_active = false;
    // Both widgets let go before the dataset is closed and destroyed.
    m_navigator->setDataset(nullptr);
    m_grid->setDataset(nullptr);
    m_dueDates->close();
    m_dueDates.reset();
}

} // namespace edvora
