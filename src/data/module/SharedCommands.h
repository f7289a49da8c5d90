#pragma once

#include <QString>

class QAction;
class QObject;

namespace edvora {

class ClaimableDataset;

// Enables exactly one of a screen's New and Save commands: Save while the
// dataset is being edited or inserted, New in every other state (browsing,
// closed, or no dataset at all).
void SetNewSaveState(const ClaimableDataset *dataset, QAction *newCommand, QAction *saveCommand);

// A New/Save pair of shared commands and the dataset they act on. Nothing is
// claimed at first: the pair then acts on an inert placeholder, with New
// enabled and Save disabled.
class SharedCommandPair {
public:
    SharedCommandPair(const QString &newCaption, const QString &saveCaption, QObject *owner);
    SharedCommandPair(const SharedCommandPair &) = delete;
    SharedCommandPair &operator=(const SharedCommandPair &) = delete;

    QAction *newCommand() const { return m_new; }
    QAction *saveCommand() const { return m_save; }

    // The claimed dataset, or the placeholder when nothing is claimed.
    ClaimableDataset *dataset() const { return m_dataset; }
    bool isClaimed() const { return m_dataset != placeholder(); }
    // nullptr goes back to the placeholder.
    void setDataset(ClaimableDataset *dataset);
    void refresh() const { SetNewSaveState(m_dataset, m_new, m_save); }

    // The inert dataset of an unclaimed pair: never active, New and Save do nothing.
    static ClaimableDataset *placeholder();

private:
    QAction *m_new;
    QAction *m_save;
    ClaimableDataset *m_dataset;
};

} // namespace edvora
