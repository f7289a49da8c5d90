/*
 * Turns a MariaDB error into a message for the office, with the server's own text kept as details.
 * The error number picks the wording. The column named in the server text is found by pattern and
 * shown under the caption the caller supplies. Duplicate-key errors also use the key name and the
 * caller's primary-key columns to say which value clashed. Numbers not listed get a general
 * refusal message.
 */
#include "errors/ServerErrorMessages.h"

#include <QRegularExpression>
#include <QSqlError>

namespace edvora {

namespace {

// MariaDB error numbers the office meets when it types something the table
// cannot hold.
enum ServerError {
    ColumnCannotBeNull = 1048,
    DuplicateEntry = 1062,
    OutOfRange = 1264,
    DataTruncated = 1265,
    WrongValue = 1292,
    NoDefault = 1364,
    WrongValueForField = 1366,
    DataTooLong = 1406,
    RowIsReferenced = 1451,
    NoReferencedRow = 1452,
    RefusedForConflict = 1213, // a deadlock, or a cluster refusing a change made at the same time elsewhere
    ServerCutOff = 1047,       // a cluster's server cut off from the others refuses all work
    RaisedByCheck = 1644, // SIGNAL in a trigger or routine: its text is meant for the user
};

// The column an error is about: 'NAME', or `db`.`table`.`NAME` as MariaDB
// writes it for wrong values.
QString columnIn(const QString &text)
{
    // Group 1 takes a name in single quotes, group 2 a chain of backtick-quoted names joined by
    // dots; text that names no column gives an empty result.
    static const QRegularExpression quoted(QStringLiteral(
        R"((?:column|Column|Field)\s+(?:'([^']+)'|((?:`[^`]*`\.)*`[^`]*`)))"));
    const QRegularExpressionMatch match = quoted.match(text);
    if (!match.hasMatch())
        return {};
    if (!match.captured(1).isEmpty())
        return match.captured(1);
    // For `school`.`fees`.`AMOUNT` the last part is `AMOUNT`, and dropping its first and last
    // character gives AMOUNT.
    const QStringList parts = match.captured(2).split(QLatin1Char('.'));
    QString last = parts.constLast();
    return last.mid(1, last.size() - 2);
}

QString captionOf(const QString &column, const ServerErrorMessages::Caption &caption)
{
    // The caption callback may be empty, and an empty caption falls back to the raw column name.
    const QString shown = caption ? caption(column) : QString();
    return shown.isEmpty() ? column : shown;
}

ServerErrorMessage wrongValue(const QString &text, const QString &field)
{
    // "Incorrect integer value: 'abc' for column ..."
    static const QRegularExpression kind(QStringLiteral(R"(Incorrect (\w+) value)"));
    // No match gives an empty type, which keeps the general wording below; "Incorrect DATE value"
    // becomes "date" by lowercasing.
    const QString type = kind.match(text).captured(1).toLower();
    QString problem = QStringLiteral("has a value that is not valid here");
    if (type == QLatin1String("integer"))
        problem = QStringLiteral("must be a whole number");
    else if (type == QLatin1String("decimal") || type == QLatin1String("double") || type == QLatin1String("float"))
        problem = QStringLiteral("must be a number");
    else if (type == QLatin1String("date") || type == QLatin1String("datetime"))
        problem = QStringLiteral("must be a date");
    return {field + QLatin1Char(' ') + problem, text};
}

ServerErrorMessage duplicate(const QString &text, const ServerErrorMessages::Caption &caption,
                             const QStringList &primaryKey)
{
    // "Duplicate entry 'CLERK' for key 'PRIMARY'" (newer servers: 'usertb.PRIMARY').
    static const QRegularExpression entry(QStringLiteral(R"(Duplicate entry '(.*)' for key '([^']*)')"));
    const QRegularExpressionMatch match = entry.match(text);
    const QString value = match.captured(1);
    QString key = match.captured(2);
    // Keeps what follows the last dot, so 'usertb.PRIMARY' gives PRIMARY; with no dot, lastIndexOf
    // gives -1 and the whole name stays.
    key = key.mid(key.lastIndexOf(QLatin1Char('.')) + 1);
    QString what = QStringLiteral("A record");
    // Only a single-column primary key names its column. With "Duplicate entry 'CLERK' for key
    // 'PRIMARY'", primary key {USER_ID} and a caption of "User" for USER_ID, the message reads
    // "User CLERK already exists". A composite primary key or an unmatched text falls back to "A
    // record".
    if (key.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0 && primaryKey.size() == 1)
        what = captionOf(primaryKey.constFirst(), caption);
    else if (key.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) != 0 && !key.isEmpty())
        what = captionOf(key, caption);
    if (what == QLatin1String("A record"))
        return {QStringLiteral("A record with %1 already exists").arg(value), text};
    return {QStringLiteral("%1 %2 already exists").arg(what, value), text};
}

} // namespace

QString ServerErrorMessage::text() const
{
    return details.isEmpty() ? message : message + QStringLiteral("\n\nDetails: ") + details;
}

ServerErrorMessage ServerErrorMessages::explain(const QSqlError &error, const Caption &caption,
                                                const QStringList &primaryKey)
{
    // The server's own text is preferred; the driver's text is used only when the server sent
    // none.
    const QString text = error.databaseText().trimmed().isEmpty() ? error.text().trimmed()
                                                                  : error.databaseText().trimmed();
    // A code that is not a number becomes 0, which no case matches, so it gets the general
    // message.
    return explain(error.nativeErrorCode().toInt(), text, caption, primaryKey);
}

ServerErrorMessage ServerErrorMessages::explain(int number, const QString &text, const Caption &caption,
                                                const QStringList &primaryKey)
{
    // Computed for every number, even those whose wording does not use it.
    const QString field = captionOf(columnIn(text), caption);
    switch (number) {
    case RaisedByCheck:
        // The trigger's text is the message itself, so no details are repeated under it.
        return {text, {}};
    case ColumnCannotBeNull:
    case NoDefault:
        return {field + QStringLiteral(" is required"), text};
    case DuplicateEntry:
        return duplicate(text, caption, primaryKey);
    case OutOfRange:
        return {field + QStringLiteral(" is too large for this field"), text};
    case DataTruncated:
        return {field + QStringLiteral(" has a value that is not valid here"), text};
    case WrongValue:
    case WrongValueForField:
        return wrongValue(text, field);
    case DataTooLong:
        return {field + QStringLiteral(" is too long"), text};
    case RowIsReferenced:
        return {QStringLiteral("This record is still used by other records and cannot be deleted"), text};
    case NoReferencedRow:
        return {field + QStringLiteral(" refers to a record that does not exist"), text};
    case RefusedForConflict:
        return {QStringLiteral("Another computer was changing the same record at the same moment; nothing was "
                               "stored. Save it again."),
                text};
    case ServerCutOff:
        return {QStringLiteral("This database server is cut off from the other servers of its cluster; nothing was "
                               "stored. Restart the program to connect to another server."),
                text};
    default:
        break;
    }
    if (text.isEmpty())
        return {QStringLiteral("The database refused the change"), {}};
    return {QStringLiteral("The database refused the change"), text};
}

} // namespace edvora
