#include "Dataset.h"

#include "errors/ServerErrorMessages.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

namespace {

QString serverMessage(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// Binds the :placeholders that occur in the statement; others are left out so
// the driver does not complain about a parameter count mismatch.
void bindPresent(QSqlQuery &query, const QString &sql, const QHash<QString, QVariant> &binds)
{
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        if (sql.contains(it.key()))
            query.bindValue(it.key(), it.value());
    }
}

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
void Dataset::setPrimaryKey(const QStringList &fields) { m_primaryKey = fields; }
void Dataset::setQuery(const QString &sql) { m_sql = sql; }
void Dataset::bindValue(const QString &placeholder, const QVariant &value) { m_binds.insert(placeholder, value); }
void Dataset::setFilter(const QString &condition) { m_filter = condition; }
void Dataset::setOrderBy(const QString &orderBy) { m_orderBy = orderBy; }
void Dataset::setDeferredFields(const QStringList &fields) { m_deferred = fields; }
void Dataset::setReadOnlyFields(const QStringList &fields) { m_readOnly = fields; }
void Dataset::setDisplayLabel(const QString &field, const QString &label) { m_labels.insert(field.toLower(), label); }
void Dataset::setRequiredFields(const QStringList &fields) { m_required = fields; }

void Dataset::setRecordName(const QString &noun, const QString &nameField)
{
    m_recordNoun = noun;
    m_recordNameField = nameField;
}

QString Dataset::caption(const QString &field) const
{
    const QString label = m_labels.value(field.toLower());
    if (!label.trimmed().isEmpty())
        return label.trimmed();
    const int position = fieldIndex(field);
    return position >= 0 ? m_fieldNames[position] : field;
}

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

QSqlField Dataset::column(const QString &field) const
{
    return m_tableRecord.field(field);
}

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

QString Dataset::serverFailure(const QSqlError &error) const
{
    return ServerErrorMessages::explain(error, [this](const QString &field) { return caption(field); }, m_primaryKey)
        .text();
}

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

QString Dataset::quoted(const QString &identifier) const
{
    return m_db.driver() ? m_db.driver()->escapeIdentifier(identifier, QSqlDriver::FieldName)
                         : identifier;
}

QString Dataset::selectStatement() const
{
    QStringList conditions;
    if (!m_filter.isEmpty())
        conditions << QStringLiteral("(%1)").arg(m_filter);
    for (int i = 0; i < m_masterLink.size(); ++i)
        conditions << QStringLiteral("%1 <=> :edvora_master%2").arg(quoted(m_masterLink[i].first)).arg(i);

    QString sql;
    if (!m_table.isEmpty()) {
        QString columns = QStringLiteral("*");
        if (!m_deferred.isEmpty()) {
            QStringList listed;
            const QSqlRecord record = m_db.record(m_table);
            for (int i = 0; i < record.count(); ++i) {
                if (!m_deferred.contains(record.fieldName(i), Qt::CaseInsensitive))
                    listed << quoted(record.fieldName(i));
            }
            columns = listed.join(QStringLiteral(", "));
        }
        sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(m_table));
    } else {
        sql = conditions.isEmpty() ? m_sql : QStringLiteral("SELECT * FROM (%1) AS edvora_q").arg(m_sql);
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!m_orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    return sql;
}

void Dataset::rebuildFields(const QStringList &storedNames)
{
    m_fieldNames = storedNames;
    m_kinds = QVector<FieldKind>(storedNames.size(), FieldKind::Stored);
    if (!m_table.isEmpty()) {
        const QSqlRecord record = m_db.record(m_table);
        for (const QString &deferred : m_deferred) {
            const int position = record.indexOf(deferred);
            m_fieldNames << (position >= 0 ? record.fieldName(position) : deferred);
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
    m_index.clear();
    for (int i = 0; i < m_fieldNames.size(); ++i)
        m_index.insert(m_fieldNames[i].toLower(), i);
}

bool Dataset::loadRows()
{
    const QString sql = selectStatement();
    QHash<QString, QVariant> binds = m_binds;
    bool masterHasRow = true;
    for (int i = 0; i < m_masterLink.size(); ++i) {
        masterHasRow = masterHasRow && m_master && m_master->isActive() && m_master->currentRow() >= 0;
        binds.insert(QStringLiteral(":edvora_master%1").arg(i),
                     masterHasRow ? m_master->value(m_masterLink[i].second) : QVariant());
    }

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty() || !sql.contains(QLatin1Char(':'))) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            bindPresent(query, sql, binds);
            ok = query.exec();
        }
    }
    if (!ok)
        return fail(serverMessage(query.lastError()));

