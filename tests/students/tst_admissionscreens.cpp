/*
 * Drives the admission screens, the two admit-card dialogs and the class upgradation screen
 * through their named controls, against a test database and a temporary directory. initTestCase
 * makes that directory the working directory, installs the report templates into it and builds one
 * TMyData that every test shares. Each test builds its own screen, together with a
 * ScriptedPrompter whose recorded messages the test compares. Counters, the age cut-off and the
 * admit-card schedule live in the settings file there, and the tests set them directly.
 * admitCardsRenderLines reads its PDFs back as text through the pdftotext program.
 */
#include "TestDatabase.h"

#include "core/Clock.h"
#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"
#include "settings/AppSettings.h"
#include "students/logic/admission/AdmitCards.h"
#include "students/ui/admission/TfrmAdmStudMast.h"
#include "students/ui/admission/TfrmAdmitCard.h"
#include "students/logic/upgrade/ClassUpgrade.h"
#include "students/ui/upgrade/TStud_Det.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using namespace edvora;

namespace {

// Logs the failing statement with the driver's error and returns false for QVERIFY.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// Returns the first column of the first row, or the error in angle brackets so that a failed
// comparison shows it.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<%1>").arg(query.lastError().text());
    return query.value(0);
}

// Picks the item with the given key the way a user would. setCurrentIndex alone does not emit
// activated, the signal a user's choice sends, so it is emitted here. Returns false when the key
// is not in the list.
bool choose(LookupCombo *combo, const QVariant &key)
{
    const int index = combo->items().indexOfKey(key);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    return true;
}

// A missing control is named in a warning, and the null pointer is still returned.
template <typename T>
T *child(QWidget &screen, const char *name)
{
    T *found = screen.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

} // namespace

