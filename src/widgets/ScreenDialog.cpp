#include "ScreenDialog.h"

#include "DataGrid.h"
#include "DatasetErrors.h"
#include "FieldBinder.h"
#include "PictureBox.h"
#include "Prompter.h"
#include "RecordNavigator.h"
#include "StatusLine.h"
#include "dataset/Dataset.h"

namespace edvora {

ScreenDialog::ScreenDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
}

QList<Dataset *> ScreenDialog::editedDatasets() const
{
    QList<Dataset *> found;
    auto add = [&found](Dataset *dataset) {
        if (dataset && dataset->canModify() && !found.contains(dataset))
            found << dataset;
    };
    for (FieldBinder *binder : findChildren<FieldBinder *>())
        add(binder->dataset());
    for (DataGrid *grid : findChildren<DataGrid *>())
        if (grid->isEditable())
            add(grid->dataset());
    for (RecordNavigator *navigator : findChildren<RecordNavigator *>())
        add(navigator->dataset());
    for (PictureBox *picture : findChildren<PictureBox *>())
        add(picture->dataset());
    for (const QPointer<Dataset> &dataset : m_watched)
        add(dataset);
    return found;
}

void ScreenDialog::watchDataset(Dataset *dataset)
{
    if (dataset && !m_watched.contains(dataset))
        m_watched << dataset;
}

void ScreenDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_active) {
        m_active = true;
        activate();
        reportSaves(true);
    }
}

void ScreenDialog::done(int result)
{
    if (m_active) {
        if (!settlePendingEdits())
            return;
        QList<QPointer<Dataset>> open;
        for (Dataset *dataset : editedDatasets())
            open << dataset;
        m_active = false;
        reportSaves(false);
        deactivate();
        // What the screen left in edit is dropped too, details first.
        for (auto it = open.crbegin(); it != open.crend(); ++it)
            if (*it && (*it)->isEditing())
                (*it)->cancel();
    }
    QDialog::done(result);
}

bool ScreenDialog::settlePendingEdits()
{
    QList<Dataset *> pending;
    for (Dataset *dataset : editedDatasets())
        if (dataset->isActive() && dataset->isEditing())
            pending << dataset;
    if (pending.isEmpty())
        return true;
    // One question for the screen, naming its main record (the first found:
    // the fields' record comes before the rows of its detail grids).
    const QString question = QStringLiteral("Save changes to %1?").arg(pending.first()->describeCurrent());
    switch (Prompter::current().ask(this, question, windowTitle())) {
    case Prompter::Answer::Yes:
        // Masters first, so the rows of their details have a master to go with.
        for (Dataset *dataset : std::as_const(pending))
            if (dataset->isEditing() && !runReported(dataset, this, [dataset] { return dataset->post(); }))
                return false;
        return true;
    case Prompter::Answer::No:
        // The screen's own closing drops them (and whatever it keeps with
        // them, such as rows stored under a new record's number).
        return true;
    case Prompter::Answer::Cancel:
        break;
    }
    return false;
}

void ScreenDialog::reportSaves(bool on)
{
    for (const auto &connection : std::as_const(m_saveReports))
        disconnect(connection);
    m_saveReports.clear();
    if (!on)
        return;
    for (Dataset *dataset : editedDatasets()) {
        m_saveReports << connect(dataset, &Dataset::posted, this, [dataset] {
            StatusLine::shared().show(QStringLiteral("Saved %1").arg(dataset->describeCurrent()));
        });
    }
}

} // namespace edvora
