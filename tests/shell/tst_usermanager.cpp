/*
 * Drives the user manager form through its named child widgets against a test database seeded with
 * two roles and two users, TQA and TQB, whose passwords are stored as plain MD5 hex. Each test
 * builds a fresh TfrmUserManager on the shared connection and a ScriptedPrompter that records each
 * message as "kind: text" and supplies confirm answers. The tests then check rows in usertb and,
 * in the first test, the rows of the audit trail. The helpers find a control by object name, walk
 * the navigator to a login id, and type a password pair before pressing the change button. Seeded
 * rows are shared, so a change a test makes to TQA or TQB stays for the tests after it.
 */
#include "AuditRows.h"
#include "TestDatabase.h"
#include "audit/AuditTrail.h"
#include "db/SchemaInstaller.h"
#include "shell/logic/users/UserManager.h"
#include "shell/ui/users/TfrmUserManager.h"
#include "widgets/Prompter.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QAbstractButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

#include "security/PasswordHash.h"

using namespace edvora;

namespace {

// Gives the lowercase hex MD5 digest, the same form as MySQL's md5() used for the seeded
// passwords, so tests can check that a refused change left PASSWD at md5('old').
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The stored form is a salted hash of exactly this password.
bool isHashOf(const QVariant &stored, const QString &password)
{
    // isHash is checked first, so a value not in the salted form, such as the seeded MD5 hex,
    // counts as no match without verify being called.
    return PasswordHash::isHash(stored.toString()) && PasswordHash::verify(password, stored.toString());
}

template <typename T>
T *field(const QWidget &form, const char *name)
{
    // qFatal stops the whole run rather than failing one test, because every caller uses the
    // pointer at once.
    T *widget = form.findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Going through QAbstractButton lets one helper click tool buttons and radio buttons alike.
void click(const QWidget &form, const char *name) { field<QAbstractButton>(form, name)->click(); }

} // namespace

class TestUserManager : public QObject {
    Q_OBJECT

private:
    // One database for the whole test object, created in initTestCase and shared by every test in
    // declaration order.
    TestDatabase m_db;

    QVariant scalar(const QString &sql)
    {
        QSqlQuery query(m_db.connection());
        return query.exec(sql) && query.next() ? query.value(0) : QVariant(query.lastError().text());
    }
    QVariant column(const QString &uid, const QString &name)
    {
        QSqlQuery query(m_db.connection());
        // Only the login id is bound, so ids with quotes such as TQ'C are looked up unchanged; a
        // missing row gives the text "<no row>", which makes a failed comparison name the cause.
        query.prepare(QStringLiteral("SELECT %1 FROM usertb WHERE UID = ?").arg(name));
        query.addBindValue(uid);
        if (!query.exec() || !query.next())
            return QStringLiteral("<no row>");
        return query.value(0);
    }
    void exec(const QString &sql)
    {
        QSqlQuery query(m_db.connection());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }
    // Walks the navigator to the user with that login id.
    static bool goTo(const QWidget &form, const QString &uid)
    {
        // Starts from the first record so the result does not depend on where the navigator was
        // left; the 1000-step guard bounds the walk.
        click(form, "btnNavFirst");
        for (int guard = 0; guard < 1000; ++guard) {
            if (field<QLineEdit>(form, "DBEdit1")->text() == uid)
                return true;
            // A disabled Next means the last record was reached without a match.
            if (!field<QAbstractButton>(form, "btnNavNext")->isEnabled())
                return false;
            click(form, "btnNavNext");
        }
        return false;
    }
    // Types a password into both fields and presses the password button.
    static void setPassword(const QWidget &form, const QString &password, const QString &confirmation)
    {
        // Text is set directly rather than typed, so leading and trailing blanks arrive exactly as
        // given.
        field<QLineEdit>(form, "edtPass")->setText(password);
        field<QLineEdit>(form, "edtConfPass")->setText(confirmation);
        click(form, "btnPassReset");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // The demo SQL runs only when the resource folder holds at least one .sql file.
        QVERIFY2(m_db.create("usermanager", &error), qPrintable(error));
        if (!QDir(":/sql/demo").entryList({"*.sql"}).isEmpty())
            QVERIFY2(SchemaInstaller(m_db.connection()).runFolder("demo", &error), qPrintable(error));
        // Roles 901 and 902 and the users TQA (STAT 0, Accounts) and TQB (STAT 1, Office) are what
        // later tests navigate to; the checks below show STAT 0 as the normal-user radio and 1 as
        // super user.
        exec("INSERT INTO edvora_roles (role_id, role) VALUES (901, 'Accounts'), (902, 'Office')");
        exec("INSERT INTO usertb (UID, UNAME, PASSWD, STAT, role_id) VALUES "
             "('TQA', 'Anita', md5('old'), 0, 901), ('TQB', 'Bala', md5('old'), 1, 902)");
    }

