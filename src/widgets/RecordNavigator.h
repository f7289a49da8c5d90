#pragma once

#include "dataset/Dataset.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QToolButton;

namespace edvora {


// The strip of record buttons under a screen's grid or edit fields: move to
// the first, prior, next or last row, insert a row, delete the current row
// (after a Yes/No question), post or cancel the pending change. Each screen
// shows its own subset of the buttons. Buttons are enabled from the bound
// dataset's state and position; failures are shown through the Prompter
// (or the dataset's own onError handler).
//
// The dataset can be changed at any time, so one navigator can serve
// whichever of several grids has the focus; without a dataset every button
// is disabled.
class RecordNavigator : public QWidget {
    Q_OBJECT

public:
    enum Button {
        First = 0x01,
        Prior = 0x02,
        Next = 0x04,
        Last = 0x08,
        Insert = 0x10,
        Delete = 0x20,
        Post = 0x40,
        Cancel = 0x80,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    Q_FLAG(Buttons)

    static constexpr Buttons Moves = Buttons(First | Prior | Next | Last);
    static constexpr Buttons AllButtons = Buttons(0xFF);

    explicit RecordNavigator(QWidget *parent = nullptr);
    explicit RecordNavigator(Buttons visible, QWidget *parent = nullptr);

    void setVisibleButtons(Buttons visible);
    Buttons visibleButtons() const { return m_visible; }

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    // The question asked before Delete; empty deletes without asking. The
    // default asks "Delete <the record's description>?".
    static constexpr const char *DefaultDeleteQuestion = "Delete record?";
    void setDeleteConfirmation(const QString &text) { m_deleteQuestion = text; }
    QString deleteConfirmation() const { return m_deleteQuestion; }

    QAbstractButton *button(Button which) const;

    // Runs before a button's own action (after the delete question); a
    // screen returns false to stop the action, e.g. after doing it itself.
    std::function<bool(Button)> beforeAction;

public Q_SLOTS:
    // As if the button were clicked; does nothing while it is disabled.
    void trigger(edvora::RecordNavigator::Button which);

Q_SIGNALS:
    // After a button's action has run (whether or not it succeeded).
    void clicked(edvora::RecordNavigator::Button which);

private:
    void build();
    void updateButtons();
    void run(Button which);

    Buttons m_visible = AllButtons;
    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
    QHash<int, QToolButton *> m_buttons;
    QString deleteQuestionFor(const Dataset *dataset) const;

    QString m_deleteQuestion = QString::fromLatin1(DefaultDeleteQuestion);
};

} // namespace edvora

Q_DECLARE_OPERATORS_FOR_FLAGS(edvora::RecordNavigator::Buttons)
