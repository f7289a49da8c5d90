/*
 * Dataset is a table model over either one table or a free SQL query, with rows held in memory as
 * vectors of values in a fixed field order: result columns, then deferred columns (read per row on
 * demand), then lookup fields, then calculated fields. open() reads the primary key and table
 * record, clears lookup caches and loads either the whole result or, when a keyset is set, one
 * page, which extendForward/extendBackward grow and jumpTo/locateInTable replace. Editing goes
 * edit() or insert(), then setValue(), then post(), which writes an INSERT or UPDATE through a
 * cached prepared statement, or cancel(), which restores the snapshot. A detail dataset rereads
 * whenever its master moves, opens, closes or posts, binding the master's current values into its
 * WHERE. Hooks such as validate, beforePost, beforeStored, afterPost and onError let screens add
 * rules around these steps.
 */
#include "Dataset.h"

#include "db/StatementCache.h"
#include "errors/ServerErrorMessages.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <algorithm>
#include <optional>

namespace edvora {

namespace {

// Prefers the server's own text; the driver's combined text is used only when the server gave
// none.
QString serverMessage(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// The statement with its :name placeholders turned into "?" and their values
// in order, so it can be kept prepared (CachedStatement binds by position).
// Text in quotes is left as it is; a name without a value is bound as NULL.
QString positional(const QString &sql, const QHash<QString, QVariant> &binds, QVariantList *values)
{
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside quotes every character is copied until the same quote character closes them, so
        // ':name' written inside a string literal stays text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            out += c;
            continue;
        }
        // A name starts at a colon followed by a letter or underscore, unless a letter, digit or
        // another colon comes right before it, so "t::x" or "a:b" are left alone.
        const bool startsName = c == QLatin1Char(':') && i + 1 < sql.size()
                                && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))
                                && (i == 0 || (!sql[i - 1].isLetterOrNumber() && sql[i - 1] != QLatin1Char(':')));
        if (!startsName) {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == QLatin1Char('_')))
            ++end;
        *values << binds.value(sql.mid(i, end - i));
        out += QLatin1Char('?');
        // The loop's ++i then resumes at the first character after the name.
        i = end - 1;
    }
    return out;
}

// Two NULLs are equal and NULL never equals a value; otherwise values compare as text, so the
// integer 5 and the string "5" match.
bool sameValue(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace

Dataset::Dataset(QSqlDatabase db, QObject *parent) : QAbstractTableModel(parent), m_db(std::move(db)) {}

Dataset::~Dataset() = default;

// ---- configuration ------------------------------------------------------

void Dataset::setTable(const QString &table) { m_table = table; }
// An empty list lets readPrimaryKey take the table's primary index at open.
void Dataset::setPrimaryKey(const QStringList &fields) { m_primaryKey = fields; }
void Dataset::setQuery(const QString &sql) { m_sql = sql; }
void Dataset::bindValue(const QString &placeholder, const QVariant &value) { m_binds.insert(placeholder, value); }
// The condition is pasted into the SQL as given, inside parentheses.
void Dataset::setFilter(const QString &condition) { m_filter = condition; }
// Applies to whole-set reads; pages are ordered by the keyset columns only.
void Dataset::setOrderBy(const QString &orderBy) { m_orderBy = orderBy; }
void Dataset::setDeferredFields(const QStringList &fields) { m_deferred = fields; }
void Dataset::setReadOnlyFields(const QStringList &fields) { m_readOnly = fields; }
// Labels are keyed in lower case, matching fieldIndex's case-insensitive lookup.
void Dataset::setDisplayLabel(const QString &field, const QString &label) { m_labels.insert(field.toLower(), label); }
void Dataset::setRequiredFields(const QStringList &fields) { m_required = fields; }

void Dataset::setRecordName(const QString &noun, const QString &nameField)
{
    m_recordNoun = noun;
    m_recordNameField = nameField;
}

// A blank label falls back to the field name as the result set spells it, or to the asked name
// when the field is unknown.
QString Dataset::caption(const QString &field) const
{
    const QString label = m_labels.value(field.toLower());
    if (!label.trimmed().isEmpty())
        return label.trimmed();
    const int position = fieldIndex(field);
    return position >= 0 ? m_fieldNames[position] : field;
}

// Builds, for example, "house 7 Blue" from the noun, each non-empty key value and the name field;
// a row out of range gives just the noun.
QString Dataset::describeRow(int row) const
{
    QString noun = m_recordNoun.isEmpty() ? QStringLiteral("record") : m_recordNoun;
    if (row < 0 || row >= recordCount())
        return noun;
    QStringList parts{noun};
    for (int key : keyIndexes()) {
        const QString value = m_rows[row][key].toString();
        if (!value.isEmpty())
            parts << value;
    }
    if (!m_recordNameField.isEmpty()) {
        const QString name = valueAt(row, m_recordNameField).toString().trimmed();
        if (!name.isEmpty())
            parts << name;
    }
    return parts.join(QLatin1Char(' '));
}

// The definition comes from the table record read at open; query datasets and unknown names give
// an invalid field.
QSqlField Dataset::column(const QString &field) const
{
    return m_tableRecord.field(field);
}

// With keys, checks every primary key column the server does not number itself; otherwise the
// fields set by setRequiredFields. A NULL or whitespace-only value fails, naming the field by its
// caption.
bool Dataset::checkRequired(bool keys, QString *error) const
{
    QStringList required;
    if (keys) {
        for (const QString &key : m_primaryKey) {
            const QSqlField definition = m_tableRecord.field(key);
            if (definition.isValid() && !definition.isAutoValue())
                required << key;
        }
    } else {
        required = m_required;
    }
    for (const QString &field : std::as_const(required)) {
        const QVariant stored = value(field);
        if (stored.isNull() || stored.toString().trimmed().isEmpty()) {
            *error = caption(field) + QStringLiteral(" is required");
            return false;
        }
    }
    return true;
}

// The explanation names fields by their captions and is told which columns form the primary key.
QString Dataset::serverFailure(const QSqlError &error) const
{
    return ServerErrorMessages::explain(error, [this](const QString &field) { return caption(field); }, m_primaryKey)
        .text();
}

// Each pair is (detail field, master field). Connections to an earlier master are dropped first so
// a detail follows only one master; its moves, opens, closes and posts all reread the detail.
void Dataset::setMaster(Dataset *master, const QList<QPair<QString, QString>> &detailToMaster)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterLink = detailToMaster;
    if (!master)
        return;
    connect(master, &Dataset::currentRowChanged, this, &Dataset::masterMoved);
    connect(master, &Dataset::opened, this, &Dataset::masterMoved);
    connect(master, &Dataset::closed, this, &Dataset::masterMoved);
    connect(master, &Dataset::posted, this, &Dataset::masterMoved);
}

