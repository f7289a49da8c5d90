#pragma once

#include "db/SaveTransaction.h"
#include "db/StatementCache.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class QSqlError;

namespace edvora::feesql {

// The server's own text for an error (what the office is shown), falling
// back to the driver's description when the server said nothing.
QString serverMessage(const QSqlError &error);

// Prepares the statement, binds the values to its "?" placeholders in order
// and runs it. On failure error holds the server's message.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {}, QString *error = nullptr);

// The first column of the first row; nullopt on failure (error set) and a
// null QVariant when the statement returns no row. A statement with values
// is kept prepared on the connection (CachedStatement).
std::optional<QVariant> scalar(QSqlDatabase db, const QString &sql, const QVariantList &values = {},
                               QString *error = nullptr);

// A value that may be empty in the database, as a number (empty counts as 0).
inline double money(const QVariant &value) { return value.isNull() ? 0.0 : value.toDouble(); }
inline int whole(const QVariant &value) { return value.isNull() ? 0 : value.toInt(); }

// Amounts are kept to the paisa; doubles are rounded before they are
// compared or stored so that 0.1 + 0.2 counts as 0.30.
double roundMoney(double amount);
bool sameMoney(double a, double b);

// The fee saves' transaction: read-committed, rolled back unless committed,
// and checked after a commit that lost its connection (see SaveTransaction).
using Transaction = SaveTransaction;

} // namespace edvora::feesql
