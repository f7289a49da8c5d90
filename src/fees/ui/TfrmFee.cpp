/*
 * The fee collection screen, where one receipt is taken per student. The header and payment fields
 * are tied to the receipt's fields through a FieldBinder. A grid shows the receipt's lines, and a
 * navigator sits beside TMyData's shared Save and New actions. Activate creates ReceiptTables,
 * loads the student, bank and branch lists, claims the receipt table with TMyData and opens it.
 * attach binds the widgets and hooks the receipt's signals to showReceiptState, which refreshes
 * everything shown that is not a bound field. Auto-fill, removal, printing and the inquiries are
 * done by their own classes, with this screen only showing results and errors.
 */
#include "fees/ui/TfrmFee.h"

#include "fees/logic/FeeAutoFill.h"
#include "fees/logic/FeeInquiries.h"
#include "fees/logic/FeeSession.h"
#include "fees/logic/PageReceipt.h"
#include "fees/logic/ReceiptDocument.h"
#include "fees/logic/ReceiptRemoval.h"
#include "fees/logic/ReceiptTables.h"
#include "fees/logic/ReceiptText.h"
#include "fees/ui/FeeScreenParts.h"
#include "widgets/TfrmPreview.h"
#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/ui/ReportPreview.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/FindPanel.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace edvora {

using feeui::named;
using feeui::pushButton;
using feeui::showError;

