/*
 * Ties editors of many kinds to fields of a dataset's current row, in both directions. Each bind()
 * records a Binding and connects the editor's change signal to write(). write() reads the editor
 * through editorValue() and stores the value with Dataset::setValue. Dataset signals run
 * refresh(), which redraws each binding through show(). Two guards keep the directions apart:
 * m_showing makes write() ignore signals raised while show() sets an editor, and m_writing keeps
 * refresh() off the editor being stored until write() shows the stored value itself. A binding is
 * dropped when its editor is destroyed or bound again.
 */
#include "FieldBinder.h"

#include "ColumnValidators.h"
#include "DatasetErrors.h"
#include "DateFields.h"
#include "LookupCombo.h"
#include "Prompter.h"
#include "core/LocaleFormats.h"
#include "core/Variants.h"
#include "dataset/Dataset.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>

namespace edvora {

namespace {

bool isNull(const QVariant &value)
{
    // An invalid variant and a typed null both count as "no value".
    return !value.isValid() || value.isNull();
}

QString displayText(const QVariant &value)
{
    if (isNull(value))
        return {};
    // Dates and times use the locale's short formats. One-byte integer types are shown as numbers
    // rather than as characters.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return LocaleFormats::formatDate(value.toDate());
    case QMetaType::QTime:
        return LocaleFormats::formatTime(value.toTime());
    case QMetaType::QDateTime:
        return LocaleFormats::formatDate(value.toDateTime().date()) + QLatin1Char(' ')
               + LocaleFormats::formatTime(value.toDateTime().time());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QString::number(value.toInt());
    default:
        return value.toString();
    }
}


// Flag columns come back as small integers; compare numbers as numbers.
bool sameValue(const QVariant &stored, const QVariant &wanted)
{
    // Two empty values are equal; an empty and a set one never are.
    if (isNull(stored) || isNull(wanted))
        return isNull(stored) && isNull(wanted);
    // With a numeric or bool wanted value, the stored one is read as a double: a stored 1 matches
    // true and "12.50" matches 12.5, while a stored value that is not a number matches nothing.
    if (isNumericType(wanted) || wanted.typeId() == QMetaType::Bool) {
        bool ok = false;
        const double number = stored.toDouble(&ok);
        return ok && number == wanted.toDouble();
    }
    // Anything else compares as displayed text, so dates match by their formatted form.
    return displayText(stored) == displayText(wanted);
}

QVariant textValue(const QString &text)
{
    // Empty text is stored as null, not as an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

FieldBinder::FieldBinder(QWidget *parent, Dataset *dataset) : QObject(parent), m_parent(parent)
{
    setDataset(dataset);
}

FieldBinder::~FieldBinder() = default;

void FieldBinder::setDataset(Dataset *dataset)
{
    // Connections to the previous dataset go first, so its signals no longer redraw these editors.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        auto showAll = [this] { refresh(); };
        m_connections << connect(dataset, &Dataset::currentRowChanged, this, showAll)
                      << connect(dataset, &QAbstractItemModel::modelReset, this, showAll)
                      << connect(dataset, &Dataset::stateChanged, this, showAll)
                      << connect(dataset, &QAbstractItemModel::dataChanged, this,
                                 [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                                     // Changes to other rows leave the editors alone; only a range
                                     // that covers the current row redraws them.
                                     const int row = m_dataset ? m_dataset->currentRow() : -1;
                                     if (row >= topLeft.row() && row <= bottomRight.row())
                                         refresh();
                                 });
    }
    refresh();
}

void FieldBinder::add(QObject *editor, const QString &field, Kind kind, const QVariant &checked,
                      const QVariant &unchecked, const QStringList &values)
{
    // Binding an editor again replaces its earlier binding and drops that binding's signal
    // connections.
    unbind(editor);
    m_bindings.append({editor, field, kind, checked, unchecked, values});
    // unbind matches a binding by the editor pointer or by a guard that has already gone null, so
    // the binding of a destroyed editor is removed in either case.
    connect(editor, &QObject::destroyed, this, [this](QObject *gone) { unbind(gone); });
    // A line edit gets its column validator now if the dataset is open; otherwise the first
    // refresh() after opening gives it one.
    if (kind == Kind::LineEdit)
        giveValidator(m_bindings.last());
    show(m_bindings.constLast());
}

void FieldBinder::bind(QLineEdit *editor, const QString &field)
{
    add(editor, field, Kind::LineEdit);
    // textEdited fires only for user edits, so the setText in show() does not write back.
    connect(editor, &QLineEdit::textEdited, this, [this, editor] { write(editor); });
}

void FieldBinder::bind(QPlainTextEdit *editor, const QString &field)
{
    add(editor, field, Kind::PlainText);
    // textChanged also fires for setPlainText in show(); the m_showing guard in write() ignores
    // those.
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] { write(editor); });
}

