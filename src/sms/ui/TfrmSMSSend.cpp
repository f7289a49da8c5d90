/*
 * Builds the Send SMS screen and wires its buttons to an SmsSession it owns. Get list fills the
 * numbers pane from ParentNumbers. Send and Check Balance start a session request and make the
 * screen busy. The session's signals write log lines, show errors, clear the busy state and
 * refresh the history. The history dataset and the class list are loaded in activate and dropped
 * in deactivate, which first cancels any running request.
 */
#include "sms/ui/TfrmSMSSend.h"

#include "dataset/Dataset.h"
#include "module/TMyData.h"
#include "sms/logic/ParentNumbers.h"
#include "sms/logic/SmsHistory.h"
#include "sms/logic/SmsSession.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/ScreenParts.h"
#include "widgets/Prompter.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace edvora {

// The session takes the connection and settings from the data module and has no Qt parent, so the
// unique_ptr alone owns it.
TfrmSMSSend::TfrmSMSSend(TMyData &data, SecretStore *secrets, QWidget *parent)
    : ScreenDialog(parent), m_data(data),
      m_session(std::make_unique<SmsSession>(data.myconn(), data.mfile(), secrets))
{
    setObjectName(QStringLiteral("frmSMSSend"));
    setWindowTitle(QStringLiteral("Send SMS"));

    m_class = named(new LookupCombo(this), "cmbClass");
    m_class->setMinimumWidth(120);
    m_getList = pushButton(this, "btnGetList", QStringLiteral("Get list"));
    m_send = pushButton(this, "btnSend", QStringLiteral("Send"));
    m_balance = pushButton(this, "btnBalance", QStringLiteral("Check Balance"));
    m_busy = named(new QProgressBar(this), "prgBusy");
    m_busy->setRange(0, 0); // moves without a known end
    m_busy->setTextVisible(false);
    m_busy->setMaximumWidth(140);
    m_busyText = named(new QLabel(this), "lblBusy");
    m_cancel = pushButton(this, "btnCancel", QStringLiteral("Cancel"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Class"), this));
    top->addWidget(m_class);
    top->addWidget(m_getList);
    top->addSpacing(12);
    top->addWidget(m_send);
    top->addWidget(m_balance);
    top->addStretch();
    top->addWidget(m_busyText);
    top->addWidget(m_busy);
    top->addWidget(m_cancel);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_numbers = named(new QPlainTextEdit(this), "memNumbers");
    m_numbers->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_numbers->setFont(fixed);
    m_count = named(new QLabel(this), "lblCount");
    // The message pane starts out holding the prompt itself, and send() treats that exact text as
    // an empty message.
    m_message = named(new QPlainTextEdit(QString::fromLatin1(MessagePrompt), this), "memMessage");
    m_log = named(new QPlainTextEdit(this), "memLog");
    m_log->setReadOnly(true);
    m_log->setFont(fixed);

    auto *sendPage = new QWidget;
    auto *sendLayout = new QGridLayout(sendPage);
    sendLayout->addWidget(new QLabel(QStringLiteral("Numbers (one line for each batch of %1)")
                                         .arg(ParentNumbers::BatchSize), sendPage), 0, 0);
    sendLayout->addWidget(m_numbers, 1, 0, 3, 1);
    sendLayout->addWidget(m_count, 4, 0);
    sendLayout->addWidget(new QLabel(QStringLiteral("Message"), sendPage), 0, 1);
    sendLayout->addWidget(m_message, 1, 1);
    sendLayout->addWidget(new QLabel(QStringLiteral("Log"), sendPage), 2, 1);
    sendLayout->addWidget(m_log, 3, 1);
    sendLayout->setColumnStretch(0, 1);
    sendLayout->setColumnStretch(1, 1);
    sendLayout->setRowStretch(1, 1);
    sendLayout->setRowStretch(3, 1);

    m_historyGrid = named(new DataGrid, "grdHistory");
    m_historyGrid->setEditable(false);
    m_historyGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_historyGrid->setColumns({{QStringLiteral("sent"), QStringLiteral("Sent on"), 150},
                               {QStringLiteral("message"), QStringLiteral("Message"), 320},
                               {QStringLiteral("numsms"), QStringLiteral("Credits"), 60},
                               {QStringLiteral("reclist"), QStringLiteral("Numbers"), 320}});

    m_pages = named(new QTabWidget(this), "pgcSMS");
    m_pages->addTab(sendPage, QStringLiteral("Send SMS"));
    m_pages->addTab(m_historyGrid, QStringLiteral("History"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);

    connect(m_getList, &QPushButton::clicked, this, &TfrmSMSSend::getList);
    connect(m_send, &QPushButton::clicked, this, &TfrmSMSSend::send);
    connect(m_balance, &QPushButton::clicked, this, &TfrmSMSSend::checkBalance);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmSMSSend::cancelRequest);
    connect(m_numbers, &QPlainTextEdit::textChanged, this, &TfrmSMSSend::countNumbers);
    // Log lines go straight into the log pane, which is why the destructor also disconnects the
    // session from m_log.
    connect(m_session.get(), &SmsSession::logged, m_log, &QPlainTextEdit::appendPlainText);
    connect(m_session.get(), &SmsSession::failed, this, [this](const QString &message) { showError(this, message); });
    // Every end of a request, whether success, error or cancel, re-enables the controls.
    connect(m_session.get(), &SmsSession::finished, this, [this] { setBusy(false); });
    connect(m_session.get(), &SmsSession::historyAdded, this, [this] {
        // The grid is refreshed only while the screen is active, since m_history is null
        // otherwise.
        if (m_history)
            m_history->refresh();
    });

    // Starts idle, with the busy bar and Cancel hidden and the count showing "0 numbers" for the
    // empty pane.
    setBusy(false);
    countNumbers();
    resize(860, 520);
}

TfrmSMSSend::~TfrmSMSSend()
{
    // The session's signals must not reach widgets that are going.
    m_session->disconnect(this);
    m_session->disconnect(m_log);
    // The request is cancelled only after the disconnects, so whatever the session emits for it
    // reaches no widget of this screen.
    m_session->cancel();
}

void TfrmSMSSend::activate()
{
    QString error;
    if (!m_class->setQuery(m_data.myconn(), QStringLiteral("SELECT CLCODE, CLCAPTION FROM clmast ORDER BY CLCODE"),
                           &error))
        showError(this, error);
    // No class is chosen on entry, so getList passes an empty key until the user picks one.
    m_class->setKey({});
    m_history = SmsHistory::dataset(m_data.myconn());
    // A failed open is shown, but the grid is still given the dataset.
    if (!m_history->open())
        showError(this, m_history->lastError());
    m_historyGrid->setDataset(m_history.get());
}

void TfrmSMSSend::deactivate()
{
    // A request still running ends with the screen.
    m_session->cancel();
    // The grid lets go of the dataset before the dataset is destroyed.
    m_historyGrid->setDataset(nullptr);
    m_history.reset();
    m_class->setItems({});
}

void TfrmSMSSend::setBusy(bool busy)
{
    m_busy->setVisible(busy);
    m_busyText->setVisible(busy);
    m_cancel->setVisible(busy);
    m_cancel->setEnabled(busy);
    // The four controls that start or choose a request are disabled while one runs, while the
    // numbers and message panes stay editable.
    for (QWidget *control : {static_cast<QWidget *>(m_getList), static_cast<QWidget *>(m_send),
                             static_cast<QWidget *>(m_balance), static_cast<QWidget *>(m_class)})
        control->setEnabled(!busy);
}

void TfrmSMSSend::countNumbers()
{
    // Numbers are split on runs of commas and whitespace, with empty pieces skipped, so "123,
    // 456\n789" counts 3 and an empty pane counts 0.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const qsizetype count = m_numbers->toPlainText().split(separators, Qt::SkipEmptyParts).size();
    m_count->setText(count == 1 ? QStringLiteral("1 number") : QStringLiteral("%1 numbers").arg(count));
}

void TfrmSMSSend::getList()
{
    QStringList lines;
    QString error;
    // The pane is cleared first, so an error or a class with no numbers leaves no stale list
    // behind.
    m_numbers->clear();
    if (!ParentNumbers::batches(m_data.myconn(), m_class->key(), &lines, &error)) {
        showError(this, error);
        return;
    }
    if (lines.isEmpty()) {
        Prompter::current().information(this, QString::fromLatin1(NoNumbersInClass));
        return;
    }
    m_numbers->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmSMSSend::send()
{
    QString message = m_message->toPlainText();
    // The untouched prompt counts as no message, so SmsSession refuses the send with its own text.
    if (message == QLatin1String(MessagePrompt))
        message.clear(); // the prompt is no message
    // The screen becomes busy only when the request started, because a refused send has already
    // shown its error through failed().
    if (m_session->send(message, m_numbers->toPlainText())) {
        m_busyText->setText(QStringLiteral("Sending..."));
        setBusy(true);
    }
}

void TfrmSMSSend::checkBalance()
{
    if (m_session->checkBalance()) {
        m_busyText->setText(QStringLiteral("Asking for the balance..."));
        setBusy(true);
    }
}

void TfrmSMSSend::cancelRequest()
{
    // The screen leaves the busy state when the resulting finished() arrives, not here.
    m_session->cancel();
}

} // namespace edvora
