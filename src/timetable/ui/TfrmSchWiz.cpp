/*
 * Runs a step-by-step dialog that gathers answers through a TimetableWizard and then rebuilds the
 * timetable with one of two generators. activate creates the wizard and deactivate drops it. Each
 * Next hands the edit's text to the wizard, which either rejects it, moves to the next step or, on
 * the last step, leads to finish. finish picks a path from the wizard's method: the rotation path
 * runs generate on the GUI thread and pumps non-input events so the window repaints; the
 * clash-free path searches on its own std::thread inside a local event loop, then writes the found
 * slots with a progress callback that can stop the write. m_searching and m_cancelRequested are
 * shared with done and cancelWizard, so closing or pressing Cancel during the clash-free run only
 * raises the cancel flag.
 */
#include "timetable/ui/TfrmSchWiz.h"

#include "module/TMyData.h"
#include "timetable/logic/TimetableWizard.h"
#include "timetable/ui/TfrmWeekPeriods.h"
#include "timetable/ui/TimetableScreenParts.h"
#include "widgets/Prompter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <thread>

namespace edvora {

using ttui::named;

TfrmSchWiz::TfrmSchWiz(TMyData &data, QWidget *parent, std::shared_ptr<const TimetableGenerator> generator)
    : ScreenDialog(parent), m_data(data), m_generator(std::move(generator))
{
    // A null generator is replaced here, so finish's rotation path can always dereference
    // m_generator.
    if (!m_generator)
        m_generator = std::make_shared<RotationGenerator>();
    setObjectName(QStringLiteral("frmSchWiz"));
    setWindowTitle(QStringLiteral("Time Table Generation Wizard"));

    m_question = named(new QLabel(this), "lblQuestion");
    m_answer = named(new QLineEdit(this), "edtAnswer");
    m_answer->setMaximumWidth(80);
    auto *up = named(new QToolButton(this), "btnUp");
    up->setArrowType(Qt::UpArrow);
    auto *down = named(new QToolButton(this), "btnDown");
    down->setArrowType(Qt::DownArrow);
    auto *spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(up);
    spin->addWidget(down);

    m_back = ttui::pushButton(this, "btnBack", QStringLiteral("< &Back"));
    m_next = ttui::pushButton(this, "btnNext", QStringLiteral("&Next >"));
    m_next->setDefault(true);
    m_cancel = ttui::pushButton(this, "btnCancel", QStringLiteral("Cancel"));

    m_generating = named(new QLabel(QStringLiteral("The Time Table is being generated"), this), "lblGenerating");
    m_percent = named(new QLabel(QStringLiteral(" % completed."), this), "lblPercent");
    m_progress = named(new QProgressBar(this), "pbGenerate");
    m_progress->setRange(0, 100);

    auto *method = new QGroupBox(QStringLiteral("Way of generating"), this);
    m_rotation = named(new QRadioButton(QStringLiteral("Rotation"), method), "rbRotation");
    m_rotation->setToolTip(QStringLiteral("Teachers and subjects dealt out in turn; clashes are fixed by hand"));
    m_withoutClashes = named(new QRadioButton(QStringLiteral("Without clashes"), method), "rbWithoutClashes");
    m_withoutClashes->setToolTip(
        QStringLiteral("Every lesson placed by the teachers' subjects and classes, no teacher in two classes at once"));
    // Rotation starts checked, which is why the Weekly Periods button starts disabled; the toggled
    // handler below keeps the two in step from then on.
    m_rotation->setChecked(true);
    m_weeklyPeriods = ttui::pushButton(method, "btnWeeklyPeriods", QStringLiteral("Weekly &Periods..."));
    m_weeklyPeriods->setEnabled(false);
    auto *methodRow = new QHBoxLayout(method);
    methodRow->addWidget(m_rotation);
    methodRow->addWidget(m_withoutClashes);
    methodRow->addStretch();
    methodRow->addWidget(m_weeklyPeriods);

    auto *answerRow = new QHBoxLayout;
    answerRow->addWidget(m_question, 1);
    answerRow->addWidget(m_answer);
    answerRow->addLayout(spin);

    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_generating, 1);
    progressRow->addWidget(m_percent);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ttui::banner(this, QStringLiteral("Setting up school Time Table")));
    layout->addWidget(method);
    layout->addSpacing(12);
    layout->addLayout(answerRow);
    layout->addStretch();
    layout->addLayout(progressRow);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(up, &QToolButton::clicked, this, [this] { stepUp(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepUp(-1); });
    connect(m_next, &QPushButton::clicked, this, &TfrmSchWiz::next);
    connect(m_back, &QPushButton::clicked, this, &TfrmSchWiz::back);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmSchWiz::cancelWizard);
    // toggled fires whenever this button gains or loses its check, so this one handler covers both
    // choices. With no wizard (before activate or after deactivate) only the button state changes;
    // otherwise the wizard gets the new method and the question, answer and captions are read
    // again from it.
    connect(m_withoutClashes, &QRadioButton::toggled, this, [this](bool on) {
        m_weeklyPeriods->setEnabled(on);
        if (!m_wizard)
            return;
        m_wizard->setMethod(on ? TimetableWizard::Method::WithoutClashes : TimetableWizard::Method::Rotation);
        showStep();
    });
    connect(m_weeklyPeriods, &QPushButton::clicked, this, &TfrmSchWiz::showWeeklyPeriods);
    resize(560, 320);
}

