#pragma once

#include "dataset/Dataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace edvora {

class LookupCombo;

// Ties a screen's edit fields to the fields of one dataset: each editor
// shows the value of the current row and follows the dataset as it moves,
// opens, posts or cancels; what the user types is stored at once with
// Dataset::setValue, so the record rules see every change and the row goes
// into edit (which enables Save). A value the rules refuse is reported once
// (the dataset's onError, else the Prompter) and the editor shows the stored
// value again.
//
// Empty text is stored as NULL. A date editor shows NULL as a blank date at
// its minimum date.
class FieldBinder : public QObject {
    Q_OBJECT

public:
    // Messages are shown over `parent`, which also owns the binder.
    explicit FieldBinder(QWidget *parent, Dataset *dataset = nullptr);
    ~FieldBinder() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    void bind(QLineEdit *editor, const QString &field);
    void bind(QPlainTextEdit *editor, const QString &field);
    void bind(QDateEdit *editor, const QString &field);
    // A flag column: `checked` / `unchecked` are the values stored.
    void bind(QCheckBox *editor, const QString &field, const QVariant &checked = 1, const QVariant &unchecked = 0);
    // Stores the item's data when the items carry data ("T" behind "Term"),
    // otherwise the text; an editable list stores whatever is typed.
    void bind(QComboBox *editor, const QString &field);
    void bind(LookupCombo *editor, const QString &field);
    void bind(QSpinBox *editor, const QString &field);
    void bind(QDoubleSpinBox *editor, const QString &field);
    // Choice buttons: the button with id i stores values[i] (ids from 0).
    void bind(QButtonGroup *group, const QString &field, const QStringList &values);
    // Shows the value only (a computed age, a looked-up name).
    void bind(QLabel *label, const QString &field);

    // Shows and reads a field in a form of its own (a student number as
    // "201/01"); the functions convert between the stored value and the text.
    void setTextFormat(QLineEdit *editor, std::function<QString(const QVariant &)> toText,
                       std::function<QVariant(const QString &)> fromText);

    void unbind(QObject *editor);
    // Shows the current row's values in every editor again.
    void refresh();

private:
    enum class Kind { LineEdit, PlainText, Date, Check, Combo, Lookup, Spin, DoubleSpin, Choice, Label };
    struct Binding {
        QPointer<QObject> editor;
        QString field;
        Kind kind;
        QVariant checked;
        QVariant unchecked;
        QStringList values;
        bool validated = false; // a line edit has had its column's validator
        std::function<QString(const QVariant &)> toText;
        std::function<QVariant(const QString &)> fromText;
    };

    void add(QObject *editor, const QString &field, Kind kind, const QVariant &checked = {},
             const QVariant &unchecked = {}, const QStringList &values = {});
    void show(const Binding &binding);
    void giveValidator(Binding &binding);
    void write(QObject *editor);
    QVariant editorValue(const Binding &binding) const;
    Binding *find(QObject *editor);
    void fieldChanged(const QString &field);

    QWidget *m_parent;
    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
    QList<Binding> m_bindings;
    QObject *m_writing = nullptr; // the editor whose value is being stored
    bool m_showing = false;
};

} // namespace edvora
