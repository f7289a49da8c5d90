#include "fees/logic/FeeSql.h"

#include <QSqlError>

#include <cmath>

namespace edvora::feesql {

QString serverMessage(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    bool ok;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant &value : values)
                query.addBindValue(value);
            ok = query.exec();
        }
    }
    if (!ok && error)
        *error = serverMessage(query.lastError());
    return ok;
}

std::optional<QVariant> scalar(QSqlDatabase db, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!exec(query, sql, values, error))
        return std::nullopt;
    return query.next() ? query.value(0) : QVariant();
}

double roundMoney(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

bool sameMoney(double a, double b)
{
    return std::fabs(roundMoney(a) - roundMoney(b)) < 0.005;
}

bool Transaction::begin(QString *error)
{
    if (m_open)
        return true;
    // The lines of receipts being entered on several computers lie side by
    // side in one index (all temporary numbers sort together). Under the
    // server's default isolation a transaction that deletes or moves lines
    // also locks the gaps around them, and two computers filling receipts at
    // the same moment would deadlock on each other's gaps. Read-committed
    // locks only the rows touched; the rows that decide something (the
    // student's counter, the number counter) are locked explicitly.
    QSqlQuery isolation(m_db);
    if (!isolation.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"))) {
        if (error)
            *error = serverMessage(isolation.lastError());
        return false;
    }
    if (!m_db.transaction()) {
        if (error)
            *error = serverMessage(m_db.lastError());
        return false;
    }
    m_open = true;
    return true;
}

bool Transaction::commit(QString *error)
{
    if (!m_open)
        return true;
    if (!m_db.commit()) {
        if (error)
            *error = serverMessage(m_db.lastError());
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
    m_db.rollback();
    m_open = false;
}

} // namespace edvora::feesql