TfrmSchWiz::~TfrmSchWiz() = default;

void TfrmSchWiz::activate()
{
    // A new wizard on each showing, so the steps start again from the first; the radio buttons
    // live as long as the dialog, so the last chosen method carries over.
    m_wizard = std::make_unique<TimetableWizard>(m_data.mfile());
    m_wizard->setMethod(m_withoutClashes->isChecked() ? TimetableWizard::Method::WithoutClashes
                                                      : TimetableWizard::Method::Rotation);
    // The progress widgets stay hidden until finish shows them.
    for (QWidget *widget : {static_cast<QWidget *>(m_generating), static_cast<QWidget *>(m_percent),
                            static_cast<QWidget *>(m_progress)})
        widget->hide();
    m_next->setEnabled(true);
    showStep();
}

void TfrmSchWiz::deactivate()
{
    m_wizard.reset();
}

void TfrmSchWiz::showStep()
{
    // Every visible part of the step is read back from the wizard, so m_wizard must exist; each
    // caller either creates it first or checks it.
    m_question->setText(m_wizard->question());
    m_answer->setText(m_wizard->answerText());
    m_next->setText(m_wizard->nextCaption());
    m_back->setEnabled(m_wizard->canGoBack());
    m_answer->setFocus();
    m_answer->selectAll();
}

void TfrmSchWiz::stepUp(int by)
{
    // The up-down control starts from 6 when the edit holds no number.
    bool ok = false;
    const int value = m_answer->text().trimmed().toInt(&ok);
    // With an empty or non-numeric edit the base is 6 - by, so the first click shows 6 whichever
    // arrow is pressed; "12" with the down arrow gives 11, and "0" with the down arrow stays 0
    // because of the max.
    m_answer->setText(QString::number(std::max(0, (ok ? value : 6 - by) + by)));
}

void TfrmSchWiz::next()
{
    if (!m_wizard)
        return;
    QString error;
    // Read before next() is called, so the decision to finish belongs to the step whose answer is
    // being submitted rather than to the step next() may move to.
    const bool last = m_wizard->isLastStep();
    // A rejected answer leaves the wizard on the same step and returns focus to the edit for
    // another try.
    if (!m_wizard->next(m_answer->text(), &error)) {
        ttui::showError(this, error);
        m_answer->setFocus();
        return;
    }
    if (last)
        finish();
    else
        showStep();
}

void TfrmSchWiz::back()
{
    if (!m_wizard)
        return;
    m_wizard->back();
    showStep();
}

void TfrmSchWiz::showPercent(int percent)
{
    m_progress->setValue(percent);
    m_percent->setText(QStringLiteral("%1% complete").arg(percent));
}