void FieldBinder::bind(QDateEdit *editor, const QString &field)
{
    // The minimum date, shown blank, stands for "no date".
    DateFields::prepare(editor);
    add(editor, field, Kind::Date);
    connect(editor, &QDateEdit::dateChanged, this, [this, editor] { write(editor); });
}

void FieldBinder::bind(QCheckBox *editor, const QString &field, const QVariant &checked, const QVariant &unchecked)
{
    add(editor, field, Kind::Check, checked, unchecked);
    connect(editor, &QCheckBox::toggled, this, [this, editor] { write(editor); });
}

void FieldBinder::bind(QComboBox *editor, const QString &field)
{
    add(editor, field, Kind::Combo);
    // An editable combo writes on every change to its text, a fixed one when the chosen item
    // changes.
    if (editor->isEditable())
        connect(editor, &QComboBox::editTextChanged, this, [this, editor] { write(editor); });
    else
        connect(editor, &QComboBox::currentIndexChanged, this, [this, editor] { write(editor); });
}

void FieldBinder::bind(LookupCombo *editor, const QString &field)
{
    add(editor, field, Kind::Lookup);
    connect(editor, &LookupCombo::keyActivated, this, [this, editor] { write(editor); });
}

void FieldBinder::bind(QSpinBox *editor, const QString &field)
{
    add(editor, field, Kind::Spin);
    connect(editor, &QSpinBox::valueChanged, this, [this, editor] { write(editor); });
}

void FieldBinder::bind(QDoubleSpinBox *editor, const QString &field)
{
    add(editor, field, Kind::DoubleSpin);
    connect(editor, &QDoubleSpinBox::valueChanged, this, [this, editor] { write(editor); });
}

void FieldBinder::bind(QButtonGroup *group, const QString &field, const QStringList &values)
{
    add(group, field, Kind::Choice, {}, {}, values);
    // Only the button being checked writes, so one switch between buttons stores once.
    connect(group, &QButtonGroup::idToggled, this, [this, group](int, bool checked) {
        if (checked)
            write(group);
    });
}

void FieldBinder::bind(QLabel *label, const QString &field)
{
    // Labels only show; no signal is connected and write() ignores them.
    add(label, field, Kind::Label);
}

void FieldBinder::unbind(QObject *editor)
{
    // The walk runs backwards so removeAt does not skip the entry after a removed one. Bindings
    // whose editor is gone are cleared on the same pass.
    for (int i = int(m_bindings.size()) - 1; i >= 0; --i) {
        if (m_bindings[i].editor == editor || m_bindings[i].editor.isNull()) {
            if (m_bindings[i].editor)
                m_bindings[i].editor->disconnect(this);
            m_bindings.removeAt(i);
        }
    }
}

FieldBinder::Binding *FieldBinder::find(QObject *editor)
{
    for (Binding &binding : m_bindings)
        if (binding.editor == editor)
            return &binding;
    return nullptr;
}

void FieldBinder::refresh()
{
    for (Binding &binding : m_bindings) {
        if (!binding.editor)
            continue;
        // The validated flag lets a line edit bound before the dataset opened get its validator on
        // a later refresh.
        if (binding.kind == Kind::LineEdit && !binding.validated)
            giveValidator(binding);
        // The editor being stored is skipped; write() redraws it after setValue returns.
        if (binding.editor != m_writing)
            show(binding);
    }
}

void FieldBinder::setTextFormat(QLineEdit *editor, std::function<QString(const QVariant &)> toText,
                                std::function<QVariant(const QString &)> fromText)
{
    // An editor that is not bound is ignored. A bound one is redrawn with the new format at once.
    if (Binding *binding = find(editor)) {
        binding->toText = std::move(toText);
        binding->fromText = std::move(fromText);
        show(*binding);
    }
}

// A field bound to a numeric column takes only what the column can hold;
// a phone field digits, spaces and a leading +. A validator the screen set
// itself is kept. Columns are known once the dataset has been opened.
void FieldBinder::giveValidator(Binding &binding)
{
    Dataset *ds = m_dataset;
    auto *edit = static_cast<QLineEdit *>(binding.editor.data());
    if (!ds || !ds->isActive())
        return;
    // The binding is marked done even when the screen's own validator is kept, so no later refresh
    // replaces that validator.
    binding.validated = true;
    if (edit->validator())
        return;
    if (ColumnValidators::isPhoneColumn(binding.field))
        edit->setValidator(ColumnValidators::forPhone(edit));
    else if (QValidator *validator = ColumnValidators::forColumn(ds->column(binding.field), edit))
        edit->setValidator(validator);
}

