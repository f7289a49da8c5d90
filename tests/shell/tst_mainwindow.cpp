/*
 * TMainFrm is checked on its own, without a database or login. The tests cover the menu bar's
 * order, captions, object names and hidden menus, how applyUserType enables the role menus, and
 * how commands attached by name with setCommand run when an item is triggered. Programs and
 * documents are opened through a Launcher. FakeLauncher records every request and decides which
 * programs exist. ScopedClock pins the date for the caption, status bar and month preset, and
 * ScriptedPrompter records messages in place of dialogs. initTestCase moves into a temporary
 * folder, and cleanupTestCase moves back.
 */
#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "shell/logic/mainwindow/Launcher.h"
#include "settings/Preferences.h"
#include "shell/ui/mainwindow/TMainFrm.h"
#include "shell/ui/preferences/TfrmPreferences.h"
#include "widgets/Prompter.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QScreen>
#include <QtTest>

using namespace edvora;

namespace {

// Pretends that only some programs exist and records every request.
class FakeLauncher final : public Launcher {
public:
    // Only programs named here start; any other startProgram call fails.
    QStringList installed;
    // This is false by default, so every openDocument call fails.
    bool documentsOpen = false;
    // Every program asked for, in call order, whether or not it started.
    QStringList tried;
    // Each started program with its arguments, joined by blanks, e.g. "thunar" followed by the
    // home path.
    QStringList started;
    QStringList documents;

    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        tried << program;
        if (!installed.contains(program))
            return false;
        started << (QStringList{program} + arguments).join(QLatin1Char(' '));
        return true;
    }
    bool openDocument(const QString &path) override
    {
        documents << path;
        return documentsOpen;
    }
};