void TfrmSchWiz::finish()
{
    // Navigation and the method choice are locked for the whole run and unlocked again below
    // whether generation succeeded or failed.
    for (QWidget *widget : {static_cast<QWidget *>(m_generating), static_cast<QWidget *>(m_percent),
                            static_cast<QWidget *>(m_progress)})
        widget->show();
    m_progress->setValue(0);
    m_next->setEnabled(false);
    m_back->setEnabled(false);
    m_rotation->setEnabled(false);
    m_withoutClashes->setEnabled(false);
    TimetableWizard::Outcome outcome;
    QString error;
    bool done = false;
    if (m_wizard->method() == TimetableWizard::Method::WithoutClashes) {
        done = generateWithoutClashes(&outcome, &error);
    } else {
        // Always returns true, so nothing on this screen stops a rotation run once it has started.
        const auto progress = [this](int percent) {
            showPercent(percent);
            // Repaint, but let no click reach the wizard while it writes.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        };
        done = m_wizard->generate(m_data.myconn(), *m_generator, progress, &outcome, &error);
    }
    m_next->setEnabled(true);
    m_back->setEnabled(m_wizard->canGoBack());
    m_rotation->setEnabled(true);
    m_withoutClashes->setEnabled(true);
    // On failure the dialog stays open on the last step, so the user can try again or go back.
    if (!done) {
        ttui::showError(this, error);
        return;
    }
    if (!outcome.notice.isEmpty())
        Prompter::current().information(this, outcome.notice);
    // Asked once the timetable is written, so "successfully" is true.
    if (Prompter::current().confirm(this, QString::fromLatin1(TimetableWizard::ExitQuestion))) {
        // Writing "not copied" re-enables Copy on the Sample Time Table screen, which enables it
        // for any value but "copied". If the user declines the question, the dialog stays open.
        m_data.mfile().setText(SettingKeys::TimetableCopied, QStringLiteral("not copied"));
        accept();
    }
}

bool TfrmSchWiz::generateWithoutClashes(TimetableWizard::Outcome *outcome, QString *error)
{
    // Written by the solver thread and read by the timer on the GUI thread, hence atomic.
    std::atomic<int> searched{0};
    ClashFreeSolver::Options options = m_solverOptions;
    // The solver gets pointers to the member cancel flag and to this frame's counter; the counter
    // stays valid because the thread is joined before this function returns.
    options.cancel = &m_cancelRequested;
    options.progress = &searched;
    const ClashFreeGenerator generator(options);
    GenerationInput input;
    // If preparation fails, no thread is started and neither flag has been touched.
    if (!m_wizard->prepare(m_data.myconn(), generator, &input, outcome, error))
        return false;

    // The search runs on a thread of its own; the window stays live, shows
    // how far it has got and takes Cancel. Nothing touches the database
    // until a whole timetable is found.
    m_cancelRequested = false;
    // Once set, done and cancelWizard only raise m_cancelRequested instead of closing, and the
    // flag was cleared just before so an earlier cancel cannot stop this run.
    m_searching = true;
    m_generating->setText(QStringLiteral("Looking for a timetable without clashes"));
    QVector<TimetableSlot> slots;
    QString searchError;
    bool found = false;
    QEventLoop loop;
    QTimer timer;
    // Polled ten times a second, and the search count is scaled into 0–90 so the last tenth is
    // left for writing: 50 shows 45, and 55 shows 49 after integer division.
    connect(&timer, &QTimer::timeout, this, [&] { showPercent(searched.load() * 9 / 10); });
    timer.start(100);
    // The lambda captures these locals by reference. The quit is queued, so even a search that
    // ends before loop.exec() starts leaves the quit waiting in the GUI thread's queue, and exec
    // still returns.
    std::thread search([&] {
        found = generator.generate(input, &slots, &searchError);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joined before found, slots or searchError are read and before the locals the thread refers
    // to go out of scope.
    search.join();
    timer.stop();
    m_searching = false;
    m_generating->setText(QStringLiteral("The Time Table is being generated"));
    if (!found) {
        *error = searchError;
        return false;
    }
    // Writing maps 0–100 onto 90–100, so 50 shows 95. This pump lets user input through so a
    // Cancel click can reach cancelWizard, and a false return asks write to stop.
    const auto progress = [this](int percent) {
        showPercent(90 + percent / 10);
        QCoreApplication::processEvents();
        return !m_cancelRequested.load();
    };
    m_searching = true; // Cancel still stops the writing, which keeps the old timetable
    const bool written = m_wizard->write(m_data.myconn(), generator, input, slots, progress, outcome, error);
    m_searching = false;
    return written;
}

void TfrmSchWiz::showWeeklyPeriods()
{
    TfrmWeekPeriods periods(m_data, this);
    periods.exec();
}

void TfrmSchWiz::done(int result)
{
    // Closing while a timetable is being made stops it instead.
    if (m_searching) {
        m_cancelRequested = true;
        return;
    }
    // Reached only when no clash-free run is active; a close asked for later goes through
    // normally.
    ScreenDialog::done(result);
}

void TfrmSchWiz::cancelWizard()
{
    if (m_searching) {
        m_cancelRequested = true;
        return;
    }
    // reject() goes through done(), which now closes because m_searching is false.
    if (Prompter::current().confirm(this, QString::fromLatin1(TimetableWizard::CancelQuestion)))
        reject();
}

} // namespace edvora
