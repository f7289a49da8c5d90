#pragma once

#include "module/ClaimableDataset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace edvora {

enum class DatasetState { Inactive, Browse, Edit, Insert };

// Rows of one SELECT held in memory with a current row, the way every screen
// of the program works: open when the screen is activated, move through the
// rows, edit one row at a time (insert / edit, then post or cancel), delete
// one row, close when the screen closes.
//
// Besides the columns of the statement a dataset can carry
//  - lookup fields: a column of another table found by key (a class code
//    shown as the class name), read once when the dataset opens;
//  - calculated fields: computed from the row whenever they are read;
//  - deferred fields: large columns (photographs, scans) that are not read
//    with the list but only for the row that is asked for, so a list of
//    thousands of students never loads their pictures.
//
// Record rules hang on the hooks (after insert, before post, validation of
// one field, after post). A dataset is also a table model, so grids show it
// directly; a grid edit goes through the same rules as any other edit.
//
// Read-only datasets are queries (setQuery); table datasets (setTable) can
// write, by primary key, with bound values only.
//
// A dataset over a table too large to read whole (a school's receipts over
// the years) reads it in pages instead (setPaging): the rows in memory are a
// window of the whole ordered set, read a page at a time as moving or a grid
// reaches the window's edge, by the values of the ordering columns of the
// edge row (keyset paging, so a page costs the same at the start and at the
// end of the table). First and Last jump to either end; locate() by a key
// column brings the window to the row. Row numbers are positions in the
// window; atFirst() and atLast() speak of the whole set.
class Dataset : public QAbstractTableModel, public ClaimableDataset {
    Q_OBJECT

public:
    using Row = QVector<QVariant>;

    explicit Dataset(QSqlDatabase db, QObject *parent = nullptr);
    ~Dataset() override;

    // ---- what to read ---------------------------------------------------
    // A table dataset reads "SELECT * FROM table [WHERE filter] [ORDER BY order]".
    void setTable(const QString &table);
    const QString &table() const { return m_table; }
    // Key columns for updates and deletes; read from the database when not set.
    void setPrimaryKey(const QStringList &fields);
    // A query dataset reads this statement; ":name" parameters are bound from bindValue.
    void setQuery(const QString &sql);
    const QString &query() const { return m_sql; }
    void bindValue(const QString &placeholder, const QVariant &value);
    // A fixed SQL condition written by the program; values go in as :placeholders.
    void setFilter(const QString &condition);
    const QString &filter() const { return m_filter; }
    void setOrderBy(const QString &orderBy);
    void setDeferredFields(const QStringList &fields);
    enum class PagingStart { First, Last };
    // Reads the rows in pages of pageSize, ordered by `keyset` ascending;
    // the columns of the keyset must together tell every row apart (end it
    // with the primary key). Replaces setOrderBy. The dataset opens on the
    // first or the last row of the whole set.
    void setPaging(const QStringList &keyset, int pageSize = 100, PagingStart start = PagingStart::First);
    bool isPaged() const { return !m_keyset.isEmpty(); }

    // Show only rows whose detailFields equal the master's current values;
    // inserted rows take those values. Reloads when the master moves.
    void setMaster(Dataset *master, const QList<QPair<QString, QString>> &detailToMaster);
    Dataset *master() const { return m_master; }