// Separators are skipped, so the list holds only real captions.
QStringList captions(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;

private Q_SLOTS:
    void initTestCase()
    {
        // Dates are formatted for English (India), so the status text matches
        // LocaleFormats::formatDate.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        QVERIFY(m_dir.isValid());
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }

    void menuBarInOrderWithHiddenMenus()
    {
        TMainFrm frm;
        const QStringList expected{"&General", "&Transacation", "&Admission", "Time Table",
                                   "Rep&ort Card", "Pay Roll", "&Misc", "&Certificates", "&Report",
                                   "&Preference", "&Administrative Tools", "&Utility", "&Help"};
        QCOMPARE(captions(frm.menuBar()->actions()), expected);
        QStringList hidden;
        for (const QAction *action : frm.menuBar()->actions()) {
            if (!action->isVisible())
                hidden << action->text();
        }
        // Pay Roll and Misc are in the bar but hidden.
        QCOMPARE(hidden, (QStringList{"Pay Roll", "&Misc"}));

        // Every command has its own name, so later screens connect by name.
        QSet<QString> names;
        int items = 0;
        for (const QAction *menuAction : frm.menuBar()->actions()) {
            // The count of items is compared with the count of distinct names. They are equal only
            // when no two items share a name; empty names already failed the loop.
            for (const QAction *action : menuAction->menu()->actions()) {
                ++items;
                QVERIFY2(!action->objectName().isEmpty(), qPrintable(action->text()));
                names.insert(action->objectName());
            }
        }
        QCOMPARE(names.size(), items);
    }

    // Each caption is compared character for character, including ampersands, trailing blanks and
    // double blanks.
    void oddCaptionsKeptExactly_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("trailing blank") << "menuGeneral" << "mnuAdhocReportMaster" << "Ad-hoc Report master ";
        QTest::newRow("fee matrix") << "menuGeneral" << "mnuFeeMatrix" << "&Fee Matrix ";
        QTest::newRow("exit") << "menuGeneral" << "mnuExit" << "E&xit";
        QTest::newRow("sheet") << "menuReportCard" << "mnuSheetPreperation" << "&Sheet preperation";
        QTest::newRow("exam subjects") << "menuReportCard" << "mnuExamSubjectMaster" << "&Subject Master";
        QTest::newRow("two blanks") << "menuPayRoll" << "mnuAllowancesAndDeductionsMaster"
                                    << "&Allowances and Deductions  Master";
        QTest::newRow("birth") << "menuCertificates" << "mnuBirthCertificateon" << "&Birth Certificateon";
        QTest::newRow("attendence") << "menuTimeTable" << "mnuAttendence" << "&Attendence";
        QTest::newRow("other reports") << "menuReport" << "mnuOtherReports" << "&Other Reports";
        QTest::newRow("preference") << "menuPreference" << "mnuPreferenceGeneral" << "&General";
        QTest::newRow("user manager") << "menuAdministrativeTools" << "mnuUserManager" << "&User Manager";
    }
    void oddCaptionsKeptExactly()
    {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TMainFrm frm;
        QAction *action = frm.item(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        // The item must also sit in the named menu, not just exist somewhere in the window.
        QVERIFY(frm.menu(menu)->actions().contains(action));
    }

    void userTypeDecidesSuperUserMenus_data()
    {
        QTest::addColumn<int>("stat");
        QTest::addColumn<bool>("super");
        // Only type 1 is a super user; 0, 2 and -1 all give the normal menus.
        QTest::newRow("super user") << 1 << true;
        QTest::newRow("normal user") << 0 << false;
        QTest::newRow("any other type") << 2 << false;
        QTest::newRow("negative type") << -1 << false;
    }
    void userTypeDecidesSuperUserMenus()
    {
        QFETCH(int, stat);
        QFETCH(bool, super);
        TMainFrm frm;
        frm.applyUserType(stat == 1 ? 0 : 1); // the opposite first: the call must set both ways
        frm.applyUserType(stat);
        QCOMPARE(frm.item("menuTransacation")->isEnabled(), super);
        QCOMPARE(frm.item("menuAdministrativeTools")->isEnabled(), super);
        QCOMPARE(frm.item("mnuSheetPreperation")->isEnabled(), super);
        // Whole menus are disabled, not their items; everything else stays.
        QVERIFY(frm.item("mnuFeesCollection")->isEnabled());
        for (const char *name : {"menuReportCard", "mnuMarksEntry", "mnuReportCard", "menuGeneral",
                                 "menuReport", "menuPreference", "mnuPreferenceGeneral"})
            QVERIFY2(frm.item(name)->isEnabled(), name);
    }

    // There is no window manager here to maximise the window: it fills the
    // screen's free area itself.
    void opensOnTheWholeAvailableScreen()
    {
        ScriptedPrompter prompter;
        TMainFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        // frameGeometry includes the window frame, so the outer size must equal the screen's free
        // area.
        QCOMPARE(frm.frameGeometry().size(), frm.screen()->availableGeometry().size());
        frm.close();
    }

    void captionAndDateFollowPreferencesOnActivation()
    {
        ScopedClock clock(QDate(2025, 7, 9));
        PreferenceValues stored;
        stored.schoolName = "St. Anne's School";
        // The stored school name is what the caption shows once the window is activated.
        QVERIFY(Preferences().store(stored));
        ScriptedPrompter prompter;
        TMainFrm frm;
        TfrmPreferences prefs(&frm);
        // setScreen binds the preferences dialog to its menu item, so triggering the item opens
        // it.
        QVERIFY(frm.setScreen("mnuPreferenceGeneral", &prefs));
        frm.setLoginId("ADMIN");
        frm.show();
        frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Edvora (St. Anne's School)"));
        QCOMPARE(frm.statusPanels(),
                 (QStringList{QString(), "ADMIN", "System Date " + LocaleFormats::formatDate(QDate(2025, 7, 9))}));

        // The school is renamed in the preferences screen, opened from the menu.
        QTimer::singleShot(0, &prefs, [&prefs] {
            prefs.findChild<QLineEdit *>("edtOrgnm")->setText("Green Valley");
            prefs.findChild<QPushButton *>("btnOK")->click();
        });
        frm.item("mnuPreferenceGeneral")->trigger();
        QVERIFY(!prefs.isVisible());
        // The caption keeps the old name until the window is next activated.
        QCOMPARE(frm.windowTitle(), QStringLiteral("Edvora (St. Anne's School)"));

        // The clock moves a day forward, and the next activation must refresh both the caption and
        // the date panel.
        clock.clock().set(QDateTime(QDate(2025, 7, 10), QTime(8, 0)));
        frm.activateWindow();
        QTRY_COMPARE(frm.windowTitle(), QStringLiteral("Edvora (Green Valley)"));
        QCOMPARE(frm.statusPanels().at(2), "System Date " + LocaleFormats::formatDate(QDate(2025, 7, 10)));
        QVERIFY(prompter.shown.isEmpty());
    }

    void otherReportsPresetsPreviousMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // January gives all of December of the previous year. 31 March 2024 gives 1–29 February, a
        // leap year.
        QTest::newRow("January") << QDate(2025, 1, 20) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("March of a leap year") << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    }
    void otherReportsPresetsPreviousMonth()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const ScopedClock clock(today);
        TMainFrm frm;
        QDate seenStart, seenEnd;
        // The command reads the preset from inside its callback, which shows the range is set
        // before the command runs.
        QVERIFY(frm.setCommand("mnuOtherReports", [&] {
            seenStart = frm.otherReportsPreset().sdate;
            seenEnd = frm.otherReportsPreset().edate;
        }));
        frm.item("mnuOtherReports")->trigger();
        // The screen's command sees the range already set.
        QCOMPARE(seenStart, start);
        QCOMPARE(seenEnd, end);
    }

    void commandsByName()
    {
        TMainFrm frm;
        int runs = 0;
        // Unknown names and menu names are refused; only item names take a command.
        QVERIFY(!frm.setCommand("mnuNoSuchThing", [&] { ++runs; }));
        QVERIFY(!frm.setCommand("menuGeneral", [&] { ++runs; })); // menus are not commands
        QVERIFY(frm.setCommand("mnuFeesCollection", [&] { ++runs; }));
        frm.item("mnuFeesCollection")->trigger();
        // Items with no command attached do nothing when triggered.
        frm.item("mnuStudentMaster")->trigger(); // nothing connected yet: does nothing
        frm.item("mnuAudit")->trigger();
        QCOMPARE(runs, 1);
    }

    void launchersTryCandidatesInOrder_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("message");
        // An error is shown only when no candidate starts. The file manager is given the home
        // folder as its argument, and the calculator gets none.
        QTest::newRow("no file manager") << "mnuFileManager" << QStringList{} << QString()
                                         << "error: Unable to run Explorer.";
        QTest::newRow("no calculator") << "mnuCalculator" << QStringList{"nautilus"} << QString()
                                       << "error: Unable to run Calculator.";
        QTest::newRow("third file manager") << "mnuFileManager" << QStringList{"thunar", "pcmanfm"}
                                            << "thunar " + QDir::homePath() << QString();
        QTest::newRow("second calculator") << "mnuCalculator" << QStringList{"kcalc", "xcalc"} << "kcalc"
                                           << QString();
    }
    void launchersTryCandidatesInOrder()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        FakeLauncher launcher;
        launcher.installed = installed;
        TMainFrm frm(&launcher);
        frm.item(item)->trigger();
        QCOMPARE(launcher.started, started.isEmpty() ? QStringList() : QStringList{started});
        QCOMPARE(prompter.shown, message.isEmpty() ? QStringList() : QStringList{message});
        // Stops at the first program that starts; tries every one otherwise.
        const QList<LaunchCandidate> all = item == "mnuFileManager" ? fileManagerCandidates(QDir::homePath())
                                                                    : calculatorCandidates();
        // When nothing starts, every candidate must have been tried. When one starts, the last
        // program tried must be the started one.
        QCOMPARE(launcher.tried.size(), started.isEmpty() ? all.size() : launcher.tried.size());
        if (!started.isEmpty())
            QCOMPARE(launcher.tried.constLast(), started.section(' ', 0, 0));
    }

    void helpOpensDocumentsSilently()
    {
        ScriptedPrompter prompter;
        // No document opens, yet no message may appear.
        FakeLauncher launcher; // every document fails to open, as when missing
        TMainFrm frm(&launcher);
        frm.item("mnuContents")->trigger();
        frm.helpButton()->trigger();
        QCOMPARE(frm.helpButton()->toolTip(), QStringLiteral("Help"));
        // The Contents item opens the PDF booklet and the help button opens the CHM file, both by
        // absolute path in the current folder.
        QCOMPARE(launcher.documents, (QStringList{QDir::current().absoluteFilePath("EDVORA_Booklet3.pdf"),
                                                  QDir::current().absoluteFilePath("EDVORA.chm")}));
        QVERIFY(prompter.shown.isEmpty());
    }

    void exitClosesAndSignals()
    {
        // Each pass uses a new window: the first exits through the menu item, the second through
        // the exit button.
        for (int way = 0; way < 2; ++way) {
            TMainFrm frm;
            QSignalSpy closed(&frm, &TMainFrm::closed);
            frm.show();
            (way == 0 ? frm.item("mnuExit") : frm.exitButton())->trigger();
            QCOMPARE(closed.count(), 1);
            QVERIFY(!frm.isVisible());
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
