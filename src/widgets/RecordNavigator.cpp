/*
 * A row of eight tool buttons that move through, add, delete, post and cancel the rows of one
 * Dataset. buttonInfos drives their creation, names and visibility, and m_buttons maps each Button
 * value to its widget. setDataset connects the dataset's signals to updateButtons, which derives
 * every enabled state. A click goes through trigger: it checks the button is enabled, asks the
 * delete question, consults beforeAction, then run makes the dataset call and the buttons are
 * refreshed.
 */
#include "RecordNavigator.h"

#include "DatasetErrors.h"
#include "Prompter.h"
#include "dataset/Dataset.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace edvora {

namespace {

// One entry per button: its flag, the objectName used by tests, the text used for both tooltip and
// accessible name, and a standard style icon.
struct ButtonInfo {
    RecordNavigator::Button button;
    const char *name;
    const char *hint;
    QStyle::StandardPixmap icon;
};

// The order of entries is the left-to-right order of the buttons.
const ButtonInfo buttonInfos[] = {
    {RecordNavigator::First, "btnNavFirst", "First", QStyle::SP_MediaSkipBackward},
    {RecordNavigator::Prior, "btnNavPrior", "Prior", QStyle::SP_ArrowLeft},
    {RecordNavigator::Next, "btnNavNext", "Next", QStyle::SP_ArrowRight},
    {RecordNavigator::Last, "btnNavLast", "Last", QStyle::SP_MediaSkipForward},
    {RecordNavigator::Insert, "btnNavInsert", "Insert", QStyle::SP_FileDialogNewFolder},
    {RecordNavigator::Delete, "btnNavDelete", "Delete", QStyle::SP_TrashIcon},
    {RecordNavigator::Post, "btnNavPost", "Post", QStyle::SP_DialogApplyButton},
    {RecordNavigator::Cancel, "btnNavCancel", "Cancel", QStyle::SP_DialogCancelButton},
};

} // namespace

RecordNavigator::RecordNavigator(QWidget *parent) : RecordNavigator(AllButtons, parent) {}

RecordNavigator::RecordNavigator(Buttons visible, QWidget *parent) : QWidget(parent), m_visible(visible)
{
    build();
    // All eight buttons are built and those not in visible are only hidden. Hidden buttons are
    // still updated and still returned by button().
    setVisibleButtons(visible);
    updateButtons();
}

void RecordNavigator::build()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonInfo &info : buttonInfos) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(info.name));
        button->setToolTip(QLatin1String(info.hint));
        button->setAccessibleName(QLatin1String(info.hint));
        button->setIcon(style()->standardIcon(info.icon));
        button->setAutoRaise(false);
        // Taking the focus on click lets an edit field being typed into
        // hand over its value before the row is posted or left.
        button->setFocusPolicy(Qt::StrongFocus);
        const Button which = info.button;
        connect(button, &QToolButton::clicked, this, [this, which] { trigger(which); });
        layout->addWidget(button);
        // The key is the Button flag as an int; looking up a value not in the table gives null.
        m_buttons.insert(int(which), button);
    }
    layout->addStretch(0);
}

void RecordNavigator::setVisibleButtons(Buttons visible)
{
    m_visible = visible;
    for (const ButtonInfo &info : buttonInfos)
        m_buttons.value(int(info.button))->setVisible(visible.testFlag(info.button));
}

QAbstractButton *RecordNavigator::button(Button which) const
{
    return m_buttons.value(int(which));
}

void RecordNavigator::setDataset(Dataset *dataset)
{
    // Rebinding the same dataset does nothing, so its signals are never connected twice.
    if (m_dataset == dataset)
        return;
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        auto update = [this] { updateButtons(); };
        m_connections << connect(dataset, &Dataset::stateChanged, this, update)
                      << connect(dataset, &Dataset::currentRowChanged, this, update)
                      << connect(dataset, &QAbstractItemModel::modelReset, this, update)
                      << connect(dataset, &QAbstractItemModel::rowsInserted, this, update)
                      << connect(dataset, &QAbstractItemModel::rowsRemoved, this, update)
                      << connect(dataset, &QObject::destroyed, this, update);
    }
    updateButtons();
}

