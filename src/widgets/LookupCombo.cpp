/*
 * Keeps m_items in the same order as the combo's rows, so a row index maps to a key. m_key
 * remembers the chosen key, so each refill can choose it again. The entries come from exactly one
 * source: a followed dataset, a statement, or a fixed list. setQuery and setItems first drop any
 * dataset through setSource(nullptr, ...). reload rebuilds the list from the source, and fill
 * repopulates the rows and reselects m_key.
 */
#include "LookupCombo.h"

#include "dataset/Dataset.h"

#include <QCompleter>
#include <QLineEdit>
#include <algorithm>

namespace edvora {

LookupCombo::LookupCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // activated is sent only for user choices; recording m_key makes later refills keep that
    // choice.
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_key = index >= 0 && index < m_items.size() ? m_items.at(index).key : QVariant();
        Q_EMIT keyActivated(m_key);
    });
}

void LookupCombo::setSource(Dataset *dataset, const QString &keyField, const QString &textField)
{
    // The connections to the previous dataset go, so its changes no longer reload this combo.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_sql.clear();
    m_dataset = dataset;
    m_keyField = keyField;
    m_textField = textField;
    if (dataset) {
        auto follow = [this] { reload(); };
        // Any reset, insert, removal, data change, open or close rebuilds the whole list.
        m_connections << connect(dataset, &QAbstractItemModel::modelReset, this, follow)
                      << connect(dataset, &QAbstractItemModel::rowsInserted, this, follow)
                      << connect(dataset, &QAbstractItemModel::rowsRemoved, this, follow)
                      << connect(dataset, &QAbstractItemModel::dataChanged, this, follow)
                      << connect(dataset, &Dataset::opened, this, follow)
                      << connect(dataset, &Dataset::closed, this, follow);
    }
    // With no dataset and no statement, this refills from the current m_items.
    reload();
}

bool LookupCombo::setQuery(QSqlDatabase db, const QString &sql, QString *error)
{
    setSource(nullptr, {}, {});
    m_db = db;
    m_sql = sql;
    return reload(error);
}

void LookupCombo::setItems(const LookupList &items)
{
    setSource(nullptr, {}, {});
    fill(items);
}

bool LookupCombo::reload(QString *error)
{
    // The dataset comes first, then the statement, then the fixed list.
    if (m_dataset) {
        fill(LookupList::fromDataset(*m_dataset, m_keyField, m_textField));
        return true;
    }
    if (!m_sql.isEmpty()) {
        LookupList list;
        // On failure the list stays empty, so the combo is emptied and false is returned.
        const bool ok = LookupList::fromQuery(m_db, m_sql, &list, error);
        fill(list);
        return ok;
    }
    fill(m_items);
    return true;
}

void LookupCombo::setSearchable(bool searchable)
{
    m_searchable = searchable;
    setEditable(searchable);
    if (searchable) {
        setInsertPolicy(QComboBox::NoInsert);
        // The completer matches any part of an entry, ignoring case: "ram" offers "Sriram".
        auto *completer = new QCompleter(model(), this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        setCompleter(completer);
    }
    fill(m_items);
}

void LookupCombo::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Leaving the field puts typed text back to the chosen entry's text, or empties it when
    // nothing is chosen.
    if (m_searchable && currentIndex() >= 0 && currentText() != itemText(currentIndex())) {
        const QSignalBlocker blocker(this);
        setEditText(itemText(currentIndex()));
    } else if (m_searchable && currentIndex() < 0 && !currentText().isEmpty()) {
        const QSignalBlocker blocker(this);
        setEditText(QString());
    }
}

void LookupCombo::fill(const LookupList &source)
{
    // Blocking signals keeps clearing and reselecting from emitting change signals.
    const QSignalBlocker blocker(this);
    LookupList items = source;
    if (m_searchable) {
        QList<LookupList::Item> sorted = source.items();
        // A stable sort keeps entries with the same text in their source order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const LookupList::Item &a, const LookupList::Item &b) {
            return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
        });
        items = LookupList(sorted);
    }
    m_items = items;
    clear();
    for (const LookupList::Item &item : items.items())
        addItem(item.text);
    // A null or unknown m_key gives -1, so no entry is shown.
    setCurrentIndex(m_items.indexOfKey(m_key));
}

QVariant LookupCombo::key() const
{
    const int index = currentIndex();
    // This reads the row now shown, not m_key.
    return index >= 0 && index < m_items.size() ? m_items.at(index).key : QVariant();
}

void LookupCombo::setKey(const QVariant &key)
{
    // A null key is stored as an invalid QVariant, which indexOfKey always maps to -1.
    m_key = key.isValid() && !key.isNull() ? key : QVariant();
    const QSignalBlocker blocker(this);
    setCurrentIndex(m_items.indexOfKey(m_key));
}

} // namespace edvora
