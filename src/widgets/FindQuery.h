#pragma once

#include "dataset/Dataset.h"

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

namespace edvora {


// Finding a record by a typed value and stepping through the matches, as
// the search strip of the profile screens does: the user picks the column
// to look in from a fixed list ("Admn. No.", "Name"), the comparison ("="
// or "Like") and types the text; each Find moves the screen to the next
// match.
//
// The search runs either on the database, with a statement written by the
// program in which "{column}" stands for the chosen column and ":find" for
// the typed value, e.g.
//   SELECT StudId, Name FROM studmast
//   WHERE UPPER(CAST({column} AS CHAR(40))) LIKE :find
// or on the rows of an open dataset. Both compare the text form of the
// column without regard to case -- the database in its case-insensitive
// collation, the dataset by upper-casing -- "=" with the whole typed text,
// "Like" with any part of it.
// The typed value is only ever bound, never written into the statement, and
// wildcard characters in it match themselves; the column can only be one of
// the choices given by the program.
//
// Any change of column, comparison or text starts the search afresh.
class FindQuery {
public:
    enum class Operator { Equal, Like };
    enum class Outcome { Found, EmptyText, NotFound, NoMoreMatches, Failed };

    struct Choice {
        QString label;  // "Admn. No."
        QString column; // "AdmNo", "tcdata.AdmNo"
    };

    FindQuery() = default;

    // Searches the database; keyColumn names the result column handed to the
    // locate action (empty: the first column).
    void setStatement(QSqlDatabase db, const QString &statement, const QString &keyColumn = {});
    // Searches the rows of a dataset; keyField is handed to the locate action.
    void setDataset(const Dataset *dataset, const QString &keyField);

    void setChoices(const QList<Choice> &choices);
    const QList<Choice> &choices() const { return m_choices; }
    // -1 when there are no choices.
    int choice() const { return m_choice; }
    void setChoice(int index);
    // Selects the choice with this column (case-insensitive); false if none.
    bool setChoiceByColumn(const QString &column);
    QString column() const;

    Operator op() const { return m_operator; }
    void setOperator(Operator op);

    QString text() const { return m_text; }
    void setText(const QString &text);

    // Moves the screen to a match; returns false when the record is not
    // there (the search steps on all the same).
    std::function<bool(const QVariant &key)> locate;

    // One press of Find: looks for the matches when the search is not
    // running, then moves to the next one. NotFound and NoMoreMatches clear
    // the text and end the search, so that the next Find starts over.
    Outcome findNext();
    // Ends the search: the next Find looks again from the first match.
    void close();
    bool isOpen() const { return m_open; }

    // The key of the match moved to by the last Found.
    QVariant foundKey() const { return m_foundKey; }
    // The database's message after Failed.
    QString errorText() const { return m_error; }

    // The statement with the chosen column in place, and the value bound
    // to :find.
    QString statement() const;
    QString pattern() const;

    // "Enter search string!", "Not found", "No more matches"; the database's
    // message for Failed; empty for Found.
    QString message(Outcome outcome) const;

private:
    bool readMatches();

    QSqlDatabase m_db;
    QString m_statement;
    QString m_keyColumn;
    QPointer<const Dataset> m_dataset;
    QString m_keyField;
    QList<Choice> m_choices;
    int m_choice = -1;
    Operator m_operator = Operator::Equal;
    QString m_text;

    bool m_open = false;
    QVariantList m_matches;
    int m_next = 0;
    QVariant m_foundKey;
    QString m_error;
};

} // namespace edvora
