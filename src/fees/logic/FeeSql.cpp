/*
 * Wraps Qt SQL calls for the fee code: running statements with positional binding, reading a
 * single value, choosing the error text shown, and rounding money to two decimals.
 */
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
    // Without values the statement runs directly, unprepared.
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
    // A statement without values uses a one-off forward-only query; with values, CachedStatement
    // keeps it prepared.
    if (values.isEmpty()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!exec(query, sql, values, error))
            return std::nullopt;
        return query.next() ? query.value(0) : QVariant();
    }
    CachedStatement statement(db, sql);
    if (!statement.exec(values, error))
        return std::nullopt;
    return statement.query().next() ? statement.query().value(0) : QVariant();
}

double roundMoney(double amount)
{
    // For example, 0.1 + 0.2 is 0.30000000000000004, times 100 rounds to 30, and 30 / 100 gives
    // 0.30. std::round takes halves away from zero.
    return std::round(amount * 100.0) / 100.0;
}

bool sameMoney(double a, double b)
{
    // Both sides are rounded first, so 10.004 and 10.001 both become 10.00 and count as equal.
    return std::fabs(roundMoney(a) - roundMoney(b)) < 0.005;
}

} // namespace edvora::feesql
