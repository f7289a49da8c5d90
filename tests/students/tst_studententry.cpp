// The student profile as a clerk types into it: a blank student is not
// saved, a student with fee history is not deleted, the student number reads
// "####/##", the photograph has a button, phone fields take phone numbers,
// and a future date of birth is refused once.

#include "TestDatabase.h"

#include "core/Clock.h"
#include "db/SchemaInstaller.h"
#include "module/TMyData.h"
#include "students/ui/studmast/TfrmStudMast.h"
#include "widgets/LookupCombo.h"
#include "widgets/PictureBox.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace edvora;

namespace {

// Milliseconds between typed keys and before the mouse click, and also the wait given to the
// deferred date refusal. QtTest waits this long before each event, so the event loop runs between
// keystrokes.
constexpr int keyDelay = 60;

// Returns the first column of the first row, or an invalid QVariant when the query fails or
// returns no rows. Through toInt() a failed count therefore reads as 0.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// Finds a descendant widget of type T by object name. A missing control stops the whole run with
// qFatal, so no test ever goes on with a null pointer.
template <typename T>
T *child(QWidget &screen, const char *name)
{
    T *found = screen.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Focus is given first, so that moving away from the field later changes focus the way a clerk's
// click or Tab would.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text, {}, keyDelay);
}

} // namespace