namespace {

// A box that only displays: it cannot be edited, and Tab and clicks pass it by.
QLineEdit *shownOnly(QWidget *parent, const char *name)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QToolButton *commandButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = named(new QToolButton(parent), name);
    // The button takes its text and enabled state from the shared action, and clicking it triggers
    // that action.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Taking the focus on click hands a value being typed to the receipt
    // before Save posts it.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

TfrmFee::TfrmFee(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmFee"));
    setWindowTitle(QStringLiteral("Fee Collection"));
    // Created first, because buildHeader and buildPayment bind their widgets into it.
    m_binder = new FieldBinder(this);

    // The lines and "&Auto".
    m_lines = named(new DataGrid(this), "grdFeeDetail");
    m_lines->setEditable(true);
    m_lines->setColumns({{QStringLiteral("AC_NO"), QStringLiteral("Item Code"), 70},
                         {QStringLiteral("AC_NAME"), QStringLiteral("Descriptive Name"), 260},
                         {QStringLiteral("AC_AMT"), QStringLiteral("Charge"), 100, true},
                         {QStringLiteral("AC_AMTPAID"), QStringLiteral("Paid"), 100}});
    m_lines->horizontalHeader()->setStretchLastSection(true);
    // The query runs each time the grid asks for the heads, and a failed read shows the server's
    // message.
    m_lines->setLookupEditor(QStringLiteral("AC_NAME"), QStringLiteral("AC_NO"), [this] {
        LookupList heads;
        QString error;
        if (!LookupList::fromQuery(m_data.myconn(), QStringLiteral("SELECT AC_NO, AC_NAME FROM ac_master ORDER BY AC_NO"),
                                   &heads, &error))
            showError(this, error);
        return heads;
    });
    m_auto = pushButton(this, "btnAuto", QStringLiteral("&Auto"));
    auto *linesRow = new QHBoxLayout;
    linesRow->addWidget(m_lines, 1);
    auto *autoColumn = new QVBoxLayout;
    autoColumn->addWidget(m_auto);
    autoColumn->addStretch();
    linesRow->addLayout(autoColumn);

    // Buttons: the receipts' navigator, the shared Save and New, the prints.
    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Delete | RecordNavigator::Cancel,
                                            this),
                        "navFee");
    // navigatorAction handles Cancel and Delete itself and returns false for them, which stops the
    // navigator's own action. Every other button gets true.
    m_navigator->beforeAction = [this](RecordNavigator::Button button) { return navigatorAction(button); };
    auto *save = commandButton(this, "btnSave", m_data.dsSav());
    auto *insert = commandButton(this, "btnNew", m_data.dsIns());
    auto *preview = pushButton(this, "btnPreview", QStringLiteral("Preview"));
    auto *print = pushButton(this, "btnPrint", QStringLiteral("Print"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(insert);
    buttons->addWidget(preview);
    buttons->addWidget(print);

    m_status = named(new QLabel(QStringLiteral("...."), this), "lblStatus");

    m_find = named(new FindPanel(this), "pnlFind");
    // Without autoDefault the find button does not become the one Return presses while it has
    // focus.
    m_find->findButton()->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(feeui::banner(this, QStringLiteral(" Fee  Collection ")));
    layout->addWidget(buildHeader());
    layout->addLayout(linesRow, 1);
    layout->addWidget(buildPayment());
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    layout->addWidget(m_find);

    connect(m_auto, &QPushButton::clicked, this, &TfrmFee::autoFill);
    connect(preview, &QPushButton::clicked, this, &TfrmFee::previewReceipt);
    connect(print, &QPushButton::clicked, this, &TfrmFee::printReceipt);
    // Finding a receipt moves the receipt table to it. The call reports false when no tables are
    // open or when showReceipt does not find the key.
    m_find->setLocate([this](const QVariant &key) { return m_tables && m_tables->showReceipt(key.toString()); });
    // Called after buildHeader and buildPayment, because it looks up some of their widgets by
    // object name.
    setKeyboardFlow(save);
    // Fits a 1366 x 768 display with a taskbar.
    resize(760, 640);
}

// Tab goes the way a receipt is taken: the student, the terms, "&Auto", the
// lines, how it is paid, Save; the rest of the screen after that.
void TfrmFee::setKeyboardFlow(QWidget *save)
{
    // The student id, terms and cheque amount boxes have no member pointers, so they are found by
    // the object names given in buildHeader and buildPayment.
    const QList<QWidget *> flow{findChild<QWidget *>(QStringLiteral("edtStudId")),
                                m_admNo,
                                m_name,
                                findChild<QWidget *>(QStringLiteral("spnNoterm")),
                                m_auto,
                                m_lines,
                                m_cash,
                                m_bank,
                                m_branch,
                                findChild<QWidget *>(QStringLiteral("edtChqAmt")),
                                m_chequeNo,
                                save};
    // Chains each widget to the next: studId to admNo, admNo to name, and so on through to Save.
    for (int i = 1; i < flow.size(); ++i)
        QWidget::setTabOrder(flow[i - 1], flow[i]);
    // Tab stops on "&Auto" as well, not only clicks.
    m_auto->setFocusPolicy(Qt::StrongFocus);
}

TfrmFee::~TfrmFee()
{
    // The shared commands and the student list outlive the screen.
    if (m_active)
        deactivate();
}

QWidget *TfrmFee::buildHeader()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *mrNo = shownOnly(box, "edtMrNo");
    auto *date = named(new QDateEdit(box), "dtpMrDate");
    date->setCalendarPopup(true);
    date->setKeyboardTracking(false);
    auto *studId = named(new QLineEdit(box), "edtStudId");
    // Only whole numbers from 0 up to the largest 32-bit int can be typed.
    studId->setValidator(new QIntValidator(0, 2147483647, studId));
    m_admNo = named(new LookupCombo(box), "cmbAdmNo");
    m_name = named(new LookupCombo(box), "cmbStudName");
    // Hundreds of names: alphabetical, and found by typing part of one.
    m_name->setSearchable(true);
    auto *history = named(new QToolButton(box), "btnPaymentHistory");
    history->setText(QStringLiteral("i"));
    history->setToolTip(QStringLiteral("Payment history"));
    m_std = shownOnly(box, "edtStd");
    m_sec = shownOnly(box, "edtSec");
    m_termsPaid = shownOnly(box, "edtTermsPaid");
    m_mobile = shownOnly(box, "edtMobile");
    auto *noterm = named(new QSpinBox(box), "spnNoterm");
    // From zero up to 99 terms.
    noterm->setRange(0, 99);
    auto *lateFee = named(new QLineEdit(box), "edtLateFee");
    // Hidden but still bound below, so LATE_FEE still passes through the binder.
    lateFee->hide();

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(history);

    // Each label goes in an even grid column with its field just to the right (column 0 puts them
    // at 0 and 1, column 1 at 2 and 3). The buddy lets the label's mnemonic move focus to the
    // field.
    auto add = [grid](int row, int column, const QString &text, QWidget *field) {
        auto *label = new QLabel(text, grid->parentWidget());
        label->setBuddy(field);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    add(0, 0, QStringLiteral("Receipt No."), mrNo);
    add(0, 1, QStringLiteral("Date"), date);
    add(1, 0, QStringLiteral("Stud Id"), studId);
    add(1, 1, QStringLiteral("Adm No."), m_admNo);
    grid->addWidget(new QLabel(QStringLiteral("Student's Name"), box), 2, 0);
    // The name combo and the history button span the three columns to the right of the label.
    grid->addLayout(nameRow, 2, 1, 1, 3);
    add(3, 0, QStringLiteral("STD"), m_std);
    add(3, 1, QStringLiteral("SEC"), m_sec);
    add(4, 0, QStringLiteral("No of Terms Already Paid"), m_termsPaid);
    add(4, 1, QStringLiteral("Mobile"), m_mobile);
    add(5, 0, QStringLiteral("Terms to pay"), noterm);
    grid->addWidget(lateFee, 5, 3);

    m_binder->bind(mrNo, QStringLiteral("MR_NO"));
    m_binder->bind(date, QStringLiteral("MR_DATE"));
    // Three widgets are bound to STUDID, so typing the id, choosing an admission number or
    // choosing a name all set the same field, and each shows the current student.
    m_binder->bind(studId, QStringLiteral("STUDID"));
    m_binder->bind(m_admNo, QStringLiteral("STUDID"));
    m_binder->bind(m_name, QStringLiteral("STUDID"));
    m_binder->bind(noterm, QStringLiteral("NOTERM"));
    m_binder->bind(lateFee, QStringLiteral("LATE_FEE"));

    connect(history, &QToolButton::clicked, this, &TfrmFee::showPaymentHistory);
    // Checked when the box is left, not at Save.
    connect(studId, &QLineEdit::editingFinished, this, [this, studId] { studentNumberLeft(studId->text()); });
    return box;
}

QWidget *TfrmFee::buildPayment()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);

    m_cash = named(new QCheckBox(QStringLiteral("CASH"), box), "chkCash");

    m_cheque = named(new QGroupBox(box), "grpCheque");
    auto *cheque = new QGridLayout(m_cheque);
    m_bank = named(new LookupCombo(m_cheque), "cmbBank");
    m_branch = named(new LookupCombo(m_cheque), "cmbBranch");
    auto *amount = named(new QLineEdit(m_cheque), "edtChqAmt");
    // Amounts from 0 up to 1e12 with at most two decimals.
    amount->setValidator(new QDoubleValidator(0, 1e12, 2, amount));
    m_chequeNo = named(new QLineEdit(m_cheque), "edtChqNo");
    auto *details = pushButton(m_cheque, "btnChequeDetails", QStringLiteral("Cheque details"));
    cheque->addWidget(new QLabel(QStringLiteral("Bank"), m_cheque), 0, 0);
    cheque->addWidget(m_bank, 0, 1);
    cheque->addWidget(new QLabel(QStringLiteral("Bran."), m_cheque), 0, 2);
    cheque->addWidget(m_branch, 0, 3);
    cheque->addWidget(new QLabel(QStringLiteral("Amt"), m_cheque), 1, 0);
    cheque->addWidget(amount, 1, 1);
    cheque->addWidget(new QLabel(QStringLiteral("Chq. No."), m_cheque), 1, 2);
    cheque->addWidget(m_chequeNo, 1, 3);
    cheque->addWidget(details, 2, 3);

    m_totalLabel = named(new QLabel(QStringLiteral("Total Amount"), box), "lblTotal");
    // Clicks on the label are caught in eventFilter and run autoFill, as "&Auto" does; the hand
    // cursor shows it can be clicked.
    m_totalLabel->installEventFilter(this);
    m_totalLabel->setCursor(Qt::PointingHandCursor);
    m_total = shownOnly(box, "edtTotal");
    m_total->setAlignment(Qt::AlignRight);
    m_additional = named(new QCheckBox(QStringLiteral("Additional fee collection"), box), "chkAdhoc");
    m_noHeading = named(new QCheckBox(QStringLiteral("No heading in printout"), box), "chkNoHeading");

    auto *right = new QGridLayout;
    right->addWidget(m_totalLabel, 0, 0);
    right->addWidget(m_total, 0, 1);
    right->addWidget(m_additional, 1, 0, 1, 2);
    right->addWidget(m_noHeading, 2, 0, 1, 2);

    row->addWidget(m_cash);
    row->addWidget(m_cheque, 1);
    row->addLayout(right);

    m_binder->bind(m_cash, QStringLiteral("CASH"));
    m_binder->bind(m_bank, QStringLiteral("DRAWN_ON"));
    m_binder->bind(m_branch, QStringLiteral("BRANCH"));
    m_binder->bind(amount, QStringLiteral("CHQ_AMT"));
    m_binder->bind(m_chequeNo, QStringLiteral("CHQ_NO"));

    // The cheque's details matter only for a receipt not paid in cash.
    connect(m_cash, &QCheckBox::toggled, m_cheque, [this](bool cash) { m_cheque->setVisible(!cash); });
    connect(m_chequeNo, &QLineEdit::editingFinished, this, &TfrmFee::chequeNumberLeft);
    connect(details, &QPushButton::clicked, this, &TfrmFee::showChequeDetails);
    // clicked is emitted only for the user's click, not for setChecked, so showReceiptState
    // setting the box from the receipt does not come back here.
    connect(m_additional, &QCheckBox::clicked, this, &TfrmFee::additionalCollectionClicked);
    return box;
}