    void addUserThenSetPasswordWithQuotes()
    {
        // Emptied first so the trail read at the end holds only this test's rows.
        exec("TRUNCATE TABLE edvora_audit");
        // Audit rows written from here on carry ADMIN as their login id, as the first trail row
        // checks; it is cleared again at the end.
        AuditTrail::setLoginId(QStringLiteral("ADMIN"));
        ScriptedPrompter prompter;
        TfrmUserManager form(m_db.connection());
        QCOMPARE(form.windowTitle(), QStringLiteral("User Manager"));
        QCOMPARE(field<QToolButton>(form, "btnPassReset")->toolTip(), QStringLiteral("Change Password"));
        form.show();

        click(form, "btnNavInsert");
        QVERIFY(field<QRadioButton>(form, "rbNormalUser")->isChecked()); // a new user starts as a normal user
        // The typed "tq'c" is stored as "TQ'C", which is why every lookup below uses the
        // upper-case id; the quote checks that the id reaches SQL as a value.
        QTest::keyClicks(field<QLineEdit>(form, "DBEdit1"), "tq'c"); // entered in upper case
        QTest::keyClicks(field<QLineEdit>(form, "DBEdit2"), "D'Souza");
        auto *role = field<QComboBox>(form, "DBLookupComboBox1");
        role->setFocus();
        // Steps down the lookup list until the Office role, id 902, is current.
        while (role->currentText() != "Office")
            QTest::keyClick(role, Qt::Key_Down);
        click(form, "rbSuperUser");
        click(form, "btnNavPost");
        // An empty log means the post raised no prompt; on failure the messages are printed.
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join('\n')));
        QCOMPARE(form.users().state(), DatasetState::Browse);
        QCOMPARE(column("TQ'C", "UNAME").toString(), QStringLiteral("D'Souza"));
        QCOMPARE(column("TQ'C", "role_id").toInt(), 902);
        QCOMPARE(column("TQ'C", "STAT").toInt(), 1);
        QVERIFY(column("TQ'C", "PASSWD").isNull()); // no password until one is set

        // Holds a leading and a trailing blank, single and double quotes and a backslash before a
        // quote, each of which must reach the hash unchanged.
        const QString password = QStringLiteral(" it's \"x\" \\' ");
        setPassword(form, password, password);
        // With no answer queued the confirm still lets the change through, as the information line
        // shows.
        QCOMPARE(prompter.shown, (QStringList{"confirm: Want to change the password ?",
                                              "information: Password changed for TQ'C"}));
        QVERIFY(isHashOf(column("TQ'C", "PASSWD"), password)); // blanks at the ends kept

        // The same password again changes no row: asked, but nothing shown.
        prompter.shown.clear();
        setPassword(form, password, password);
        QCOMPARE(prompter.shown, QStringList{"confirm: Want to change the password ?"});
        // The fields are not cleared.
        QCOMPARE(field<QLineEdit>(form, "edtPass")->text(), password);

