/*
 * Builds the ad-hoc charges grid and the due-dates table on top of Dataset. AdhocCharges keeps its
 * own state: the sort column and direction, the filter text for each column and the search text.
 * Each setter updates that state and calls reload, which runs applyConditions to rewrite the
 * dataset's filter and order with bound values, then reopens the dataset only if it is already
 * open. open also runs applyConditions first, so anything set while the grid is closed applies to
 * the first query. DueDates only sets up its table and a validator that keeps the month and the
 * due day in range.
 */
#include "fees/logic/AdhocCharges.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"

#include <optional>

namespace edvora {

namespace {

// One grid column. name is matched without regard to case against the names callers pass in.
// expression goes into ORDER BY, so numbers and dates sort by their own type. text goes into LIKE,
// so the same columns are cast to text for matching.
struct Column {
    const char *name;
    const char *expression; // the column's value in SQL, for sorting
    const char *text;       // its text, for filtering and searching
};

// The looked-up names are read by subqueries so that sorting and filtering
// by them happens on the server like every other column.
const Column gridColumns[] = {
    {"dt", "dt", "CAST(dt AS CHAR)"},
    {"studid", "studid", "CAST(studid AS CHAR)"},
    {"Name", "(SELECT NAME FROM studmast WHERE studmast.STUDID = adhocfee.studid)",
     "(SELECT NAME FROM studmast WHERE studmast.STUDID = adhocfee.studid)"},
    {"Head", "(SELECT AC_NAME FROM ac_master WHERE ac_master.AC_NO = adhocfee.ac_no)",
     "(SELECT AC_NAME FROM ac_master WHERE ac_master.AC_NO = adhocfee.ac_no)"},
    {"amount", "amount", "CAST(amount AS CHAR)"},
    {"paid", "paid", "CAST(paid AS CHAR)"},
    {"mr_no", "mr_no", "mr_no"},
};

// A linear lookup over gridColumns that ignores case. It returns a pointer into the static table,
// which stays valid, or nullptr for an unknown name; every caller treats nullptr as a no-op.
const Column *findColumn(const QString &name)
{
    for (const Column &column : gridColumns)
        if (name.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// "%x%" with the typed text's own "%", "_" and "!" matching themselves.
QString containsPattern(const QString &text)
{
    // '!' is doubled first; doing it last would also double the escape characters the other two
    // replacements add. Example: "5%_!" becomes "5!%!_!!", and the pattern is "%5!%!_!!%".
    QString escaped = text;
    escaped.replace(QLatin1Char('!'), QLatin1String("!!"));
    escaped.replace(QLatin1Char('%'), QLatin1String("!%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Trims and lowercases the text, then maps 1/y/yes/true to true and 0/n/no/false to false;
// anything else gives nullopt, so the caller falls back to a text match.
std::optional<bool> yesNo(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("y") || t == QLatin1String("yes") || t == QLatin1String("true"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("n") || t == QLatin1String("no") || t == QLatin1String("false"))
        return false;
    return std::nullopt;
}

} // namespace

AdhocCharges::AdhocCharges(QSqlDatabase db) : m_db(db), m_charges(std::make_unique<Dataset>(db))
{
    Dataset &ds = *m_charges;
    ds.setTable(QStringLiteral("adhocfee"));
    ds.setPrimaryKey({QStringLiteral("slno")});
    ds.addLookupField(QStringLiteral("Name"), QStringLiteral("studid"), QStringLiteral("studmast"),
                      QStringLiteral("STUDID"), QStringLiteral("NAME"));
    ds.addLookupField(QStringLiteral("Head"), QStringLiteral("ac_no"), QStringLiteral("ac_master"),
                      QStringLiteral("AC_NO"), QStringLiteral("AC_NAME"));
    ds.setReadOnlyFields({QStringLiteral("slno"), QStringLiteral("paid"), QStringLiteral("mr_no")});
    ds.setRecordName(QStringLiteral("Ad-hoc charge"), QStringLiteral("Name"));
    ds.setDisplayLabel(QStringLiteral("dt"), QStringLiteral("Date"));
    ds.setDisplayLabel(QStringLiteral("studid"), QStringLiteral("STUDID"));
    ds.setDisplayLabel(QStringLiteral("amount"), QStringLiteral("Amount"));
    ds.setDisplayLabel(QStringLiteral("paid"), QStringLiteral("Paid"));
    ds.setDisplayLabel(QStringLiteral("mr_no"), QStringLiteral("MR_NO"));
    // Runs for each new row: the date comes from Clock and paid starts at 0, which is what the
    // auto fill's query for waiting charges looks for.
    ds.afterInsert = [](Dataset &row) {
        row.setValue(QStringLiteral("dt"), Clock::current().today());
        row.setValue(QStringLiteral("paid"), 0);
    };
    // With no sort column set yet, this gives the dataset the default order by slno before
    // anything opens it.
    applyConditions();
}

AdhocCharges::~AdhocCharges() = default;

// Built from gridColumns in table order, so this list, findColumn and applyConditions always work
// on the same set of columns.
QStringList AdhocCharges::columns()
{
    QStringList names;
    for (const Column &column : gridColumns)
        names << QLatin1String(column.name);
    return names;
}

bool AdhocCharges::open(QString *error)
{
    applyConditions();
    // On failure the dataset's last error is copied out, but only when error is non-null.
    if (m_charges->open())
        return true;
    if (error)
        *error = m_charges->lastError();
    return false;
}

void AdhocCharges::close()
{
    m_charges->close();
}

bool AdhocCharges::sortBy(const QString &column, QString *error)
{
    // An unknown column is ignored and reported as success.
    const Column *found = findColumn(column);
    if (!found)
        return true;
    // The name stored is the table's own spelling, so "AMOUNT" and "amount" count as the same
    // column when toggling. Example: sortBy("amount") twice gives ASC, then DESC; a following
    // sortBy("dt") gives dt ASC.
    const QString name = QLatin1String(found->name);
    m_ascending = m_sortColumn == name ? !m_ascending : true;
    m_sortColumn = name;
    return reload(error);
}

bool AdhocCharges::setColumnFilter(const QString &column, const QString &text, QString *error)
{
    // Keys are lowercased to match the lookups in applyConditions and columnFilter. A text that is
    // blank after trimming removes the filter; any other text is stored trimmed.
    if (!findColumn(column))
        return true;
    if (text.trimmed().isEmpty())
        m_filters.remove(column.toLower());
    else
        m_filters.insert(column.toLower(), text.trimmed());
    return reload(error);
}

bool AdhocCharges::setSearchText(const QString &text, QString *error)
{
    // An empty result turns the search off in applyConditions.
    m_search = text.trimmed();
    return reload(error);
}

bool AdhocCharges::clearFilters(QString *error)
{
    // The sort column and direction are kept.
    m_filters.clear();
    m_search.clear();
    return reload(error);
}

void AdhocCharges::applyConditions()
{
    Dataset &ds = *m_charges;
    QStringList conditions;
    // The counter restarts on every call because the whole condition text and all its bindings are
    // rebuilt from scratch.
    int placeholder = 0;
    auto bind = [&](const QVariant &value) {
        // Numbered names that are never the start of one another.
        const QString name = QStringLiteral(":adhoc_p%1_").arg(++placeholder);
        ds.bindValue(name, value);
        return name;
    };
    for (const Column &column : gridColumns) {
        const QString text = m_filters.value(QString::fromLatin1(column.name).toLower());
        if (text.isEmpty())
            continue;
        const QString name = QLatin1String(column.name);
        // A dt text that LocaleFormats parses as a date becomes an exact match. Anything else,
        // such as a partial text, falls through to a LIKE on the date's text.
        if (name == QLatin1String("dt")) {
            const QDate date = LocaleFormats::parseDate(text);
            if (date.isValid()) {
                conditions << QStringLiteral("dt = %1").arg(bind(date));
                continue;
            }
        } else if (name == QLatin1String("paid")) {
            // A yes/no word becomes paid = 1 or 0; any other text falls through to the LIKE below.
            if (const auto flag = yesNo(text)) {
                conditions << QStringLiteral("paid = %1").arg(bind(*flag ? 1 : 0));
                continue;
            }
        }
        // The general case is a case-insensitive "contains" match on the column's text, with '!'
        // declared as the escape character that containsPattern uses.
        conditions << QStringLiteral("%1 LIKE %2 ESCAPE '!'").arg(QLatin1String(column.text), bind(containsPattern(text)));
    }
    if (!m_search.isEmpty()) {
        QStringList any;
        for (const Column &column : gridColumns) {
            // paid is left out, so the search covers the other six columns, each with its own
            // placeholder bound to the same pattern.
            if (QLatin1String(column.name) == QLatin1String("paid"))
                continue;
            any << QStringLiteral("%1 LIKE %2 ESCAPE '!'").arg(QLatin1String(column.text), bind(containsPattern(m_search)));
        }
        // The parentheses keep the OR group from mixing with the AND terms around it.
        conditions << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    ds.setFilter(conditions.join(QStringLiteral(" AND ")));

    // slno is always appended as the last sort key, so rows with equal values keep a fixed order.
    // An empty or unknown sort column sorts by slno alone.
    QString order = QStringLiteral("slno");
    if (const Column *column = findColumn(m_sortColumn))
        order = QStringLiteral("%1 %2, slno").arg(QLatin1String(column->expression),
                                                 m_ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    ds.setOrderBy(order);
}

bool AdhocCharges::reload(QString *error)
{
    applyConditions();
    // A closed grid only keeps the new conditions for its next open.
    if (!m_charges->isActive())
        return true;
    // A row being typed is stored first, as when the grid leaves it.
    if (m_charges->isEditing() && !m_charges->post()) {
        if (error)
            *error = m_charges->lastError();
        return false;
    }
    // Reopening re-runs the query with the new filter and order, which also refreshes rowCount.
    if (m_charges->open())
        return true;
    if (error)
        *error = m_charges->lastError();
    return false;
}

// ---- due dates --------------------------------------------------------------

DueDates::DueDates(QSqlDatabase db) : m_table(std::make_unique<Dataset>(db))
{
    Dataset &ds = *m_table;
    ds.setTable(QStringLiteral("edvora_fees_duedt"));
    ds.setPrimaryKey({QStringLiteral("mnth")});
    ds.setOrderBy(QStringLiteral("mnth"));
    ds.setDisplayLabel(QStringLiteral("mnth"), QStringLiteral("Month"));
    ds.setDisplayLabel(QStringLiteral("fee_dt"), QStringLiteral("Due date"));
    // A null or empty value passes, and so does any field other than mnth and fee_dt. A text that
    // is not a number fails for these two fields. Example: "13" fails for mnth, and "31" passes
    // for fee_dt whatever the month.
    ds.validate = [](Dataset &, const QString &field, QVariant &value, QString *error) {
        if (value.isNull() || value.toString().isEmpty())
            return true;
        bool ok = false;
        const int number = value.toString().toInt(&ok);
        if (field.compare(QLatin1String("mnth"), Qt::CaseInsensitive) == 0 && (!ok || number < 1 || number > 12)) {
            *error = QStringLiteral("The month is a number from 1 to 12");
            return false;
        }
        if (field.compare(QLatin1String("fee_dt"), Qt::CaseInsensitive) == 0 && (!ok || number < 1 || number > 31)) {
            *error = QStringLiteral("The due date is a day of the month from 1 to 31");
            return false;
        }
        return true;
    };
}

DueDates::~DueDates() = default;

bool DueDates::open(QString *error)
{
    if (m_table->open())
        return true;
    if (error)
        *error = m_table->lastError();
    return false;
}

void DueDates::close()
{
    m_table->close();
}

} // namespace edvora