// Lookup and calculated fields join the field list only when fields are rebuilt, that is at the
// next open or reread.
void Dataset::addLookupField(const QString &name, const QString &keyField, const QString &lookupTable,
                             const QString &lookupKey, const QString &lookupResult)
{
    m_lookups.append({name, Lookup{keyField, lookupTable, lookupKey, lookupResult, {}}});
}

void Dataset::addCalculatedField(const QString &name, std::function<QVariant(const Dataset &)> compute)
{
    m_calculated.append({name, std::move(compute)});
}

// ---- reading ------------------------------------------------------------

void Dataset::setPaging(const QStringList &keyset, int pageSize, PagingStart start)
{
    // A non-empty keyset turns on keyset paging for the next open.
    m_keyset = keyset;
    // A page holds at least two rows, so half a page in readAround is never zero.
    m_pageSize = qMax(2, pageSize);
    m_pagingStart = start;
}

// Without a driver the name goes out unquoted.
QString Dataset::quoted(const QString &identifier) const
{
    return m_db.driver() ? m_db.driver()->escapeIdentifier(identifier, QSqlDriver::FieldName)
                         : identifier;
}

// Deferred columns are left out and read per row later; a table (id, name, photo) with photo
// deferred selects only id and name. Query datasets, and tables with nothing deferred, select *.
QString Dataset::columnList() const
{
    if (m_table.isEmpty() || m_deferred.isEmpty())
        return QStringLiteral("*");
    QStringList listed;
    const QSqlRecord &record = m_tableRecord;
    for (int i = 0; i < record.count(); ++i) {
        if (!m_deferred.contains(record.fieldName(i), Qt::CaseInsensitive))
            listed << quoted(record.fieldName(i));
    }
    return listed.join(QStringLiteral(", "));
}

// The filter is parenthesised so an OR inside it cannot escape the AND joining the other terms.
// Master links use <=>, the server's NULL-safe equality, and are bound by readRows under
// :edvora_masterN.
QStringList Dataset::conditions() const
{
    QStringList conditions;
    if (!m_filter.isEmpty())
        conditions << QStringLiteral("(%1)").arg(m_filter);
    for (int i = 0; i < m_masterLink.size(); ++i)
        conditions << QStringLiteral("%1 <=> :edvora_master%2").arg(quoted(m_masterLink[i].first)).arg(i);
    return conditions;
}

// A query with conditions is wrapped as a derived table so the WHERE applies to its result
// columns; a query without conditions runs as written, with any ORDER BY appended to it.
QString Dataset::selectStatement() const
{
    const QStringList where = conditions();
    QString sql;
    if (!m_table.isEmpty())
        sql = QStringLiteral("SELECT %1 FROM %2").arg(columnList(), quoted(m_table));
    else
        sql = where.isEmpty() ? m_sql : QStringLiteral("SELECT * FROM (%1) AS edvora_q").arg(m_sql);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!m_orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    return sql;
}