void FieldBinder::show(const Binding &binding)
{
    QObject *editor = binding.editor;
    if (!editor)
        return;
    Dataset *ds = m_dataset;
    // With no dataset, a closed one or no current row, every editor shows an empty value.
    const QVariant value = ds && ds->isActive() && ds->currentRow() >= 0 ? ds->value(binding.field) : QVariant();

    // The previous state is restored at the end, so a nested show() does not clear the guard of an
    // outer one.
    const bool wasShowing = m_showing;
    m_showing = true;
    switch (binding.kind) {
    case Kind::LineEdit: {
        auto *edit = static_cast<QLineEdit *>(editor);
        QString text = binding.toText ? binding.toText(value) : displayText(value);
        // An amount shows its column's decimals ("1950.00").
        if (!binding.toText && ds && isNumericType(value)) {
            const QSqlField column = ds->column(binding.field);
            if (column.metaType().id() == QMetaType::Double && column.precision() > 0)
                text = QString::number(value.toDouble(), 'f', column.precision());
        }
        // Text being typed stays as typed while it means the stored value
        // ("12." is 12 on the way to 12.50; "201/0" is 2010).
        const bool typedSame = edit->hasFocus() && sameValue(editorValue(binding), value);
        if (edit->text() != text && !typedSame) {
            // The cursor keeps its place, clamped to the new length, so a rule that rewrites the
            // text does not throw the cursor to the end.
            const int cursor = edit->cursorPosition();
            edit->setText(text);
            if (edit->hasFocus())
                edit->setCursorPosition(qMin(cursor, int(text.size())));
        }
        break;
    }
    case Kind::PlainText: {
        auto *edit = static_cast<QPlainTextEdit *>(editor);
        const QString text = displayText(value);
        if (edit->toPlainText() != text) {
            const int cursor = edit->textCursor().position();
            edit->setPlainText(text);
            if (edit->hasFocus()) {
                QTextCursor moved = edit->textCursor();
                moved.setPosition(qMin(cursor, int(text.size())));
                edit->setTextCursor(moved);
            }
        }
        break;
    }
    case Kind::Date: {
        auto *edit = static_cast<QDateEdit *>(editor);
        // A null or unreadable date shows as the minimum date, which a prepared field shows blank.
        const QDate date = isNull(value) ? QDate() : value.toDate();
        edit->setDate(date.isValid() ? date : edit->minimumDate());
        break;
    }
    case Kind::Check:
        // The box is checked only when the value matches the binding's checked value; null and
        // every other value show unchecked.
        static_cast<QCheckBox *>(editor)->setChecked(sameValue(value, binding.checked));
        break;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(editor);
        int index = -1;
        bool carriesData = false;
        // If any item carries data, items are matched by their data; otherwise they are matched by
        // their text.
        for (int i = 0; i < combo->count() && !carriesData; ++i)
            carriesData = combo->itemData(i).isValid();
        for (int i = 0; i < combo->count() && index < 0 && !isNull(value); ++i) {
            const QVariant item = carriesData ? combo->itemData(i) : QVariant(combo->itemText(i));
            if (sameValue(value, item))
                index = i;
        }
        // An editable combo shows the stored text even when no item matches it.
        if (combo->isEditable()) {
            const QString text = displayText(value);
            if (combo->currentText() != text) {
                combo->setCurrentIndex(index);
                combo->setEditText(text);
            }
        } else {
            combo->setCurrentIndex(index);
        }
        break;
    }
    case Kind::Lookup:
        static_cast<LookupCombo *>(editor)->setKey(value);
        break;
    case Kind::Spin: {
        auto *spin = static_cast<QSpinBox *>(editor);
        spin->setValue(isNull(value) ? spin->minimum() : value.toInt());
        break;
    }
    case Kind::DoubleSpin: {
        auto *spin = static_cast<QDoubleSpinBox *>(editor);
        spin->setValue(isNull(value) ? spin->minimum() : value.toDouble());
        break;
    }
    case Kind::Choice: {
        auto *group = static_cast<QButtonGroup *>(editor);
        int id = -1;
        // A value's position in `values` is the button id it checks: with values {"A","B"}, a
        // stored "B" checks button 1.
        for (int i = 0; i < binding.values.size() && id < 0 && !isNull(value); ++i)
            if (sameValue(value, binding.values[i]))
                id = i;
        if (QAbstractButton *button = group->button(id)) {
            button->setChecked(true);
        } else if (QAbstractButton *checked = group->checkedButton()) {
            // When nothing matches, the checked button is cleared. Exclusivity is lifted for the
            // moment, because an exclusive group will not uncheck its only checked button.
            const bool exclusive = group->exclusive();
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(exclusive);
        }
        break;
    }
    case Kind::Label:
        static_cast<QLabel *>(editor)->setText(displayText(value));
        break;
    }
    m_showing = wasShowing;
}