// Drives TfrmStudMast through its widgets against a demo database. In each slot, ScriptedPrompter
// records every message the screen shows and hands back scripted answers.
class TestStudentEntry : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    // Made the current folder for the run, so house.txt and edvora.ini are written inside it.
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    std::unique_ptr<TMyData> m_data;
    // Reads through the data module's own connection, so counts see what the screen wrote.
    QSqlDatabase db() const { return m_data->myconn(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the locale so that dates and numbers in the fields do not depend on the machine
        // running the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        m_oldCurrent = QDir::currentPath();
        // house.txt is written only after the switch, so it lands in the temporary folder.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QFile houses(QStringLiteral("house.txt"));
        QVERIFY(houses.open(QIODevice::WriteOnly));
        houses.write("Red House\r\nBlue House\r\n");
        houses.close();
        QString error;
        QVERIFY2(m_db.create(QStringLiteral("studententry"), &error), qPrintable(error));
        // Loads the demo school. The delete test needs one of its students with two or more
        // receipts.
        QVERIFY2(SchemaInstaller(m_db.connection()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
        m_data = std::make_unique<TMyData>(m_dir.filePath(QStringLiteral("edvora.ini")));
        QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        // The data module is destroyed before the old folder is restored.
        m_data.reset();
        QDir::setCurrent(m_oldCurrent);
    }

    void blankStudentIsNotSaved()
    {
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        // Taken before New, so the checks below can show that no row was inserted.
        const int before = scalar(db(), "SELECT COUNT(*) FROM studmast").toInt();
        child<QToolButton>(screen, "btnNew")->click();
        child<QToolButton>(screen, "btnSave")->click();
        // The first Save reports only the first missing field, the name.
        QCOMPARE(prompter.shown.join('|'), QStringLiteral("error: Name is required"));
        typeInto(child<QLineEdit>(screen, "edtName"), QStringLiteral("Asha Verma"));
        child<QToolButton>(screen, "btnSave")->click();
        // With a name typed, the next missing field, the class, is reported. Nothing is written
        // and the record stays in edit mode.
        QCOMPARE(prompter.lastMessage(), QStringLiteral("error: Class is required"));
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM studmast").toInt(), before);
        QVERIFY(m_data->datasets().studmast().isEditing());

        // Closing asks; No drops the new student.
        prompter.shown.clear();
        prompter.askAnswers = {Prompter::Answer::No};
        screen.reject();
        QCOMPARE(prompter.shown.size(), 1);
        // Only the start and end of the question are fixed; the text between them is not checked.
        QVERIFY2(prompter.shown.first().startsWith(QStringLiteral("ask: Save changes to Student ")),
                 qPrintable(prompter.shown.first()));
        QVERIFY(prompter.shown.first().endsWith(QStringLiteral(" Asha Verma?")));
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM studmast").toInt(), before);
    }

    void studentWithFeeHistoryIsNotDeleted()
    {
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        // Picking a number of 100 or more gives at least three digits, so the split below always
        // leaves digits before the slash.
        const int student = scalar(db(), "SELECT STUDID FROM fee WHERE STUDID >= 100 GROUP BY STUDID HAVING COUNT(*) >= 2 LIMIT 1").toInt();
        const int receipts = scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee WHERE STUDID = %1").arg(student)).toInt();
        Dataset &students = m_data->datasets().studmast();
        QVERIFY(students.locate(QStringLiteral("STUDID"), student));
        const QString name = students.value(QStringLiteral("NAME")).toString();

        // The number reads as the office writes it.
        const QString digits = QString::number(student);
        // For example, student 1234 must read "12/34": everything except the last two digits, a
        // slash, then the last two.
        QCOMPARE(child<QLineEdit>(screen, "edtStudId")->text(), digits.left(digits.size() - 2) + '/' + digits.right(2));

        child<RecordNavigator>(screen, "navStudents")->trigger(RecordNavigator::Delete);
        // The confirmation comes first and the refusal second. The refusal must give the receipt
        // count counted above, and both tables keep their rows.
        QCOMPARE(prompter.shown.value(0), QStringLiteral("confirm: Delete Student %1 %2?").arg(student).arg(name));
        QVERIFY2(prompter.shown.value(1).startsWith(QStringLiteral("error: Student %1 has %2 receipts").arg(student).arg(receipts)),
                 qPrintable(prompter.shown.value(1)));
        QVERIFY(prompter.shown.value(1).endsWith(QStringLiteral("; record a transfer certificate instead")));
        QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM studmast WHERE STUDID = %1").arg(student)).toInt(), 1);
        QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM fee WHERE STUDID = %1").arg(student)).toInt(), receipts);
        screen.reject();
    }

    void photoButtonAndPhoneField()
    {
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        // The window must be mapped before visibility is checked and the button clicked.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *load = child<QToolButton>(screen, "imgPhotoLoad");
        QVERIFY(load->isVisible());
        load->click();
        QCOMPARE(prompter.shown.join('|').left(11), QStringLiteral("open file: "));

        auto *mobile = child<QLineEdit>(screen, "edtMobile");
        mobile->selectAll();
        // Characters that are not allowed are dropped as typed: "+91 98x7a6" keeps "+91 9876", and
        // the roll number keeps only digits, so "1b2" becomes "12".
        typeInto(mobile, QStringLiteral("+91 98x7a6"));
        QCOMPARE(mobile->text(), QStringLiteral("+91 9876"));
        auto *rollNo = child<QLineEdit>(screen, "edtRollNo");
        rollNo->selectAll();
        typeInto(rollNo, QStringLiteral("1b2"));
        QCOMPARE(rollNo->text(), QStringLiteral("12"));
        // Answers No to the save question in case the typing left the record changed.
        prompter.askAnswers = {Prompter::Answer::No};
        screen.reject();
    }

    // A future date of birth is refused once, and the click that left the
    // field still reaches its button.
    void futureBirthDateRefusedOnce()
    {
        // Today is pinned to 5 Dec 2026, so a typed year of 2030 lies in the future.
        ScopedClock clock(QDate(2026, 12, 5));
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *dob = child<QDateEdit>(screen, "dtpDob");
        const QDate before = dob->date();
        dob->setFocus();
        // With the year section selected, "2030" replaces only the year.
        dob->setSelectedSection(QDateTimeEdit::YearSection);
        typeInto(dob, QStringLiteral("2030"));
        // Leaving by a click on another field: the click gets there, and the
        // refusal is said once, after it.
        auto *name = child<QLineEdit>(screen, "edtName");
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(5, 5), keyDelay);
        QVERIFY(name->hasFocus());
        // Just after the click, focus has reached the name field and no refusal has been shown
        // yet.
        QVERIFY(prompter.shown.isEmpty());
        // One keyDelay lets the deferred refusal run; it must appear exactly once and put the old
        // date back.
        QTest::qWait(keyDelay);
        QCOMPARE(prompter.shown.join('|'), QStringLiteral("error: Invalid Value for date"));
        QCOMPARE(dob->date(), before);
        prompter.askAnswers = {Prompter::Answer::No};
        screen.reject();
    }
};

QTEST_MAIN(TestStudentEntry)
#include "tst_studententry.moc"
