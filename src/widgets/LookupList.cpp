/*
 * Builds key-and-text entry lists from a dataset's rows or from a query's result, and finds
 * entries by key. Keys are compared by their string form.
 */
#include "LookupList.h"

#include "dataset/Dataset.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

LookupList LookupList::fromDataset(const Dataset &dataset, const QString &keyField, const QString &textField)
{
    QList<Item> items;
    items.reserve(dataset.recordCount());
    for (int row = 0; row < dataset.recordCount(); ++row)
        items.append({dataset.valueAt(row, keyField), dataset.valueAt(row, textField).toString()});
    return LookupList(std::move(items));
}

bool LookupList::fromQuery(QSqlDatabase db, const QString &sql, LookupList *list, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        if (error) {
            const QString text = query.lastError().databaseText().trimmed();
            *error = text.isEmpty() ? query.lastError().text().trimmed() : text;
        }
        return false;
    }
    // A one-column result uses column 0 as both key and text.
    const int textColumn = query.record().count() > 1 ? 1 : 0;
    QList<Item> items;
    while (query.next())
        items.append({query.value(0), query.value(textColumn).toString()});
    *list = LookupList(std::move(items));
    return true;
}

int LookupList::indexOfKey(const QVariant &key) const
{
    // Keys match by string form: an integer 7 finds a key stored as "7". Null keys never match,
    // and the first of two equal keys wins.
    if (key.isNull() || !key.isValid())
        return -1;
    const QString wanted = key.toString();
    for (int i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].key.isNull() && m_items[i].key.toString() == wanted)
            return i;
    }
    return -1;
}

QString LookupList::textOf(const QVariant &key) const
{
    const int index = indexOfKey(key);
    return index < 0 ? QString() : m_items[index].text;
}

} // namespace edvora
