/*
 * Checks the password hashing helpers with plain Qt test slots that need no application object. A
 * stored form made by hash must verify only the exact password, be recognised by isHash, need no
 * rehash, differ on each call and never contain the password as text. Non-ASCII passwords must
 * round-trip, and strings that hash did not make are neither verified nor flagged for rehash.
 */
#include "security/PasswordHash.h"

#include <QTest>

using namespace edvora;

class TestPasswordHash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchesOnlyItsOwnPassword()
    {
        const QString stored = PasswordHash::hash(QStringLiteral("clerk"));
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::verify(QStringLiteral("clerk"), stored));
        // Only the first letter's case differs, yet verification must fail; an empty password must
        // fail as well.
        QVERIFY(!PasswordHash::verify(QStringLiteral("Clerk"), stored));
        QVERIFY(!PasswordHash::verify(QString(), stored));
        QVERIFY(!PasswordHash::needsRehash(stored));
        // Salted: the same password never gives the same stored form.
        QVERIFY(PasswordHash::hash(QStringLiteral("clerk")) != stored);
        QVERIFY(!stored.contains(QStringLiteral("clerk")));
    }

    void nonAsciiPasswords()
    {
        const QString password = QStringLiteral("पासवर्ड-Straße");
        QVERIFY(PasswordHash::verify(password, PasswordHash::hash(password)));
    }

    void refusesWhatIsNotOurHash()
    {
        // An old MD5 digest of "clerk" and plain text are never taken for a hash.
        for (const QString &stored : {QStringLiteral("b8b2d4a6b0b18c0fda3a5e0cee0cbb7b"), QStringLiteral("clerk"),
                                      QString(), QStringLiteral("$argon2id$garbage")}) {
            QVERIFY(!PasswordHash::verify(QStringLiteral("clerk"), stored));
            // needsRehash also answers false for strings it does not recognise, so it does not
            // tell a foreign format apart from a current hash.
            QVERIFY(!PasswordHash::needsRehash(stored));
        }
    }
};

QTEST_APPLESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
