/*
 * Sets up the dataset behind the timetable editing screen and reopens it with the typed filter.
 * The constructor points the dataset at ttable, adds lookup fields for the teacher, subject and
 * class names and the day name, and makes SLNO read-only. applyFilter turns the non-blank filter
 * boxes into "?" conditions paired with their numbers. reopen first posts any pending edit, then
 * rewrites the conditions with named placeholders, binds the values, and refreshes or opens the
 * dataset.
 */
#include "timetable/logic/TimetableRows.h"

#include "rules/RecordRules.h"
#include "timetable/logic/NumberInput.h"

namespace edvora {

TimetableRows::TimetableRows(QSqlDatabase db) : m_rows(std::make_unique<Dataset>(db))
{
    Dataset &ds = *m_rows;
    ds.setTable(QStringLiteral("ttable"));
    ds.setOrderBy(QStringLiteral("SLNO"));
    // Two lookups share the TEACHER key: one brings the full name and the next the short name from
    // the teacher table.
    ds.addLookupField(QStringLiteral("tchname"), QStringLiteral("TEACHER"), QStringLiteral("teacher"),
                      QStringLiteral("TID"), QStringLiteral("DESCR"));
    ds.addLookupField(QStringLiteral("tchabname"), QStringLiteral("TEACHER"), QStringLiteral("teacher"),
                      QStringLiteral("TID"), QStringLiteral("ABNAME"));
    ds.addLookupField(QStringLiteral("subdesc"), QStringLiteral("SID"), QStringLiteral("submast"),
                      QStringLiteral("SID"), QStringLiteral("DESCR"));
    ds.addLookupField(QStringLiteral("cldesc"), QStringLiteral("CCODE"), QStringLiteral("clmast"),
                      QStringLiteral("CLCODE"), QStringLiteral("DESCR"));
    RecordRules::addDayNameField(ds);
    ds.setDisplayLabel(QStringLiteral("DAY"), QStringLiteral("Day code"));
    ds.setDisplayLabel(QStringLiteral("dname"), QStringLiteral("Day"));
    ds.setDisplayLabel(QStringLiteral("cldesc"), QStringLiteral("Class"));
    ds.setDisplayLabel(QStringLiteral("tchname"), QStringLiteral("Teacher"));
    // SLNO orders the rows, so it cannot be edited.
    ds.setReadOnlyFields({QStringLiteral("SLNO")});
}

TimetableRows::~TimetableRows() = default;

bool TimetableRows::applyFilter(const QString &day, const QString &classCode, const QString &teacher,
                                QString *error)
{
    // Day, class, teacher: the order the conditions are joined in.
    const std::pair<QString, const QString *> parts[] = {
        {QStringLiteral("`DAY` = ?"), &day}, {QStringLiteral("`CCODE` = ?"), &classCode},
        {QStringLiteral("`TEACHER` = ?"), &teacher}};
    QStringList conditions;
    QVariantList values;
    // Blank text skips its condition. A single non-number returns before reopen, so the rows shown
    // stay as they were. For example, day "2", class "" and teacher "7" give "`DAY` = ? AND
    // `TEACHER` = ?" with the values 2 and 7.
    for (const auto &[condition, text] : parts) {
        if (text->trimmed().isEmpty())
            continue;
        const std::optional<int> number = NumberInput::parse(*text, error);
        if (!number)
            return false;
        conditions << condition;
        values << *number;
    }
    return reopen(conditions.join(QStringLiteral(" AND ")), values, error);
}

bool TimetableRows::showAll(QString *error)
{
    return reopen({}, {}, error);
}

bool TimetableRows::reopen(const QString &filter, const QVariantList &values, QString *error)
{
    Dataset &ds = *m_rows;
    // An edit in progress is posted first; if posting fails, the filter is left unchanged.
    if (ds.isEditing() && !ds.post()) {
        if (error)
            *error = ds.lastError();
        return false;
    }
    // Dataset filters take named placeholders.
    QString named = filter;
    // Each pass replaces the leftmost remaining "?", so the i-th value binds to the i-th
    // condition. For example, "`DAY` = ? AND `TEACHER` = ?" becomes "`DAY` = :f0 AND `TEACHER` =
    // :f1". This relies on the condition strings holding no other "?".
    for (int i = 0; i < values.size(); ++i) {
        const QString placeholder = QStringLiteral(":f%1").arg(i);
        named.replace(named.indexOf(QLatin1Char('?')), 1, placeholder);
        ds.bindValue(placeholder, values[i]);
    }
    ds.setFilter(named);
    // A dataset that is already open is refreshed under the new filter; otherwise it is opened for
    // the first time. An empty filter, as from showAll, shows every row.
    const bool ok = ds.isActive() ? ds.refresh() : ds.open();
    if (!ok && error)
        *error = ds.lastError();
    return ok;
}

} // namespace edvora
