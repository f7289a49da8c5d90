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
        m_active = false;
        reportSaves(false);
        deactivate();
    }
    QDialog::done(result);
}

bool ScreenDialog::settlePendingEdits()
{
    for (Dataset *dataset : editedDatasets()) {
        if (!dataset->isActive() || !dataset->isEditing())
            continue;
        const QString question = QStringLiteral("Save changes to %1?").arg(dataset->describeCurrent());
        switch (Prompter::current().ask(this, question, windowTitle())) {
        case Prompter::Answer::Yes:
            if (!runReported(dataset, this, [dataset] { return dataset->post(); }))
                return false;
            break;
        case Prompter::Answer::No:
            dataset->cancel();
            break;
        case Prompter::Answer::Cancel:
            return false;
        }
    }
    return true;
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
