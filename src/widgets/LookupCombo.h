#pragma once

#include "dataset/Dataset.h"

#include "LookupList.h"

#include <QComboBox>
#include <QPointer>

namespace edvora {


// A drop-down that shows one column and stores another: the list of classes
// by caption whose choice stores the class code. The entries come from an
// open dataset (followed as it opens, closes and changes) or from a
// statement run on reload(). Bind it to a field of a record with
// FieldBinder; on its own it offers key()/setKey() and keyActivated.
class LookupCombo : public QComboBox {
    Q_OBJECT

public:
    explicit LookupCombo(QWidget *parent = nullptr);

    // Entries are the rows of the dataset; reloaded whenever it changes.
    void setSource(Dataset *dataset, const QString &keyField, const QString &textField);
    // Entries are the rows of the statement (key column, text column),
    // read now and on each reload().
    bool setQuery(QSqlDatabase db, const QString &sql, QString *error = nullptr);
    // A fixed list of entries.
    void setItems(const LookupList &items);
    // Reads the entries again, keeping the chosen key.
    bool reload(QString *error = nullptr);

    const LookupList &items() const { return m_items; }

    // Entries in alphabetical order of their text, and a choice found by
    // typing any part of it (a long list of names). Text that matches no
    // entry is put back to the chosen one when the field is left.
    void setSearchable(bool searchable);

    // The key of the chosen entry; null when nothing is chosen.
    QVariant key() const;
    // Chooses the entry with this key; a null or unknown key shows nothing.
    void setKey(const QVariant &key);

Q_SIGNALS:
    // The user chose an entry (not sent for setKey()).
    void keyActivated(const QVariant &key);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void fill(const LookupList &items);

    LookupList m_items;
    QPointer<Dataset> m_dataset;
    QString m_keyField;
    QString m_textField;
    QList<QMetaObject::Connection> m_connections;
    QSqlDatabase m_db;
    QString m_sql;
    QVariant m_key;
    bool m_searchable = false;
};

} // namespace edvora
