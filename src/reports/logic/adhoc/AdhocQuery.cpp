/*
 * Prepares and runs the stored ad-hoc report queries. bind() scans the stored text once, turning
 * each ":_" marker into a "?" placeholder and taking the matching answer in order, so the
 * statement and its value list agree. run() refuses text that does not start like a query, then
 * binds and executes it inside a transaction that is rolled back, and copies the rows into a
 * RowListData. The adhocreports functions read the stored queries from edvora_repmast.
 */
#include "AdhocQuery.h"

#include "reports/logic/common/SqlWork.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

// Markers inside quotes are counted too, in the same order in which bind() takes the answers.
int AdhocQuery::parameterCount(const QString &storedSql) { return int(storedSql.count(marker())); }

namespace {

// A quoted text of the stored query that holds markers, as an expression
// that builds it from its fixed parts and the bound answers.
QString quotedWithMarkers(const QString &body, QChar quote, const QStringList &answers, int *next,
                          QVariantList *values)
{
    // Example: the body "%:_%" with quote ' gives the parts "%" and "%", and so CONCAT('%', ?,
    // '%') with one value; a body of just ":_" gives a bare "?".
    const QStringList parts = body.split(AdhocQuery::marker());
    QStringList pieces;
    for (int i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty())
            pieces << quote + parts[i] + quote;
        // Empty parts add no quoted piece, but every gap between parts adds a placeholder and
        // takes the next answer.
        if (i + 1 < parts.size()) {
            pieces << QStringLiteral("?");
            *values << answers.value((*next)++);
        }
    }
    return pieces.size() == 1 ? pieces.first() : QStringLiteral("CONCAT(") + pieces.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

AdhocQuery AdhocQuery::bind(const QString &storedSql, const QStringList &answers)
{
    AdhocQuery result;
    int next = 0;
    const QString &s = storedSql;
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text, with doubled or backslashed quotes inside.
            int j = i + 1;
            while (j < s.size()) {
                if (s[j] == QLatin1Char('\\') && j + 1 < s.size()) {
                    j += 2;
                    continue;
                }
                if (s[j] == c) {
                    if (j + 1 < s.size() && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const QString body = s.mid(i + 1, j - i - 1);
            // Quoted text without markers is copied unchanged, quotes included.
            if (body.contains(marker()))
                result.sql += quotedWithMarkers(body, c, answers, &next, &result.values);
            else
                result.sql += s.mid(i, j - i + 1);
            i = j + 1;
        } else if (s.mid(i, 2) == marker()) {
            result.sql += QLatin1Char('?');
            result.values << answers.value(next++);
            i += 2;
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}

bool AdhocQuery::run(QSqlDatabase db, const QString &storedSql, const QStringList &answers, RowListData *rows,
                     QString *error)
{
    // Statements that end a transaction by themselves (CREATE, DROP, ...)
    // would slip past a read-only one, so only queries are run at all.
    static const QRegularExpression query(
        QStringLiteral("^\\s*(\\(\\s*)*(SELECT|WITH|SHOW|DESC|DESCRIBE|EXPLAIN)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern allows leading spaces and opening parentheses, so "(SELECT ...) UNION ..."
    // passes, and \b turns away words such as "SELECTED". error must not be null on this path.
    if (!query.match(storedSql).hasMatch()) {
        *error = notAQueryMessage();
        return false;
    }
    const AdhocQuery bound = bind(storedSql, answers);
    reportsql::Transaction transaction(db);
    if (!transaction.begin(error, true))
        return false;
    QSqlQuery result(db);
    // The rows are read once, in order, so the query need not keep them for going back.
    result.setForwardOnly(true);
    if (!reportsql::run(result, bound.sql, bound.values, error))
        return false;
    // The field names are taken before any row is read, so a query with no rows still yields its
    // columns.
    const QSqlRecord record = result.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    *rows = RowListData(fields, {});
    while (result.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << result.value(i);
        rows->appendRow(row);
    }
    // finish() releases the result before the rollback.
    result.finish();
    transaction.rollback(); // nothing to keep
    return true;
}

namespace adhocreports {

bool storedSql(QSqlDatabase db, const QString &titleOrNumber, QString *sql, QString *error)
{
    QSqlQuery query(db);
    // The ORDER BY puts a title match before a number match and then takes the lowest repid. With
    // one report titled "7" and another numbered 7, the titled one is returned.
    if (!reportsql::run(query,
                        QStringLiteral("SELECT rep_sql FROM edvora_repmast WHERE rep_head = ? OR CAST(repid AS CHAR) = ? "
                                       "ORDER BY rep_head = ? DESC, repid LIMIT 1"),
                        {titleOrNumber, titleOrNumber, titleOrNumber}, error))
        return false;
    if (!query.next()) {
        *error = QStringLiteral("There is no ad-hoc report \"%1\".").arg(titleOrNumber);
        return false;
    }
    *sql = query.value(0).toString();
    return true;
}

std::unique_ptr<Dataset> masterTable(QSqlDatabase db)
{
    auto table = std::make_unique<Dataset>(db);
    // The rows are keyed and ordered by repid.
    table->setTable(QStringLiteral("edvora_repmast"));
    table->setPrimaryKey({QStringLiteral("repid")});
    table->setOrderBy(QStringLiteral("repid"));
    return table;
}

} // namespace adhocreports

} // namespace edvora