void TfrmFee::activate()
{
    m_active = true;
    QSqlDatabase db = m_data.myconn();
    // The late fee code from TMyData is handed to the tables here.
    m_tables = std::make_unique<ReceiptTables>(db, FeeSession::shared(), m_data.late_feecode);
    feeui::showErrorsOver(m_tables->tbfee(), this);
    feeui::showErrorsOver(m_tables->tbfeeDetail(), this);

    // The lists offer the students on the roll while the screen is open,
    // read for the lists alone (not the whole register).
    QString error;
    // The four list reads are chained through `error`: each runs only if the earlier ones left it
    // empty. For example, a failed student read skips the name, bank and branch reads and the
    // table open, and only that first message is shown.
    m_admNo->setQuery(db, QStringLiteral("SELECT STUDID, ADMNO FROM studmast WHERE NSO = 0 ORDER BY STUDID"), &error);
    if (error.isEmpty())
        m_name->setQuery(db, QStringLiteral("SELECT STUDID, NAME FROM studmast WHERE NSO = 0"), &error);
    if (error.isEmpty())
        m_bank->setQuery(db, QStringLiteral("SELECT BCODE, DESCR FROM bmast ORDER BY DESCR"), &error);
    if (error.isEmpty())
        m_branch->setQuery(db, QStringLiteral("SELECT BCODE, DESCR FROM brmast ORDER BY DESCR"), &error);

    // The inquiry's choice pairs are copied into the find panel's own choice type, and the panel
    // starts on the receipt number column.
    QList<FindQuery::Choice> choices;
    for (const auto &choice : FeeInquiries::findChoices())
        choices.append({choice.first, choice.second});
    m_find->setStatement(db, FeeInquiries::findStatement(), choices, FeeInquiries::findKeyColumn());
    m_find->setChoiceByColumn(QStringLiteral("MR_NO"));
    m_status->setText(QStringLiteral("...."));

    // attach comes before open, so the opened signal already reaches showReceiptState.
    attach(true);
    // TMyData holds tbfee under Claim::Main until deactivate releases it.
    m_data.claim(TMyData::Claim::Main, &m_tables->tbfee());
    if (error.isEmpty())
        m_tables->open(&error);
    // Refreshes the derived display even when nothing opened.
    showReceiptState();
    showError(this, error);
}

