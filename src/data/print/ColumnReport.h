#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace edvora {

// The rows a columnar report prints. Screens hand over an open query
// (SqlReportRows); rows built in memory can be printed through ListReportRows.
class ReportRowSource {
public:
    virtual ~ReportRowSource() = default;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // True while positioned on a row; false once past the last one.
    virtual bool onRow() const = 0;
    virtual QVariant value(int column) const = 0;
    // Moves to the next row. False at the end, and on an error, which error()
    // then describes.
    virtual bool next() = 0;
    virtual QString error() const { return {}; }
};

// An executed query. Printing starts on its current row, or on its first row
// when it has not been moved yet; it is left at its end and the caller closes it.
class SqlReportRows final : public ReportRowSource {
public:
    explicit SqlReportRows(QSqlQuery &query);

    int columnCount() const override;
    QString columnName(int column) const override;
    bool onRow() const override;
    QVariant value(int column) const override;
    bool next() override;
    QString error() const override;

private:
    QSqlQuery &m_query;
};

// Rows held in memory, starting on the first row.
class ListReportRows final : public ReportRowSource {
public:
    ListReportRows(QStringList columnNames, QList<QVariantList> rows);

    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int column) const override { return m_names.value(column); }
    bool onRow() const override { return m_row < m_rows.size(); }
    QVariant value(int column) const override;
    bool next() override;

private:
    QStringList m_names;
    QList<QVariantList> m_rows;
    qsizetype m_row = 0;
};

// The two layouts in use. They differ only in the space after the heading
// (one empty line in a statement, two in a register) and in the label of
// the total line ("  Total : " in a statement, "Total : " in a register).
enum class ReportStyle { Register, Statement };

struct ColumnLayout {
    // One per column: positive left-aligns, negative right-aligns (the cell
    // is then one character wider, for the trailing space), 0 leaves the
    // column out of every line.
    QList<int> widths;
    // 0-based columns to total. Empty, or a first entry of 0, means no totals.
    QList<int> totalColumns;
    // One per column; an empty (or missing) caption prints the column's name.
    QStringList captions;
    // Positions in totalColumns whose column and total print as whole rupees
    // ("1235.00"); positions outside totalColumns are ignored.
    QList<int> amountFormat;
    // Widths of the cells of the total line, one per entry of totalColumns;
    // empty or a first entry of 0 lets the report work them out.
    QList<int> totalWidths;
};

// The message a screen shows when ColumnReport returns false.
inline constexpr char ColumnReportFailedMessage[] = "Error";

// Appends a columnar text report of every remaining row to `target`: the
// heading with the print date and time (from Clock), the caption line, a rule,
// one numbered line per row, the closing rule and, with totals, the total line.
// Returns false (the caller then shows ColumnReportFailedMessage) when a value
// to total or to print as whole rupees is not a number, the rows cannot be
// read, or the layout does not fit the columns; whatever was appended until
// then stays in `target`. `error` receives a description for the developer.
//
// A NULL or blank value counts as 0 towards its total and prints as an empty
// cell, also in a whole-rupee column: an unpaid amount is not an error.
bool ColumnReport(QStringList &target, ReportRowSource &rows, const ColumnLayout &layout,
                  ReportStyle style, QString *error = nullptr);
bool ColumnReport(QStringList &target, QSqlQuery &query, const ColumnLayout &layout,
                  ReportStyle style, QString *error = nullptr);

} // namespace edvora
