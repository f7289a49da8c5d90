/*
 * Shows the exam master in an editable grid where a tick column marks exams for the report cards,
 * and switches the module's exam filter between ticked exams and all exams. The filter state is
 * held in Texmdata. Every switch or save goes through setSelectedExamsOnly, which reads the list
 * again and returns to the same exam.
 */
#include "exams/ui/ExamList.h"

#include "dataset/Dataset.h"
#include "exams/logic/Texmdata.h"

#include <QHeaderView>

namespace edvora {

ExamList::ExamList(QWidget *parent) : DataGrid(parent)
{
    setEditable(true);
    setColumns({{QStringLiteral("EXMDESC"), QStringLiteral("Examination"), 110, true},
                {QStringLiteral("EXMDATE"), QStringLiteral("Date"), 85, true},
                {QStringLiteral("SLCT"), QStringLiteral("Select"), 50, false, true}});
    setMinimumWidth(300);
    horizontalHeader()->setStretchLastSection(true);
    setToolTip(QStringLiteral("Tick the examinations for the report cards; double-click to show all or only the "
                              "selected ones"));
    // Pressing the filter toggle from a double-click keeps the grid's column layout in one place
    // instead of needing a separate button.
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { toggleFilter(); });
}

void ExamList::setData(Texmdata *data)
{
    m_data = data;
    if (!data) {
        setDataset(nullptr);
        return;
    }
    // The filter is set before the grid is attached, so the grid's first read already shows only
    // the ticked exams.
    data->setSelectedExamsOnly(true);
    setDataset(&data->exmmast());
}

void ExamList::toggleFilter()
{
    if (!m_data)
        return;
    QString error;
    // A pending tick is posted first, because the re-read would otherwise drop it. If the post
    // fails, the filter stays as it was.
    if (m_data->exmmast().isEditing() && !m_data->exmmast().post())
        return;
    m_data->setSelectedExamsOnly(!m_data->selectedExamsOnly());
}

bool ExamList::saveTicks(QString *error)
{
    if (!m_data)
        return true;
    Dataset &exams = m_data->exmmast();
    if (exams.isEditing() && !exams.post()) {
        *error = exams.lastError();
        return false;
    }
    // Setting the filter to its current value still refreshes the list. In selected-only mode this
    // drops exams that were just unticked and stays on the current one.
    m_data->setSelectedExamsOnly(m_data->selectedExamsOnly());
    return true;
}

} // namespace edvora
