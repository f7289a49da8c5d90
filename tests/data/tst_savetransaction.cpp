// A save the server refuses as a whole for a concurrent one (a deadlock on
// one server, a write conflict on a cluster) runs again; other failures do
// not.

#include "TestDatabase.h"

#include "db/SaveTransaction.h"

#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <memory>

using edvora::SaveTransaction;

namespace {

bool exec(QSqlDatabase db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace

class TestSaveTransaction : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("savetransaction", &error, false), qPrintable(error));
        QVERIFY2(exec(m_db.connection(),
                      "CREATE TABLE pair (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB", &error),
                 qPrintable(error));
        QVERIFY2(exec(m_db.connection(), "INSERT INTO pair VALUES (1, 0), (2, 0)", &error), qPrintable(error));
    }

    void deadlockedSaveRunsAgain()
    {
        // Two saves take the same two rows in opposite order: the server
        // refuses one of them, which then runs again and both are stored.
        QSemaphore firstTaken;
        QSemaphore secondTaken;
        QStringList errors(2);
        QList<int> attempts{0, 0};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back(QThread::create([&, t] {
                const QString name = QStringLiteral("saver-%1").arg(t);
                {
                    QString error;
                    QSqlDatabase db = m_db.newConnection(name, &error);
                    const int mine = t == 0 ? 1 : 2;
                    const int other = t == 0 ? 2 : 1;
                    const bool ok = SaveTransaction::retried(db, [&](SaveTransaction &transaction, QString *e) {
                        ++attempts[t];
                        if (!transaction.begin(e)
                            || !exec(db, QStringLiteral("UPDATE pair SET n = n + 1 WHERE id = %1").arg(mine), e))
                            return false;
                        if (attempts[t] == 1) {
                            // Both hold their first row before either asks for the other.
                            (t == 0 ? firstTaken : secondTaken).release();
                            (t == 0 ? secondTaken : firstTaken).acquire();
                        }
                        return exec(db, QStringLiteral("UPDATE pair SET n = n + 1 WHERE id = %1").arg(other), e)
                               && transaction.commit(e);
                    }, &error);
                    if (!ok)
                        errors[t] = error;
                }
                QSqlDatabase::removeDatabase(name);
            }));
            threads.back()->start();
        }
        for (auto &thread : threads)
            QVERIFY(thread->wait(60000));
        QCOMPARE(errors, QStringList(2));
        QCOMPARE(attempts[0] + attempts[1], 3);
        QSqlQuery query(m_db.connection());
        QVERIFY(query.exec("SELECT SUM(n) FROM pair") && query.next());
        QCOMPARE(query.value(0).toInt(), 4);
    }

    void refusedEveryTimeSaysSo()
    {
        // The server undoing the whole transaction is what a refusal looks
        // like from here; a save refused every time gives up with a message.
        int attempts = 0;
        QString error;
        QSqlDatabase db = m_db.connection();
        const bool ok = SaveTransaction::retried(db, [&](SaveTransaction &transaction, QString *e) {
            ++attempts;
            return transaction.begin(e) && exec(db, "UPDATE pair SET n = n + 1 WHERE id = 1", e)
                   && exec(db, "ROLLBACK", e) && false;
        }, &error);
        QVERIFY(!ok);
        QCOMPARE(attempts, SaveTransaction::MaxAttempts);
        QCOMPARE(error, SaveTransaction::conflictMessage(SaveTransaction::MaxAttempts));
    }

    void otherFailuresAreNotRepeated()
    {
        int attempts = 0;
        QString error;
        QSqlDatabase db = m_db.connection();
        const bool ok = SaveTransaction::retried(db, [&](SaveTransaction &transaction, QString *e) {
            ++attempts;
            return transaction.begin(e) && exec(db, "UPDATE pair SET n = n + 1 WHERE id = 1", e)
                   && exec(db, "INSERT INTO pair VALUES (2, 0)", e);
        }, &error);
        QVERIFY(!ok);
        QCOMPARE(attempts, 1);
        QVERIFY2(error.contains("Duplicate entry"), qPrintable(error));
        QSqlQuery query(db);
        QVERIFY(query.exec("SELECT SUM(n) FROM pair") && query.next());
        QCOMPARE(query.value(0).toInt(), 4); // the first update went back with it
    }
};

QTEST_GUILESS_MAIN(TestSaveTransaction)
#include "tst_savetransaction.moc"
