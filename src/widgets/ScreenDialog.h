#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

namespace edvora {

class Dataset;

// Base of every task screen: a modal dialog created once at start-up and
// kept for the whole run. It reads fresh rows each time it is shown
// (activate) and closes its datasets when it is closed (deactivate), so a
// hidden screen holds nothing open.
//
// Edits are never lost without a word: closing the screen (Escape, the
// window's close button, a Close button) while a record of its fields,
// grids or navigators has changes asks "Save changes to <record>?" (Yes
// saves, No drops them, Cancel stays). Every save of those records is told
// on the status line.
class ScreenDialog : public QDialog {
    Q_OBJECT

public:
    explicit ScreenDialog(QWidget *parent = nullptr);

    // The records the screen edits: those of its field binders, grids and
    // record navigators, plus any a screen watches on its own.
    QList<Dataset *> editedDatasets() const;

protected:
    // Open the screen's datasets, claim shared commands, fill lists.
    virtual void activate() {}
    // Release shared commands, close the datasets.
    virtual void deactivate() {}

    // A dataset edited through controls the screen finds no binder for.
    void watchDataset(Dataset *dataset);

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // Asks about pending changes; false when the screen must stay open.
    bool settlePendingEdits();
    void reportSaves(bool on);

    bool m_active = false;
    QList<QPointer<Dataset>> m_watched;
    QList<QMetaObject::Connection> m_saveReports;
};

} // namespace edvora