void TfrmFee::deactivate()
{
    m_active = false;
    // The claim is released and the tables closed before attach(false) and reset, so nothing is
    // left pointing at a table being torn down.
    m_find->reset();
    m_data.release(TMyData::Claim::Main);
    if (m_tables)
        m_tables->close();
    attach(false);
    m_tables.reset();
    // The student lists are emptied until the next activation reloads them.
    m_admNo->setItems({});
    m_name->setItems({});
}

void TfrmFee::attach(bool on)
{
    // With `on` false all three widgets get null and no signals are connected. Connections to the
    // old table go away when it is destroyed.
    ReceiptTable *fee = on ? &m_tables->tbfee() : nullptr;
    Dataset *lines = on ? &m_tables->tbfeeDetail() : nullptr;
    m_binder->setDataset(fee);
    m_lines->setDataset(lines);
    m_navigator->setDataset(fee);
    if (!fee)
        return;
    connect(fee, &Dataset::currentRowChanged, this, &TfrmFee::showReceiptState);
    connect(fee, &Dataset::stateChanged, this, &TfrmFee::showReceiptState);
    connect(fee, &Dataset::posted, this, &TfrmFee::showReceiptState);
    connect(fee, &Dataset::opened, this, &TfrmFee::showReceiptState);
    // Only changes to the student, the fee or late-fee amounts or ADHOC refresh the derived
    // display, matched without regard to case.
    connect(fee, &Dataset::fieldChanged, this, [this](const QString &field) {
        static const QStringList shown{QStringLiteral("STUDID"), QStringLiteral("FEE_AMT"), QStringLiteral("LATE_FEE"),
                                       QStringLiteral("ADHOC")};
        if (shown.contains(field, Qt::CaseInsensitive))
            showReceiptState();
    });
}

