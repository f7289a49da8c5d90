/*
 * Runs the class-upgrade screen: an editable grid of detained students, two class pickers for the
 * range, and an Upgrade command that runs ClassUpgrade over that range and logs each student it
 * moves. The chosen class codes live in m_fromCode and m_toCode. They are set only when the user
 * picks a class and are put back on each activation. activate() opens the detained list, and
 * deactivate() posts or drops a row being typed before closing it; the destructor calls
 * deactivate() if the screen is still active. After each run the list is closed and reopened.
 */
#include "TStud_Det.h"

#include "core/Clock.h"
#include "module/TMyData.h"
#include "students/logic/upgrade/ClassUpgrade.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/Named.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

TStud_Det::TStud_Det(TMyData &data, QWidget *parent)
    : ScreenDialog(parent), m_data(data), m_detained(std::make_unique<DetainedStudents>(data.myconn()))
{
    setObjectName(QStringLiteral("Stud_Det"));
    setWindowTitle(QStringLiteral("Class Upgradation Form"));

    auto *title = named(new QLabel(QStringLiteral(" Class Upgradation "), this), "lblTitle");
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    m_from = named(new LookupCombo(this), "cmbFrom");
    m_from->setSource(&m_detained->classes(), QStringLiteral("CLCODE"), QStringLiteral("CLCAPTION"));
    m_to = named(new LookupCombo(this), "cmbTo");
    m_to->setSource(&m_detained->classes(), QStringLiteral("CLCODE"), QStringLiteral("CLCAPTION"));
    // The codes change only when the user actually picks a class. An untouched picker leaves 0,
    // which activate() treats as no class.
    connect(m_from, &LookupCombo::keyActivated, this, [this](const QVariant &key) { m_fromCode = key.toInt(); });
    connect(m_to, &LookupCombo::keyActivated, this, [this](const QVariant &key) { m_toCode = key.toInt(); });
    auto *range = new QFormLayout;
    range->addRow(QStringLiteral("Classes"), m_from);
    range->addRow(QStringLiteral("Through to"), m_to);

    m_grid = named(new DataGrid(this), "grdDetained");
    m_grid->setDataset(&m_detained->detained());
    m_grid->setColumns({{QStringLiteral("ADMNO"), QStringLiteral("Adm. No."), 90},
                        {QStringLiteral("NAME"), QStringLiteral("Name"), 200},
                        {QStringLiteral("Class"), QStringLiteral("Class"), 100}});
    m_grid->setEditable(true);
    auto *navigator = named(new RecordNavigator(RecordNavigator::Insert | RecordNavigator::Delete
                                                    | RecordNavigator::Post | RecordNavigator::Cancel,
                                                this),
                            "navDetained");
    navigator->setDataset(&m_detained->detained());

    m_clear = named(new QPushButton(QStringLiteral("&Clear"), this), "btnClear");
    m_upgrade = named(new QPushButton(QStringLiteral("&Upgrade to nextClass"), this), "btnUpgrade");
    auto *close = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    for (QPushButton *button : {m_clear, m_upgrade, close})
        button->setAutoDefault(false);

    m_progress = named(new QProgressBar(this), "prgUpgrade");
    // Range 0..1 at value 0 shows an empty bar with its text hidden before any run. During a run
    // the format reads, for example, "40 of 120 students".
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("%v of %m students"));
    m_progress->setTextVisible(false); // until a run starts

    m_log = named(new QPlainTextEdit(this), "memLog");
    m_log->setReadOnly(true);
    m_log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_log->setMinimumWidth(220);

    auto *left = new QVBoxLayout;
    left->addLayout(range);
    left->addWidget(new QLabel(QStringLiteral("Students Detained:"), this));
    left->addWidget(m_grid, 1);
    left->addWidget(navigator);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clear);
    buttons->addWidget(m_upgrade);
    buttons->addStretch();
    buttons->addWidget(close);
    left->addWidget(m_progress);
    left->addLayout(buttons);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Students upgraded:"), this));
    right->addWidget(m_log, 1);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    connect(m_clear, &QPushButton::clicked, this, &TStud_Det::clearDetained);
    connect(m_upgrade, &QPushButton::clicked, this, &TStud_Det::upgrade);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Failed posts or deletes in the grid are shown here. Empty messages are ignored.
    m_detained->detained().onError = [this](const QString &message) {
        if (!message.isEmpty())
            Prompter::current().error(this, message);
    };
    resize(760, 480);
}

TStud_Det::~TStud_Det()
{
    if (m_active)
        deactivate();
}

void TStud_Det::activate()
{
    // Set before open(), so a failed open still leads the destructor to deactivate() and close the
    // list.
    m_active = true;
    QString error;
    if (!m_detained->open(&error)) {
        Prompter::current().error(this, error);
        return;
    }
    // The classes chosen earlier in this run stay chosen.
    m_from->setKey(m_fromCode ? QVariant(m_fromCode) : QVariant());
    m_to->setKey(m_toCode ? QVariant(m_toCode) : QVariant());
}

void TStud_Det::deactivate()
{
    m_active = false;
    Dataset &detained = m_detained->detained();
    // A row being typed is stored when the user leaves it, closing included.
    if (detained.isEditing() && !detained.post())
        detained.cancel();
    m_detained->close();
}

void TStud_Det::clearDetained()
{
    QString error;
    if (!m_detained->clear(&error))
        Prompter::current().error(this, error);
}

void TStud_Det::upgrade()
{
    if (!Prompter::current().confirm(this, ClassUpgrade::confirmQuestion()))
        return;
    Dataset &detained = m_detained->detained();
    // A row still being typed is posted first, so the run sees it among the detained students.
    if (detained.isEditing() && !detained.post())
        return; // the row's error has been shown

    ClassUpgrade::Range range;
    range.from = m_fromCode;
    range.to = m_toCode;
    range.fromCaption = m_from->currentText();
    range.toCaption = m_to->currentText();

    // Upgrade stays disabled for the length of the run and is enabled again before the result is
    // shown.
    m_upgrade->setEnabled(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
    const ClassUpgrade::Result result =
        ClassUpgrade(m_data.myconn()).run(range, Clock::current().today(), [this](const QString &line, int done, int total) {
            m_log->appendPlainText(line);
            // qMax keeps the maximum at least 1. With no students, a 0..0 range would turn the bar
            // into a busy indicator.
            m_progress->setMaximum(qMax(total, 1));
            m_progress->setValue(done);
            // Keep the log and the bar moving while the run goes on.
            if (done % 25 == 0 || done == total)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    m_upgrade->setEnabled(true);
    // The detained students' classes as they now stand.
    QString reopenError;
    // The list is reopened even when the run failed. A reopen error is shown before the run's own
    // error or message.
    m_detained->close();
    if (!m_detained->open(&reopenError))
        Prompter::current().error(this, reopenError);
    if (!result.ok) {
        Prompter::current().error(this, result.error);
        return;
    }
    Prompter::current().information(this, result.message);
}

} // namespace edvora
