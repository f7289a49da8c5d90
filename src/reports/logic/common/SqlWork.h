#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace edvora::reportsql {

// The server's own message for a failed statement (falls back to the driver's).
QString serverMessage(const QSqlQuery &query);
QString serverMessage(const QSqlDatabase &db);

// Prepares, binds the values in order and runs; false with the server's message.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error);

// A transaction on a connection that is rolled back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db) : m_db(std::move(db)) {}
    ~Transaction() { rollback(); }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // readOnly: the server refuses every change made inside it.
    bool begin(QString *error, bool readOnly = false);
    bool commit(QString *error);
    void rollback();
    bool isOpen() const { return m_open; }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

} // namespace edvora::reportsql