void RecordNavigator::updateButtons()
{
    Dataset *ds = m_dataset;
    const bool active = ds && ds->isActive();
    const bool hasRow = active && ds->currentRow() >= 0;
    const bool editing = active && ds->isEditing();
    const bool modifiable = active && ds->canModify();

    // A paged dataset may have rows beyond those it has read.
    const bool canGoBack = hasRow && !ds->atFirst();
    const bool canGoOn = hasRow && !ds->atLast();
    // First and Prior share one condition, as do Next and Last; with no current row all four are
    // off. Insert needs only a modifiable dataset and Delete also needs a row. Post and Cancel are
    // on only while editing.
    m_buttons.value(First)->setEnabled(canGoBack);
    m_buttons.value(Prior)->setEnabled(canGoBack);
    m_buttons.value(Next)->setEnabled(canGoOn);
    m_buttons.value(Last)->setEnabled(canGoOn);
    m_buttons.value(Insert)->setEnabled(modifiable);
    m_buttons.value(Delete)->setEnabled(modifiable && hasRow);
    m_buttons.value(Post)->setEnabled(editing);
    m_buttons.value(Cancel)->setEnabled(editing);
}

void RecordNavigator::trigger(Button which)
{
    QAbstractButton *pressed = button(which);
    // A call for a disabled or missing button, or with no dataset, is ignored. Triggering
    // therefore obeys the same rules as clicking.
    if (!m_dataset || !pressed || !pressed->isEnabled())
        return;
    // An empty question skips asking. Answering No stops before beforeAction, without refreshing
    // or emitting clicked.
    if (which == Delete && !m_deleteQuestion.isEmpty()
        && !Prompter::current().confirm(this, deleteQuestionFor(m_dataset)))
        return;
    // beforeAction can veto the action; the buttons are refreshed anyway. clicked is emitted after
    // run, whether or not the action succeeded.
    if (beforeAction && !beforeAction(which)) {
        updateButtons();
        return;
    }
    run(which);
    updateButtons();
    Q_EMIT clicked(which);
}

QString RecordNavigator::deleteQuestionFor(const Dataset *dataset) const
{
    // The usual question names the record that would go.
    if (m_deleteQuestion != QLatin1String(DefaultDeleteQuestion) || !dataset)
        return m_deleteQuestion;
    return QStringLiteral("Delete %1?").arg(dataset->describeCurrent());
}

void RecordNavigator::run(Button which)
{
    Dataset *ds = m_dataset;
    if (!ds)
        return;
    // Moving off a row being edited posts it first; a move that merely
    // cannot go further is no failure.
    auto move = [ds](bool (Dataset::*step)()) {
        const bool wasEditing = ds->isEditing();
        // The step is failed only if it returned false while the row was being edited and is still
        // in edit. A move that posted the row but stayed at the end succeeds, as does a move from
        // an unedited row that stopped at the end.
        return (ds->*step)() || !(wasEditing && ds->isEditing());
    };
    switch (which) {
    case First:
        runReported(ds, this, [&] { return move(&Dataset::first); });
        break;
    case Prior:
        runReported(ds, this, [&] { return move(&Dataset::prior); });
        break;
    case Next:
        runReported(ds, this, [&] { return move(&Dataset::next); });
        break;
    case Last:
        runReported(ds, this, [&] { return move(&Dataset::last); });
        break;
    case Insert:
        runReported(ds, this, [ds] { return ds->insert(); });
        break;
    case Delete:
        runReported(ds, this, [ds] { return ds->remove(); });
        break;
    case Post:
        runReported(ds, this, [ds] { return ds->post(); });
        break;
    case Cancel:
        // Cancel bypasses runReported and its outcome is not checked.
        ds->cancel();
        break;
    }
}

} // namespace edvora
