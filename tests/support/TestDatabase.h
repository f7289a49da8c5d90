#pragma once

#include "db/ConnectionParams.h"

#include <QSqlDatabase>
#include <QString>

// A fresh school database for one test suite on the throw-away server that
// ctest starts: dropped and created again, then installed by the same code
// as "edvora-admin init". Dropped again when the object goes.
class TestDatabase {
public:
    TestDatabase() = default;
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // Creates database "t_<suiteName>". With installSchema false the database
    // is left empty (for tests of the installer itself).
    bool create(const QString &suiteName, QString *error, bool installSchema = true);

    QSqlDatabase connection() const;
    // Another connection to the same database (e.g. one per thread).
    QSqlDatabase newConnection(const QString &name, QString *error = nullptr) const;
    const edvora::ConnectionParams &params() const { return m_params; }

    static QString serverDir();

private:
    edvora::ConnectionParams m_params;
    QString m_connectionName;
};