// What follows the receipt on screen but is not one of its fields: the
// student's class, section, counter and phone, the total, the additional
// collection box and "&Auto".
void TfrmFee::showReceiptState()
{
    FeeInquiries::StudentInfo info;
    QString error;
    // A receipt is shown only when the table is open and has a current row.
    const bool hasReceipt = m_tables && m_tables->tbfee().isActive() && m_tables->tbfee().currentRow() >= 0;
    if (hasReceipt)
        FeeInquiries::studentInfo(m_data.myconn(), m_tables->tbfee().value(QStringLiteral("STUDID")), &info, &error);
    m_std->setText(info.classDescr);
    m_sec->setText(info.section);
    m_termsPaid->setText(info.termsPaid.isNull() ? QString() : info.termsPaid.toString());
    m_mobile->setText(info.mobile);
    // The total uses the system locale with two decimals, for example 1250 becomes "1,250.00" in
    // an English locale.
    m_total->setText(hasReceipt ? QLocale().toString(m_tables->receiptTotal(), 'f', 2) : QString());
    {
        // The box is set from the receipt with its signals blocked.
        const QSignalBlocker blocker(m_additional);
        m_additional->setChecked(hasReceipt && m_tables->isAdditionalCollection());
    }
    m_auto->setEnabled(hasReceipt && m_tables->autoFillAllowed());
    // Also set here so the cheque group matches the cash box after any refresh, not only when the
    // box toggles.
    m_cheque->setVisible(!m_cash->isChecked());
}

void TfrmFee::additionalCollectionClicked(bool ticked)
{
    // The receipt is told first, then the display is redrawn from it, so the box shows what the
    // tables accepted.
    if (m_tables)
        m_tables->setAdditionalCollection(ticked);
    showReceiptState();
}

// `button` is one of RecordNavigator's button values.
bool TfrmFee::navigatorAction(int button)
{
    if (!m_tables)
        return false;
    if (button == RecordNavigator::Cancel) {
        // ReceiptRemoval works on the open tables.
        ReceiptRemoval(*m_tables).cancelNew();
        showReceiptState();
        return false;
    }
    if (button == RecordNavigator::Delete) {
        QString error;
        // A failed delete shows the server's message, and the display is refreshed either way.
        if (!ReceiptRemoval(*m_tables).deleteReceipt(&error))
            showError(this, error);
        showReceiptState();
        return false;
    }
    return true;
}

bool TfrmFee::eventFilter(QObject *watched, QEvent *event)
{
    // A release over the "Total Amount" label runs auto-fill. The event still goes on to the base
    // class.
    if (watched == m_totalLabel && event->type() == QEvent::MouseButtonRelease)
        autoFill();
    return ScreenDialog::eventFilter(watched, event);
}