// One page of the keyset order. After and Before read the rows beyond the
// edge row's keyset, From the rows at it and after; Last and Before read
// backwards (the caller turns the page round). NULL sorts first, as the
// server orders it.
QString Dataset::pageStatement(Page page, const Row &edge, QHash<QString, QVariant> *binds) const
{
    QStringList where = conditions();
    if (page == Page::After || page == Page::Before || page == Page::From) {
        auto value = [&](int i) {
            // Each edge value gets its own :edvora_edgeN name, so readRows sends the page through
            // the prepared path.
            const QString name = QStringLiteral(":edvora_edge%1").arg(i);
            binds->insert(name, edge.value(i));
            return name;
        };
        QStringList branches;
        // Branch i requires the first i keyset columns to equal the edge and column i to lie
        // beyond it. For keyset (a, b) and After edge (1, 5): (a > 1) OR (a <=> 1 AND b > 5); From
        // adds (a <=> 1 AND b <=> 5), the edge row itself.
        for (int i = 0; i <= m_keyset.size(); ++i) {
            QStringList terms;
            for (int j = 0; j < i && j < m_keyset.size(); ++j)
                terms << QStringLiteral("%1 <=> %2").arg(quoted(m_keyset[j]), value(j));
            if (i == m_keyset.size()) {
                if (page != Page::From)
                    break; // the edge row itself
            } else {
                const QString column = quoted(m_keyset[i]);
                const bool edgeIsNull = edge.value(i).isNull();
                // Because NULL sorts first, "before" a value includes NULLs: (a < 1 OR a IS NULL).
                if (page == Page::Before) {
                    if (edgeIsNull)
                        continue; // nothing sorts before NULL
                    terms << QStringLiteral("(%1 < %2 OR %1 IS NULL)").arg(column, value(i));
                } else {
                    // After a NULL edge value, every non-NULL value lies beyond it.
                    terms << (edgeIsNull ? QStringLiteral("%1 IS NOT NULL").arg(column)
                                         : QStringLiteral("%1 > %2").arg(column, value(i)));
                }
            }
            // When every branch is dropped, as for Before from a NULL edge with a one-column
            // keyset, the WHERE becomes 0 and the page is empty.
            branches << QStringLiteral("(%1)").arg(terms.join(QStringLiteral(" AND ")));
        }
        where << (branches.isEmpty() ? QStringLiteral("0")
                                     : QStringLiteral("(%1)").arg(branches.join(QStringLiteral(" OR "))));
    }
    // Last and Before order descending so LIMIT takes the rows nearest the end or the edge;
    // readPage turns them back into ascending order.
    const bool backwards = page == Page::Last || page == Page::Before;
    QStringList order;
    for (const QString &column : m_keyset)
        order << quoted(column) + (backwards ? QStringLiteral(" DESC") : QString());

    QString sql = m_table.isEmpty() ? QStringLiteral("SELECT * FROM (%1) AS edvora_q").arg(m_sql)
                                    : QStringLiteral("SELECT %1 FROM %2").arg(columnList(), quoted(m_table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY %1 LIMIT %2").arg(order.join(QStringLiteral(", "))).arg(m_pageSize);
    return sql;
}

// Field positions follow a fixed order: result columns, deferred columns (tables only), lookups,
// calculated fields; valueAt computes lookup and calculated indexes from that order. A deferred
// name takes the table record's spelling when the column exists.
void Dataset::rebuildFields(const QStringList &storedNames)
{
    m_fieldNames = storedNames;
    m_kinds = QVector<FieldKind>(storedNames.size(), FieldKind::Stored);
    if (!m_table.isEmpty()) {
        for (const QString &deferred : m_deferred) {
            const int position = m_tableRecord.indexOf(deferred);
            m_fieldNames << (position >= 0 ? m_tableRecord.fieldName(position) : deferred);
            m_kinds << FieldKind::Deferred;
        }
    }
    for (const auto &lookup : std::as_const(m_lookups)) {
        m_fieldNames << lookup.first;
        m_kinds << FieldKind::Lookup;
    }
    for (const auto &calculated : std::as_const(m_calculated)) {
        m_fieldNames << calculated.first;
        m_kinds << FieldKind::Calculated;
    }
    // Names map in lower case; when two fields share a name, the later position wins.
    m_index.clear();
    for (int i = 0; i < m_fieldNames.size(); ++i)
        m_index.insert(m_fieldNames[i].toLower(), i);
}

// Runs one SELECT of this dataset's rows with its bound values (and the
// master's, for a detail). defineFields takes the columns of the result as
// the dataset's fields; later pages of the same statement keep them.
bool Dataset::readRows(const QString &sql, const QHash<QString, QVariant> &extraBinds, bool defineFields,
                       QVector<Row> *rows)
{
    // Binds passed by the caller override the dataset's own binds of the same name.
    QHash<QString, QVariant> binds = m_binds;
    binds.insert(extraBinds);
    bool masterHasRow = true;
    // Once the master has no active current row, this link and all later ones are bound NULL and
    // no rows are kept.
    for (int i = 0; i < m_masterLink.size(); ++i) {
        masterHasRow = masterHasRow && m_master && m_master->isActive() && m_master->currentRow() >= 0;
        binds.insert(QStringLiteral(":edvora_master%1").arg(i),
                     masterHasRow ? m_master->value(m_masterLink[i].second) : QVariant());
    }

    // A statement with values is kept prepared: a detail reads the same one
    // at every move of its master, a paged dataset at every page.
    std::optional<CachedStatement> statement;
    QSqlQuery plain(m_db);
    plain.setForwardOnly(true);
    // A statement with no values, or no colon to hold a placeholder, runs directly.
    if (binds.isEmpty() || !sql.contains(QLatin1Char(':'))) {
        if (!plain.exec(sql))
            return fail(serverMessage(plain.lastError()));
    } else {
        QVariantList values;
        statement.emplace(m_db, positional(sql, binds, &values));
        QString error;
        if (!statement->exec(values, &error))
            return fail(error);
    }
    // The reference points into statement, which lives until this function returns.
    QSqlQuery &query = statement ? statement->query() : plain;

    // The record of an executed SELECT gives its columns even when no row comes back, so fields
    // are defined for an empty result too.
    const QSqlRecord record = query.record();
    const int stored = record.count();
    if (defineFields) {
        QStringList names;
        names.reserve(stored);
        for (int i = 0; i < stored; ++i)
            names << record.fieldName(i);
        rebuildFields(names);
    }
    rows->clear();
    if (masterHasRow) {
        while (query.next()) {
            // Each row is sized for all fields; slots past the stored columns stay empty until a
            // deferred read or an edit fills them.
            Row row(m_fieldNames.size());
            for (int i = 0; i < stored; ++i)
                row[i] = query.value(i);
            rows->append(std::move(row));
        }
    }
    return true;
}

// A paged dataset reads its first or last page as setPaging chose; otherwise the whole result is
// read and counted as read at both ends.
bool Dataset::loadRows()
{
    if (isPaged()) {
        Window window;
        if (!readWindow(m_pagingStart == PagingStart::First ? Page::First : Page::Last, true, &window))
            return false;
        adoptWindow(std::move(window));
        return true;
    }
    QVector<Row> rows;
    if (!readRows(selectStatement(), {}, true, &rows) || !resolveLookups(rows))
        return false;
    m_rows = std::move(rows);
    // Cached deferred values are keyed by row position, so they go with the old rows.
    m_deferredCache.clear();
    m_readStart = m_readEnd = true;
    return true;
}

// Looked-up values are read when rows are, for the keys those rows hold
// (resolveLookups), and one key at a time for a key typed in; reading
// again starts afresh.
bool Dataset::loadLookups()
{
    // Only the caches are cleared here; results are read later by resolveLookups or lookupValue.
    for (auto &entry : m_lookups)
        entry.second.values.clear();
    return true;
}

// For each lookup, collects the distinct non-NULL keys not yet known (compared as text) and reads
// their results with up to 200 placeholders per statement; 1000 or more unknown keys read the
// whole lookup table once instead.
bool Dataset::resolveLookups(const QVector<Row> &rows)
{
    // Past this many keys the whole lookup table is read instead.
    constexpr int wholeTableFrom = 1000;
    constexpr int keysPerStatement = 200;
    for (auto &entry : m_lookups) {
        Lookup &lookup = entry.second;
        const int keyPosition = fieldIndex(lookup.keyField);
        // A key that is itself a deferred, lookup or calculated field is left to lookupValue, one
        // key at a time.
        if (keyPosition < 0 || m_kinds[keyPosition] != FieldKind::Stored)
            continue;
        QVector<QVariant> wanted;
        QSet<QString> seen;
        for (const Row &row : rows) {
            const QVariant &key = row[keyPosition];
            if (key.isNull())
                continue;
            const QString text = key.toString();
            if (!lookup.values.contains(text) && !seen.contains(text)) {
                seen.insert(text);
                wanted << key;
            }
        }
        if (wanted.isEmpty())
            continue;
        const QString select = QStringLiteral("SELECT %1, %2 FROM %3")
                                   .arg(quoted(lookup.key), quoted(lookup.result), quoted(lookup.table));
        auto readInto = [&](QSqlQuery &query) {
            while (query.next())
                lookup.values.insert(query.value(0).toString(), query.value(1));
        };
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (wanted.size() >= wholeTableFrom) {
            if (!query.exec(select))
                return fail(serverMessage(query.lastError()));
            readInto(query);
        } else {
            // For 450 wanted keys this runs three statements of 200, 200 and 50 placeholders.
            for (qsizetype from = 0; from < wanted.size(); from += keysPerStatement) {
                const qsizetype count = qMin<qsizetype>(keysPerStatement, wanted.size() - from);
                query.prepare(select + QStringLiteral(" WHERE %1 IN (%2)")
                                           .arg(quoted(lookup.key),
                                                QStringList(count, QStringLiteral("?")).join(QLatin1Char(','))));
                for (qsizetype i = 0; i < count; ++i)
                    query.addBindValue(wanted[from + i]);
                if (!query.exec())
                    return fail(serverMessage(query.lastError()));
                readInto(query);
            }
        }
        // Keys without a row are remembered as such, so they are not asked for again.
        for (const QString &text : std::as_const(seen))
            if (!lookup.values.contains(text))
                lookup.values.insert(text, QVariant());
    }
    return true;
}

// A key already asked for returns its cached result, including a remembered empty one. Otherwise
// one row is read and the result, found or not, is cached under the key's text.
QVariant Dataset::lookupValue(Lookup &lookup, const QVariant &key) const
{
    if (key.isNull())
        return {};
    const QString text = key.toString();
    const auto known = lookup.values.constFind(text);
    if (known != lookup.values.constEnd())
        return *known;
    CachedStatement statement(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                                        .arg(quoted(lookup.result), quoted(lookup.table), quoted(lookup.key)));
    QVariant result;
    if (statement.exec({key}) && statement.query().next())
        result = statement.query().value(0);
    lookup.values.insert(text, result);
    return result;
}

// ---- paging -------------------------------------------------------------

Dataset::Row Dataset::keysetOf(const Row &row) const
{
    // Values in keyset-column order; this is the edge row pageStatement compares against.
    Row keyset;
    keyset.reserve(m_keyset.size());
    for (const QString &column : m_keyset)
        keyset << row.value(fieldIndex(column));
    return keyset;
}

bool Dataset::readPage(Page page, const Row &edge, bool defineFields, QVector<Row> *rows)
{
    QHash<QString, QVariant> binds;
    const QString sql = pageStatement(page, edge, &binds);
    if (!readRows(sql, binds, defineFields, rows))
        return false;
    // Descending reads are reversed so every window is held in ascending keyset order.
    if (page == Page::Last || page == Page::Before)
        std::reverse(rows->begin(), rows->end());
    return resolveLookups(*rows);
}

bool Dataset::readWindow(Page end, bool defineFields, Window *window)
{
    if (!readPage(end, {}, defineFields, &window->rows))
        return false;
    // A short page means the set ends within it, so both ends count as read. With a page size of
    // 50, a First read returning 30 rows sets readStart and readEnd both true.
    const bool partPage = window->rows.size() < m_pageSize;
    window->readStart = end == Page::First || partPage;
    window->readEnd = end == Page::Last || partPage;
    // The current row is the first row for First, the last row for Last, and -1 for an empty
    // result.
    window->current = window->rows.isEmpty() ? -1 : (end == Page::First ? 0 : int(window->rows.size()) - 1);
    return true;
}

// The rows around a keyset: half a page before it, a page from it on; the
// current row is the one at the keyset (or the first after it).
bool Dataset::readAround(const Row &keyset, bool defineFields, Window *window)
{
    QVector<Row> from;
    QVector<Row> before;
    if (!readPage(Page::From, keyset, defineFields, &from))
        return false;
    // Before reads only half a page: m_pageSize is lowered for one call and restored. With a page
    // size of 50, up to 25 rows come from before the keyset and 50 from it on.
    const int half = m_pageSize / 2;
    const int pageSize = m_pageSize;
    m_pageSize = half;
    const bool ok = readPage(Page::Before, keyset, false, &before);
    m_pageSize = pageSize;
    if (!ok)
        return false;
    window->readStart = before.size() < half;
    window->readEnd = from.size() < pageSize;
    // The current row is the first From row, which is the keyset row or the next after it; with no
    // rows from it on, the last row before it.
    window->current = from.isEmpty() ? int(before.size()) - 1 : int(before.size());
    window->rows = std::move(before);
    window->rows += std::move(from);
    return true;
}

void Dataset::adoptWindow(Window &&window)
{
    m_rows = std::move(window.rows);
    m_deferredCache.clear();
    m_readStart = window.readStart;
    m_readEnd = window.readEnd;
    // The head and tail keysets are the edges extendBackward and extendForward read beyond.
    m_headKeyset = m_rows.isEmpty() ? Row() : keysetOf(m_rows.constFirst());
    m_tailKeyset = m_rows.isEmpty() ? Row() : keysetOf(m_rows.constLast());
    // The window's current row is clamped into the held rows.
    m_current = m_rows.isEmpty() ? -1 : qBound(0, window.current, int(m_rows.size()) - 1);
}

void Dataset::showWindow(Window &&window)
{
    beginResetModel();
    adoptWindow(std::move(window));
    endResetModel();
    // The signal is emitted even when the index is unchanged, because the row under it is new.
    Q_EMIT currentRowChanged(m_current);
}

bool Dataset::extendForward()
{
    if (m_readEnd)
        return true;
    QVector<Row> rows;
    if (!readPage(Page::After, m_tailKeyset, false, &rows))
        return false;
    // A short page means the end of the set was reached.
    m_readEnd = rows.size() < m_pageSize;
    if (rows.isEmpty())
        return true;
    m_tailKeyset = keysetOf(rows.constLast());
    const int at = recordCount();
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    m_rows += std::move(rows);
    endInsertRows();
    return true;
}

bool Dataset::extendBackward()
{
    if (m_readStart)
        return true;
    QVector<Row> rows;
    if (!readPage(Page::Before, m_headKeyset, false, &rows))
        return false;
    m_readStart = rows.size() < m_pageSize;
    if (rows.isEmpty())
        return true;
    m_headKeyset = keysetOf(rows.constFirst());
    const int added = int(rows.size());
    beginInsertRows({}, 0, added - 1);
    rows += std::move(m_rows);
    m_rows = std::move(rows);
    // Cached deferred values, the current row and the inserted row are all kept by position, so
    // each shifts by the rows prepended: with 50 added, cached row 3 becomes 53.
    QHash<int, Row> shifted;
    for (auto it = m_deferredCache.cbegin(); it != m_deferredCache.cend(); ++it)
        shifted.insert(it.key() + added, it.value());
    m_deferredCache = std::move(shifted);
    if (m_current >= 0)
        m_current += added;
    if (m_insertedAt >= 0)
        m_insertedAt += added;
    endInsertRows();
    return true;
}

bool Dataset::jumpTo(Page end)
{
    if (!isActive())
        return false;
    // An open edit is posted first, because the window holding its row is replaced.
    if (isEditing() && !post())
        return false;
    Window window;
    if (!readWindow(end, false, &window))
        return false;
    showWindow(std::move(window));
    return true;
}

// Finds the row whose column holds the value in the whole table and reads
// the rows around it.
bool Dataset::locateInTable(int position, const QVariant &value)
{
    if (value.isNull())
        return false;
    // Selects only the keyset columns of the first matching row in keyset order, under the same
    // filter and master conditions as the dataset.
    QStringList columns;
    for (const QString &column : m_keyset)
        columns << quoted(column);
    QStringList where = conditions();
    where << QStringLiteral("%1 = :edvora_find").arg(quoted(m_fieldNames[position]));
    const QString from = m_table.isEmpty() ? QStringLiteral("(%1) AS edvora_q").arg(m_sql) : quoted(m_table);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1 LIMIT 1")
                            .arg(columns.join(QStringLiteral(", ")), from, where.join(QStringLiteral(" AND ")));
    // The keyset columns are read with the dataset's reader; its fields stay.
    QVector<Row> found;
    {
        const QStringList names = m_fieldNames;
        const QVector<FieldKind> kinds = m_kinds;
        const QHash<QString, int> index = m_index;
        const bool ok = readRows(sql, {{QStringLiteral(":edvora_find"), value}}, false, &found);
        m_fieldNames = names;
        m_kinds = kinds;
        m_index = index;
        if (!ok)
            return false;
    }
    if (found.isEmpty())
        return false;
    // Only keyset columns were selected, so the first keyset-size values of the found row are its
    // keyset.
    const Row keyset = found.constFirst().mid(0, m_keyset.size());
    if (isEditing() && !post())
        return false;
    Window window;
    if (!readAround(keyset, false, &window))
        return false;
    showWindow(std::move(window));
    // The window has already moved; the result is true only when the current row there holds the
    // searched value.
    return m_current >= 0 && sameValue(m_rows[m_current][position], value, false);
}

bool Dataset::readPrimaryKey()
{
    // The table record is read once and kept; it supplies deferred column spelling, column() and
    // which key columns the server numbers.
    if (!m_table.isEmpty() && m_tableRecord.isEmpty())
        m_tableRecord = m_db.record(m_table);
    if (m_table.isEmpty() || !m_primaryKey.isEmpty())
        return true;
    // Only when setPrimaryKey gave no key does the table's primary index supply one.
    const QSqlIndex index = m_db.primaryIndex(m_table);
    for (int i = 0; i < index.count(); ++i)
        m_primaryKey << index.fieldName(i);
    return true;
}

bool Dataset::open()
{
    // Reopening closes first, which discards an unposted edit.
    if (isActive())
        close();
    m_lastError.clear();
    beginResetModel();
    const bool ok = readPrimaryKey() && loadLookups() && loadRows();
    if (!ok)
        m_rows.clear();
    // A paged load sets the current row in adoptWindow; otherwise it is the first row, or -1 when
    // there are none.
    if (!ok || !isPaged())
        m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    // A failed open holds no rows and emits no signals; the message is kept in m_lastError.
    if (!ok)
        return false;
    setState(DatasetState::Browse);
    Q_EMIT opened();
    Q_EMIT currentRowChanged(m_current);
    return true;
}

void Dataset::close()
{
    if (!isActive())
        return;
    // An unposted edit is discarded, not posted.
    if (isEditing())
        cancel();
    beginResetModel();
    m_rows.clear();
    m_deferredCache.clear();
    m_current = -1;
    m_readStart = m_readEnd = true;
    endResetModel();
    setState(DatasetState::Inactive);
    Q_EMIT closed();
}

bool Dataset::refresh()
{
    return reread(true);
}

// freshLookups false keeps cached lookup results. A whole-set reread saves the current row's
// primary key values and makes the same record current again; a paged one reads the rows around
// the current keyset instead.
bool Dataset::reread(bool freshLookups)
{
    if (!isActive())
        return open();
    if (isEditing() && !post())
        return false;
    Row keys;
    const QVector<int> keyPositions = keyIndexes();
    if (m_current >= 0)
        for (int position : keyPositions)
            keys << m_rows[m_current][position];

    if (isPaged()) {
        // The rows around the current one are read again.
        Window window;
        if (freshLookups)
            loadLookups();
        const bool ok = m_current >= 0
            ? readAround(keysetOf(m_rows[m_current]), true, &window)
            : readWindow(m_pagingStart == PagingStart::First ? Page::First : Page::Last, true, &window);
        // A failed read shows an empty window rather than the old rows.
        if (!ok)
            window = Window{};
        showWindow(std::move(window));
        return ok;
    }

    beginResetModel();
    const bool ok = (!freshLookups || loadLookups()) && loadRows();
    if (!ok)
        m_rows.clear();
    // When the saved key is no longer present, or no row was current, the first row becomes
    // current.
    int target = m_rows.isEmpty() ? -1 : 0;
    if (!keys.isEmpty()) {
        for (int row = 0; row < m_rows.size(); ++row) {
            bool same = true;
            for (int k = 0; k < keyPositions.size() && same; ++k)
                same = sameValue(m_rows[row][keyPositions[k]], keys[k], false);
            if (same) {
                target = row;
                break;
            }
        }
    }
    m_current = target;
    endResetModel();
    Q_EMIT currentRowChanged(m_current);
    return ok;
}

void Dataset::masterMoved()
{
    if (!isActive())
        return;
    // An edit that cannot be posted is discarded so the detail can follow its master.
    if (isEditing() && !post())
        cancel();
    // The looked-up names stay: the master moving changes none of them.
    reread(false);
    // A detail with rows always ends with one of them current.
    if (!m_rows.isEmpty() && m_current < 0)
        moveTo(0);
}

// Key fields that are not among the dataset's fields are skipped.
QVector<int> Dataset::keyIndexes() const
{
    QVector<int> positions;
    for (const QString &field : m_primaryKey) {
        const int position = fieldIndex(field);
        if (position >= 0)
            positions << position;
    }
    return positions;
}

// ---- moving -------------------------------------------------------------

void Dataset::moveTo(int row)
{
    // Callers check the row; this only records it and signals a change.
    if (row == m_current)
        return;
    m_current = row;
    Q_EMIT currentRowChanged(row);
}

bool Dataset::setCurrentRow(int row)
{
    // Moving to another row posts an open edit first; a failed post keeps the dataset on its row.
    if (!isActive() || row < 0 || row >= recordCount())
        return false;
    if (row == m_current)
        return true;
    if (isEditing() && !post())
        return false;
    moveTo(row);
    return true;
}

bool Dataset::first()
{
    // When the start of the set is not in memory, the first page replaces the window.
    if (!m_readStart)
        return jumpTo(Page::First);
    return setCurrentRow(0);
}

bool Dataset::prior()
{
    // At the first held row the page before is read in; extendBackward shifts m_current by the
    // rows added, so m_current - 1 then names the row just before. With the start already held,
    // row -1 fails.
    if (m_current == 0 && !m_readStart) {
        if (isEditing() && !post())
            return false;
        if (!extendBackward())
            return false;
    }
    return setCurrentRow(m_current - 1);
}

bool Dataset::next()
{
    // At the last held row the next page is appended before moving on.
    if (m_current >= 0 && m_current == recordCount() - 1 && !m_readEnd) {
        if (isEditing() && !post())
            return false;
        if (!extendForward())
            return false;
    }
    return setCurrentRow(m_current + 1);
}

bool Dataset::last()
{
    if (!m_readEnd)
        return jumpTo(Page::Last);
    return setCurrentRow(recordCount() - 1);
}

bool Dataset::locate(const QString &field, const QVariant &value, int options, int from)
{
    const int position = fieldIndex(field);
    if (position < 0)
        return false;
    // Partial compares a text prefix, so "Re" finds "Red"; otherwise sameValue compares whole
    // values.
    const bool caseInsensitive = options & CaseInsensitive;
    const QString wanted = value.toString();
    for (int row = qMax(0, from); row < recordCount(); ++row) {
        const QVariant candidate = valueAt(row, field);
        const bool match = (options & Partial)
                               ? candidate.toString().startsWith(wanted, caseInsensitive ? Qt::CaseInsensitive
                                                                                         : Qt::CaseSensitive)
                               : sameValue(candidate, value, caseInsensitive);
        if (match)
            return setCurrentRow(row);
    }
    // Only when no held row matches and the set is not fully read does an exact search from the
    // start, on a stored keyset or key column, ask the server through locateInTable.
    const bool wholeSetRead = m_readStart && m_readEnd;
    const bool keyColumn = m_keyset.contains(m_fieldNames[position], Qt::CaseInsensitive)
                           || m_primaryKey.contains(m_fieldNames[position], Qt::CaseInsensitive);
    if (isPaged() && !wholeSetRead && options == Exact && from <= 0 && keyColumn
        && m_kinds[position] == FieldKind::Stored)
        return locateInTable(position, value);
    return false;
}

// ---- values -------------------------------------------------------------

int Dataset::fieldIndex(const QString &field) const
{
    // Names match without regard to case; an unknown name gives -1.
    return m_index.value(field.toLower(), -1);
}

QVariant Dataset::value(const QString &field) const
{
    // While a calculated field computes, value() reads that field's row instead of the current
    // one, so compute functions can call value().
    return valueAt(m_calcRow >= 0 ? m_calcRow : m_current, field);
}

QVariant Dataset::deferredValue(int row, const QString &field) const
{
    const int position = fieldIndex(field);
    // An edited deferred value, or any value of the row being inserted, comes from the row itself;
    // an inserted row is not yet in the table.
    if (isEditing() && row == m_current && m_modified.value(position))
        return m_rows[row][position];
    if (row == m_insertedAt)
        return m_rows[row][position];
    auto cached = m_deferredCache.constFind(row);
    if (cached != m_deferredCache.constEnd())
        return cached->value(position);

    // Otherwise every deferred column of the row is read at once by its key and cached, so the
    // next deferred field of the same row needs no statement. Without a key, or without a matching
    // row, the values stay empty and are cached as such.
    Row values(m_fieldNames.size());
    const QVector<int> keys = keyIndexes();
    if (!keys.isEmpty()) {
        QStringList columns;
        QStringList where;
        for (int i = 0; i < m_fieldNames.size(); ++i)
            if (m_kinds[i] == FieldKind::Deferred)
                columns << quoted(m_fieldNames[i]);
        for (int key : keys)
            where << quoted(m_fieldNames[key]) + QStringLiteral(" <=> ?");
        CachedStatement statement(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                            .arg(columns.join(QStringLiteral(", ")), quoted(m_table),
                                                 where.join(QStringLiteral(" AND "))));
        QVariantList keyValues;
        for (int key : keys)
            keyValues << m_rows[row][key];
        QSqlQuery &query = statement.query();
        if (statement.exec(keyValues) && query.next()) {
            int column = 0;
            for (int i = 0; i < m_fieldNames.size(); ++i)
                if (m_kinds[i] == FieldKind::Deferred)
                    values[i] = query.value(column++);
        }
    }
    m_deferredCache.insert(row, values);
    return values[position];
}

QVariant Dataset::valueAt(int row, const QString &field) const
{
    const int position = fieldIndex(field);
    if (position < 0 || row < 0 || row >= recordCount())
        return {};
    switch (m_kinds[position]) {
    case FieldKind::Stored:
        return m_rows[row][position];
    case FieldKind::Deferred:
        return deferredValue(row, m_fieldNames[position]);
    case FieldKind::Lookup: {
        // With 3 stored, 1 deferred, 2 lookup and 1 calculated fields (7 in all), the first lookup
        // sits at position 4, and 4 - (7 - 1 - 2) = 0 picks the first entry of m_lookups.
        Lookup &lookup = m_lookups[position - (m_fieldNames.size() - m_calculated.size() - m_lookups.size())].second;
        return lookupValue(lookup, valueAt(row, lookup.keyField));
    }
    case FieldKind::Calculated: {
        // In the same example the calculated field sits at position 6, and 6 - (7 - 1) = 0.
        const auto &compute = m_calculated[position - (m_fieldNames.size() - m_calculated.size())].second;
        // m_calcRow is saved and restored so that a calculated field read inside another one
        // returns to the outer row afterwards.
        auto *self = const_cast<Dataset *>(this);
        const int saved = self->m_calcRow;
        self->m_calcRow = row;
        const QVariant result = compute(*this);
        self->m_calcRow = saved;
        return result;
    }
    }
    return {};
}

bool Dataset::isModified(const QString &field) const
{
    const int position = fieldIndex(field);
    return isEditing() && position >= 0 && m_modified.value(position);
}

bool Dataset::setValue(const QString &field, const QVariant &value)
{
    const int position = fieldIndex(field);
    if (position < 0)
        return fail(QStringLiteral("Field '%1' not found").arg(field));
    if (m_kinds[position] == FieldKind::Lookup || m_kinds[position] == FieldKind::Calculated)
        return fail(QStringLiteral("Field '%1' cannot be modified").arg(field));
    // Setting a value starts an edit of the current row when none is open.
    if (!isEditing() && !edit())
        return false;
    QVariant accepted = value;
    QString error;
    // A rejected value leaves the row unchanged and is reported through m_lastError and onError.
    if (validate && !validate(*this, m_fieldNames[position], accepted, &error)) {
        fail(error);
        if (onError)
            onError(error);
        return false;
    }
    m_rows[m_current][position] = accepted;
    m_modified[position] = true;
    const int columns = columnCount();
    // The whole row is signalled, since lookup and calculated columns may depend on the changed
    // field.
    Q_EMIT dataChanged(index(m_current, 0), index(m_current, columns - 1));
    Q_EMIT fieldChanged(m_fieldNames[position]);
    return true;
}

// ---- editing ------------------------------------------------------------

bool Dataset::insert()
{
    if (!isActive())
        return fail(QStringLiteral("Dataset is closed"));
    if (!canModify())
        return fail(QStringLiteral("Cannot modify a read-only dataset"));
    if (isEditing() && !post())
        return false;
    // A detail row needs its master's current row to fill its link fields.
    if (!m_masterLink.isEmpty() && (!m_master || m_master->currentRow() < 0))
        return fail(QStringLiteral("Cannot insert a detail row without its master row"));
    // A new row goes at the end of the whole set, so the window moves there.
    if (!m_readEnd && !jumpTo(Page::Last))
        return false;
    const int row = recordCount();
    beginInsertRows({}, row, row);
    m_rows.append(Row(m_fieldNames.size()));
    endInsertRows();
    // The snapshot of a new row is all empty, and no field starts out as modified.
    m_original = m_rows[row];
    m_modified = QVector<bool>(m_fieldNames.size(), false);
    m_insertedAt = row;
    moveTo(row);
    setState(DatasetState::Insert);
    // Link fields are copied from the master and marked modified so post writes them.
    for (const auto &link : std::as_const(m_masterLink)) {
        const int position = fieldIndex(link.first);
        if (position >= 0) {
            m_rows[row][position] = m_master->value(link.second);
            m_modified[position] = true;
        }
    }
    if (afterInsert)
        afterInsert(*this);
    return true;
}

bool Dataset::edit()
{
    if (isEditing())
        return true;
    if (!isActive() || m_current < 0)
        return fail(QStringLiteral("There is no record to edit"));
    if (!canModify())
        return fail(QStringLiteral("Cannot modify a read-only dataset"));
    // The snapshot serves cancel and the UPDATE's WHERE, which matches the key the row had before
    // editing.
    m_original = m_rows[m_current];
    m_modified = QVector<bool>(m_fieldNames.size(), false);
    setState(DatasetState::Edit);
    return true;
}

bool Dataset::post()
{
    if (!isEditing())
        return true;
    // Fields the user must fill are checked before the rules run (a rule
    // may move a counter); key fields after them (a rule may fill one).
    QString error;
    const bool ready = checkRequired(false, &error) && (!beforePost || beforePost(*this, &error))
                       && checkRequired(true, &error);
    if (!ready) {
        fail(error);
        if (onError && !error.isEmpty())
            onError(error);
        return false;
    }
    Row &row = m_rows[m_current];
    const bool inserting = m_state == DatasetState::Insert;
    QStringList columns;
    QVariantList values;
    // An insert writes every modified field and every non-NULL stored field; an update writes only
    // the modified ones. Lookup and calculated fields are never written.
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const bool writable = m_kinds[i] == FieldKind::Stored || m_kinds[i] == FieldKind::Deferred;
        if (writable && (m_modified[i] || (inserting && m_kinds[i] == FieldKind::Stored && !row[i].isNull()))) {
            columns << m_fieldNames[i];
            values << row[i];
        }
    }

    QString sql;
    if (inserting) {
        QStringList names;
        for (const QString &column : std::as_const(columns))
            names << quoted(column);
        // With nothing to write, the insert takes the table's defaults for every column.
        sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 () VALUES ()").arg(quoted(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(m_table), names.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    } else {
        // An edit that changed nothing ends without a statement.
        if (columns.isEmpty()) {
            setState(DatasetState::Browse);
            return true;
        }
        const QVector<int> keys = keyIndexes();
        if (keys.isEmpty())
            return fail(QStringLiteral("Table %1 has no key; the record cannot be saved").arg(m_table));
        QStringList sets;
        for (const QString &column : std::as_const(columns))
            sets << quoted(column) + QStringLiteral(" = ?");
        QStringList where;
        // Key values are appended after the SET values, matching the order of the ? marks.
        for (int key : keys) {
            where << quoted(m_fieldNames[key]) + QStringLiteral(" <=> ?");
            values << m_original[key];
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(quoted(m_table), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    }
    QVariant numberedKey;
    {
        // Kept prepared: a screen stores the same shape of row again and
        // again. It is given back before beforeStored, which may commit and
        // even reopen the connection.
        CachedStatement statement(m_db, sql);
        if (!statement.exec(values)) {
            const QString message = serverFailure(statement.query().lastError());
            fail(message);
            if (onError)
                onError(message);
            return false;
        }
        // lastInsertId is read while the statement is still held.
        if (inserting)
            numberedKey = statement.query().lastInsertId();
    }
    // beforeStored runs after the row has been written; when it refuses, the dataset stays in its
    // edit state and reports the error.
    if (beforeStored && !beforeStored(*this, &error)) {
        fail(error);
        if (onError && !error.isEmpty())
            onError(error);
        return false;
    }
    if (inserting) {
        // A key the server numbered (auto increment) comes back into the row.
        for (int key : keyIndexes())
            if (row[key].isNull() && numberedKey.isValid())
                row[key] = numberedKey;
    }
    // Deferred values just written are cached so they are not read again.
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_kinds[i] == FieldKind::Deferred && m_modified[i]) {
            m_deferredCache[m_current].resize(m_fieldNames.size());
            m_deferredCache[m_current][i] = row[i];
        }
    }
    m_deferredCache.remove(m_insertedAt); // read again by key when asked
    m_insertedAt = -1;
    setState(DatasetState::Browse);
    if (afterPost)
        afterPost(*this);
    Q_EMIT dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    Q_EMIT posted();
    return true;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    // A cancelled insert removes its row; the row that took its place, or the new last row,
    // becomes current. m_current is set to -1 first so moveTo always signals.
    if (m_state == DatasetState::Insert) {
        const int row = m_insertedAt;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        m_insertedAt = -1;
        setState(DatasetState::Browse);
        m_current = -1;
        moveTo(m_rows.isEmpty() ? -1 : qMin(row, recordCount() - 1));
        return;
    }
    // An edit puts the whole snapshot back, undoing every field changed since edit().
    m_rows[m_current] = m_original;
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
}

bool Dataset::remove()
{
    // Deleting a row that is still being inserted only cancels it.
    if (m_state == DatasetState::Insert) {
        cancel();
        return true;
    }
    if (!isActive() || m_current < 0)
        return fail(QStringLiteral("There is no record to delete"));
    if (!canModify())
        return fail(QStringLiteral("Cannot modify a read-only dataset"));
    // A pending edit is discarded first, so the DELETE matches the row's stored key values.
    if (isEditing())
        cancel();
    const QVector<int> keys = keyIndexes();
    if (keys.isEmpty())
        return fail(QStringLiteral("Table %1 has no key; the record cannot be deleted").arg(m_table));
    QStringList where;
    // Keys match with <=> so NULL key values match; LIMIT 1 deletes at most one row.
    for (int key : keys)
        where << quoted(m_fieldNames[key]) + QStringLiteral(" <=> ?");
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 LIMIT 1").arg(quoted(m_table), where.join(QStringLiteral(" AND "))));
    for (int key : keys)
        query.addBindValue(m_rows[m_current][key]);
    if (!query.exec()) {
        const QString message = serverFailure(query.lastError());
        fail(message);
        if (onError)
            onError(message);
        return false;
    }
    const int row = m_current;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    // All cached deferred values go, because the row positions after the removed row shift down by
    // one.
    m_deferredCache.clear();
    endRemoveRows();
    m_current = -1;
    moveTo(m_rows.isEmpty() ? -1 : qMin(row, recordCount() - 1));
    Q_EMIT removed();
    return true;
}

// Returns false so callers can write return fail(...).
bool Dataset::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

void Dataset::setState(DatasetState state)
{
    // An unchanged state emits nothing; the observer runs after the signal.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
    if (m_stateObserver)
        m_stateObserver();
}

// ---- model --------------------------------------------------------------

bool Dataset::canFetchMore(const QModelIndex &parent) const
{
    // Views read further pages only while the window has not reached the end and no edit is open.
    return !parent.isValid() && isActive() && !m_readEnd && !isEditing();
}

void Dataset::fetchMore(const QModelIndex &parent)
{
    // fetchMore returns nothing, so a failed read is reported through onError.
    if (canFetchMore(parent) && !extendForward() && onError)
        onError(m_lastError);
}

int Dataset::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int Dataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fieldNames.size());
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    // Only display and edit roles carry values.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Pictures and scans are not read to draw a grid cell.
    if (m_kinds[index.column()] == FieldKind::Deferred && role == Qt::DisplayRole)
        return {};
    return valueAt(index.row(), m_fieldNames[index.column()]);
}

bool Dataset::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Editing a cell moves to its row, posting any open edit first, then sets the value.
    return setCurrentRow(index.row()) && setValue(m_fieldNames[index.column()], value);
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_fieldNames.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The label is shown exactly as set, even blank, while caption() trims it and falls back on
    // blank.
    return m_labels.value(m_fieldNames[section].toLower(), m_fieldNames[section]);
}

Qt::ItemFlags Dataset::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only stored fields not listed as read-only are editable in a view; deferred fields change
    // only through setValue.
    if (index.isValid() && canModify() && (m_kinds[index.column()] == FieldKind::Stored)
        && !m_readOnly.contains(m_fieldNames[index.column()], Qt::CaseInsensitive))
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace edvora
