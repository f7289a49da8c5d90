/*
 * Holds the search settings (source, choices, comparison, text) and a cursor over the keys of the
 * matching rows. The first findNext after any change reads every match at once, and each later
 * call hands the next key to locate. Every setter that changes a setting calls close, so the next
 * findNext reads again. A dataset source is compared in memory. A database source runs the
 * statement with the chosen column put in place and the escaped text bound to :find.
 */
#include "FindQuery.h"

#include "dataset/Dataset.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

namespace {

const QString columnPlaceholder = QStringLiteral("{column}");
const QString valuePlaceholder = QStringLiteral(":find");

// A column name, optionally with its table: the only shape a choice may have.
bool isColumnName(const QString &column)
{
    // The column is pasted into the SQL text, so setChoices keeps only "AdmNo" or "tcdata.AdmNo"
    // shapes: no spaces, quotes, brackets or third part.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return shape.match(column).hasMatch();
}

// Wildcards typed by the user match themselves; the backslash is the
// server's escape character in LIKE.
QString escapeLike(const QString &text)
{
    // Example: 50%_a\b becomes 50\%\_a\\b.
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString textForm(const QVariant &value)
{
    // Character-typed values are compared as their number, e.g. a UChar 65 gives "65".
    switch (value.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QString::number(value.toInt());
    default:
        return value.toString();
    }
}

} // namespace

void FindQuery::setStatement(QSqlDatabase db, const QString &statement, const QString &keyColumn)
{
    close();
    m_db = db;
    m_statement = statement;
    m_keyColumn = keyColumn;
    // readMatches tries the dataset first, so it must be cleared for the statement to be used.
    m_dataset = nullptr;
    m_keyField.clear();
}

void FindQuery::setDataset(const Dataset *dataset, const QString &keyField)
{
    close();
    m_statement.clear();
    m_keyColumn.clear();
    m_dataset = dataset;
    m_keyField = keyField;
}

void FindQuery::setChoices(const QList<Choice> &choices)
{
    close();
    m_choices.clear();
    for (const Choice &choice : choices) {
        if (isColumnName(choice.column))
            m_choices.append(choice);
        else
            qWarning("FindQuery: column \"%s\" is not a column name; choice left out", qPrintable(choice.column));
    }
    // A new list always starts at its first choice, or at -1 when every choice was left out.
    m_choice = m_choices.isEmpty() ? -1 : 0;
}

void FindQuery::setChoice(int index)
{
    // Picking the choice already chosen keeps a running search going.
    if (index < 0 || index >= m_choices.size() || index == m_choice)
        return;
    close();
    m_choice = index;
}

bool FindQuery::setChoiceByColumn(const QString &column)
{
    for (int i = 0; i < m_choices.size(); ++i) {
        if (m_choices[i].column.compare(column, Qt::CaseInsensitive) == 0) {
            setChoice(i);
            return true;
        }
    }
    return false;
}

QString FindQuery::column() const
{
    // m_choice is -1 or a valid index, because setChoices resets it and setChoice checks the
    // range.
    return m_choice >= 0 ? m_choices[m_choice].column : QString();
}

void FindQuery::setOperator(Operator op)
{
    if (op == m_operator)
        return;
    close();
    m_operator = op;
}

void FindQuery::setText(const QString &text)
{
    if (text == m_text)
        return;
    close();
    m_text = text;
}

QString FindQuery::statement() const
{
    QString sql = m_statement;
    // Every "{column}" is replaced; with no choice it becomes empty.
    return sql.replace(columnPlaceholder, column());
}

QString FindQuery::pattern() const
{
    // As typed: the server compares in its case-insensitive collation, which
    // knows more of case than an upper-casing here ("straße" and "STRAßE").
    const QString wanted = escapeLike(m_text);
    // Example: Like with Ra_m binds %Ra\_m%, and Equal binds Ra\_m.
    return m_operator == Operator::Like ? QLatin1Char('%') + wanted + QLatin1Char('%') : wanted;
}

void FindQuery::close()
{
    // The text, found key and error survive, so message() still works after a failure.
    m_open = false;
    m_matches.clear();
    m_next = 0;
}

bool FindQuery::readMatches()
{
    m_matches.clear();
    m_error.clear();
    const QString field = column();
    if (field.isEmpty()) {
        m_error = QStringLiteral("There is no column to search in");
        return false;
    }

    // If the dataset has been deleted, the QPointer is null and the statement path runs;
    // setDataset emptied the statement, so this reports "There is nothing to search".
    if (m_dataset) {
        if (!m_dataset->hasField(field)) {
            m_error = QStringLiteral("Field '%1' not found").arg(field);
            return false;
        }
        // Both sides are upper-cased: Like matches "ram" in "Sriram", while Equal needs the whole
        // value. No escaping is needed because contains() takes the text literally.
        const QString wanted = m_text.toUpper();
        for (int row = 0; row < m_dataset->recordCount(); ++row) {
            const QString value = textForm(m_dataset->valueAt(row, field)).toUpper();
            const bool match = m_operator == Operator::Like ? value.contains(wanted) : value == wanted;
            if (match)
                m_matches.append(m_dataset->valueAt(row, m_keyField));
        }
        return true;
    }

    if (m_statement.isEmpty()) {
        m_error = QStringLiteral("There is nothing to search");
        return false;
    }
    QSqlQuery query(m_db);
    // The rows are read once, in order.
    query.setForwardOnly(true);
    bool ok = query.prepare(statement());
    if (ok) {
        query.bindValue(valuePlaceholder, pattern());
        ok = query.exec();
    }
    if (!ok) {
        const QSqlError error = query.lastError();
        // The server's own text is preferred, and the driver's text is used when the server gives
        // none.
        m_error = error.databaseText().trimmed().isEmpty() ? error.text().trimmed() : error.databaseText().trimmed();
        return false;
    }
    // With no key column named, column 0 of the result is the key.
    int keyColumn = 0;
    if (!m_keyColumn.isEmpty()) {
        keyColumn = query.record().indexOf(m_keyColumn);
        if (keyColumn < 0) {
            m_error = QStringLiteral("Field '%1' not found").arg(m_keyColumn);
            return false;
        }
    }
    while (query.next())
        m_matches.append(query.value(keyColumn));
    return true;
}

FindQuery::Outcome FindQuery::findNext()
{
    // Any outcome other than Found leaves foundKey() invalid.
    m_foundKey = QVariant();
    if (m_text.isEmpty())
        return Outcome::EmptyText;
    if (!m_open) {
        if (!readMatches()) {
            close();
            return Outcome::Failed;
        }
        m_open = true;
        m_next = 0;
        // With no matches the text is cleared, so pressing Find again gives EmptyText until new
        // text is typed.
        if (m_matches.isEmpty()) {
            close();
            m_text.clear();
            return Outcome::NotFound;
        }
    }
    // With three matches, calls one to three give Found for keys 0, 1 and 2. The fourth gives
    // NoMoreMatches and clears the text.
    if (m_next >= m_matches.size()) {
        close();
        m_text.clear();
        return Outcome::NoMoreMatches;
    }
    m_foundKey = m_matches.at(m_next++);
    // What locate returns is ignored; the cursor has already moved on.
    if (locate)
        locate(m_foundKey);
    return Outcome::Found;
}

QString FindQuery::message(Outcome outcome) const
{
    switch (outcome) {
    case Outcome::Found:
        return {};
    case Outcome::EmptyText:
        return QStringLiteral("Enter search string!");
    case Outcome::NotFound:
        return QStringLiteral("Not found");
    case Outcome::NoMoreMatches:
        return QStringLiteral("No more matches");
    case Outcome::Failed:
        return m_error;
    }
    return {};
}

} // namespace edvora
