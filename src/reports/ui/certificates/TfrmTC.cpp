/*
 * Edits the transfer certificate records and prints duration, character or transfer certificates
 * from them. A TransferCertificates object, created once per screen, supplies the certificates and
 * students datasets. The editors are bound to certificate fields through a FieldBinder and laid
 * out two per row. A FindPanel locates a student's record, and the navigator works on the same
 * dataset. Printing asks printData for rows, with the Batch check box setting a serial range on
 * the object, then builds a PageReport for the checked kind and hands it to showReport.
 */
#include "TfrmTC.h"

#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/certificates/TransferCertificates.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ScreenParts.h"
#include "widgets/FieldBinder.h"
#include "widgets/FindPanel.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

namespace {

// The kinds in the order of the " Type of certificate " buttons.
const TransferCertificates::Kind kinds[] = {TransferCertificates::Kind::Duration,
                                            TransferCertificates::Kind::Character, TransferCertificates::Kind::Tc};

} // namespace

TfrmTC::TfrmTC(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmTC"));
    setWindowTitle(QStringLiteral("Scholar's Transfer Certificate"));
    m_tc = std::make_unique<TransferCertificates>(m_data.myconn());
    m_binder = new FieldBinder(this);

    auto *fields = new QGridLayout;
    int row = 0, column = 0;
    // Lays editors out in two logical columns, each a label grid column followed by an editor grid
    // column. An item that does not fit in the current row moves to the next one. A span of 2
    // takes three grid columns, with the label at 0 and the editor over 1 to 3. E.g. the 23 single
    // items before the remark fill rows 0 to 11, leaving column at 1; the remark does not fit
    // there, so it starts row 12 at column 0.
    auto place = [&](const QString &label, QWidget *editor, int span = 1) {
        if (column + span > 2) {
            ++row;
            column = 0;
        }
        fields->addWidget(new QLabel(label, this), row, column * 2);
        fields->addWidget(editor, row, column * 2 + 1, 1, span * 2 - 1);
        column += span;
    };
    // A zero maxLength leaves the default length. Number fields accept whole numbers from 0 to
    // 999999999.
    auto line = [&](const char *name, const QString &label, const char *field, int maxLength, bool number = false) {
        auto *edit = named(new QLineEdit(this), name);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        if (number)
            edit->setValidator(new QIntValidator(0, 999999999, edit));
        m_binder->bind(edit, QString::fromLatin1(field));
        place(label, edit);
        return edit;
    };
    auto date = [&](const char *name, const QString &label, const char *field) {
        auto *edit = named(new QDateEdit(this), name);
        edit->setCalendarPopup(true);
        // With keyboard tracking off, the edit signals a new date only when editing finishes, not
        // on each keystroke.
        edit->setKeyboardTracking(false);
        m_binder->bind(edit, QString::fromLatin1(field));
        place(label, edit);
    };
    // Entry order is chosen per field: prom starts with Yes, while failed and NCC start with No.
    auto yesNo = [&](const char *name, const QString &label, const char *field, const QStringList &entries) {
        auto *combo = named(new QComboBox(this), name);
        combo->addItems(entries);
        m_binder->bind(combo, QString::fromLatin1(field));
        place(label, combo);
    };

    line("edtSlNo", QStringLiteral("Sl. No."), "SLNO", 0, true);
    line("edtTcNo", QStringLiteral("T.C. No."), "TCNO", 0, true);
    line("edtAdmNo", QStringLiteral("Admn. No."), "ADMNO", 10, true);
    auto *name = named(new LookupCombo(this), "cmbName");
    name->setSource(&m_tc->students(), QStringLiteral("STUDID"), QStringLiteral("NAME"));
    name->setMinimumContentsLength(30);
    m_binder->bind(name, QStringLiteral("ADMNO"));
    place(QStringLiteral("Name"), name);
    date("dtIssue", QStringLiteral("Date of Issue"), "TCDATE");
    date("dtLeft", QStringLiteral("Leaving Date"), "DTLEFT");
    date("dtAppl", QStringLiteral("Appl. date"), "doa");
    line("edtConduct", QStringLiteral("Conduct"), "conduct", 25);
    yesNo("cmbFailed", QStringLiteral("Failed"), "failed", {QStringLiteral("No"), QStringLiteral("Yes")});
    line("edtSubject", QStringLiteral("Subject"), "subject", 50);
    line("edtFeeUpto", QStringLiteral("Fess upto"), "fee_upto", 25);
    yesNo("cmbProm", QStringLiteral("Promotion"), "prom", {QStringLiteral("Yes"), QStringLiteral("No")});
    line("edtPromoFor", QStringLiteral("Promotion for"), "promo_for", 25);
    line("edtPromotion", QStringLiteral("In word"), "PROMOTION", 15);
    yesNo("cmbNcc", QStringLiteral("NCC"), "NCC", {QStringLiteral("No"), QStringLiteral("Yes")});
    line("edtWorkDays", QStringLiteral("Working days"), "work_days", 0, true);
    line("edtPresentDays", QStringLiteral("Present days"), "present_days", 0, true);
    line("edtSchBoard", QStringLiteral("School/Board"), "schboard", 40);
    line("edtAppExam", QStringLiteral("Appear exam"), "appexam", 25);
    line("edtGames", QStringLiteral("Games"), "games", 25);
    line("edtMnthYr", QStringLiteral("Month/Year"), "mnthyr", 20);
    line("edtReason", QStringLiteral("Reason for leaving"), "reason", 30);
    auto *checkedOut = named(new QCheckBox(QStringLiteral(" Checked out"), this), "chkTcFlag");
    m_binder->bind(checkedOut, QStringLiteral("tcflag"));
    // The check box carries its own caption, so its label cell is empty.
    place(QString(), checkedOut);
    auto *remark = named(new QPlainTextEdit(this), "memRemark");
    remark->setTabChangesFocus(true);
    remark->setMaximumHeight(60);
    m_binder->bind(remark, QStringLiteral("OINFO"));
    // Because it spans both logical columns, it moves to a new row unless it would start at column
    // 0.
    place(QStringLiteral("Remark"), remark, 2);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    m_navigator = named(new RecordNavigator(RecordNavigator::AllButtons, this), "navTC");
    // There is no dataset until activate, so the navigator starts with nothing to act on.
    m_navigator->setDataset(nullptr);
    auto *kinds = reportsui::radioGroup(this, "rgCertificate", QStringLiteral(" Type of certificate "),
                                        {QStringLiteral("Duration"), QStringLiteral("Character"), QStringLiteral("TC")},
                                        &m_kind);
    // This overrides radioGroup's default of the first button, so TC is preselected. It is set
    // only here, so the choice is kept across deactivate and activate.
    m_kind->button(2)->setChecked(true);
    auto *previewButton = reportsui::pushButton(this, "btnPreview", QStringLiteral("Preview"));
    auto *printButton = reportsui::pushButton(this, "btnPrint", QStringLiteral("Print"));
    m_batch = named(new QCheckBox(QStringLiteral("Batch"), this), "chkBatch");
    auto *close = reportsui::pushButton(this, "btnClose", QStringLiteral("&Close"));

    m_find = named(new FindPanel(this), "pnlFind");
    m_find->setStatement(m_data.myconn(), TransferCertificates::findStatement(),
                         {{QStringLiteral("Admn. No."), QStringLiteral("tcdata.AdmNo")},
                          {QStringLiteral("Tc.No."), QStringLiteral("tcno")},
                          {QStringLiteral("Name"), QStringLiteral("Name")}},
                         QStringLiteral("admno"));
    // Not auto-default, so the find button does not become the dialog's default when it gets
    // focus.
    m_find->findButton()->setAutoDefault(false);
    // A key chosen in the find panel is passed to TransferCertificates::locateStudent, and its
    // result goes back to the panel.
    m_find->setLocate([this](const QVariant &key) { return m_tc->locateStudent(key); });

    auto *printing = new QHBoxLayout;
    printing->addWidget(kinds);
    printing->addWidget(m_batch);
    printing->addStretch();
    printing->addWidget(previewButton);
    printing->addWidget(printButton);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(reportsui::banner(this, QStringLiteral(" Transfer Certificate ")));
    layout->addLayout(fields);
    layout->addWidget(m_find);
    layout->addLayout(printing);
    layout->addLayout(bottom);

    // This is the default output; showReport is public and can be replaced to send the report
    // elsewhere.
    showReport = [this](PageReport &report, bool toPrinter) {
        if (toPrinter)
            printPageReport(this, report);
        else
            showPageReport(this, report);
    };
    // Errors the TransferCertificates object reports on its own are shown as messages on this
    // screen.
    m_tc->onError = [this](const QString &message) { reportsui::showError(this, message); };
    connect(previewButton, &QPushButton::clicked, this, &TfrmTC::preview);
    connect(printButton, &QPushButton::clicked, this, &TfrmTC::print);
    connect(m_batch, &QCheckBox::toggled, this, &TfrmTC::batchToggled);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 640);
}