void TfrmFee::autoFill()
{
    // Does nothing unless the tables say auto-fill is allowed; the same check enables "&Auto".
    if (!m_tables || !m_tables->autoFillAllowed())
        return;
    QString error;
    // Repaints are held off while FeeAutoFill adds lines, and turned back on before any error is
    // shown, whether the fill worked or not.
    m_lines->setUpdatesEnabled(false);
    const bool filled = FeeAutoFill(*m_tables).run(&error);
    m_lines->setUpdatesEnabled(true);
    if (!filled)
        showError(this, error);
    showReceiptState();
}

void TfrmFee::previewReceipt()
{
    if (!m_tables)
        return;
    ReceiptDocument receipt;
    QString error;
    // Built from the receipt table's current row; a failure shows the message and previews
    // nothing.
    if (!ReceiptDocument::fromRow(m_data.myconn(), m_tables->tbfee(), &receipt, &error)) {
        showError(this, error);
        return;
    }
    // The heading comes from headingFromFolder, but the "No heading in printout" box always
    // decides noHeading.
    ReceiptText::Heading heading = ReceiptText::headingFromFolder();
    heading.noHeading = m_noHeading->isChecked();
    TfrmPreview::showLines(ReceiptText::lines(receipt, heading));
}

void TfrmFee::printReceipt()
{
    if (!m_tables)
        return;
    ReceiptDocument receipt;
    QString error;
    if (!ReceiptDocument::fromRow(m_data.myconn(), m_tables->tbfee(), &receipt, &error)) {
        showError(this, error);
        return;
    }
    PageReport report;
    // A template that cannot be loaded leaves its message in the report,
    // which the preview shows instead of a page.
    PageReceipt::from(receipt).fill(report);
    showPageReport(this, report);
}

void TfrmFee::showPaymentHistory()
{
    // Needs a current receipt, whose student the history is read for.
    if (!m_tables || m_tables->tbfee().currentRow() < 0)
        return;
    QStringList lines;
    QString error;
    if (!FeeInquiries::paymentHistory(m_data.myconn(), m_tables->tbfee().value(QStringLiteral("STUDID")), &lines,
                                      &error)) {
        showError(this, error);
        return;
    }
    TfrmPreview::showLines(lines);
}

void TfrmFee::showChequeDetails()
{
    if (!m_tables || m_tables->tbfee().currentRow() < 0)
        return;
    const ReceiptTable &fee = m_tables->tbfee();
    QStringList lines;
    QString error;
    // The cheque is named by the current receipt's CHQ_NO and DRAWN_ON fields, not by what is in
    // the boxes.
    if (!FeeInquiries::chequeDetails(m_data.myconn(), fee.value(QStringLiteral("CHQ_NO")).toString(),
                                     fee.value(QStringLiteral("DRAWN_ON")), &lines, &error)) {
        showError(this, error);
        return;
    }
    TfrmPreview::showLines(lines);
}

void TfrmFee::studentNumberLeft(const QString &typed)
{
    // A number that is no student on the roll is said at once, not at Save.
    const QString number = typed.trimmed();
    // Checked against the name list, which holds only students with NSO = 0. For example, " 512 "
    // is trimmed to "512" and passes silently if that id is in the list.
    if (!m_tables || number.isEmpty() || m_name->items().indexOfKey(number) >= 0)
        return;
    showError(this, QStringLiteral("There is no student with Stud Id %1 on the roll").arg(number));
}

void TfrmFee::chequeNumberLeft()
{
    // Tabbing through an empty box asks nothing of the database.
    if (!m_tables || m_tables->tbfee().currentRow() < 0 || m_chequeNo->text().trimmed().isEmpty())
        return;
    QString status;
    QString error;
    // The bank is passed both as key and as shown text, and the status line shows the result when
    // the read succeeds.
    if (FeeInquiries::chequeTotal(m_data.myconn(), m_chequeNo->text(), m_bank->key(), m_bank->currentText(), &status,
                                  &error))
        m_status->setText(status);
    else
        showError(this, error);
}

} // namespace edvora
