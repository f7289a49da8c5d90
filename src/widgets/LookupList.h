#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace edvora {

class Dataset;

// The entries of a drop-down that shows one column and stores another:
// class captions that store the class code, bank names that store the bank
// code. Keys are compared by their text, as the database compares a code
// typed into a number column.
class LookupList {
public:
    struct Item {
        QVariant key;
        QString text;
    };

    LookupList() = default;
    explicit LookupList(QList<Item> items) : m_items(std::move(items)) {}

    // Every row of an open dataset, in its order.
    static LookupList fromDataset(const Dataset &dataset, const QString &keyField, const QString &textField);
    // The rows of a statement written by the program: first column the key,
    // second the text shown (the key itself when there is one column only).
    static bool fromQuery(QSqlDatabase db, const QString &sql, LookupList *list, QString *error = nullptr);

    const QList<Item> &items() const { return m_items; }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const Item &at(int index) const { return m_items.at(index); }

    // -1 for a null key or one that is not in the list.
    int indexOfKey(const QVariant &key) const;
    // The text shown for a key; empty when it is not in the list.
    QString textOf(const QVariant &key) const;

private:
    QList<Item> m_items;
};

} // namespace edvora
