/*
 * Keeps a New/Save action pair in step with the claimed dataset, falling back to one shared
 * do-nothing dataset so the actions always have something to call. refresh() derives the enabled
 * states from the dataset's current state; setDataset runs it itself, and any later state change
 * needs another refresh.
 */
#include "SharedCommands.h"

#include "ClaimableDataset.h"
#include "dataset/Dataset.h"

#include <QAction>

namespace edvora {

namespace {

// Its Inactive state keeps New enabled and Save disabled; insert and post do nothing and return
// false.
class PlaceholderDataset final : public ClaimableDataset {
public:
    bool insert() override { return false; }
    bool post() override { return false; }
    DatasetState state() const override { return DatasetState::Inactive; }
    void setStateObserver(std::function<void()>) override {}
};

} // namespace

void SetNewSaveState(const ClaimableDataset *dataset, QAction *newCommand, QAction *saveCommand)
{
    // A null dataset counts as Inactive, so New is enabled and Save disabled.
    const DatasetState state = dataset ? dataset->state() : DatasetState::Inactive;
    const bool editing = state == DatasetState::Edit || state == DatasetState::Insert;
    if (newCommand)
        newCommand->setEnabled(!editing);
    if (saveCommand)
        saveCommand->setEnabled(editing);
}

SharedCommandPair::SharedCommandPair(const QString &newCaption, const QString &saveCaption, QObject *owner)
    : m_new(new QAction(newCaption, owner)),
      m_save(new QAction(saveCaption, owner)),
      m_dataset(placeholder())
{
    // The dataset is looked up at the time of the command, so a later claim
    // needs no reconnection.
    QObject::connect(m_new, &QAction::triggered, m_new, [this] { m_dataset->insert(); });
    // Return values are dropped, because the dataset reports its own failures. The action is the
    // connection's context object.
    QObject::connect(m_save, &QAction::triggered, m_save, [this] { m_dataset->post(); });
    refresh();
}

void SharedCommandPair::setDataset(ClaimableDataset *dataset)
{
    m_dataset = dataset ? dataset : placeholder();
    refresh();
}

ClaimableDataset *SharedCommandPair::placeholder()
{
    // One function-local static shared by every pair, so isClaimed can compare addresses.
    static PlaceholderDataset dummyT;
    return &dummyT;
}

} // namespace edvora