QVariant FieldBinder::editorValue(const Binding &binding) const
{
    QObject *editor = binding.editor;
    switch (binding.kind) {
    case Kind::LineEdit: {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        if (binding.fromText)
            return binding.fromText(text);
        Dataset *ds = m_dataset;
        // Without a format of its own, the column decides how text becomes a stored value. With no
        // dataset, empty text becomes null and other text stays text.
        return ds ? ColumnValidators::storedValue(ds->column(binding.field), text) : textValue(text);
    }
    case Kind::PlainText:
        return textValue(static_cast<QPlainTextEdit *>(editor)->toPlainText());
    case Kind::Date: {
        auto *edit = static_cast<QDateEdit *>(editor);
        // The minimum date stores null, matching how show() draws a null date.
        return edit->date() == edit->minimumDate() ? QVariant() : QVariant(edit->date());
    }
    case Kind::Check:
        // The box stores the checked or unchecked value given at bind time.
        return static_cast<QCheckBox *>(editor)->isChecked() ? binding.checked : binding.unchecked;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(editor);
        if (combo->isEditable())
            return textValue(combo->currentText());
        if (combo->currentIndex() < 0)
            return {};
        const QVariant data = combo->currentData();
        // A fixed combo stores the chosen item's data when the item has any, and its text
        // otherwise; with no item chosen it stores null.
        return data.isValid() ? data : textValue(combo->currentText());
    }
    case Kind::Lookup:
        return static_cast<LookupCombo *>(editor)->key();
    case Kind::Spin:
        return static_cast<QSpinBox *>(editor)->value();
    case Kind::DoubleSpin:
        return static_cast<QDoubleSpinBox *>(editor)->value();
    case Kind::Choice: {
        const int id = static_cast<QButtonGroup *>(editor)->checkedId();
        // A checked button whose id lies outside `values`, or no checked button, stores null.
        return id >= 0 && id < binding.values.size() ? QVariant(binding.values[id]) : QVariant();
    }
    case Kind::Label:
        break;
    }
    return {};
}

void FieldBinder::write(QObject *editor)
{
    // m_showing ignores signals raised while show() sets an editor. m_writing ignores signals
    // raised while a store is in progress.
    if (m_showing || m_writing)
        return;
    Dataset *ds = m_dataset;
    Binding *binding = find(editor);
    // Labels never write, and signals from an editor that is no longer bound are ignored.
    if (!ds || !binding || binding->kind == Kind::Label)
        return;
    const QString field = binding->field;
    const QVariant value = editorValue(*binding);

    // While set, refresh() leaves this editor as the user has it, even though setValue emits
    // dataset signals.
    m_writing = editor;
    auto *widget = qobject_cast<QWidget *>(editor);
    if (widget && !widget->hasFocus() && binding->kind == Kind::Date
        && QGuiApplication::mouseButtons() != Qt::NoButton) {
        // A date is stored as the field is left, often by a click elsewhere.
        // A refusal is said after that click has reached its button: a
        // message box in the middle of it would swallow the click.
        auto screenHandler = ds->onError;
        // The refusal is caught instead of shown, and the screen's handler is put back right after
        // the store.
        QString refusal;
        ds->onError = [&refusal](const QString &message) { refusal = message; };
        const bool stored = ds->setValue(field, value);
        ds->onError = screenHandler;
        if (!stored) {
            if (refusal.isEmpty())
                refusal = ds->lastError();
            QPointer<QWidget> over(m_parent);
            // The zero-delay call runs after the click has been handled. It captures the handler
            // and the message by value, and the parent through a guard, because this call has
            // already returned by then.
            QTimer::singleShot(0, this, [over, screenHandler, refusal] {
                if (screenHandler)
                    screenHandler(refusal);
                else if (!refusal.isEmpty())
                    Prompter::current().error(over, refusal);
            });
        }
    } else {
        // Other stores report a failure at once, through the screen's handler or the Prompter.
        runReported(ds, m_parent, [&] { return ds->setValue(field, value); });
    }
    m_writing = nullptr;

    // Shows what was stored: the value a rule accepted (perhaps changed, as
    // upper case), or the old value again when it was refused.
    if (Binding *still = find(editor))
        show(*still);
}

} // namespace edvora