    void addLookupField(const QString &name, const QString &keyField, const QString &lookupTable,
                        const QString &lookupKey, const QString &lookupResult);
    void addCalculatedField(const QString &name, std::function<QVariant(const Dataset &)> compute);
    void setDisplayLabel(const QString &field, const QString &label);
    // How the field is called on screen: its label, else its name. Messages
    // about a field use it ("Name is required").
    QString caption(const QString &field) const;
    // Fields a row cannot be saved without; a post with one of them empty is
    // refused, naming the field. Key fields the server does not number are
    // always required.
    void setRequiredFields(const QStringList &fields);
    // What one row is called in questions and messages ("Student 201 RAVI
    // KUMAR"): the noun, the key and, when given, the value of nameField.
    void setRecordName(const QString &noun, const QString &nameField = {});
    QString describeRow(int row) const;
    QString describeCurrent() const { return describeRow(m_current); }
    // The table's definition of a stored field (type, length, precision);
    // invalid for fields of queries and for lookup and calculated fields.
    QSqlField column(const QString &field) const;
    // Fields the grid may not edit (lookup and calculated fields never are).
    void setReadOnlyFields(const QStringList &fields);

    // ---- rules ----------------------------------------------------------
    std::function<void(Dataset &)> afterInsert;
    // Return false (and set *error) to refuse the post; the row stays in edit.
    std::function<bool(Dataset &, QString *error)> beforePost;
    std::function<void(Dataset &)> afterPost;
    // Runs once the row's INSERT or UPDATE has gone through, before the row
    // counts as stored. A save that runs in a transaction of its own commits
    // here: when the commit is refused (false), the row stays being edited
    // with everything entered, as when the INSERT itself fails.
    std::function<bool(Dataset &, QString *error)> beforeStored;
    // Called before a value is stored; may change it, or refuse with an error.
    std::function<bool(Dataset &, const QString &field, QVariant &value, QString *error)> validate;
    // Called after a refused validation or a failed post with its message;
    // screens show it (message boxes are not the dataset's business).
    std::function<void(const QString &message)> onError;

    // ---- life -----------------------------------------------------------
    bool open();
    void close();
    bool refresh(); // reads the rows again and keeps the current row by key where it can
    bool isActive() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const override { return m_state; }
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    QString lastError() const { return m_lastError; }
    QSqlDatabase database() const { return m_db; }

    // ---- rows -----------------------------------------------------------
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int currentRow() const { return m_current; }
    // Moving off a row that is being edited posts it first (and stays when that fails).
    bool setCurrentRow(int row);
    bool first();
    bool prior();
    bool next();
    bool last();
    // At the first / last row of the whole set (not only of the rows read).
    bool atFirst() const { return m_current <= 0 && m_readStart; }
    bool atLast() const { return m_current >= recordCount() - 1 && m_readEnd; }

    enum LocateOption { Exact = 0, Partial = 1, CaseInsensitive = 2 };
    // Moves to the first row at or after `from` whose field matches; false when none.
    // A paged dataset looks in the rows read, and for an exact match of a
    // keyset or primary key column then in the whole table.
    bool locate(const QString &field, const QVariant &value, int options = Exact, int from = 0);

    // ---- fields ---------------------------------------------------------
    QStringList fieldNames() const { return m_fieldNames; }
    int fieldIndex(const QString &field) const;
    bool hasField(const QString &field) const { return fieldIndex(field) >= 0; }
    QVariant value(const QString &field) const;
    QVariant valueAt(int row, const QString &field) const;
    // Stores a value in the current row, entering edit state when browsing.
    bool setValue(const QString &field, const QVariant &value);
    bool isModified(const QString &field) const;

    // ---- editing --------------------------------------------------------
    bool insert() override;
    bool edit();
    bool post() override;
    void cancel();
    bool remove();
    bool canModify() const { return !m_table.isEmpty(); }
    // The shared New/Save commands follow the state of the dataset they act on.
    void setStateObserver(std::function<void()> observer) override { m_stateObserver = std::move(observer); }

    // ---- model ----------------------------------------------------------
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A grid scrolled to the end of a paged dataset's window reads the next page.
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

Q_SIGNALS:
    void stateChanged(edvora::DatasetState state);
    void currentRowChanged(int row);
    void fieldChanged(const QString &field);
    void opened();
    void closed();
    void posted();
    void removed();

private:
    enum class FieldKind { Stored, Deferred, Lookup, Calculated };
    struct Lookup {
        QString keyField;
        QString table;
        QString key;
        QString result;
        QHash<QString, QVariant> values; // key -> result; null when the key has no row
    };
    // Which rows of the whole ordered set a page read asks for.
    enum class Page { First, Last, After, Before, From };

