// The master screens as the office uses them on the demo school: a mass
// change asks first, a row in use is refused by name, the key is required.

#include "TestDatabase.h"

#include "db/SchemaInstaller.h"
#include "masters/logic/MasterDescription.h"
#include "masters/ui/TfrmMaster.h"
#include "module/TMyData.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

namespace {

// Milliseconds between typed keys.
constexpr int keyDelay = 60;

// Gives an invalid QVariant when the query fails or returns no row, which reads as an empty string
// or 0.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

} // namespace

class TestMasterEntry : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<TMyData> m_data;

    // Reads go through TMyData's own connection, the one the screens write through.
    QSqlDatabase db() const { return m_data->myconn(); }

    // The menu item must have a master description, because the result of masterDescription is
    // dereferenced directly.
    std::unique_ptr<TfrmMaster> screen(const char *menuItem)
    {
        return std::make_unique<TfrmMaster>(*masters::masterDescription(QString::fromLatin1(menuItem)), *m_data);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("masterentry"), &error), qPrintable(error));
        QVERIFY2(SchemaInstaller(m_db.connection()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
        m_data = std::make_unique<TMyData>(m_dir.filePath(QStringLiteral("edvora.ini")));
        QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    }

    void cleanupTestCase() { m_data.reset(); }

    // "&Calculate" puts one fee into every class: it says how many change.
    void calculateAsksNamingTheClasses()
    {
        ScriptedPrompter prompter;
        auto classes = screen("mnuClassMaster");
        classes->show();
        QSqlQuery query(db());
        // One class's fee is set to 1 behind the screen, and the screen is then closed and shown
        // again so that it loads the change. The classes then differ, which gives Calculate
        // something to change.
        QVERIFY(query.exec("UPDATE clmast SET MFEE = 1 WHERE CLCODE = (SELECT MIN(CLCODE) FROM clmast)"));
        classes->reject();
        classes->show();
        const QString before = scalar(db(), "SELECT GROUP_CONCAT(MFEE ORDER BY CLCODE) FROM clmast").toString();

        // The first confirmation is answered No, so the click must leave every MFEE as it was.
        prompter.confirmAnswers = {false};
        classes->findChild<QAbstractButton *>(QStringLiteral("btnCalculate"))->click();
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^confirm: Set the monthly fee of \\d+ class(es)? to \\d+\\.\\d\\d\\?$"))
                     .match(prompter.shown.first()).hasMatch(),
                 qPrintable(prompter.shown.first()));
        QCOMPARE(scalar(db(), "SELECT GROUP_CONCAT(MFEE ORDER BY CLCODE) FROM clmast").toString(), before);

        classes->findChild<QAbstractButton *>(QStringLiteral("btnCalculate"))->click(); // Yes
        // After the answer Yes every class has one fee, so a third click finds nothing to change
        // and shows only an information message.
        QCOMPARE(scalar(db(), "SELECT COUNT(DISTINCT MFEE) FROM clmast").toInt(), 1);
        prompter.shown.clear();
        classes->findChild<QAbstractButton *>(QStringLiteral("btnCalculate"))->click();
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("information: Every class already has this monthly fee")});
        classes->reject();
    }

    void rowInUseIsRefusedByName()
    {
        ScriptedPrompter prompter;
        auto categories = screen("mnuCategoryMaster");
        categories->show();
        Dataset *rows = categories->dataset(QStringLiteral("tbCatgrmast"));
        // Picks a category that some student uses and counts its students, so the expected refusal
        // can name both numbers.
        const int used = scalar(db(), "SELECT CATCODE FROM studmast WHERE CATCODE <> 0 LIMIT 1").toInt();
        const int students = scalar(db(), QStringLiteral("SELECT COUNT(*) FROM studmast WHERE CATCODE = %1").arg(used)).toInt();
        QVERIFY(rows->locate(QStringLiteral("CATCODE"), used));
        // Delete first asks for confirmation and then refuses with the number of students; the
        // category row must remain.
        categories->navigator()->trigger(RecordNavigator::Delete);
        const QString description = rows->describeCurrent();
        QCOMPARE(prompter.shown,
                 (QStringList{QStringLiteral("confirm: Delete %1?").arg(description),
                              QStringLiteral("error: Category %1 is used by %2 students and cannot be deleted")
                                  .arg(used)
                                  .arg(students)}));
        QVERIFY(description.startsWith(QStringLiteral("Category %1").arg(used)));
        QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM catgrmast WHERE CATCODE = %1").arg(used)).toInt(), 1);
        categories->reject();
    }

    void keyIsRequiredAndNamed()
    {
        ScriptedPrompter prompter;
        auto departments = screen("mnuDepartmentMaster");
        departments->show();
        departments->findChild<QAbstractButton *>(QStringLiteral("btnNew"))->click();
        auto *name = departments->findChild<QLineEdit *>(QStringLiteral("edtDESCR"));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Library"), {}, keyDelay);
        // Letters do not go into the number.
        auto *code = departments->findChild<QLineEdit *>(QStringLiteral("edtDCode"));
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("ab"), {}, keyDelay);
        QVERIFY(code->text().isEmpty());
        departments->findChild<QAbstractButton *>(QStringLiteral("btnSave"))->click();
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: SlNo is required")});
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM depmast WHERE DESCR = 'Library'").toInt(), 0);
        // Closing with an unsaved new row asks a question; No discards the row and lets the screen
        // close.
        prompter.askAnswers = {Prompter::Answer::No};
        departments->reject();
        QVERIFY(!departments->isVisible());
    }
};

QTEST_MAIN(TestMasterEntry)
#include "tst_masterentry.moc"
