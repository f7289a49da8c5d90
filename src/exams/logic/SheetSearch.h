#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace edvora {

// The statement of the sheet search dialog: every sheet with its exam,
// class and subject, narrowed by one column compared with a typed text and
// sorted by a column of the grid. Columns and comparisons come from fixed
// lists; the typed text is always a bound value.
class SheetSearch {
public:
    // The columns offered in "Search By" (and for sorting).
    static QStringList columns();
    // "=", "<>", "<", ">", "Like".
    static QStringList criteria();

    // Narrows the sheets; an empty column lists them all. "Like" finds the
    // text anywhere in the column, whatever its case. False and *error for a
    // column or criterion not in the lists.
    bool setCondition(const QString &column, const QString &criterion, const QString &text, QString *error);
    // Sorts by a column of the list; false for any other name.
    bool setOrder(const QString &column);
    void reset();

    QString statement() const;
    // The values of the statement's placeholders (":text").
    const QVariantList &values() const { return m_values; }
    bool hasText() const { return !m_values.isEmpty(); }

private:
    QString m_condition;
    QVariantList m_values;
    QString m_order;
};

} // namespace edvora
