#pragma once

#include "dataset/Dataset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

namespace edvora {

// The ad-hoc charges grid: every row of adhocfee with the student's name
// ("Name") and the head's name ("Head") looked up, "paid" and "mr_no" kept
// by the receipts that collect the charges (read-only here). The grid sorts
// by a click on a column title, narrows the rows by a filter row (one text
// per column) and by a search box (a text found in any column), and shows
// how many rows are left. A new row is dated today and not paid.
//
// Filters and search compare the text of a column without regard to case;
// a date column compares with a date typed in the computer's short format,
// the paid column with yes/no. Typed texts are bound, and "%" or "_" in them
// match themselves.
class AdhocCharges {
public:
    explicit AdhocCharges(QSqlDatabase db);
    ~AdhocCharges();

    // Columns of the grid, in order: dt, studid, Name, Head, amount, paid, mr_no.
    static QStringList columns();

    Dataset &adhocfee() { return *m_charges; }

    bool open(QString *error);
    void close();

    // A click on a column title: sorts by it, the other way round when it
    // already sorts by it. Takes effect at once on an open grid.
    bool sortBy(const QString &column, QString *error = nullptr);
    QString sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }

    // The filter row; an empty text removes the column's filter.
    bool setColumnFilter(const QString &column, const QString &text, QString *error = nullptr);
    QString columnFilter(const QString &column) const { return m_filters.value(column.toLower()); }
    // The search box.
    bool setSearchText(const QString &text, QString *error = nullptr);
    bool clearFilters(QString *error = nullptr);

    int rowCount() const { return m_charges->recordCount(); }

private:
    bool reload(QString *error);
    void applyConditions();

    QSqlDatabase m_db;
    std::unique_ptr<Dataset> m_charges;
    QString m_sortColumn;
    bool m_ascending = true;
    QHash<QString, QString> m_filters; // lower-case column -> text
    QString m_search;
};

// The due date of each month's fee (table edvora_fees_duedt), in month
// order. Months are 1 to 12 and days 1 to 31.
class DueDates {
public:
    explicit DueDates(QSqlDatabase db);
    ~DueDates();

    Dataset &duedt() { return *m_table; }
    bool open(QString *error);
    void close();

private:
    std::unique_ptr<Dataset> m_table;
};

} // namespace edvora