    const QSqlRecord record = query.record();
    QStringList stored;
    for (int i = 0; i < record.count(); ++i)
        stored << record.fieldName(i);
    rebuildFields(stored);

    QVector<Row> rows;
    if (masterHasRow) {
        while (query.next()) {
            Row row(m_fieldNames.size());
            for (int i = 0; i < stored.size(); ++i)
                row[i] = query.value(i);
            rows.append(std::move(row));
        }
    }
    m_rows = std::move(rows);
    m_deferredCache.clear();
    return true;
}

bool Dataset::loadLookups()
{
    for (auto &entry : m_lookups) {
        Lookup &lookup = entry.second;
        lookup.values.clear();
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                            .arg(quoted(lookup.key), quoted(lookup.result), quoted(lookup.table))))
            return fail(serverMessage(query.lastError()));
        while (query.next())
            lookup.values.insert(query.value(0).toString(), query.value(1));
    }
    return true;
}

bool Dataset::readPrimaryKey()
{
    if (!m_table.isEmpty() && m_tableRecord.isEmpty())
        m_tableRecord = m_db.record(m_table);
    if (m_table.isEmpty() || !m_primaryKey.isEmpty())
        return true;
    const QSqlIndex index = m_db.primaryIndex(m_table);
    for (int i = 0; i < index.count(); ++i)
        m_primaryKey << index.fieldName(i);
    return true;
}

bool Dataset::open()
{
    if (isActive())
        close();
    m_lastError.clear();
    beginResetModel();
    const bool ok = readPrimaryKey() && loadLookups() && loadRows();
    if (!ok)
        m_rows.clear();
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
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
    if (isEditing())
        cancel();
    beginResetModel();
    m_rows.clear();
    m_deferredCache.clear();
    m_current = -1;
    endResetModel();
    setState(DatasetState::Inactive);
    Q_EMIT closed();
}

bool Dataset::refresh()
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
    beginResetModel();
    const bool ok = loadLookups() && loadRows();
    if (!ok)
        m_rows.clear();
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
    if (isEditing() && !post())
        cancel();
    refresh();
    if (!m_rows.isEmpty() && m_current < 0)
        moveTo(0);
}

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
    if (row == m_current)
        return;
    m_current = row;
    Q_EMIT currentRowChanged(row);
}

bool Dataset::setCurrentRow(int row)
{
    if (!isActive() || row < 0 || row >= recordCount())
        return false;
    if (row == m_current)
        return true;
    if (isEditing() && !post())
        return false;
    moveTo(row);
    return true;
}

bool Dataset::first() { return setCurrentRow(0); }
bool Dataset::prior() { return setCurrentRow(m_current - 1); }
bool Dataset::next() { return setCurrentRow(m_current + 1); }
bool Dataset::last() { return setCurrentRow(recordCount() - 1); }

bool Dataset::locate(const QString &field, const QVariant &value, int options, int from)
{
    const int position = fieldIndex(field);
    if (position < 0)
        return false;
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
    return false;
}

// ---- values -------------------------------------------------------------

int Dataset::fieldIndex(const QString &field) const
{
    return m_index.value(field.toLower(), -1);
}

QVariant Dataset::value(const QString &field) const
{
    return valueAt(m_calcRow >= 0 ? m_calcRow : m_current, field);
}

