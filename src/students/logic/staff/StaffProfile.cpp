/*
 * Edits a staff application held in stfappln together with its detail lists. Each detail list is a
 * dataset mastered by the application through its link column, and lists that share a table are
 * separated by a flag value. Hooks installed in the constructor parse and lock the number, check
 * that a new number is used in none of the tables, and stamp each detail row with the current
 * number and flag. Detail rows may be posted while the application is still being inserted;
 * m_detailsSaved records this, which fixes the number and makes cancelling delete those rows.
 * Deleting a saved application removes its detail rows with plain SQL and the application row
 * inside one transaction.
 */
#include "StaffProfile.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>
#include <utility>

namespace edvora {

namespace {

const QString applicationTable = QStringLiteral("stfappln");
const QString numberColumn = QStringLiteral("APPLN_NO");

QString serverText(const QSqlError &error)
{
    // Prefers the server's own message and falls back to the driver's general text when the server
    // gave none.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// An application number as stored: null when nothing is typed, otherwise a
// whole number that fits the column.
bool toNumber(const QVariant &value, QVariant *number)
{
    // Blank or null input becomes a null number and passes. "42" gives 42, while "4.5" or
    // "3000000000" (beyond int) fails.
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    if (text.isEmpty()) {
        *number = QVariant();
        return true;
    }
    bool ok = false;
    const qlonglong parsed = text.toLongLong(&ok);
    if (!ok || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return false;
    *number = int(parsed);
    return true;
}

bool sameNumber(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, but null and 0 are not. Values compare as whole numbers, so "7" and 7
    // match.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toLongLong() == b.toLongLong();
}

// Every (table, number column) pair that may hold rows of an application,
// the application table first.
QList<QPair<QString, QString>> numberedTables()
{
    // Pairs are deduplicated: the two acadprof lists and the two lang lists add one entry each,
    // giving seven pairs with stfappln first.
    QList<QPair<QString, QString>> tables{{applicationTable, numberColumn}};
    for (const StaffDetailList &list : StaffProfile::lists()) {
        const QPair<QString, QString> entry{list.table, list.linkColumn};
        if (!tables.contains(entry))
            tables << entry;
    }
    return tables;
}

struct Statement {
    QString sql;
    QVariantList values;
};

// The details of one application, deleted list by list in the order of
// lists(). A table holding two lists is swept once more after its last list,
// so rows under a flag no list shows (written outside this screen) do not
// outlive their application.
QList<Statement> detailDeletes(const QVariant &number)
{
    QList<Statement> statements;
    const QList<StaffDetailList> &all = StaffProfile::lists();
    // The delete statements come out as three for acadprof (flag "a", flag "p", then the sweep),
    // three for lang, and one each for workex, refs, books and semcor.
    for (int i = 0; i < all.size(); ++i) {
        const StaffDetailList &list = all[i];
        if (list.flagColumn.isEmpty()) {
            statements << Statement{QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(list.table, list.linkColumn),
                                    {number}};
            continue;
        }
        statements << Statement{QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                                    .arg(list.table, list.linkColumn, list.flagColumn),
                                {number, list.flag}};
        // Only the next entry is compared, so lists of one table must stay adjacent in lists(), or
        // the sweep runs too early and more than once.
        const bool lastOfTable = i + 1 == all.size() || all[i + 1].table != list.table;
        if (lastOfTable)
            statements << Statement{QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(list.table, list.linkColumn),
                                    {number}};
    }
    return statements;
}

} // namespace

const QList<StaffDetailList> &StaffProfile::lists()
{
    // These locals are rebuilt on each call but feed only the first initialisation of the static
    // list below.
    const QString applnNo = QStringLiteral("APPLN_NO");
    const QString applNo = QStringLiteral("APPL_NO");
    const QString slNo = QStringLiteral("SL_NO");
    // detailDeletes relies on the lists that share a table being kept next to each other here.
    static const QList<StaffDetailList> all{
        {QStringLiteral("AcdT"), QStringLiteral("acadprof"), applnNo, slNo, QStringLiteral("FLAG"), QStringLiteral("a"), {}},
        {QStringLiteral("ProT"), QStringLiteral("acadprof"), applnNo, slNo, QStringLiteral("FLAG"), QStringLiteral("p"), {}},
        {QStringLiteral("Lang1T"), QStringLiteral("lang"), applnNo, slNo, QStringLiteral("TB_FLAG"), QStringLiteral("p"), {}},
        {QStringLiteral("Lang2T"), QStringLiteral("lang"), applnNo, slNo, QStringLiteral("TB_FLAG"), QStringLiteral("h"), {}},
        {QStringLiteral("WorkExT"), QStringLiteral("workex"), applnNo, slNo, {}, {},
         {QStringLiteral("DFROM"), QStringLiteral("DTO")}},
        {QStringLiteral("RefsT"), QStringLiteral("refs"), applNo, QStringLiteral("SLNO"), {}, {}, {}},
        {QStringLiteral("BooksT"), QStringLiteral("books"), applNo, slNo, {}, {}, {}},
        {QStringLiteral("SemCorT"), QStringLiteral("semcor"), applnNo, slNo, {}, {}, {QStringLiteral("DATES")}},
    };
    return all;
}

StaffProfile::StaffProfile(QSqlDatabase db, QObject *parent) : QObject(parent), m_db(db)
{
    m_application = std::make_unique<Dataset>(db);
    Dataset &app = *m_application;
    app.setObjectName(QStringLiteral("StfApplnT"));
    app.setTable(applicationTable);
    app.setOrderBy(numberColumn);
    // The photograph is read only for the application on screen.
    app.setDeferredFields({QStringLiteral("PHOTO")});
    app.validate = [this](Dataset &ds, const QString &field, QVariant &value, QString *error) {
        return validateApplication(ds, field, value, error);
    };
    app.beforePost = [this](Dataset &ds, QString *error) { return beforeApplicationPost(ds, error); };
    connect(&app, &Dataset::stateChanged, this, [this] {
        // A new application starts with nothing saved under its number; a
        // posted or abandoned one has no pending number any more.
        m_detailsSaved = false;
        Q_EMIT numberLockChanged(isNumberLocked());
    });

    const QList<StaffDetailList> &all = lists();
    // lists() is indexed by position, so ListCount must not exceed its size.
    for (int i = 0; i < ListCount; ++i) {
        const StaffDetailList &list = all[i];
        auto ds = std::make_unique<Dataset>(db);
        ds->setObjectName(list.name);
        ds->setTable(list.table);
        if (!list.flagColumn.isEmpty()) {
            // The flag is bound as a value, so each dataset sees only its own slice of a shared
            // table.
            ds->setFilter(QStringLiteral("%1 = :edvora_flag").arg(list.flagColumn));
            ds->bindValue(QStringLiteral(":edvora_flag"), list.flag);
        }
        ds->setOrderBy(list.serialColumn);
        // Detail rows follow the application's current row by matching the link column to
        // APPLN_NO.
        ds->setMaster(&app, {{list.linkColumn, numberColumn}});
        // A new row's dates are typed as dates (a date editor in the grid),
        // not as free text the server would have to make sense of.
        const QStringList dates = list.dateColumns;
        if (!dates.isEmpty()) {
            ds->afterInsert = [dates](Dataset &row) {
                for (const QString &column : dates)
                    row.setValue(column, QVariant(QMetaType::fromType<QDate>()));
            };
        }
        // The hook captures the index and looks the list up at post time, so the static entry is
        // read instead of a copy.
        ds->beforePost = [this, i](Dataset &row, QString *error) {
            return beforeDetailPost(lists()[i], row, error);
        };
        ds->afterPost = [this](Dataset &) {
            // A detail posted while the application is still unsaved leaves rows under a number
            // not yet in stfappln. Marking this locks the number and tells cancel to remove those
            // rows.
            if (m_application->state() == DatasetState::Insert)
                setDetailsSaved(true);
        };
        m_details[i] = std::move(ds);
    }
}

StaffProfile::~StaffProfile()
{
    // The detail datasets point to the application as their master, so they are released before
    // it.
    for (auto &ds : m_details)
        ds.reset();
    m_application.reset();
}

// ---- messages -----------------------------------------------------------

QString StaffProfile::numberMissingMessage()
{
    return QStringLiteral("Enter the Appln. No. first");
}

QString StaffProfile::numberInUseMessage(const QVariant &number)
{
    return QStringLiteral("Appln. No. %1 already exists").arg(number.toString());
}

QString StaffProfile::numberFixedMessage()
{
    return QStringLiteral("The Appln. No. of a saved application cannot be changed");
}

QString StaffProfile::numberHoldsDetailsMessage(const QVariant &number)
{
    return QStringLiteral("Details are already saved under Appln. No. %1; cancel the application to use another number")
        .arg(number.toString());
}

// ---- life ---------------------------------------------------------------

bool StaffProfile::open(QString *error)
{
    // The application opens first because the detail datasets take their link value from it. If a
    // detail fails to open, close() undoes what was already opened.
    if (!m_application->open()) {
        setError(error, m_application->lastError());
        return false;
    }
    for (auto &ds : m_details) {
        if (!ds->open()) {
            setError(error, ds->lastError());
            close();
            return false;
        }
    }
    return true;
}

void StaffProfile::close()
{
    // Cancelling an unsaved application also deletes any details already saved under its number,
    // and its error is dropped here.
    if (m_application->state() == DatasetState::Insert) {
        QString ignored;
        cancelApplication(&ignored);
    }
    for (auto &ds : m_details)
        ds->close();
    m_application->close();
}

// ---- the application number ---------------------------------------------

bool StaffProfile::isNumberInUse(const QVariant &number, bool *inUse, QString *error) const
{
    // Builds a single query with one EXISTS per table pair and one bound copy of the number for
    // each. A true result from any table marks the number as used.
    QStringList tests;
    QVariantList values;
    for (const auto &[table, column] : numberedTables()) {
        tests << QStringLiteral("EXISTS(SELECT 1 FROM %1 WHERE %2 = ?)").arg(table, column);
        values << number;
    }
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT ") + tests.join(QStringLiteral(" OR ")));
    for (const QVariant &value : std::as_const(values))
        query.addBindValue(value);
    if (!query.exec() || !query.next()) {
        setError(error, serverText(query.lastError()));
        return false;
    }
    *inUse = query.value(0).toInt() != 0;
    return true;
}

bool StaffProfile::applicationExists(const QVariant &number, bool *exists, QString *error) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(applicationTable, numberColumn));
    query.addBindValue(number);
    if (!query.exec() || !query.next()) {
        setError(error, serverText(query.lastError()));
        return false;
    }
    *exists = query.value(0).toInt() > 0;
    return true;
}

bool StaffProfile::checkNumber(QString *error)
{
    const Dataset &app = *m_application;
    // The check is skipped when the number is already locked. A null number passes here and is
    // reported as missing at post time.
    if (app.state() != DatasetState::Insert || m_detailsSaved)
        return true;
    const QVariant number = app.value(numberColumn);
    if (number.isNull())
        return true;
    bool inUse = false;
    if (!isNumberInUse(number, &inUse, error))
        return false;
    if (inUse)
        setError(error, numberInUseMessage(number));
    return !inUse;
}

bool StaffProfile::isNumberLocked() const
{
    return m_application->state() != DatasetState::Insert || m_detailsSaved;
}

void StaffProfile::setDetailsSaved(bool saved)
{
    // The lock signal is emitted only when the flag actually changes.
    if (m_detailsSaved == saved)
        return;
    m_detailsSaved = saved;
    Q_EMIT numberLockChanged(isNumberLocked());
}

// ---- rules --------------------------------------------------------------

bool StaffProfile::validateApplication(Dataset &ds, const QString &field, QVariant &value, QString *error)
{
    // Only APPLN_NO is checked, matched case-insensitively; every other field passes untouched.
    if (field.compare(numberColumn, Qt::CaseInsensitive) != 0)
        return true;
    QVariant number;
    if (!toNumber(value, &number)) {
        setError(error, QStringLiteral("Invalid Appln. No."));
        return false;
    }
    const QVariant current = ds.value(numberColumn);
    // Re-entering the same number passes even on a saved record; only an actual change is refused.
    if (!sameNumber(number, current)) {
        if (ds.state() != DatasetState::Insert) {
            setError(error, numberFixedMessage());
            return false;
        }
        if (m_detailsSaved) {
            setError(error, numberHoldsDetailsMessage(current));
            return false;
        }
    }
    // The stored value is replaced by the parsed int, or by null when the input was blank.
    value = number;
    return true;
}

bool StaffProfile::newNumberIsFree(const QVariant &number, QString *error) const
{
    // Details saved by this entry are its own; otherwise any row under the
    // number belongs to someone else.
    bool taken = false;
    // Once this entry has saved details, rows under the number in the detail tables are its own,
    // so only stfappln is checked. Otherwise a row in any table makes the number taken.
    const bool checked = m_detailsSaved ? applicationExists(number, &taken, error)
                                        : isNumberInUse(number, &taken, error);
    if (!checked)
        return false;
    if (taken) {
        setError(error, numberInUseMessage(number));
        return false;
    }
    return true;
}

bool StaffProfile::beforeApplicationPost(Dataset &ds, QString *error)
{
    const QVariant number = ds.value(numberColumn);
    if (number.isNull()) {
        setError(error, numberMissingMessage());
        return false;
    }
    // Only a new application is checked, since a saved one cannot change its number.
    if (ds.state() == DatasetState::Insert && !newNumberIsFree(number, error))
        return false;
    // A detail row still being typed is saved with its application; its
    // failure is reported once, as the application's.
    for (auto &detail : m_details) {
        if (!detail->isEditing())
            continue;
        auto handler = std::exchange(detail->onError, nullptr);
        const bool posted = detail->post();
        // The handler is restored whether or not the post succeeded.
        detail->onError = std::move(handler);
        if (!posted) {
            setError(error, detail->lastError());
            return false;
        }
    }
    return true;
}

bool StaffProfile::beforeDetailPost(const StaffDetailList &list, Dataset &ds, QString *error)
{
    const Dataset &app = *m_application;
    // With no open application or no current row, the number counts as missing.
    const QVariant number = app.isActive() && app.currentRow() >= 0 ? app.value(numberColumn) : QVariant();
    if (number.isNull()) {
        setError(error, numberMissingMessage());
        return false;
    }
    // The first detail saved under a new application claims the number, so it is checked first,
    // just as at the application's post.
    if (app.state() == DatasetState::Insert && !newNumberIsFree(number, error))
        return false;
    // The row belongs to the application as it is now (the number may have
    // been typed after the row was started), in this list.
    if (!sameNumber(ds.value(list.linkColumn), number) && !ds.setValue(list.linkColumn, number)) {
        setError(error, ds.lastError());
        return false;
    }
    // The flag is forced to this list's value, so the row stays in the list it was typed in.
    if (!list.flagColumn.isEmpty() && ds.value(list.flagColumn).toString() != list.flag
        && !ds.setValue(list.flagColumn, list.flag)) {
        setError(error, ds.lastError());
        return false;
    }
    return true;
}

// ---- delete and cancel --------------------------------------------------

void StaffProfile::cancelDetailEdits()
{
    // A detail row left in edit would otherwise be posted when the
    // application moves, after its list was cleaned up.
    for (auto &ds : m_details)
        if (ds->isEditing())
            ds->cancel();
}

void StaffProfile::refreshDetails()
{
    for (auto &ds : m_details)
        if (ds->isActive())
            ds->refresh();
}

bool StaffProfile::deleteDetails(const QVariant &number, QString *error)
{
    // Statements run in detailDeletes order and stop at the first failure. The caller owns the
    // transaction and rolls it back.
    for (const Statement &statement : detailDeletes(number)) {
        QSqlQuery query(m_db);
        query.prepare(statement.sql);
        for (const QVariant &value : statement.values)
            query.addBindValue(value);
        if (!query.exec()) {
            setError(error, serverText(query.lastError()));
            return false;
        }
    }
    return true;
}

bool StaffProfile::deleteApplication(QString *error)
{
    Dataset &app = *m_application;
    if (!app.isActive() || app.currentRow() < 0) {
        setError(error, QStringLiteral("There is no record to delete"));
        return false;
    }
    // An application that was never saved has nothing in stfappln, so it goes the cancel way,
    // which also clears its saved details.
    if (app.state() == DatasetState::Insert)
        return cancelApplication(error);
    // Pending edits are dropped before the number is read, so the delete uses the number stored
    // for the saved row.
    cancelDetailEdits();
    if (app.isEditing())
        app.cancel();
    const QVariant number = app.value(numberColumn);

    if (!m_db.transaction()) {
        setError(error, serverText(m_db.lastError()));
        return false;
    }
    if (!deleteDetails(number, error)) {
        m_db.rollback();
        return false;
    }
    // The caller reports the failure; the dataset must not report it too.
    auto handler = std::exchange(app.onError, nullptr);
    const bool removed = app.remove();
    app.onError = std::move(handler);
    if (!removed) {
        setError(error, app.lastError());
        m_db.rollback();
        // The details are reloaded so the lists show what the rolled-back database still holds.
        refreshDetails();
        return false;
    }
    if (!m_db.commit()) {
        setError(error, serverText(m_db.lastError()));
        m_db.rollback();
        // After a failed commit both the application and its details are read again, so the screen
        // matches the database.
        app.refresh();
        refreshDetails();
        return false;
    }
    refreshDetails();
    return true;
}

bool StaffProfile::cancelApplication(QString *error)
{
    Dataset &app = *m_application;
    // For a saved application, cancel only discards its pending edits; nothing is deleted.
    if (app.state() != DatasetState::Insert) {
        app.cancel();
        return true;
    }
    cancelDetailEdits();
    const QVariant number = app.value(numberColumn);
    // Only an unsaved entry whose details were posted has rows to remove. A null number cannot
    // have been saved under, since every detail post refuses it.
    if (m_detailsSaved && !number.isNull()) {
        if (!m_db.transaction()) {
            setError(error, serverText(m_db.lastError()));
            return false;
        }
        // Should the number have been saved as an application meanwhile
        // (from another computer), its rows are no longer this entry's alone.
        bool exists = false;
        // The existence check and the deletes share one transaction; if the application now
        // exists, its rows are kept.
        if (!applicationExists(number, &exists, error) || (!exists && !deleteDetails(number, error))) {
            m_db.rollback();
            return false;
        }
        if (!m_db.commit()) {
            setError(error, serverText(m_db.lastError()));
            m_db.rollback();
            return false;
        }
    }
    // The insert is abandoned only after the database work has succeeded, so a failure leaves the
    // entry open to retry.
    app.cancel();
    refreshDetails();
    return true;
}

// ---- lists --------------------------------------------------------------

bool StaffProfile::designations(QSqlDatabase db, QStringList *names, QString *error)
{
    // The list is cleared first, so a failed query leaves it empty. Null descriptions are skipped,
    // and the rest come in DCODE order.
    names->clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT DESCR FROM dsgmast WHERE DESCR IS NOT NULL ORDER BY DCODE"))) {
        setError(error, serverText(query.lastError()));
        return false;
    }
    while (query.next())
        *names << query.value(0).toString();
    return true;
}

} // namespace edvora
