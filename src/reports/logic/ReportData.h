#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace edvora {

class Dataset;

// Rows of named fields that a page report reads under a data name
// ("frxDBqrycllist", "frxDBtbfee", ...). Field names are matched without
// regard to case, like the database's column names.
class ReportData {
public:
    virtual ~ReportData() = default;

    virtual int rowCount() const = 0;
    // Position of a field, -1 when the data has no such field.
    virtual int fieldIndex(const QString &name) const = 0;
    virtual QVariant value(int row, int field) const = 0;

    // The report is about to print the rows that belong to `row` of this
    // data (as a master). Data whose details follow it by themselves (a
    // screen's master/detail datasets) move their current row here.
    virtual void moveTo(int row) { Q_UNUSED(row); }
    // True when the rows change after moveTo() on another data, so the
    // report must not keep an index of them.
    virtual bool followsMaster() const { return false; }
    // The report has been laid out; put back whatever moveTo() changed.
    virtual void reportFinished() {}

    QVariant value(int row, const QString &field) const
    {
        const int index = fieldIndex(field);
        return index < 0 ? QVariant() : value(row, index);
    }
};

// Plain rows held in memory: fixtures of tests, results the program has
// already computed (the defaulter rows), single records.
class RowListData final : public ReportData {
public:
    RowListData() = default;
    RowListData(const QStringList &fields, const QVector<QVariantList> &rows);
    // One row per map; the fields are the keys of all maps, in the order
    // they are first met.
    static RowListData fromMaps(const QList<QVariantMap> &rows);

    void appendRow(const QVariantList &row) { m_rows.append(row); }
    const QStringList &fields() const { return m_fields; }

    using ReportData::value;
    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(const QString &name) const override { return m_index.value(name.toLower(), -1); }
    QVariant value(int row, int field) const override;

private:
    QStringList m_fields;
    QHash<QString, int> m_index;
    QVector<QVariantList> m_rows;
};

// A screen's dataset as report data: every column, lookup and calculated
// field under its own name, photographs read as they are asked for. When
// the report walks this dataset as a master, the dataset's current row moves
// so that datasets linked to it with Dataset::setMaster follow; it is put
// back on its first row's place when the report is done.
class DatasetReportData final : public ReportData {
public:
    explicit DatasetReportData(Dataset *dataset);

    using ReportData::value;
    int rowCount() const override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int row, int field) const override;
    void moveTo(int row) override;
    bool followsMaster() const override;
    void reportFinished() override;

private:
    QPointer<Dataset> m_dataset;
    int m_startRow = -1;
    bool m_moved = false;
};

} // namespace edvora