class TestAdmissionScreens : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    std::unique_ptr<TMyData> m_data;
    QSqlDatabase db() const { return m_db.connection(); }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("edvora.ini")); }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        QVERIFY(m_dir.isValid());
        // The working directory is saved for cleanupTestCase and switched to the temporary
        // directory, where installTemplates puts the report templates.
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QString error;
        QStringList installed;
        QVERIFY2(installTemplates(m_dir.path(), &installed, &error), qPrintable(error));
        QVERIFY2(m_db.create(QStringLiteral("students_admissionscreens"), &error), qPrintable(error));
        QVERIFY(exec(db(), "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR, UPCLASS, age) VALUES "
                           "(1, 'NUR', 'Nursery', 2, 4), (2, 'KG', 'Kindergarten', 3, 5), (3, 'I', 'First', 4, 6), "
                           "(4, 'II', 'Second', 99, 7)"));
        QVERIFY(exec(db(), "INSERT INTO catgrmast (CATCODE, DESCR) VALUES (1, 'General')"));
        QVERIFY(exec(db(), "INSERT INTO admxi_subj (subcode, subdescr, optsubj) VALUES "
                           "('SC1', 'Physics, Chemistry, Mathematics', 'Computer')"));
        // Built on the settings file in the temporary directory, which the tests below write to.
        m_data = std::make_unique<TMyData>(settingsPath());
        QVERIFY2(m_data->connectTo(m_db.params(), &error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        m_data.reset();
        // Puts back the working directory saved in initTestCase.
        QDir::setCurrent(m_oldCurrent);
    }

    // The general register driven as the office does: two new registrations
    // in a row, a cancelled one, a number taken by another computer, "-->"
    // without a final number, and the age check.
    void generalRegister()
    {
        QVERIFY(exec(db(), "DELETE FROM adm_studmast"));
        // A counter of 7 means the first New proposes 7; the cut-off date is read by the age check
        // further down.
        QVERIFY(AppSettings(settingsPath()).setInteger(SettingKeys::LastAdmissionId, 7));
        QVERIFY(AppSettings(settingsPath()).setDate(SettingKeys::AgeCutOffDate, QDate(2026, 3, 31)));
        ScriptedPrompter prompter;
        TfrmAdmStudMast screen(*m_data);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("Student Profile"));
        QCOMPARE(child<QLabel>(screen, "lblTitle")->text(), QStringLiteral(" Student Admission  "));
        // Opening the screen claims the admission register; reject releases the claim, as checked
        // at the end.
        QVERIFY(m_data->isClaimed(TMyData::Claim::Admission));
        auto *insert = child<QToolButton>(screen, "btnNew");
        auto *save = child<QToolButton>(screen, "btnSave");
        QCOMPARE(insert->defaultAction()->text(), QStringLiteral("&New"));

        insert->click();
        QCOMPARE(child<QLineEdit>(screen, "edtStudId")->text(), QStringLiteral("7"));
        QVERIFY(choose(child<LookupCombo>(screen, "cmbClass"), 3));
        QTest::keyClicks(child<QLineEdit>(screen, "edtName"), QStringLiteral("Ravi Kumar"));
        save->click();
        insert->click();
        QCOMPARE(child<QLineEdit>(screen, "edtStudId")->text(), QStringLiteral("8"));
        // The second New keeps the class of the registration saved just before it.
        QCOMPARE(child<LookupCombo>(screen, "cmbClass")->key(), QVariant(3)); // carried over
        QTest::keyClicks(child<QLineEdit>(screen, "edtName"), QStringLiteral("Meena Kumari"));
        save->click();
        insert->click();
        // 7 and 8 were saved and the third New was cancelled, so the counter stands at 9 and
        // nothing was prompted.
        child<RecordNavigator>(screen, "navRegistrations")->button(RecordNavigator::Cancel)->click();
        QCOMPARE(AppSettings(settingsPath()).integer(SettingKeys::LastAdmissionId, 0), 9);
        QCOMPARE(prompter.shown, QStringList());
        QCOMPARE(scalar(db(), "SELECT GROUP_CONCAT(CONCAT(STUDID, ':', NAME, ':', CLCODE, ':', NOTERMS) ORDER BY STUDID) "
                              "FROM adm_studmast"),
                 QVariant(QStringLiteral("7:Ravi Kumar:3:-1,8:Meena Kumari:3:-1")));

        // Another computer has saved form no. 9 meanwhile.
        QVERIFY(exec(db(), "INSERT INTO adm_studmast (STUDID, NAME) VALUES (9, 'Elsewhere')"));
        insert->click();
        // 9 is taken, so New proposes 10 and says so at once.
        QCOMPARE(child<QLineEdit>(screen, "edtStudId")->text(), QStringLiteral("10"));
        QCOMPARE(prompter.shown, QStringList{"information: " + AdmissionRegister::numberTakenMessage(9, 10)});
        QTest::keyClicks(child<QLineEdit>(screen, "edtName"), QStringLiteral("Old Boy"));
        // The class carried from earlier is I, which takes children up to 6. Born 2019-01-10, this
        // child is 7 on the 2026-03-31 cut-off.
        child<QDateEdit>(screen, "dtpDob")->setDate(QDate(2019, 1, 10));
        save->click();
        // Saving 10 moves the counter to 11.
        QCOMPARE(AppSettings(settingsPath()).integer(SettingKeys::LastAdmissionId, 0), 11);

        // "-->" with no final registration number calls nothing.
        prompter.shown.clear();
        const QVariant students = scalar(db(), "SELECT COUNT(*) FROM studmast");
        child<QPushButton>(screen, "btnTransfer")->click();
        // The empty final number is refused before the transfer routine runs, so studmast keeps
        // its count.
        QCOMPARE(prompter.shown, QStringList{"error: '' is not a valid integer value"});
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM studmast"), students);

        // The age check: class I takes children up to 6 on the cut-off date.
        prompter.shown.clear();
        child<QPushButton>(screen, "btnAutoReject")->click();
        QCOMPARE(prompter.shown, QStringList{"information: Data processed for age computation"});
        QCOMPARE(scalar(db(), "SELECT rejected FROM adm_studmast WHERE STUDID = 10").toInt(), 1);
        // The checkbox shows the rejection as soon as the row is located, without the screen being
        // reopened.
        QVERIFY(screen.admissionRegister().locateRegistration(10));
        QVERIFY(child<QCheckBox>(screen, "chkRejected")->isChecked());

        screen.reject();
        QVERIFY(!m_data->isClaimed(TMyData::Claim::Admission));
        // Rejecting the screen also closes its registrations.
        QVERIFY(!screen.admissionRegister().registrations().isActive());
    }

    // The class XI register: its own counter and commands, the subject
    // option's description beside the code, no age check.
    void classXIRegister()
    {
        QVERIFY(exec(db(), "DELETE FROM adm_studmastxi"));
        QVERIFY(exec(db(), "INSERT INTO adm_studmastxi (STUDID, NAME, adm_subcode) VALUES (1, 'Known', 'SC1'), "
                           "(2, 'Unknown', 'ZZ9')"));
        QVERIFY(AppSettings(settingsPath()).setInteger(SettingKeys::LastAdmissionXIId, 3));
        ScriptedPrompter prompter;
        TfrmAdmStudMastXI screen(*m_data);
        screen.show();
        QCOMPARE(child<QLabel>(screen, "lblTitle")->text(), QStringLiteral(" Student registration XI "));
        QVERIFY(m_data->isClaimed(TMyData::Claim::AdmissionXI));
        // The XI screen has neither an age-check button nor a class list.
        QVERIFY(!screen.findChild<QPushButton *>(QStringLiteral("btnAutoReject")));
        QVERIFY(!screen.findChild<LookupCombo *>(QStringLiteral("cmbClass")));
        auto *option = child<QLabel>(screen, "lblSubjectOption");
        QVERIFY(screen.admissionRegister().locateRegistration(1));
        QCOMPARE(option->text(), QStringLiteral("Physics, Chemistry, Mathematics (optional: Computer)"));
        QVERIFY(screen.admissionRegister().locateRegistration(2));
        QCOMPARE(option->text(), QString());

        auto *insert = child<QToolButton>(screen, "btnNew");
        // New on this screen uses the class XI insert action that TMyData holds.
        QCOMPARE(insert->defaultAction(), m_data->dsAdmInsXI());
        insert->click();
        // A counter of 3 gives the new form number 3.
        QCOMPARE(child<QLineEdit>(screen, "edtStudId")->text(), QStringLiteral("3"));
        QVERIFY(choose(child<LookupCombo>(screen, "cmbSubjectOption"), QStringLiteral("SC1")));
        // Choosing a group fills the description label at once, before saving.
        QCOMPARE(option->text(), QStringLiteral("Physics, Chemistry, Mathematics (optional: Computer)"));
        QTest::keyClicks(child<QLineEdit>(screen, "edtName"), QStringLiteral("New Eleventh"));
        child<QToolButton>(screen, "btnSave")->click();
        QCOMPARE(prompter.shown, QStringList());
        // Saving form 3 moves the XI counter to 4, with no prompt.
        QCOMPARE(AppSettings(settingsPath()).integer(SettingKeys::LastAdmissionXIId, 0), 4);
        QCOMPARE(scalar(db(), "SELECT adm_subcode FROM adm_studmastxi WHERE STUDID = 3"), QVariant("SC1"));
        screen.reject();
    }

    // Both admit-card dialogs share the date and times last used; the first
    // use shows today and now. Printing for one class leaves the register
    // screen showing every registration.
    void admitCardDialogsShareSchedule()
    {
        const QDateTime now(QDate(2026, 2, 20), QTime(9, 15));
        // ScopedClock fixes the time the dialogs take as now at 9:15 on 2026-02-20.
        ScopedClock clock(now);
        // With no settings file there is no stored schedule, so the first dialog shows the clock's
        // date and hour.
        QVERIFY(QFile::remove(settingsPath()) || !QFile::exists(settingsPath()));
        ScriptedPrompter prompter;
        TfrmAdmitCard xi(*m_data);
        xi.show();
        QCOMPARE(xi.windowTitle(), QStringLiteral(" Admit Card  "));
        QCOMPARE(child<QDateEdit>(xi, "dtpExamDate")->date(), now.date());
        QCOMPARE(child<QTimeEdit>(xi, "tmeRepTime")->time().hour(), 9);
        // The 8:30 set here, before reject, is the time the other dialog opens with.
        child<QTimeEdit>(xi, "tmeRepTime")->setTime(QTime(8, 30));
        xi.reject();

        TfrmAdmitCardOth other(*m_data);
        other.show();
        QCOMPARE(child<QTimeEdit>(other, "tmeRepTime")->time(), QTime(8, 30));
        QCOMPARE(child<QLineEdit>(other, "edtVenue")->text(), QStringLiteral("QORRA"));
        // Without a class nothing is printed.
        child<QPushButton>(other, "btnAdmitCard")->click();
        QCOMPARE(prompter.shown, QStringList{"error: " + AdmitCards::noClassMessage()});
        // Class 1 is left with no registrations, so choosing it gives the nothing-to-print error
        // instead.
        QVERIFY(exec(db(), "DELETE FROM adm_studmast WHERE CLCODE = 1"));
        QVERIFY(choose(child<LookupCombo>(other, "cmbClass"), 1));
        child<QPushButton>(other, "btnAdmitCard")->click();
        QCOMPARE(prompter.lastMessage(), "error: " + AdmitCards::nothingToPrintMessage());
        other.reject();

        QVERIFY(exec(db(), "DELETE FROM adm_studmast"));
        QVERIFY(exec(db(), "INSERT INTO adm_studmast (STUDID, NAME, CLCODE) VALUES (1, 'In KG', 2), (2, 'In I', 3)"));
        // Cards are set up for class 2 alone, yet the register screen opened afterwards still
        // counts both rows, KG and I.
        AdmitCards cards(db(), RegisterKind::General, settingsPath());
        PageReport report;
        QString error;
        QVERIFY2(cards.setUp(report, cards.storedSchedule(), QStringLiteral("Hall 2"), 2, &error), qPrintable(error));
        QVERIFY(report.prepare());
        TfrmAdmStudMast registerScreen(*m_data);
        registerScreen.show();
        QCOMPARE(registerScreen.admissionRegister().registrations().recordCount(), 2);
        registerScreen.reject();
    }

    // The printed cards carry the venue and examination lines in the
    // computer's formats, one card per registration of the class chosen.
    void admitCardsRenderLines()
    {
        QVERIFY(exec(db(), "DELETE FROM adm_studmast"));
        QVERIFY(exec(db(), "DELETE FROM adm_studmastxi"));
        QVERIFY(exec(db(), "INSERT INTO adm_studmast (STUDID, NAME, CLCODE) VALUES (31, 'Kiran Bala', 2), "
                           "(32, 'Not This Class', 3)"));
        QVERIFY(exec(db(), "INSERT INTO adm_studmastxi (STUDID, NAME, adm_subcode) VALUES (41, 'Tara Singh', 'SC1')"));
        // The schedule holds the examination date, the examination time and the reporting time, in
        // that order, as the expected line shows.
        const AdmitCards::Schedule schedule{QDate(2026, 3, 5), QTime(10, 0), QTime(9, 30)};
        QCOMPARE(AdmitCards::examinationLine(schedule),
                 QStringLiteral("Examination Date : 05/Mar/2026  Time :10:00:00 AM            Reporting time :9:30:00 AM"));

        struct Case {
            RegisterKind kind;
            int classCode;
            QStringList present;
            QStringList absent;
        };
        // Each case names text the PDF must contain and text it must not; the class XI register
        // prints with class code 0.
        const Case cases[] = {
            {RegisterKind::General, 2, {"Form no. : 31", "Kiran Bala", "Kindergarten"}, {"Not This Class"}},
            {RegisterKind::ClassXI, 0, {"Form no. : 41", "Tara Singh", "Physics, Chemistry, Mathematics Computer",
                                        "THIS CARD MUST BE PRESENTED"}, {}},
        };
        for (const Case &c : cases) {
            AdmitCards cards(db(), c.kind, settingsPath());
            PageReport report;
            QString error;
            QVERIFY2(cards.setUp(report, schedule, QStringLiteral("Main Hall"), c.classCode, &error), qPrintable(error));
            const QString pdf = m_dir.filePath(QStringLiteral("cards.pdf"));
            QVERIFY2(report.exportPdf(pdf), qPrintable(report.error()));
            QProcess text;
            // -layout keeps the page's arrangement, and "-" sends the text to standard output.
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            // simplified collapses runs of spaces and line breaks into single spaces, so the
            // double space after the date in examinationLine appears as one here.
            const QString output = QString::fromUtf8(text.readAllStandardOutput()).simplified();
            QVERIFY2(output.contains(QStringLiteral("Venue :Main Hall")), qPrintable(output));
            QVERIFY2(output.contains(QStringLiteral("Examination Date : 05/Mar/2026 Time :10:00:00 AM")),
                     qPrintable(output));
            // The long line may wrap inside its frame.
            QVERIFY2(QString(output).remove(' ').contains(QStringLiteral("Reportingtime:9:30:00AM")),
                     qPrintable(output));
            for (const QString &expected : c.present)
                QVERIFY2(output.contains(expected), qPrintable(expected + " in " + output));
            for (const QString &unexpected : c.absent)
                QVERIFY2(!output.contains(unexpected), qPrintable(unexpected));
        }

        // A template without the lines is refused, with nothing shown.
        QFile broken(m_dir.filePath(QStringLiteral("frxAdmitCard.fr3")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // This template has only a NAME text and no mmVenue, so setUp fails with an error that
        // names mmVenue.
        broken.write("page size=A4 orientation=portrait margins=10,8,10,2\n"
                     "band data name=cards dataset=frxDBAdmStudXI height=20\n"
                     "  text x=0 y=0 w=100 h=6 | {{NAME}}\n");
        broken.close();
        AdmitCards cards(db(), RegisterKind::ClassXI, settingsPath());
        PageReport report;
        QString error;
        QVERIFY(!cards.setUp(report, schedule, QStringLiteral("Main Hall"), 0, &error));
        QVERIFY2(error.contains(QStringLiteral("mmVenue")), qPrintable(error));
        QStringList installed;
        QVERIFY(QFile::remove(broken.fileName()));
        // The broken file is removed and the templates are installed again, so the right one is
        // back for the tests that follow.
        QVERIFY(installTemplates(m_dir.path(), &installed, &error));
    }

    // The upgradation screen: the range chosen in the lists (kept across
    // openings), a detained student typed into the grid, the log, both end
    // messages, and Clear.
    void upgradationScreen()
    {
        // The clock is fixed at 2026-03-31 while the upgradation runs.
        ScopedClock clock(QDate(2026, 3, 31));
        QVERIFY(exec(db(), "DELETE FROM studmast"));
        // TRUNCATE empties the detained list kept in stud_det.
        QVERIFY(exec(db(), "TRUNCATE TABLE stud_det"));
        // Anil and Bina are in KG, and Chetan is in class I, which lies outside the range chosen
        // below.
        QVERIFY(exec(db(), "INSERT INTO studmast (STUDID, ADMNO, NAME, CLCODE, CATCODE, NOTERMS) VALUES "
                           "(1, 'U1', 'Anil', 2, 1, 5), (2, 'U2', 'Bina', 2, 1, 5), (3, 'U3', 'Chetan', 3, 1, 5)"));
        ScriptedPrompter prompter;
        TStud_Det screen(*m_data);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("Class Upgradation Form"));
        QVERIFY(choose(child<LookupCombo>(screen, "cmbFrom"), 2));
        // The range runs from KG to KG, so only class 2 is upgraded.
        QVERIFY(choose(child<LookupCombo>(screen, "cmbTo"), 2));

        // Detain U2: a row typed into the grid, stored when the user leaves it.
        Dataset &detained = screen.detainedStudents().detained();
        child<RecordNavigator>(screen, "navDetained")->button(RecordNavigator::Insert)->click();
        auto *grid = child<DataGrid>(screen, "grdDetained");
        // The admission number goes into the first column of the new row; the name and class are
        // filled in from it once the row is stored.
        QVERIFY(grid->model()->setData(grid->model()->index(detained.currentRow(), 0),
                                       QStringLiteral("U2")));
        // Leaving with the row still in edit asks; Yes keeps it.
        prompter.askAnswers = {Prompter::Answer::Yes};
        // The row is still being edited, so reject asks whether to save changes, and the scripted
        // Yes stores it.
        screen.reject();
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM stud_det WHERE ADMNO = 'U2'").toInt(), 1);
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.shown.first().contains(QStringLiteral("Save changes")), qPrintable(prompter.shown.first()));
        prompter.shown.clear();

        // The same screen object is shown again: its lists still hold KG, and the stored row now
        // shows Bina's name and class.
        screen.show(); // the range chosen stays
        QCOMPARE(child<LookupCombo>(screen, "cmbFrom")->currentText(), QStringLiteral("KG"));
        QCOMPARE(detained.valueAt(0, "NAME").toString(), QStringLiteral("Bina"));
        QCOMPARE(detained.valueAt(0, "Class").toString(), QStringLiteral("Kindergarten"));

        prompter.confirmAnswers = {false};
        child<QPushButton>(screen, "btnUpgrade")->click();
        QCOMPARE(prompter.shown, QStringList{"confirm: " + ClassUpgrade::confirmQuestion()});
        // The confirmation was answered No, so no class changes.
        QCOMPARE(scalar(db(), "SELECT CLCODE FROM studmast WHERE STUDID = 1").toInt(), 2);

        prompter.shown.clear();
        // Both confirmations are answered Yes this time.
        prompter.confirmAnswers = {true, true};
        child<QPushButton>(screen, "btnUpgrade")->click();
        QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Classes Upgraded Successfully..."));
        QStringList log = child<QPlainTextEdit>(screen, "memLog")->toPlainText().split('\n');
        log.sort();
        // The logged order is not fixed, so the lines are sorted before comparing; U2 is logged
        // even though it is detained.
        QCOMPARE(log, (QStringList{"U1--done..", "U2--done"}));
        // Anil moves up from KG to 3, KG's UPCLASS. Bina is detained and stays in 2, and Chetan
        // was outside the range and stays in 3.
        QCOMPARE(scalar(db(), "SELECT GROUP_CONCAT(CLCODE ORDER BY STUDID) FROM studmast"), QVariant("3,2,3"));

        child<QPushButton>(screen, "btnUpgrade")->click();
        // A second upgrade of the same class is refused.
        QCOMPARE(prompter.lastMessage(), QStringLiteral("information: Class KG had been upgraded earlier."));

        child<QPushButton>(screen, "btnClear")->click();
        QCOMPARE(detained.recordCount(), 0);
        // Clear empties the detained list both on screen and in stud_det.
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM stud_det").toInt(), 0);
        screen.reject();
    }
};

QTEST_MAIN(TestAdmissionScreens)
#include "tst_admissionscreens.moc"
