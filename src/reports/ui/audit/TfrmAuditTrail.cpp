/*
 * Filters the audit trail by date span, login and kind and shows the result in an ExportGrid. The
 * filter widgets are read only when showTrail runs. That happens from the Show button or on each
 * activation, which first resets the span to the last week.
 */
#include "TfrmAuditTrail.h"

#include "core/Clock.h"
#include "module/TMyData.h"
#include "reports/logic/audit/AuditTrailList.h"
#include "reports/ui/ScreenParts.h"
#include "reports/ui/adhoc/ExportGrid.h"
#include "widgets/Named.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace edvora {

TfrmAuditTrail::TfrmAuditTrail(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmAuditTrail"));
    setWindowTitle(QStringLiteral("Audit trail"));

    m_from = named(new QDateEdit(this), "dtpFrom");
    m_to = named(new QDateEdit(this), "dtpTo");
    for (QDateEdit *date : {m_from, m_to})
        date->setCalendarPopup(true);
    m_login = named(new QLineEdit(this), "edtLogin");
    m_login->setPlaceholderText(QStringLiteral("every user"));
    m_login->setMaximumWidth(110);
    m_kind = named(new QComboBox(this), "cmbKind");
    // This first entry carries an empty string as its data, and that string becomes the filter's
    // kind.
    m_kind->addItem(QStringLiteral("All kinds"), QString());
    for (const QString &kind : audittrail::kinds())
        m_kind->addItem(kind, kind);
    auto *show = reportsui::pushButton(this, "btnShow", QStringLiteral("&Show"));
    m_grid = named(new ExportGrid(this), "pnlGrid");

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("From"), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("To"), this));
    filters->addWidget(m_to);
    filters->addWidget(new QLabel(QStringLiteral("User"), this));
    filters->addWidget(m_login);
    filters->addWidget(new QLabel(QStringLiteral("Kind"), this));
    filters->addWidget(m_kind);
    filters->addWidget(show);
    filters->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    connect(show, &QPushButton::clicked, this, &TfrmAuditTrail::showTrail);
    resize(900, 540);
}

void TfrmAuditTrail::activate()
{
    // The last week, every user and kind.
    const QDate today = Clock::current().today();
    // The start date is seven days before Clock's today; only the two dates are set here.
    m_from->setDate(today.addDays(-7));
    m_to->setDate(today);
    showTrail();
}

// Only the rows are dropped. The filter widgets keep their values, and the dates are reset at the
// next activation.
void TfrmAuditTrail::deactivate() { m_grid->clear(); }

bool TfrmAuditTrail::showTrail()
{
    auto rows = std::make_shared<RowListData>();
    QString error;
    // The login is passed as typed, so an empty box, which shows the placeholder, is passed as
    // empty text.
    const AuditFilter filter{m_from->date(), m_to->date(), m_login->text(), m_kind->currentData().toString()};
    if (!audittrail::load(m_data.myconn(), filter, rows.get(), &error)) {
        // A failed load empties the grid, so stale rows cannot be exported.
        m_grid->clear();
        reportsui::showError(this, error);
        return false;
    }
    m_grid->setRows(rows);
    m_grid->view()->resizeColumnsToContents();
    return true;
}

} // namespace edvora
