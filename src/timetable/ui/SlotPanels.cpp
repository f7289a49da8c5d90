/*
 * Shows the dataset's rows six at a time in a 3-by-2 grid of framed panels; the page shown is the
 * block of six that contains the current row. refresh redraws every panel through rowOf and runs
 * whenever the connected dataset signals a change. Choosing a class or teacher goes through store,
 * which moves to that row, sets the field and posts it. A mouse press anywhere in a panel is
 * caught by the event filter and makes that panel's row current. The dataset is held through a
 * QPointer, and the signal connections are kept so that switching datasets drops the old ones.
 */
#include "timetable/ui/SlotPanels.h"

#include "dataset/Dataset.h"
#include "widgets/DatasetErrors.h"
#include "widgets/LookupCombo.h"
#include "widgets/Named.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace edvora {

SlotPanels::SlotPanels(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Panel i sits at grid row i / 3 and column i % 3; for example, panel 4 is at row 1, column 1.
    // The index suffix gives each widget a unique object name, such as cmbClass4.
    for (int i = 0; i < PerPage; ++i) {
        const QByteArray n = QByteArray::number(i);
        Panel panel;
        panel.frame = named(new QFrame(this), ("pnlSlot" + n).constData());
        panel.frame->setFrameShape(QFrame::Panel);
        panel.period = named(new QLabel(panel.frame), ("lblPeriod" + n).constData());
        panel.day = named(new QLabel(panel.frame), ("lblDay" + n).constData());
        panel.classes = named(new LookupCombo(panel.frame), ("cmbClass" + n).constData());
        panel.teachers = named(new LookupCombo(panel.frame), ("cmbTeacher" + n).constData());
        panel.subject = named(new QLabel(panel.frame), ("lblSubject" + n).constData());
        auto *form = new QFormLayout(panel.frame);
        form->addRow(QStringLiteral("Period"), panel.period);
        form->addRow(QStringLiteral("Day"), panel.day);
        form->addRow(QStringLiteral("Class"), panel.classes);
        form->addRow(QStringLiteral("Teacher"), panel.teachers);
        form->addRow(QStringLiteral("Subject"), panel.subject);
        // Runs after every child of the panel exists, so a press on any label or combo reaches
        // eventFilter. The frame itself gets the filter on the next line.
        for (QWidget *widget : panel.frame->findChildren<QWidget *>())
            widget->installEventFilter(this);
        panel.frame->installEventFilter(this);
        grid->addWidget(panel.frame, i / Columns, i % Columns);
        // i is captured by value, so each combo writes to its own panel's row.
        connect(panel.classes, &LookupCombo::keyActivated, this,
                [this, i](const QVariant &key) { store(i, QStringLiteral("CCODE"), key); });
        connect(panel.teachers, &LookupCombo::keyActivated, this,
                [this, i](const QVariant &key) { store(i, QStringLiteral("TEACHER"), key); });
        m_panels.append(panel);
    }
    // With no dataset yet, this first refresh disables every panel.
    refresh();
}

// Disconnects the previous dataset first so it no longer triggers redraws. On the new dataset, a
// row move, reset, data change, insert or removal all repaint every panel.
void SlotPanels::setDataset(Dataset *dataset)
{
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        const auto update = [this] { refresh(); };
        m_connections << connect(dataset, &Dataset::currentRowChanged, this, update)
                      << connect(dataset, &QAbstractItemModel::modelReset, this, update)
                      << connect(dataset, &QAbstractItemModel::dataChanged, this, update)
                      << connect(dataset, &QAbstractItemModel::rowsInserted, this, update)
                      << connect(dataset, &QAbstractItemModel::rowsRemoved, this, update);
    }
    refresh();
}

// The refresh afterwards sets each panel's key again against the new lists.
void SlotPanels::setLists(const LookupList &classes, const LookupList &teachers)
{
    for (const Panel &panel : std::as_const(m_panels)) {
        panel.classes->setItems(classes);
        panel.teachers->setItems(teachers);
    }
    refresh();
}

// The page starts at the current row rounded down to a multiple of PerPage. Worked example: with
// 16 records and current row 14, the page starts at 14 / 6 × 6 = 12, panel 3 shows row 15, and
// panels 4 and 5 (rows 16 and 17) return -1 because those rows are past the last record.
int SlotPanels::rowOf(int panel) const
{
    if (!m_dataset || !m_dataset->isActive() || m_dataset->currentRow() < 0)
        return -1;
    const int row = m_dataset->currentRow() / PerPage * PerPage + panel;
    return row < m_dataset->recordCount() ? row : -1;
}

void SlotPanels::refresh()
{
    for (int i = 0; i < m_panels.size(); ++i) {
        const Panel &panel = m_panels[i];
        const int row = rowOf(i);
        panel.frame->setEnabled(row >= 0);
        // m_dataset is dereferenced only when row >= 0, which rowOf returns only when a dataset is
        // set. The current row's panel is drawn sunken with a 2-pixel line.
        panel.frame->setFrameShadow(row >= 0 && row == m_dataset->currentRow() ? QFrame::Sunken : QFrame::Raised);
        panel.frame->setLineWidth(row >= 0 && row == m_dataset->currentRow() ? 2 : 1);
        // Empty panels get null values, which clears their labels and combo keys.
        const auto value = [&](const char *field) {
            return row >= 0 ? m_dataset->valueAt(row, QString::fromLatin1(field)) : QVariant();
        };
        panel.period->setText(value("PERIOD").toString());
        panel.day->setText(value("dname").toString());
        panel.classes->setKey(value("CCODE"));
        panel.teachers->setKey(value("TEACHER"));
        panel.subject->setText(value("subdesc").toString());
    }
}

// The key is taken by value: moving to the row refreshes the panels, which
// resets the very combo the key came from.
void SlotPanels::store(int panel, const QString &field, QVariant key)
{
    // The row is taken from the page the panel belongs to before anything moves.
    const int row = rowOf(panel);
    if (row < 0)
        return;
    Dataset *dataset = m_dataset;
    // The chain short-circuits: the value is set only if the move succeeds, and posted only if the
    // set succeeds.
    runReported(dataset, this, [&] {
        return dataset->setCurrentRow(row) && dataset->setValue(field, key) && dataset->post();
    });
    // Redraws from the dataset whether or not the store succeeded.
    refresh();
}

bool SlotPanels::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only to mouse presses while a dataset is set. A press on the panel that is already
    // current changes nothing.
    if (event->type() == QEvent::MouseButtonPress && m_dataset) {
        for (int i = 0; i < m_panels.size(); ++i) {
            const QFrame *frame = m_panels[i].frame;
            if (watched == frame || frame->isAncestorOf(qobject_cast<QWidget *>(watched))) {
                if (rowOf(i) >= 0 && rowOf(i) != m_dataset->currentRow())
                    runReported(m_dataset, this, [&] { return m_dataset->setCurrentRow(rowOf(i)); });
                break;
            }
        }
    }
    // The event is always passed on rather than consumed, so the combos still open and the labels
    // still react as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace edvora
