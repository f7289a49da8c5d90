/*
 * Adapts two row sources to access by row and field index. RowListData keeps rows of values in
 * memory and looks up field names without regard to case. DatasetReportData reads a Dataset live,
 * moves its current row on request, and puts back the row it started on when reportFinished is
 * called.
 */
#include "ReportData.h"

#include "dataset/Dataset.h"

namespace edvora {

RowListData::RowListData(const QStringList &fields, const QVector<QVariantList> &rows)
    : m_fields(fields), m_rows(rows)
{
    // Keys are lower-cased. If two names differ only in case, the later index replaces the earlier
    // one.
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields.at(i).toLower(), i);
}

// Columns follow the order in which keys are first met across the rows. Keys that differ only in
// case share one column, and within a row the key that comes later in map order wins.
RowListData RowListData::fromMaps(const QList<QVariantMap> &rows)
{
    QStringList fields;
    QHash<QString, int> seen;
    for (const QVariantMap &row : rows) {
        for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
            if (!seen.contains(it.key().toLower())) {
                seen.insert(it.key().toLower(), int(fields.size()));
                fields.append(it.key());
            }
        }
    }
    QVector<QVariantList> values;
    values.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        // Fields that a row lacks stay as null QVariants.
        QVariantList line(fields.size());
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            line[seen.value(it.key().toLower())] = it.value();
        values.append(line);
    }
    return RowListData(fields, values);
}

QVariant RowListData::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0)
        return {};
    const QVariantList &line = m_rows.at(row);
    // A row shorter than the field index gives a null value.
    return field < line.size() ? line.at(field) : QVariant();
}

DatasetReportData::DatasetReportData(Dataset *dataset) : m_dataset(dataset)
{
    // The row current at construction is the one reportFinished puts back.
    if (dataset)
        m_startRow = dataset->currentRow();
}

int DatasetReportData::rowCount() const
{
    return m_dataset ? m_dataset->recordCount() : 0;
}

int DatasetReportData::fieldIndex(const QString &name) const
{
    return m_dataset ? m_dataset->fieldIndex(name) : -1;
}

QVariant DatasetReportData::value(int row, int field) const
{
    if (!m_dataset || field < 0)
        return {};
    // The field index is taken as a position in the dataset's field names.
    const QStringList names = m_dataset->fieldNames();
    return field < names.size() ? m_dataset->valueAt(row, names.at(field)) : QVariant();
}

void DatasetReportData::moveTo(int row)
{
    if (!m_dataset || m_dataset->currentRow() == row)
        return;
    // A move is recorded only when it actually changes the current row.
    m_moved = true;
    m_dataset->setCurrentRow(row);
}

bool DatasetReportData::followsMaster() const
{
    return m_dataset && m_dataset->master();
}

void DatasetReportData::reportFinished()
{
    // The start row is put back only after a move and only if it still exists, since the record
    // count may have changed.
    if (m_dataset && m_moved && m_startRow >= 0 && m_startRow < m_dataset->recordCount())
        m_dataset->setCurrentRow(m_startRow);
    m_moved = false;
}

} // namespace edvora