TfrmTC::~TfrmTC() = default;

void TfrmTC::activate()
{
    QString error;
    // A failed open is reported, but the widgets are still bound to the certificates dataset.
    if (!m_tc->open(&error))
        reportsui::showError(this, error);
    m_binder->setDataset(&m_tc->certificates());
    m_navigator->setDataset(&m_tc->certificates());
    // Done on every activation, after the binder and navigator are attached.
    m_find->setChoice(0);
}

void TfrmTC::deactivate()
{
    // The find panel is reset and the widgets detached before the datasets close.
    m_find->reset();
    m_navigator->setDataset(nullptr);
    m_binder->setDataset(nullptr);
    m_tc->close();
}

void TfrmTC::batchToggled(bool on)
{
    QString error;
    // Unchecking removes any serial range by passing std::nullopt.
    if (!on) {
        if (!m_tc->setBatch(std::nullopt, &error))
            reportsui::showError(this, error);
        return;
    }
    // The prompt starts from SerialRange's default text, and a cancelled prompt falls back to that
    // same default.
    QString answer = SerialRange::defaultText();
    const QString prompt = QStringLiteral("TC Sl range ");
    if (!Prompter::current().input(this, prompt, &answer, false, prompt))
        answer = SerialRange::defaultText();
    const auto range = SerialRange::parse(answer);
    if (!range) {
        reportsui::showError(this, SerialRange::invalidMessage());
        // Blocking signals stops the uncheck from re-entering batchToggled(false), which would
        // call setBatch again.
        QSignalBlocker block(m_batch);
        m_batch->setChecked(false);
        return;
    }
    // A valid range is passed on; an error here is reported and leaves the box checked.
    if (!m_tc->setBatch(range, &error))
        reportsui::showError(this, error);
}

bool TfrmTC::output(bool toPrinter)
{
    auto rows = std::make_shared<RowListData>();
    QString error;
    if (!m_tc->printData(rows.get(), &error)) {
        reportsui::showError(this, error);
        return false;
    }
    if (rows->rowCount() == 0) {
        // A record not saved yet (or whose student has no class or fee
        // profile) has no certificate to print.
        Prompter::current().information(this, reportsui::nothingToPrint());
        return false;
    }
    PageReport report;
    // checkedId is -1 when no button is checked. qBound clamps it to 0..2 before indexing kinds,
    // whose order Duration, Character, Tc matches the button captions; e.g. id 2 gives Kind::Tc.
    if (!TransferCertificates::setUpReport(report, kinds[qBound(0, m_kind->checkedId(), 2)], rows, &error)) {
        reportsui::showError(this, error);
        return false;
    }
    // Output goes through showReport, which the constructor sets to preview or print on this
    // screen.
    showReport(report, toPrinter);
    return true;
}

} // namespace edvora
