/*
 * Tests AdmissionRegister on its own, against a test database and a settings file in a temporary
 * directory. New registrations take their numbers from a counter in that file, with one key for
 * the general register and one for class XI; the tests set and read that counter directly through
 * AppSettings. initTestCase fills the class, category and subject tables once, and each test
 * empties the registration table it works on before it starts. The exec and scalar helpers put SQL
 * failures into the test output, so they do not pass unnoticed.
 */
#include "TestDatabase.h"

#include "core/Clock.h"
#include "settings/AppSettings.h"
#include "students/logic/admission/AdmissionRegister.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

namespace {

// Logs the statement with the driver's error and returns false, so a failing QVERIFY shows the
// reason.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// Returns the first column of the first row. When the query fails or returns no row, it returns
// the error text in angle brackets instead, so a QCOMPARE fails and shows that text.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<%1>").arg(query.lastError().text());
    return query.value(0);
}

} // namespace

class TestAdmissionRegister : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;
    QSqlDatabase db() const { return m_db.connection(); }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("edvora.ini")); }
    // A fresh AppSettings reads the file on every call, so this sees the value the register last
    // wrote. The default of -99 stands out if the key is missing.
    int counter(RegisterKind kind) const
    {
        return AppSettings(settingsPath())
            .integer(kind == RegisterKind::ClassXI ? SettingKeys::LastAdmissionXIId : SettingKeys::LastAdmissionId, -99);
    }

    // A classCode of -1 leaves the class the register proposes. Any failing step returns false
    // before post is reached.
    static bool addRegistration(AdmissionRegister &reg, const QString &name, int classCode = -1)
    {
        Dataset &rows = reg.registrations();
        if (!rows.insert() || !rows.setValue(QStringLiteral("NAME"), name))
            return false;
        if (classCode >= 0 && !rows.setValue(QStringLiteral("CLCODE"), classCode))
            return false;
        return rows.post();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed default locale keeps formatted values the same on every machine that runs the
        // test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        QVERIFY(m_dir.isValid());
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("students_admissionregister"), &error), qPrintable(error));
        // Class 1's age of 4 is the limit that ageCheckRejectsAndRefreshes tests against.
        QVERIFY(exec(db(), "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR, UPCLASS, age) VALUES "
                           "(1, 'NUR', 'Nursery', 2, 4), (2, 'KG', 'Kindergarten', 3, 5), (11, 'XI', 'Eleventh', 12, 0)"));
        QVERIFY(exec(db(), "INSERT INTO catgrmast (CATCODE, DESCR) VALUES (1, 'General')"));
        QVERIFY(exec(db(), "INSERT INTO admxi_subj (subcode, subdescr, optsubj) VALUES "
                           "('SC1', 'Physics, Chemistry, Mathematics', 'Computer')"));
    }

    // New registrations are numbered from this computer's counter, which
    // moves on when one is saved (not when one is cancelled); each new
    // general registration starts in the class of the last one saved; a
    // number another computer has taken meanwhile moves on to the next free
    // one and the user is told.
    void formNumbers_data()
    {
        QTest::addColumn<int>("kind");
        // Both rows run the same steps, each on its own table and its own counter key.
        QTest::newRow("general register") << int(RegisterKind::General);
        QTest::newRow("class XI register") << int(RegisterKind::ClassXI);
    }
    void formNumbers()
    {
        QFETCH(int, kind);
        const auto registerKind = RegisterKind(kind);
        const bool xi = registerKind == RegisterKind::ClassXI;
        const QString table = AdmissionRegister::tableName(registerKind);
        QVERIFY(exec(db(), "DELETE FROM " + table));
        // With the counter at 41, the first save below takes 41 and leaves the counter at 42.
        QVERIFY(AppSettings(settingsPath())
                    .setInteger(xi ? SettingKeys::LastAdmissionXIId : SettingKeys::LastAdmissionId, 41));

        AdmissionRegister reg(db(), registerKind, settingsPath());
        QStringList notices;
        reg.onNotice = [&](const QString &message) { notices << message; };
        QString error;
        QVERIFY2(reg.open(&error), qPrintable(error));
        Dataset &rows = reg.registrations();

        QVERIFY(addRegistration(reg, QStringLiteral("First"), xi ? -1 : 2));
        QCOMPARE(counter(registerKind), 42);
        QVERIFY(rows.insert());
        QCOMPARE(rows.value("STUDID").toInt(), 42);
        // A new row starts with category 0 and religion Hindu.
        QCOMPARE(rows.value("CATCODE").toInt(), 0);
        QCOMPARE(rows.value("RELIGION").toString(), QStringLiteral("Hindu"));
        if (!xi)
            QCOMPARE(rows.value("CLCODE").toInt(), 2); // carried from the last save
        // Cancelling the proposed 42 leaves the counter where it was.
        rows.cancel();
        QCOMPARE(counter(registerKind), 42);

        // Another computer saves 42 and 43 while this one proposes 42.
        QVERIFY(rows.insert());
        QCOMPARE(rows.value("STUDID").toInt(), 42);
        // Rows 42 and 43 appear behind the register's back while this row still holds 42.
        QVERIFY(exec(db(), QStringLiteral("INSERT INTO %1 (STUDID, NAME) VALUES (42, 'Elsewhere'), (43, 'Elsewhere')")
                               .arg(table)));
        QVERIFY(rows.setValue("NAME", QStringLiteral("Second")));
        // On save, 42 and 43 are found taken, so the row gets 44, the first free number. A single
        // notice names both numbers, and the counter moves to 45.
        QVERIFY2(rows.post(), qPrintable(rows.lastError()));
        QCOMPARE(rows.value("STUDID").toInt(), 44);
        QCOMPARE(notices, QStringList{AdmissionRegister::numberTakenMessage(42, 44)});
        QCOMPARE(counter(registerKind), 45);
        QCOMPARE(scalar(db(), QStringLiteral("SELECT GROUP_CONCAT(NAME ORDER BY STUDID) FROM %1").arg(table)),
                 QVariant(QStringLiteral("First,Elsewhere,Elsewhere,Second")));
        // Only the general register is checked for NOTERMS: its registration 41 was saved with -1.
        if (!xi)
            QCOMPARE(scalar(db(), "SELECT NOTERMS FROM adm_studmast WHERE STUDID = 41"), QVariant(-1));

        // The counter itself behind the register (another computer's numbers):
        // New already proposes the next free number.
        QVERIFY(AppSettings(settingsPath())
                    .setInteger(xi ? SettingKeys::LastAdmissionXIId : SettingKeys::LastAdmissionId, 41));
        notices.clear();
        QVERIFY(rows.insert());
        // Numbers 41 to 44 are taken, so New already proposes 45 and gives its notice at that
        // point rather than on save.
        QCOMPARE(rows.value("STUDID").toInt(), 45);
        QCOMPARE(notices, QStringList{AdmissionRegister::numberTakenMessage(41, 45)});
        rows.cancel();
        reg.close();
    }

    // "-->" converts the final registration number first: nothing that is
    // not a whole number reaches the routine. A real number makes the
    // student; the routine's own refusal comes back as it is.
    void transferToStudents()
    {
        QVERIFY(exec(db(), "DELETE FROM adm_studmast"));
        QVERIFY(exec(db(), "INSERT INTO adm_studmast (STUDID, ADMNO, NAME, CLCODE, CATCODE) VALUES "
                           "(1, '9101', 'Asha Verma', 2, 0), (2, NULL, 'No Number', 2, 0)"));
        AdmissionRegister reg(db(), RegisterKind::General, settingsPath());
        const QVariant before = scalar(db(), "SELECT COUNT(*) FROM studmast");
        // The empty string, a string of blanks and "91A" are each refused with a message quoting
        // the input, and no student is added.
        for (const QString &bad : {QString(), QStringLiteral("  "), QStringLiteral("91A")}) {
            QString error;
            QVERIFY(!reg.transfer(bad, &error));
            QCOMPARE(error, QStringLiteral("'%1' is not a valid integer value").arg(bad));
        }
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM studmast"), before);

        QString error;
        QVERIFY2(reg.transfer(QStringLiteral("9101"), &error), qPrintable(error));
        QCOMPARE(scalar(db(), "SELECT CONCAT(NAME, '/', CLCODE) FROM studmast WHERE ADMNO = '9101'"),
                 QVariant(QStringLiteral("Asha Verma/2")));
        // The same number cannot be transferred twice.
        QVERIFY(!reg.transfer(QStringLiteral("9101"), &error));
        QVERIFY2(error.contains(QStringLiteral("already been transferred")), qPrintable(error));
    }

    // The age check marks over-age applicants rejected, and the register on
    // screen shows it at once.
    void ageCheckRejectsAndRefreshes()
    {
        QVERIFY(exec(db(), "DELETE FROM adm_studmast"));
        QVERIFY(exec(db(), "INSERT INTO adm_studmast (STUDID, NAME, CLCODE, DOB, CATCODE) VALUES "
                           "(1, 'Too Old', 1, '2019-01-10', 0), (2, 'Just Right', 1, '2021-06-01', 0)"));
        AdmissionRegister reg(db(), RegisterKind::General, settingsPath());
        QString error;
        QVERIFY(reg.open(&error));
        // With a cut-off of 2025-03-31, the child born 2019-01-10 is 6, which is over class 1's
        // age of 4, so that child is rejected. The child born 2021-06-01 is 3 and stays.
        QVERIFY(reg.ageCheck(QDate(2025, 3, 31), &error));
        QVERIFY(reg.locateRegistration(1));
        QCOMPARE(reg.registrations().value("rejected").toInt(), 1);
        QVERIFY(reg.registrations().value("rej_reason").toString().startsWith(QStringLiteral("Over age")));
        QVERIFY(reg.locateRegistration(2));
        QCOMPARE(reg.registrations().value("rejected").toInt(), 0);
        // An invalid date is refused, with a message about the cut-off.
        QVERIFY(!reg.ageCheck(QDate(), &error));
        QVERIFY(error.contains(QStringLiteral("cut-off")));
        reg.close();
    }

    // The class XI register shows the chosen group's subjects; a code that
    // is not among the groups shows nothing. Selected candidates show the
    // names of their registrations, also of one saved after opening.
    void subjectOptionAndSelectedNames()
    {
        QVERIFY(exec(db(), "DELETE FROM adm_studmastxi"));
        QVERIFY(exec(db(), "DELETE FROM edvora_admfinalxi"));
        // Student 9 is marked selected before any registration with that number exists.
        QVERIFY(exec(db(), "INSERT INTO edvora_admfinalxi (studid) VALUES (1), (9)"));
        QVERIFY(exec(db(), "INSERT INTO adm_studmastxi (STUDID, NAME, adm_subcode) VALUES "
                           "(1, 'Known', 'SC1'), (2, 'Unknown', 'ZZ9')"));
        AdmissionRegister reg(db(), RegisterKind::ClassXI, settingsPath());
        QString error;
        QVERIFY(reg.open(&error));
        QVERIFY(reg.locateRegistration(1));
        // The text joins the group's description and its optional subject as "description
        // (optional: subject)".
        QCOMPARE(reg.subjectOptionText(), QStringLiteral("Physics, Chemistry, Mathematics (optional: Computer)"));
        QVERIFY(reg.locateRegistration(2));
        // ZZ9 has no row in admxi_subj, so the text is empty.
        QCOMPARE(reg.subjectOptionText(), QString());

        Dataset &selected = reg.selected();
        QCOMPARE(selected.valueAt(0, "NAME").toString(), QStringLiteral("Known"));
        QVERIFY(selected.valueAt(1, "NAME").isNull());
        // With the counter at 9, the new registration gets number 9, and the selected list shows
        // its name without being reopened.
        QVERIFY(AppSettings(settingsPath()).setInteger(SettingKeys::LastAdmissionXIId, 9));
        QVERIFY(addRegistration(reg, QStringLiteral("Late Comer")));
        QCOMPARE(selected.valueAt(1, "NAME").toString(), QStringLiteral("Late Comer"));
        reg.close();
    }
};

QTEST_GUILESS_MAIN(TestAdmissionRegister)
#include "tst_admissionregister.moc"
