/*
 * Exercises TfrmStudMast and its StudentProfile against a demo school extended with four search
 * fixture students. Each slot opens a fresh screen with a ScriptedPrompter that records messages
 * and supplies scripted answers to questions and confirmations. initTestCase makes a temporary
 * folder current, writes house.txt there, installs the demo schema, inserts the fixture by SQL and
 * then connects TMyData with its settings file in the same folder. Checks read back through the
 * test database's own connection and through AppSettings, so they see only what the screen
 * committed. All slots share one database, so changes such as student 20's terms remain for later
 * slots.
 */
#include "AuditRows.h"
#include "TestDatabase.h"

#include "core/Clock.h"
#include "db/SchemaInstaller.h"
#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "settings/AppSettings.h"
#include "students/logic/studmast/StudentProfile.h"
#include "students/ui/studmast/TfrmStudMast.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/PictureBox.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace edvora;

namespace {

// Binds values positionally in list order. On failure it returns the text "<error>", so a
// mismatching QCOMPARE shows the SQL error instead of an empty value.
QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return QStringLiteral("<%1>").arg(query.lastError().text());
    return query.value(0);
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A 24×32 dark green image encoded as PNG. The document test compares the stored scan byte for
// byte against a fresh call.
QByteArray pngPicture()
{
    QImage image(24, 32, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Students of the search fixture, beside the demo school's (whose admission
// numbers are 1001 ... and whose names hold no "QQZED").
struct Fixture {
    int id;
    const char *admNo;
    const char *name;
};
// "q12" equals only Q12 but is part of Q12, Q123 and XQ12. "qqzed", in any case, is part of the
// first three names and equals none of them. Delta matches neither search.
const Fixture searchFixture[] = {
    {9001, "Q12", "Qqzed Alpha"},
    {9002, "Q123", "Beta Qqzed"},
    {9003, "XQ12", "Gamma qqzed"},
    {9004, "Z9", "Delta"},
};

} // namespace

class TestStudMast : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    std::unique_ptr<TMyData> m_data;

    // Unlike the data module's connection, this reads the database directly through the test's own
    // connection.
    QSqlDatabase db() const { return m_db.connection(); }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("edvora.ini")); }
    // Reads the stored last student number; -99 stands for a missing key, so an absent setting
    // cannot pass as a real number.
    int counter() const { return AppSettings(settingsPath()).integer(SettingKeys::LastStudentId, -99); }

    static Dataset &students(TfrmStudMast &screen) { return screen.profile().students(); }
    static void show(TfrmStudMast &screen, int studentId)
    {
        // QVERIFY inside a helper returns only from the helper, so a failed move does not stop the
        // calling slot.
        QVERIFY(screen.profile().locateStudent(studentId));
    }
    template <typename T>
    static T *child(TfrmStudMast &screen, const char *name)
    {
        // Unlike the first test file's helper, this one only warns and returns null for a missing
        // control.
        T *found = screen.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no control %s", name);
        return found;
    }
    static QAbstractButton *studentButton(TfrmStudMast &screen, RecordNavigator::Button which)
    {
        return child<RecordNavigator>(screen, "navStudents")->button(which);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        QVERIFY(m_dir.isValid());
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(writeFile(QStringLiteral("house.txt"), "Red House\r\nBlue House\r\n"));

        QString error;
        QVERIFY2(m_db.create(QStringLiteral("students_studmast"), &error), qPrintable(error));
        QVERIFY2(SchemaInstaller(db()).runFolder(QStringLiteral("demo"), &error), qPrintable(error));
        QSqlQuery query(db());
        for (const Fixture &student : searchFixture) {
            // Fixture students get only a number, admission number, name and class 5; every other
            // column keeps its table default.
            query.prepare(QStringLiteral("INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE) VALUES (?, ?, ?, 5)"));
            query.addBindValue(student.id);
            query.addBindValue(QString::fromLatin1(student.admNo));
            query.addBindValue(QString::fromLatin1(student.name));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }

        m_data = std::make_unique<TMyData>(settingsPath());
        QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        m_data.reset();
        QDir::setCurrent(m_oldCurrent);
    }

    // New takes the number from this computer's counter; the counter moves
    // on, and the student starts with -1 terms paid, only when the student is
    // saved. Cancelling or editing an existing student leaves it alone.
    void newStudentNumberedFromCounterOnSave()
    {
        // The counter is set before the screen opens. New shows 5001 but does not advance the
        // counter.
        QVERIFY(AppSettings(settingsPath()).setInteger(SettingKeys::LastStudentId, 5001));
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        // Opening holds the Main claim on the data module; reject releases it, as checked at the
        // end of this slot.
        QVERIFY(m_data->isClaimed(TMyData::Claim::Main));
        auto *insert = child<QToolButton>(screen, "btnNew");
        auto *save = child<QToolButton>(screen, "btnSave");
        QVERIFY(insert->isEnabled() && !save->isEnabled());

        insert->click();
        // 5001 shows as "50/01": all digits but the last two, a slash, then the last two.
        QCOMPARE(child<QLineEdit>(screen, "edtStudId")->text(), QStringLiteral("50/01")); // "####/##"
        QVERIFY(!insert->isEnabled() && save->isEnabled());
        QCOMPARE(counter(), 5001);
        QTest::keyClicks(child<QLineEdit>(screen, "edtName"), QStringLiteral("Ira Newcomer"));
        QTest::keyClicks(child<QLineEdit>(screen, "edtSection"), QStringLiteral("b"));
        auto *currentClass = child<LookupCombo>(screen, "cmbClass"); // name and class are required
        currentClass->setCurrentIndex(currentClass->items().indexOfKey(5));
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand for the screen to take the class.
        Q_EMIT currentClass->activated(currentClass->currentIndex());
        save->click();
        QCOMPARE(prompter.shown, QStringList());
        QCOMPARE(counter(), 5002);
        // The section typed as "b" is stored as "B", and a saved new student starts with NOTERMS
        // -1.
        QCOMPARE(scalar(db(), "SELECT CONCAT(NAME, '/', SECTION, '/', NOTERMS) FROM studmast WHERE STUDID = 5001"),
                 QVariant(QStringLiteral("Ira Newcomer/B/-1")));
        QVERIFY(insert->isEnabled() && !save->isEnabled());

        // A second new student, abandoned: no number is used up.
        insert->click();
        QCOMPARE(child<QLineEdit>(screen, "edtStudId")->text(), QStringLiteral("50/02"));
        // Cancelling the unsaved new student leaves the counter at 5002.
        studentButton(screen, RecordNavigator::Cancel)->click();
        QCOMPARE(counter(), 5002);

        // An existing student edited and saved keeps his terms and the counter.
        show(screen, 10);
        const QVariant terms = scalar(db(), "SELECT NOTERMS FROM studmast WHERE STUDID = 10");
        // Typing into the name puts student 10 into edit mode, so Save writes an existing row.
        QTest::keyClicks(child<QLineEdit>(screen, "edtName"), QStringLiteral("x"));
        save->click();
        QCOMPARE(counter(), 5002);
        QCOMPARE(scalar(db(), "SELECT NOTERMS FROM studmast WHERE STUDID = 10"), terms);

        screen.reject();
        QVERIFY(!m_data->isClaimed(TMyData::Claim::Main));
        // Closing releases the claim and closes the students dataset.
        QVERIFY(!students(screen).isActive());
    }

    // A date of birth after today is refused and the old one stays; an
    // accepted one shows its age at once.
    void futureDateOfBirthRefused()
    {
        // Today is pinned to 1 Dec 2026, so 2 Dec is one day in the future.
        ScopedClock clock(QDate(2026, 12, 1));
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        show(screen, 15);
        const QDate before = students(screen).value("DOB").toDate();
        QVERIFY(before.isValid());
        auto *dob = child<QDateEdit>(screen, "dtpDob");

        dob->setDate(QDate(2026, 12, 2));
        QCOMPARE(prompter.shown, QStringList{"error: Invalid Value for date"});
        QCOMPARE(students(screen).value("DOB").toDate(), before);
        QCOMPARE(dob->date(), before);

        // 380 days before 1 Dec 2026 is 16 Nov 2025. One year reaches 16 Nov 2026 and 15 more days
        // reach 1 Dec, hence "1 Yrs 0 Mn 15 Days", with no new message.
        dob->setDate(QDate(2026, 12, 1).addDays(-380));
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(child<QLineEdit>(screen, "edtAge")->text(), QStringLiteral("1 Yrs 0 Mn 15 Days"));
        // Cancel drops the accepted date, so the stored DOB is unchanged.
        studentButton(screen, RecordNavigator::Cancel)->click();
        QCOMPARE(scalar(db(), "SELECT DOB FROM studmast WHERE STUDID = 15").toDate(), before);
        screen.reject();
    }

    // Each Find moves the profile to the next match in student-number order,
    // then says so when there are no more and starts over on the next press.
    void findSteppingThroughMatches_data()
    {
        QTest::addColumn<QString>("lookFor");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<QString>("ending");

        // "=" matching is case-insensitive but covers the whole value, so "q12" finds Q12 alone.
        QTest::newRow("= is the whole admission number") << "rbLookFor1" << "=" << "q12" << QList<int>{9001}
                                                         << "No more matches";
        QTest::newRow("Like is any part of it") << "rbLookFor1" << "Like" << "q12" << QList<int>{9001, 9002, 9003}
                                                << "No more matches";
        QTest::newRow("Like on names") << "rbLookFor2" << "Like" << "QQZED" << QList<int>{9001, 9002, 9003}
                                       << "No more matches";
        // "=" on names finds nothing because each fixture name holds qqzed as only part of the
        // name.
        QTest::newRow("= on names finds no part") << "rbLookFor2" << "=" << "qqzed" << QList<int>{} << "Not found";
        // With an empty search box the first press only asks for text, and the record does not
        // move.
        QTest::newRow("nothing typed") << "rbLookFor2" << "Like" << "" << QList<int>{} << "Enter search string!";
    }
    void findSteppingThroughMatches()
    {
        QFETCH(QString, lookFor);
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QList<int>, found);
        QFETCH(QString, ending);

        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        QVERIFY(child<QRadioButton>(screen, "rbLookFor1")->isChecked()); // every opening starts on "Admn. No."
        child<QRadioButton>(screen, lookFor.toLatin1())->click();
        const QString column = lookFor == "rbLookFor1" ? "AdmNo" : "Name";
        // Clicking a radio button stores the choice in the profile at once.
        QCOMPARE(screen.profile().storedLookFor(), column);
        child<QComboBox>(screen, "cmbOperator")->setCurrentText(op);
        auto *search = child<QLineEdit>(screen, "edtSearch");
        auto *find = child<QPushButton>(screen, "btnSearch");

        // Each round presses Find up to ten times and stops at the first message. Only presses
        // that give no message record the student reached.
        for (int round = 0; round < 2; ++round) {
            QTest::keyClicks(search, text);
            QList<int> visited;
            for (int press = 0; press < 10 && prompter.shown.isEmpty(); ++press) {
                find->click();
                if (prompter.shown.isEmpty())
                    visited << students(screen).value("STUDID").toInt();
            }
            QCOMPARE(visited, found);
            QCOMPARE(prompter.shown, QStringList{"information: " + ending});
            // Once a search with text ends, the box is cleared. clear() below empties it for the
            // empty-text row too, so the second round types afresh.
            if (!text.isEmpty())
                QCOMPARE(search->text(), QString());
            prompter.shown.clear();
            search->clear();
        }
        screen.reject();

        // The next opening looks by admission number again, for every screen.
        screen.show();
        QVERIFY(child<QRadioButton>(screen, "rbLookFor1")->isChecked());
        QCOMPARE(screen.profile().storedLookFor(), QStringLiteral("AdmNo"));
        screen.reject();
    }

    // The house list is read from the working folder at each opening; a
    // missing file is reported and leaves the list empty, and refilling the
    // list never changes the student's own house.
    void houseListReadAtEachOpening()
    {
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        // The combo is looked up before the first show, so the same widget is seen being refilled
        // at each opening.
        auto *house = child<QComboBox>(screen, "cmbHouse");
        auto houses = [house] {
            QStringList names;
            for (int i = 0; i < house->count(); ++i)
                names << house->itemText(i);
            return names;
        };
        auto *save = child<QToolButton>(screen, "btnSave");

        screen.show();
        QCOMPARE(houses(), (QStringList{"Red House", "Blue House"}));
        screen.reject();

        // Line feeds only, with a blank line that must be skipped.
        QVERIFY(writeFile(QStringLiteral("house.txt"), "Tagore\nRaman\n\nAshoka\n"));
        screen.show();
        QCOMPARE(houses(), (QStringList{"Tagore", "Raman", "Ashoka"}));
        // Refilling the list does not mark the record changed, so Save stays disabled.
        QVERIFY(!save->isEnabled());
        // The shown house is the stored one, here and after moving to student 40.
        QCOMPARE(house->currentText(), students(screen).value("HOUSE").toString());
        show(screen, 40);
        QCOMPARE(house->currentText(), students(screen).value("HOUSE").toString());
        screen.reject();

        QVERIFY(QFile::remove(QStringLiteral("house.txt")));
        screen.show();
        QCOMPARE(houses(), QStringList());
        // A missing file gives exactly one error naming house.txt. The list is left empty, Save
        // stays disabled and the search still starts on admission number.
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.shown.first().startsWith("error: ") && prompter.shown.first().contains("house.txt"),
                 qPrintable(prompter.shown.first()));
        QVERIFY(!save->isEnabled());
        QVERIFY(child<QRadioButton>(screen, "rbLookFor1")->isChecked());
        screen.reject();
        // The file is put back for any later slot.
        QVERIFY(writeFile(QStringLiteral("house.txt"), "Red House\r\nBlue House\r\n"));
    }

    // The reset asks first and then saves exactly the number in the box.
    void resetNumberOfTerms()
    {
        // Student 20 starts with 5 terms and the trail is emptied, so only resets made here are
        // counted.
        QSqlQuery(db()).exec("UPDATE studmast SET NOTERMS = 5 WHERE STUDID = 20");
        QSqlQuery(db()).exec("TRUNCATE TABLE edvora_audit");
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        show(screen, 20);
        auto *box = child<QSpinBox>(screen, "spnTerms");
        auto *reset = child<QPushButton>(screen, "btnResetTerms");
        // The box starts at 0 whatever the stored count is.
        QCOMPARE(box->value(), 0);

        struct Step {
            int box;
            bool answer;
            int stored;
        };
        // Steps: No keeps 5; Yes with 0 stores 0; Yes with 7 stores 7. After each step the
        // students dataset is left out of edit mode.
        const Step steps[] = {{0, false, 5}, {0, true, 0}, {7, true, 7}};
        for (const Step &step : steps) {
            box->setValue(step.box);
            prompter.confirmAnswers = {step.answer};
            reset->click();
            QCOMPARE(prompter.lastMessage(), QStringLiteral("confirm: Wish to reset term "));
            QCOMPARE(scalar(db(), "SELECT NOTERMS FROM studmast WHERE STUDID = 20").toInt(), step.stored);
            QVERIFY(!students(screen).isEditing());
        }
        // Each reset made is on the trail with the count before and after.
        const QVector<AuditRow> trail = auditRows(db(), QStringLiteral("student-terms"));
        // Only the two confirmed resets are on the trail; the second moved student 20 from 0 to 7.
        QCOMPARE(trail.size(), 2);
        QCOMPARE(trail.at(1).subject, QStringLiteral("20"));
        QCOMPARE(trail.at(1).before.value(QStringLiteral("NOTERMS")).toInt(), 0);
        QCOMPARE(trail.at(1).after.value(QStringLiteral("NOTERMS")).toInt(), 7);

        // A reset the trail cannot record is not made.
        QVERIFY(QSqlQuery(db()).exec("CREATE TRIGGER audit_refused BEFORE INSERT ON edvora_audit FOR EACH ROW "
                                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'trail refused'"));
        box->setValue(2);
        prompter.confirmAnswers = {true};
        reset->click();
        QVERIFY(QSqlQuery(db()).exec("DROP TRIGGER audit_refused"));
        QCOMPARE(scalar(db(), "SELECT NOTERMS FROM studmast WHERE STUDID = 20").toInt(), 7);
        // The trail still holds two rows, the stored count stays 7 and the trigger's message
        // reaches the prompter.
        QCOMPARE(auditRows(db()).size(), 2);
        QVERIFY(prompter.lastMessage().contains(QStringLiteral("trail refused")));
        // Cancels any edit the refused reset left open before closing.
        students(screen).cancel();
        screen.reject();
    }

    // A document added on the last tab belongs to the student on screen, with
    // its scan; the list follows the student.
    void documentsFollowTheStudent()
    {
        const QString scanPath = m_dir.filePath(QStringLiteral("scan.png"));
        QVERIFY(writeFile(scanPath, pngPicture()));
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        Dataset &documents = screen.profile().documents();
        auto *grid = child<DataGrid>(screen, "grdDocuments");
        auto *scan = child<PictureBox>(screen, "imgScanCopy");
        // Counts the stud_docs rows stored for one student.
        const auto stored = [this](int student) {
            return scalar(db(), "SELECT COUNT(*) FROM stud_docs WHERE studid = ?", {student}).toInt();
        };

        show(screen, 30);
        const int before = stored(30);
        QCOMPARE(grid->model()->rowCount(), before);
        auto *navigator = child<RecordNavigator>(screen, "navDocuments");
        navigator->button(RecordNavigator::Insert)->click();
        // The document code is set on the dataset directly; its description, "Medical
        // certificate", is checked after returning to the student.
        QVERIFY(documents.setValue("doc_code", 7));
        QVERIFY(scan->loadFile(scanPath));
        navigator->button(RecordNavigator::Post)->click();
        QCOMPARE(prompter.shown, QStringList());
        QCOMPARE(stored(30), before + 1);
        // The stored scan must be exactly the PNG bytes of the file.
        QCOMPARE(scalar(db(), "SELECT scan_copy FROM stud_docs WHERE studid = 30 AND doc_code = 7").toByteArray(),
                 pngPicture());

        // Moving to another student lists only that student's documents and empties the scan
        // picture.
        show(screen, 31);
        QCOMPARE(grid->model()->rowCount(), stored(31));
        QVERIFY(scan->image().isNull());
        show(screen, 30);
        QVERIFY(documents.locate("doc_code", 7));
        QCOMPARE(documents.value("doc_descr").toString(), QStringLiteral("Medical certificate"));
        // Back on student 30, locating code 7 shows its 24×32 scan again.
        QCOMPARE(scan->image().size(), QSize(24, 32));
        screen.reject();
    }

    // The printouts and the form preview work on the student on screen.
    void commandsOnTheStudentOnScreen()
    {
        ScriptedPrompter prompter;
        TfrmStudMast screen(*m_data);
        screen.show();
        show(screen, 25);

        // The date a student stopped attending is open only while NSO is ticked.
        auto *nso = child<QCheckBox>(screen, "chkNso");
        auto *nsoDate = child<QDateEdit>(screen, "dtpNsoDt");
        QVERIFY(!nso->isChecked() && !nsoDate->isEnabled());
        // Student 98 is ticked, so its date field is open.
        show(screen, 98); // the demo school's NSO student
        QVERIFY(nso->isChecked() && nsoDate->isEnabled());
        show(screen, 25);
        QVERIFY(!nsoDate->isEnabled());
        nso->click();
        QVERIFY(nsoDate->isEnabled());
        // Cancel undoes the tick and closes the date field again.
        studentButton(screen, RecordNavigator::Cancel)->click();
        QVERIFY(!nso->isChecked() && !nsoDate->isEnabled());

        // The form preview needs a file name.
        QSqlQuery(db()).exec("UPDATE studmast SET PATH = NULL WHERE STUDID = 25");
        students(screen).refresh();
        child<QPushButton>(screen, "btnPreviewContents")->click();
        QCOMPARE(prompter.shown, QStringList{"information: Invalid file name"});

        // The report card is handed the student once a handler is there.
        auto *reportCard = child<QPushButton>(screen, "btnReportCard");
        // The button stays disabled until a handler is set.
        QVERIFY(!reportCard->isEnabled());
        QList<ReportCardRequest> requests;
        screen.setReportCardHandler([&requests](const ReportCardRequest &request) { requests << request; });
        QVERIFY(reportCard->isEnabled());
        reportCard->click();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].caller, QStringLiteral("frmStud"));
        // The class is passed as the class code in text, and the student as the student number.
        QCOMPARE(requests[0].classText, students(screen).value("CLCODE").toString());
        QCOMPARE(requests[0].studentText, QStringLiteral("25"));

        // The duration certificate prints this student alone.
        QVERIFY(writeFile(QStringLiteral("frxDurCurr.fr3"),
                          "page size=A4 orientation=portrait margins=10\n"
                          "band data name=student dataset=frxDBstudmast height=10\n"
                          "  text x=0 y=0 w=190 h=8 | {{Name}} / {{stClDesc}} / {{ADMNO}}\n"));
        PageReport report;
        QVERIFY(screen.profile().setUpDurationCertificate(report));
        const auto prepared = report.prepare();
        QVERIFY2(prepared, qPrintable(report.error()));
        QStringList texts;
        for (const auto &page : prepared->pages)
            for (const PageItem &item : page)
                if (!item.text.isEmpty())
                    texts << item.text;
        QCOMPARE(texts, QStringList{QStringLiteral("%1 / %2 / %3")
                                        .arg(students(screen).value("NAME").toString(),
                                             students(screen).value("stClDesc").toString(),
                                             students(screen).value("ADMNO").toString())});
        // Without the template, setup fails and the error names the missing file.
        QVERIFY(QFile::remove(QStringLiteral("frxDurCurr.fr3")));
        PageReport missing;
        QVERIFY(!screen.profile().setUpDurationCertificate(missing));
        QVERIFY2(missing.error().contains("frxDurCurr.fr3"), qPrintable(missing.error()));
        screen.reject();
    }
};

QTEST_MAIN(TestStudMast)
#include "tst_studmast.moc"
