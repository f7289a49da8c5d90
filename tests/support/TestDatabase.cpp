/*
 * Provides each suite with its own database "t_<suite>" on the local test server. create() drops
 * and recreates the database, opens a named connection that the suite keeps, and can install the
 * schema. connection() returns that connection and newConnection() opens more. The destructor
 * closes the connection, removes it and drops the database.
 */
#include "TestDatabase.h"

#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"

QString TestDatabase::serverDir()
{
    const QByteArray fromEnvironment = qgetenv("EDVORA_TEST_SERVER_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(EDVORA_TEST_SERVER_DIR)
                                     : QString::fromLocal8Bit(fromEnvironment);
}

TestDatabase::~TestDatabase()
{
    // The name is set only after the database was created, so an empty name means there is nothing
    // to close or drop.
    if (m_connectionName.isEmpty())
        return;
    // Passing false looks the connection up without opening it again, before it is closed and
    // removed.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
    edvora::dropDatabase(m_params, nullptr);
}

bool TestDatabase::create(const QString &suiteName, QString *error, bool installSchema)
{
    const edvora::LocalServer server(serverDir());
    if (!server.isRunning()) {
        if (error)
            *error = QStringLiteral("the test database server is not running in %1 "
                                    "(run the tests through ctest, which starts it)").arg(serverDir());
        return false;
    }
    m_params = server.connectionParams(QStringLiteral("t_") + suiteName);
    if (!edvora::dropDatabase(m_params, error) || !edvora::ensureDatabase(m_params, error))
        return false;
    // The name is set before opening, so the destructor still cleans up if the open or the install
    // fails.
    m_connectionName = QStringLiteral("test-") + suiteName;
    QSqlDatabase db = edvora::openConnection(m_params, m_connectionName, error);
    if (!db.isOpen())
        return false;
    return !installSchema || edvora::SchemaInstaller(db).install(error);
}

QSqlDatabase TestDatabase::connection() const
{
    // Passing false returns the kept connection as it is and does not reopen it.
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlDatabase TestDatabase::newConnection(const QString &name, QString *error) const
{
    return edvora::openConnection(m_params, name, error);
}