    QString columnList() const;
    QStringList conditions() const;
    QString selectStatement() const;
    // refresh(), with the looked-up values read afresh or kept.
    bool reread(bool freshLookups);
    QString pageStatement(Page page, const Row &edge, QHash<QString, QVariant> *binds) const;
    bool readRows(const QString &sql, const QHash<QString, QVariant> &extraBinds, bool defineFields, QVector<Row> *rows);
    bool loadRows();
    bool loadLookups();
    bool resolveLookups(const QVector<Row> &rows);
    QVariant lookupValue(Lookup &lookup, const QVariant &key) const;
    // ---- paging
    // Rows read for the window, with where they stand in the whole set.
    struct Window {
        QVector<Row> rows;
        bool readStart = true;
        bool readEnd = true;
        int current = -1;
    };
    Row keysetOf(const Row &row) const;
    bool readPage(Page page, const Row &edge, bool defineFields, QVector<Row> *rows);
    bool readWindow(Page end, bool defineFields, Window *window);
    bool readAround(const Row &keyset, bool defineFields, Window *window);
    void adoptWindow(Window &&window);
    void showWindow(Window &&window);
    bool extendForward();
    bool extendBackward();
    bool jumpTo(Page end);
    bool locateInTable(int position, const QVariant &value);
    QVariant deferredValue(int row, const QString &field) const;
    QString quoted(const QString &identifier) const;
    bool fail(const QString &message);
    void setState(DatasetState state);
    void moveTo(int row);
    void masterMoved();
    QVector<int> keyIndexes() const;
    FieldKind kindOf(int index) const { return m_kinds[index]; }
    void rebuildFields(const QStringList &storedNames);
    bool readPrimaryKey();
    bool checkRequired(bool keys, QString *error) const;
    QString serverFailure(const QSqlError &error) const;

    QSqlDatabase m_db;
    QString m_table;
    QString m_sql;
    QString m_filter;
    QString m_orderBy;
    QHash<QString, QVariant> m_binds;
    QStringList m_primaryKey;
    QStringList m_deferred;
    QStringList m_readOnly;
    Dataset *m_master = nullptr;
    QList<QPair<QString, QString>> m_masterLink;
    mutable QList<QPair<QString, Lookup>> m_lookups;
    QList<QPair<QString, std::function<QVariant(const Dataset &)>>> m_calculated;
    QHash<QString, QString> m_labels;
    QStringList m_required;
    QString m_recordNoun;
    QString m_recordNameField;
    QSqlRecord m_tableRecord;           // the table's columns, read on open
    QStringList m_keyset;               // paging: the ordering columns
    int m_pageSize = 0;
    PagingStart m_pagingStart = PagingStart::First;
    bool m_readStart = true;            // the window begins with the first row of the set
    bool m_readEnd = true;              // ... and ends with its last
    Row m_headKeyset;                   // keyset of the first and last rows read,
    Row m_tailKeyset;                   // where the next pages join on

    QStringList m_fieldNames;           // stored, deferred, lookup, calculated
    QVector<FieldKind> m_kinds;
    QHash<QString, int> m_index;        // lower-case name -> position
    QVector<Row> m_rows;
    mutable QHash<int, Row> m_deferredCache; // row -> deferred values by field position
    int m_current = -1;
    DatasetState m_state = DatasetState::Inactive;
    Row m_original;                     // the row as it was before edit
    QVector<bool> m_modified;
    int m_insertedAt = -1;
    int m_calcRow = -1;                 // row whose calculated fields are being computed
    QString m_lastError;
    std::function<void()> m_stateObserver;
};

} // namespace edvora