QVariant Dataset::deferredValue(int row, const QString &field) const
{
    const int position = fieldIndex(field);
    if (isEditing() && row == m_current && m_modified.value(position))
        return m_rows[row][position];
    if (row == m_insertedAt)
        return m_rows[row][position];
    auto cached = m_deferredCache.constFind(row);
    if (cached != m_deferredCache.constEnd())
        return cached->value(position);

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
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(columns.join(QStringLiteral(", ")), quoted(m_table),
                               where.join(QStringLiteral(" AND "))));
        for (int key : keys)
            query.addBindValue(m_rows[row][key]);
        if (query.exec() && query.next()) {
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
        const Lookup &lookup = m_lookups[position - (m_fieldNames.size() - m_calculated.size() - m_lookups.size())].second;
        const QVariant key = valueAt(row, lookup.keyField);
        return key.isNull() ? QVariant() : lookup.values.value(key.toString());
    }
    case FieldKind::Calculated: {
        const auto &compute = m_calculated[position - (m_fieldNames.size() - m_calculated.size())].second;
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
    if (!isEditing() && !edit())
        return false;
    QVariant accepted = value;
    QString error;
    if (validate && !validate(*this, m_fieldNames[position], accepted, &error)) {
        fail(error);
        if (onError)
            onError(error);
        return false;
    }
    m_rows[m_current][position] = accepted;
    m_modified[position] = true;
    const int columns = columnCount();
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
    if (!m_masterLink.isEmpty() && (!m_master || m_master->currentRow() < 0))
        return fail(QStringLiteral("Cannot insert a detail row without its master row"));
    const int row = recordCount();
    beginInsertRows({}, row, row);
    m_rows.append(Row(m_fieldNames.size()));
    endInsertRows();
    m_original = m_rows[row];
    m_modified = QVector<bool>(m_fieldNames.size(), false);
    m_insertedAt = row;
    moveTo(row);
    setState(DatasetState::Insert);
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
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const bool writable = m_kinds[i] == FieldKind::Stored || m_kinds[i] == FieldKind::Deferred;
        if (writable && (m_modified[i] || (inserting && m_kinds[i] == FieldKind::Stored && !row[i].isNull()))) {
            columns << m_fieldNames[i];
            values << row[i];
        }
    }

    QSqlQuery query(m_db);
    if (inserting) {
        QStringList names;
        for (const QString &column : std::as_const(columns))
            names << quoted(column);
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 () VALUES ()").arg(quoted(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(m_table), names.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        query.prepare(sql);
    } else {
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
        for (int key : keys) {
            where << quoted(m_fieldNames[key]) + QStringLiteral(" <=> ?");
            values << m_original[key];
        }
        query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(quoted(m_table), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))));
    }
    for (const QVariant &value : std::as_const(values))
        query.addBindValue(value);
    if (!query.exec()) {
        const QString message = serverFailure(query.lastError());
        fail(message);
        if (onError)
            onError(message);
        return false;
    }
    if (beforeStored && !beforeStored(*this, &error)) {
        fail(error);
        if (onError && !error.isEmpty())
            onError(error);
        return false;
    }
    if (inserting) {
        // A key the server numbered (auto increment) comes back into the row.
        const QVariant id = query.lastInsertId();
        for (int key : keyIndexes())
            if (row[key].isNull() && id.isValid())
                row[key] = id;
    }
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
    m_rows[m_current] = m_original;
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
}

bool Dataset::remove()
{
    if (m_state == DatasetState::Insert) {
        cancel();
        return true;
    }
    if (!isActive() || m_current < 0)
        return fail(QStringLiteral("There is no record to delete"));
    if (!canModify())
        return fail(QStringLiteral("Cannot modify a read-only dataset"));
    if (isEditing())
        cancel();
    const QVector<int> keys = keyIndexes();
    if (keys.isEmpty())
        return fail(QStringLiteral("Table %1 has no key; the record cannot be deleted").arg(m_table));
    QStringList where;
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
    m_deferredCache.clear();
    endRemoveRows();
    m_current = -1;
    moveTo(m_rows.isEmpty() ? -1 : qMin(row, recordCount() - 1));
    Q_EMIT removed();
    return true;
}

bool Dataset::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
    if (m_stateObserver)
        m_stateObserver();
}

// ---- model --------------------------------------------------------------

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
    return setCurrentRow(index.row()) && setValue(m_fieldNames[index.column()], value);
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_fieldNames.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_labels.value(m_fieldNames[section].toLower(), m_fieldNames[section]);
}

Qt::ItemFlags Dataset::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && canModify() && (m_kinds[index.column()] == FieldKind::Stored)
        && !m_readOnly.contains(m_fieldNames[index.column()], Qt::CaseInsensitive))
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace edvora
