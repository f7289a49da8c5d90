/*
 * Finds the receipts paid with one cheque and cancels them together. The cheque number and a bank
 * from the bmast list go to BouncedCheque::search, and the grid shows that object's receipts
 * dataset. "Cancel fees" passes BouncedCheque a confirm callback and reports what came of it by
 * outcome. BouncedCheque is created in activate with the shared FeeSession and dropped in
 * deactivate; both slots do nothing while it is null.
 */
#include "fees/ui/TfrmBounce.h"

#include "fees/logic/BouncedCheque.h"
#include "fees/logic/FeeSession.h"
#include "fees/ui/FeeScreenParts.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace edvora {

using feeui::named;

TfrmBounce::TfrmBounce(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmBounce"));
    setWindowTitle(QStringLiteral("Bounced cheque"));

    m_chequeNo = named(new QLineEdit(this), "edtChqNo");
    // Each search is for another cheque: what is typed replaces the last number.
    m_chequeNo->installEventFilter(this);
    m_bank = named(new LookupCombo(this), "cmbBank");
    auto *search = feeui::pushButton(this, "btnSearch", QStringLiteral("&Search"));
    auto *cancel = feeui::pushButton(this, "btnCancelFees", QStringLiteral("Cancel fees"));

    // Read-only, and a click selects the whole receipt row.
    m_found = named(new DataGrid(this), "grdReceipts");
    m_found->setEditable(false);
    m_found->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_found->setColumns({{QStringLiteral("NAME"), QStringLiteral("Name"), 160},
                         {QStringLiteral("FNAME"), QStringLiteral("Father's name"), 140},
                         {QStringLiteral("CLCAPTION"), QStringLiteral("Class"), 60},
                         {QStringLiteral("SECTION"), QStringLiteral("Sec"), 35},
                         {QStringLiteral("bank"), QStringLiteral("Bank"), 140},
                         {QStringLiteral("BRANCH"), QStringLiteral("Branch"), 50},
                         {QStringLiteral("CHQ_NO"), QStringLiteral("Chq No"), 80},
                         {QStringLiteral("CHQ_AMT"), QStringLiteral("Chq Amt"), 80},
                         {QStringLiteral("MR_NO"), QStringLiteral("Receipt No"), 110},
                         {QStringLiteral("MR_DATE"), QStringLiteral("Date"), 85},
                         {QStringLiteral("admno"), QStringLiteral("Adm No"), 60},
                         {QStringLiteral("NOTERM"), QStringLiteral("Terms"), 45},
                         {QStringLiteral("FEE_AMT"), QStringLiteral("Fee"), 80},
                         {QStringLiteral("Lastfee"), QStringLiteral("Last"), 40},
                         {QStringLiteral("m_phone"), QStringLiteral("Mobile"), 100}});

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cheque no."), this));
    top->addWidget(m_chequeNo);
    top->addWidget(new QLabel(QStringLiteral("Bank"), this));
    top->addWidget(m_bank, 1);
    top->addWidget(search);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_found, 1);
    layout->addLayout(bottom);

    connect(search, &QPushButton::clicked, this, &TfrmBounce::search);
    connect(cancel, &QPushButton::clicked, this, &TfrmBounce::cancelFees);
    resize(900, 420);
}

TfrmBounce::~TfrmBounce()
{
    // deactivate resets widgets bound to m_cheque, so it runs only while the screen is active.
    if (m_active)
        deactivate();
}

void TfrmBounce::activate()
{
    m_active = true;
    m_cheque = std::make_unique<BouncedCheque>(m_data.myconn(), &FeeSession::shared());
    // The grid is bound to the receipts dataset before any search, so results show as soon as
    // search fills it.
    m_found->setDataset(&m_cheque->receipts());
    QString error;
    // The bank list is reloaded on each activation, so banks added since the last visit appear. A
    // failed read shows the server's message and activation carries on.
    if (!m_bank->setQuery(m_data.myconn(), QStringLiteral("SELECT BCODE, DESCR FROM bmast ORDER BY DESCR"), &error))
        feeui::showError(this, error);
    // Starts with no bank chosen.
    m_bank->setKey({});
}

void TfrmBounce::deactivate()
{
    m_active = false;
    // The grid lets go before the BouncedCheque that owns the dataset is destroyed.
    m_found->setDataset(nullptr);
    m_cheque.reset();
    m_bank->setItems({});
}

void TfrmBounce::search()
{
    if (!m_cheque)
        return;
    QString error;
    // The typed number is trimmed, and the bank key may be empty when no bank is chosen. A failed
    // read shows the server's message and leaves the selection alone.
    if (!m_cheque->search(m_chequeNo->text().trimmed(), m_bank->key(), &error)) {
        feeui::showError(this, error);
        return;
    }
    // An empty result gets one of two messages. With no bank chosen (currentIndex below 0) it asks
    // for a bank; otherwise it says no receipt used that cheque at that bank.
    if (m_cheque->receipts().isEmpty()) {
        const QString bank = m_bank->currentIndex() >= 0 ? m_bank->currentText() : QString();
        Prompter::current().information(
            this, bank.isEmpty() ? QStringLiteral("Choose the bank of cheque %1").arg(m_chequeNo->text().trimmed())
                                 : QStringLiteral("No receipt was paid with cheque %1 of %2")
                                       .arg(m_chequeNo->text().trimmed(), bank));
    }
    // Selecting the number means the next cheque typed replaces it.
    m_chequeNo->selectAll();
}

bool TfrmBounce::eventFilter(QObject *watched, QEvent *event)
{
    // The selection is deferred to the event loop so it happens after the line edit's own focus
    // handling, which would otherwise clear it, for example when a click places the cursor. The
    // event still goes on to the base class.
    if (watched == m_chequeNo && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_chequeNo, &QLineEdit::selectAll);
    return ScreenDialog::eventFilter(watched, event);
}

void TfrmBounce::cancelFees()
{
    if (!m_cheque)
        return;
    QString error;
    // BouncedCheque asks each of its questions through this callback, which puts it to the user as
    // a confirmation.
    const auto outcome = m_cheque->cancelFees(
        [this](const QString &question) { return Prompter::current().confirm(this, question); }, &error);
    switch (outcome) {
    // NotPossible shows the fixed message; Failed shows the server's message. Cancelled and
    // NotConfirmed show nothing more.
    case BouncedCheque::Outcome::NotPossible:
        Prompter::current().information(this, QString::fromLatin1(BouncedCheque::NotPossibleMessage));
        break;
    case BouncedCheque::Outcome::Failed:
        feeui::showError(this, error);
        break;
    case BouncedCheque::Outcome::Cancelled:
    case BouncedCheque::Outcome::NotConfirmed:
        break;
    }
}

} // namespace edvora
