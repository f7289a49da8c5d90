#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

namespace edvora {

// A statement prepared once on a connection and run again and again.
//
// Preparing a statement is a round trip to the server of its own, and so is
// closing it. The busy paths (a receipt's fill and save, the class
// upgradation, the report lookups) send the same few statements many times
// with different values; they keep them prepared here, one set per
// connection. Values are always bound, never written into the text.
//
//     CachedStatement matrix(db, "SELECT FEE FROM fee_matrix WHERE AC_NO = ? AND FEE_PROF_CODE = ?");
//     if (!matrix.exec({head, profile}, &error)) ...
//     if (matrix.query().next()) ...
//
// The handle takes the statement out of the connection's set for the time
// of one use and gives it back when it goes, with its rows let go. A
// statement whose text is already in use (the same text inside a loop over
// its own rows) is prepared afresh for the inner use, so nobody's rows are
// overwritten.
//
// The set belongs to the connection's driver and goes with it. A reopened
// connection (SessionKeeper) drops its set: statements of the old session
// are unknown to the new one. A kept statement that fails because its
// session is gone is prepared once more on the current one.
class CachedStatement {
public:
    CachedStatement(QSqlDatabase db, const QString &sql);
    ~CachedStatement();
    CachedStatement(const CachedStatement &) = delete;
    CachedStatement &operator=(const CachedStatement &) = delete;

    // Binds the values to the "?" placeholders in order and runs the
    // statement. False on failure, with the server's message in error.
    bool exec(const QVariantList &values = {}, QString *error = nullptr);

    // The statement's rows (forward only) and its outcome.
    QSqlQuery &query() { return *m_query; }

private:
    bool prepareAndRun(const QVariantList &values);

    QSqlDatabase m_db;
    QString m_sql;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_prepared = false;
    bool m_reused = false;
};

namespace StatementCache {

// The most statements kept per connection; beyond it the longest unused go.
inline constexpr int Capacity = 64;

// Drops every statement kept for the connection (it was reopened).
void forget(QSqlDatabase db);

// How many statements are kept for the connection, not counting those in use.
int kept(QSqlDatabase db);

} // namespace StatementCache

} // namespace edvora
