#pragma once

#include "widgets/LookupList.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;

namespace edvora {

class Dataset;
class LookupCombo;

// The timetable rows as a panel grid: 3 panels across, 2 down, each showing
// one row (period, day, class, teacher, subject) of the page that holds the
// current row. Choosing a class or teacher in a panel changes and saves
// that row; clicking a panel makes its row the current one.
class SlotPanels : public QWidget {
    Q_OBJECT

public:
    static constexpr int Columns = 3;
    static constexpr int Rows = 2;
    static constexpr int PerPage = Columns * Rows;

    explicit SlotPanels(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset);
    // The lists the class and teacher choices offer.
    void setLists(const LookupList &classes, const LookupList &teachers);

    // The row panel i shows; -1 when it is empty.
    int rowOf(int panel) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Panel {
        QFrame *frame;
        QLabel *period;
        QLabel *day;
        LookupCombo *classes;
        LookupCombo *teachers;
        QLabel *subject;
    };
    void refresh();
    void store(int panel, const QString &field, QVariant key);

    QList<Panel> m_panels;
    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace edvora
