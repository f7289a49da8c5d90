#include "TestDatabase.h"

#include "db/SessionKeeper.h"
#include "db/StatementCache.h"

#include <QSqlQuery>
#include <QtTest>

using namespace edvora;

namespace {

// How many statements the server has prepared for this session so far.
int preparedOnServer(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_prepare'")) || !query.next())
        return -1;
    return query.value(1).toInt();
}

QString nameOf(QSqlDatabase db, int id)
{
    CachedStatement statement(db, QStringLiteral("SELECT DESCR FROM clmast WHERE CLCODE = ?"));
    QString error;
    if (!statement.exec({id}, &error))
        return QStringLiteral("<failed: %1>").arg(error);
    return statement.query().next() ? statement.query().value(0).toString() : QStringLiteral("<none>");
}

} // namespace

// Statements kept prepared per connection: prepared once, run many times,
// never shared between two uses at once, and prepared again on a reopened
// connection.
class TestStatementCache : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QSqlDatabase db() const { return m_db.connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("statementcache"), &error), qPrintable(error));
        QVERIFY(QSqlQuery(db()).exec(QStringLiteral(
            "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (1, 'I', 'First'), (2, 'II', 'Second'), "
            "(3, 'III', 'Third''s')")));
    }

    void preparedOnceAndRunWithEachUsesValues()
    {
        StatementCache::forget(db());
        const int before = preparedOnServer(db());
        QCOMPARE(nameOf(db(), 1), QStringLiteral("First"));
        QCOMPARE(nameOf(db(), 3), QStringLiteral("Third's"));
        QCOMPARE(nameOf(db(), 9), QStringLiteral("<none>"));
        QCOMPARE(nameOf(db(), 2), QStringLiteral("Second"));
        QCOMPARE(preparedOnServer(db()) - before, 1);
        QCOMPARE(StatementCache::kept(db()), 1);
    }

    // The same text used again while its rows are still being read (a
    // lookup inside a loop over the same statement) gets its own statement.
    void nestedUseOfTheSameTextKeepsTheOuterRows()
    {
        CachedStatement outer(db(), QStringLiteral("SELECT CLCODE FROM clmast WHERE CLCODE >= ? ORDER BY CLCODE"));
        QVERIFY(outer.exec({1}));
        QStringList seen;
        while (outer.query().next()) {
            CachedStatement inner(db(), QStringLiteral("SELECT CLCODE FROM clmast WHERE CLCODE >= ? ORDER BY CLCODE"));
            QVERIFY(inner.exec({3}));
            QVERIFY(inner.query().next());
            seen << outer.query().value(0).toString() + QLatin1Char('/') + inner.query().value(0).toString();
        }
        QCOMPARE(seen, (QStringList{"1/3", "2/3", "3/3"}));
    }

    // A connection reopened under kept statements: by SessionKeeper (which
    // drops them) and behind its back (where the first use finds out).
    void reopenedConnectionPreparesAgain()
    {
        QCOMPARE(nameOf(db(), 1), QStringLiteral("First"));
        QVERIFY(StatementCache::kept(db()) > 0);
        QString error;
        QVERIFY2(SessionKeeper::reconnect(db(), &error), qPrintable(error));
        QCOMPARE(StatementCache::kept(db()), 0);
        QCOMPARE(nameOf(db(), 2), QStringLiteral("Second"));

        QSqlDatabase connection = db();
        connection.close();
        QVERIFY(connection.open());
        const int fresh = preparedOnServer(db());
        QCOMPARE(nameOf(db(), 3), QStringLiteral("Third's"));
        QCOMPARE(preparedOnServer(db()) - fresh, 1);
    }
};

QTEST_MAIN(TestStatementCache)
#include "tst_statementcache.moc"
