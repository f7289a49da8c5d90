/*
 * Wraps statement execution and transactions for the report code with one error convention. Each
 * call returns false on failure and, when an error pointer is given, fills it with the server's
 * own text, or the driver's when the server gives none. Transaction tracks whether it is open, so
 * commit, rollback and the destructor act only once.
 */
#include "SqlWork.h"

#include <QSqlError>

namespace edvora::reportsql {

namespace {
QString messageOf(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}
} // namespace

QString serverMessage(const QSqlQuery &query) { return messageOf(query.lastError()); }
QString serverMessage(const QSqlDatabase &db) { return messageOf(db.lastError()); }

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    if (!query.prepare(sql)) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    return true;
}

bool Transaction::begin(QString *error, bool readOnly)
{
    QSqlQuery query(m_db);
    const QString sql = readOnly ? QStringLiteral("START TRANSACTION READ ONLY") : QStringLiteral("START TRANSACTION");
    if (!query.exec(sql)) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    m_open = true;
    return true;
}

bool Transaction::commit(QString *error)
{
    if (!m_open)
        return true;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("COMMIT"))) {
        if (error)
            *error = serverMessage(query);
        // A failed COMMIT rolls back at once, leaving the object closed.
        rollback();
        return false;
    }
    m_open = false;
    return true;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    // The flag is cleared first, and the result of ROLLBACK is ignored.
    m_open = false;
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

} // namespace edvora::reportsql