        // On the trail: the new user, and one password change that shows
        // neither the password nor its hash.
        const QVector<AuditRow> trail = auditRows(m_db.connection());
        // Exactly two rows: the post and the first password change; the repeated, unchanged
        // password added none.
        QCOMPARE(trail.size(), 2);
        QCOMPARE(trail.at(0).kind, QStringLiteral("user-create"));
        QCOMPARE(trail.at(0).loginId, QStringLiteral("ADMIN"));
        QCOMPARE(trail.at(0).subject, QStringLiteral("TQ'C"));
        QCOMPARE(trail.at(0).after.value(QStringLiteral("UNAME")).toString(), QStringLiteral("D'Souza"));
        QCOMPARE(trail.at(0).after.value(QStringLiteral("STAT")).toInt(), 1);
        // The after-values of the created user leave out PASSWD altogether.
        QVERIFY(!trail.at(0).after.contains(QStringLiteral("PASSWD")));
        QCOMPARE(trail.at(1).kind, QStringLiteral("password-change"));
        QCOMPARE(trail.at(1).subject, QStringLiteral("TQ'C"));
        QVERIFY(trail.at(1).before.isEmpty() && trail.at(1).after.isEmpty());
        // Joins each row's before, after and note with '|' and searches that for the stored hash;
        // the literal 'TQ''C' doubles the quote to match TQ'C.
        QCOMPARE(scalar("SELECT COUNT(*) FROM edvora_audit WHERE INSTR(CONCAT_WS('|', before_value, after_value, note), "
                        "(SELECT PASSWD FROM usertb WHERE UID = 'TQ''C')) > 0").toInt(), 0);
        AuditTrail::setLoginId({});
    }

    void refusedOrCancelledPasswordChangesNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        // Each row gives the two typed fields, the answer queued for the confirm and the messages
        // expected. Empty, all-blank or mismatched pairs are refused before any confirm, so their
        // answer is never read; only a matching pair reaches the confirm, where false cancels.
        const QString refused = QStringLiteral("error: Password invalid/mismatch");
        QTest::newRow("empty") << "" << "" << true << QStringList{refused};
        QTest::newRow("all blank") << "   " << "   " << true << QStringList{refused};
        QTest::newRow("mismatch") << "secret" << "Secret" << true << QStringList{refused};
        QTest::newRow("cancelled") << "secret" << "secret" << false
                                   << QStringList{"confirm: Want to change the password ?"};
    }
    void refusedOrCancelledPasswordChangesNothing()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        ScriptedPrompter prompter;
        // Queued for the confirm prompt; the cancelled row relies on it being false.
        prompter.confirmAnswers << answer;
        TfrmUserManager form(m_db.connection());
        form.show();
        // TQA still holds md5('old') here, because no earlier test changes its password, and the
        // check at the end depends on that.
        QVERIFY(goTo(form, "TQA"));
        setPassword(form, password, confirmation);
        QCOMPARE(prompter.shown, shown);
        QCOMPARE(column("TQA", "PASSWD").toString(), md5("old"));
    }

    void passwordGoesOnlyToTheStoredUser()
    {
        ScriptedPrompter prompter;
        TfrmUserManager form(m_db.connection());
        form.show();
        // A new row not yet posted has no password to change, even when its
        // login id is that of an existing user.
        click(form, "btnNavInsert");
        QTest::keyClicks(field<QLineEdit>(form, "DBEdit1"), "TQA");
        setPassword(form, "hijack", "hijack");
        QCOMPARE(prompter.shown, QStringList{"confirm: Want to change the password ?"});
        QCOMPARE(column("TQA", "PASSWD").toString(), md5("old"));
        // Cancel drops the unposted insert so the navigator can move again.
        click(form, "btnNavCancel");

        // Retyping the login id of a shown user does not move the password to
        // another user's row either.
        QVERIFY(goTo(form, "TQB"));
        // Selecting all makes the typed text replace TQB instead of being appended to it.
        field<QLineEdit>(form, "DBEdit1")->selectAll();
        QTest::keyClicks(field<QLineEdit>(form, "DBEdit1"), "TQA");
        prompter.shown.clear();
        setPassword(form, "fresh", "fresh");
        // The message names TQB, the row as stored, not the TQA now in the edit box.
        QCOMPARE(prompter.shown.constLast(), QStringLiteral("information: Password changed for TQB"));
        QVERIFY(isHashOf(column("TQB", "PASSWD"), "fresh"));
        QCOMPARE(column("TQA", "PASSWD").toString(), md5("old"));
        click(form, "btnNavCancel");
        // Cancel puts the stored login id back in the field.
        QCOMPARE(field<QLineEdit>(form, "DBEdit1")->text(), QStringLiteral("TQB"));
    }

    void duplicateLoginIdShowsTheServerError()
    {
        ScriptedPrompter prompter;
        TfrmUserManager form(m_db.connection());
        form.show();
        click(form, "btnNavInsert");
        // TQA already exists, so the post fails; the message must lead with the form's own text
        // and carry the server's detail after "Details:".
        QTest::keyClicks(field<QLineEdit>(form, "DBEdit1"), "TQA");
        QTest::keyClicks(field<QLineEdit>(form, "DBEdit2"), "Copy");
        click(form, "btnNavPost");
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.lastMessage().startsWith("error: Login id TQA already exists")
                     && prompter.lastMessage().contains("Details: Duplicate"),
                 qPrintable(prompter.lastMessage()));
        QCOMPARE(form.users().state(), DatasetState::Insert); // nothing lost
        // Cancelling the failed insert leaves Anita's row untouched.
        click(form, "btnNavCancel");
        QCOMPARE(column("TQA", "UNAME").toString(), QStringLiteral("Anita"));
    }

    void editsPostOnMoveAndAreDroppedOnClose()
    {
        ScriptedPrompter prompter;
        TfrmUserManager form(m_db.connection());
        form.show();
        QVERIFY(goTo(form, "TQA"));
        // With no edit pending Post is off; typing " K" into the name turns it on and gives "Anita
        // K".
        QVERIFY(!field<QAbstractButton>(form, "btnNavPost")->isEnabled());
        QTest::keyClicks(field<QLineEdit>(form, "DBEdit2"), " K");
        QVERIFY(field<QAbstractButton>(form, "btnNavPost")->isEnabled());
        click(form, "btnNavPost");
        QCOMPARE(column("TQA", "UNAME").toString(), QStringLiteral("Anita K"));

        // A change is posted when another row is shown...
        click(form, "rbSuperUser");
        click(form, "btnClose"); // ...but dropped when the screen closes and the user says No
        QCOMPARE(prompter.shown.size(), 1);
        // takeFirst empties the log, which the check at the end relies on to show that nothing
        // else was prompted.
        QVERIFY(prompter.shown.takeFirst().startsWith(QStringLiteral("ask: Save changes to ")));
        // STAT stays 0, so the super-user click was not saved.
        QCOMPARE(column("TQA", "STAT").toInt(), 0);
        form.show();
        QVERIFY(goTo(form, "TQA"));
        // Shown again, the form must display TQA as stored: a normal user in Accounts.
        QVERIFY(field<QRadioButton>(form, "rbNormalUser")->isChecked());
        QCOMPARE(field<QComboBox>(form, "DBLookupComboBox1")->currentText(), QStringLiteral("Accounts"));
        click(form, "rbSuperUser");
        // Cancel drops the radio change, so the move below posts the name alone, as STAT 0 then
        // confirms.
        click(form, "btnNavCancel");
        QTest::keyClicks(field<QLineEdit>(form, "DBEdit2"), "!");
        const bool hadNext = goTo(form, "TQB"); // moving posts the pending name change
        QVERIFY(hadNext);
        QCOMPARE(column("TQA", "UNAME").toString(), QStringLiteral("Anita K!"));
        QCOMPARE(column("TQA", "STAT").toInt(), 0);
        // Posting on move raised no save question.
        QVERIFY(prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestUserManager)
#include "tst_usermanager.moc"
