/*
 * Runs the program's start-up sequence and owns the long-lived objects it creates. start checks
 * the settings file, builds the TMyData data module, connects (falling back to a connection
 * prompt), creates the screens and shows the login window; loggedIn then swaps the login window
 * for the main window. Screens are attached to main-window menu items by object name, and names
 * the menu rejects are collected in m_unwired. The destructor releases the screens before the data
 * module, and a keychain store owned here is used when no SecretStore is passed in.
 */
#include "StartUp.h"
#include "audit/AuditTrail.h"

#include "TfrmLogin.h"
#include "TfrmSplash.h"
#include "module/TMyData.h"
#include "shell/logic/startup/ClockCheck.h"
#include "shell/logic/startup/KeychainSecretStore.h"
#include "shell/logic/mainwindow/MainMenu.h"
#include "shell/ui/mainwindow/BackupNow.h"
#include "shell/ui/mainwindow/TMainFrm.h"
#include "shell/ui/preferences/TfrmPreferences.h"
#include "shell/ui/users/TfrmUserManager.h"
#include "fees/ui/TfrmAdHoc.h"
#include "fees/ui/TfrmBounce.h"
#include "fees/ui/TfrmDueDt.h"
#include "fees/ui/TfrmFee.h"
#include "fees/ui/Tfrmfeematrix.h"
#include "fees/ui/reports/TDlgRepo.h"
#include "fees/ui/reports/TfrmOtherRep.h"
#include "fees/ui/reports/TfrmRepo.h"
#include "masters/ui/MasterScreens.h"
#include "sms/ui/TfrmSMSSend.h"
#include "reports/ui/adhoc/TfrmRepMast.h"
#include "reports/ui/adhoc/TfrmXlreport.h"
#include "reports/ui/audit/TfrmAuditTrail.h"
#include "reports/ui/certificates/TfrmBirth.h"
#include "reports/ui/certificates/TfrmTC.h"
#include "reports/ui/classlists/TfrmClList.h"
#include "reports/ui/studentlists/StudentListReports.h"
#include "exams/ui/ExamScreens.h"
#include "students/ui/staff/TfrmStfAppln.h"
#include "students/ui/studmast/TfrmStudMast.h"
#include "timetable/ui/TfrmAttendence.h"
#include "timetable/ui/TfrmDailyAttnd.h"
#include "timetable/ui/TfrmReplace.h"
#include "timetable/ui/TfrmSchWiz.h"
#include "timetable/ui/TfrmTTable.h"
#include "timetable/ui/TfrmWeekPeriods.h"
#include "timetable/ui/WeekScreen.h"
#include "students/ui/admission/TfrmAdmStudMast.h"
#include "students/ui/admission/TfrmAdmitCard.h"
#include "students/ui/upgrade/TStud_Det.h"

#include "widgets/Prompter.h"

#include <QDir>
#include <QGuiApplication>

namespace edvora {

StartUp::StartUp(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    // When the caller passes no store, a KeychainSecretStore is created and m_options.secrets
    // points into it; m_keychain is destroyed with the members after the destructor body, so it
    // outlives the data module and the screens that were given this pointer.
    if (!m_options.secrets) {
        m_keychain = std::make_unique<KeychainSecretStore>();
        m_options.secrets = m_keychain.get();
    }
}

StartUp::~StartUp()
{
    // Screens first (the data module must outlive every user of its
    // connection), then the data module.
    m_userManager.reset();
    m_preferences.reset();
    m_main.reset();
    m_login.reset();
    m_splash.reset();
    // Reset explicitly, after every screen, so the order does not depend on the declaration order
    // of the members.
    m_data.reset();
}

QString StartUp::settingsPath() const
{
    const QString name = AppSettings::defaultFileName();
    // An empty folder yields the bare file name, resolved against the working folder; a folder
    // "/srv/school" yields "/srv/school/" followed by the file name.
    return m_options.folder.isEmpty() ? name : QDir(m_options.folder).filePath(name);
}

bool StartUp::start()
{
    if (m_options.splash) {
        m_splash = std::make_unique<TfrmSplash>();
        // The splash is created only when the options ask for it; every later use checks m_splash
        // first.
        m_splash->showNow();
    }

    // A damaged settings file would read as defaults: another database.
    if (const QString damaged = AppSettings(settingsPath()).check(); !damaged.isEmpty()) {
        // The splash is destroyed before the message so that it cannot cover it.
        m_splash.reset();
        Prompter::current().message(nullptr, Prompter::Icon::Error,
                                    damaged + QStringLiteral("\n\nMend the file and start Edvora again."));
        // No data module has been created at this point, so nothing is connected or written back.
        return false;
    }

    // The data module gets the settings path and the secrets pointer; the pointer is not owned by
    // it here.
    m_data = std::make_unique<TMyData>(settingsPath(), m_options.secrets);
    const bool connected = connectDatabase();
    if (!connected) {
        // No message here; connectDatabase or its prompt has already reported what failed.
        m_splash.reset();
        return false;
    }

    // Screens are built only after a working connection, since many of them take the data module
    // or its connection.
    createScreens();
    m_splash.reset();
    // Back from a night away: the server has dropped the idle connection;
    // reopen it before the office's first action needs it.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // The slot uses this object as context, so it is disconnected when StartUp is destroyed.
        if (state == Qt::ApplicationActive && m_data)
            m_data->keepAlive();
    });
    // An empty text means no warning; a warning is only shown, and start continues.
    if (const QString clockWarning = ClockCheck::warning(m_data->myconn()); !clockWarning.isEmpty())
        Prompter::current().message(nullptr, Prompter::Icon::Warning, clockWarning);
    // The caller's event loop takes over from here; the program ends when the login window's
    // finished signal reaches finished().
    m_login->show();
    return true;
}

bool StartUp::connectDatabase()
{
    QString error;
    // The stored values are tried first; on success no dialog is shown.
    if (m_data->connectStored(&error))
        return true;

    // The splash stays on top of everything; it must not cover the dialog.
    if (m_splash)
        m_splash->hide();
    // The prompt is pre-filled with the parameters the data module holds, i.e. the values that
    // just failed.
    ConnectionParams values = m_data->connectionParams();
    // Each try goes through the data module itself, so a successful try leaves m_data connected
    // with those values.
    const ConnectAttempt attempt = [this](const ConnectionParams &params, QString *attemptError) {
        return m_data->connectTo(params, attemptError);
    };
    // A prompt given in the options replaces the "Connect" dialog.
    const bool connected = m_options.connectionPrompt ? m_options.connectionPrompt(&values, attempt)
                                                      : TfrmConnect::ask(&values, attempt);
    // Both the prompt's answer and the data module's own state must say connected, so a prompt
    // that returns true without a connection still fails the start.
    if (!connected || !m_data->isConnected())
        return false;
    // Values corrected by hand are kept at once; a settings file that cannot
    // be written would otherwise lose them silently at exit.
    QString saveError;
    // A save failure only warns; the open connection is used for this run either way.
    if (!m_data->saveConnection(&saveError))
        Prompter::current().message(nullptr, Prompter::Icon::Warning,
                                    QStringLiteral("The connection works, but it could not be saved for the next "
                                                   "start: %1").arg(saveError));
    // The splash hidden for the prompt is shown again for the rest of the start.
    if (m_splash)
        m_splash->showNow();
    return true;
}

void StartUp::createScreens()
{
    // The login window first: it is the program's principal window.
    m_login = std::make_unique<TfrmLogin>(*m_data);
    // Closing the login window, by Cancel or from the main window, ends the program through
    // finished.
    connect(m_login.get(), &TfrmLogin::loggedIn, this, &StartUp::loggedIn);
    connect(m_login.get(), &QDialog::finished, this, &StartUp::finished);

    // The main window has no parent; m_main owns it, and it is the parent of every task screen
    // below.
    m_main = std::make_unique<TMainFrm>();
    // Before the program ends: a super user is offered a backup when the
    // last one is older than a day.
    connect(m_main.get(), &TMainFrm::closed, this, [this] {
        if (m_superUser)
            backupNow().offerAtExit(m_main.get(), QDateTime::currentDateTime());
    });
    connect(m_main.get(), &TMainFrm::closed, m_login.get(), &QDialog::reject);
    // A new BackupNow is built for each use, from the connection values current at that moment.
    m_main->setCommand(QStringLiteral("mnuBackupNow"), [this] { backupNow().run(m_main.get()); });

    const Preferences preferences(m_options.folder);
    // The main window is the parent, but the unique_ptr owns it; the destructor resets it before
    // m_main, and a deleted child leaves its parent's child list, so it is deleted once.
    m_preferences = std::make_unique<TfrmPreferences>(m_main.get(), preferences);
    wire(QStringLiteral("mnuPreferenceGeneral"), m_preferences.get());

    m_userManager = std::make_unique<TfrmUserManager>(m_data->myconn(), m_main.get());
    wire(QStringLiteral("mnuUserManager"), m_userManager.get());

    // The task screens live as children of the main window for the whole run.
    for (const auto &[item, screen] : createMasterScreens(*m_data, m_main.get()))
        wire(item, screen);
    // Kept in a variable because the exam screens' report-card opener is attached to it at the
    // end.
    auto *studentProfile = new TfrmStudMast(*m_data, m_main.get());
    wire(QStringLiteral("mnuStudentMaster"), studentProfile);
    wire(QStringLiteral("mnuStaffProfile"), new TfrmStfAppln(*m_data, m_main.get()));
    wire(QStringLiteral("mnuFeeMatrix"), new Tfrmfeematrix(*m_data, m_main.get()));
    wire(QStringLiteral("mnuFeesCollection"), new TfrmFee(*m_data, m_main.get()));
    wire(QStringLiteral("mnuAdHocCharge"), new TfrmAdHoc(*m_data, m_main.get()));
    wire(QStringLiteral("mnuDueDateList"), new TfrmDueDt(*m_data, m_main.get()));
    wire(QStringLiteral("mnuBouncedCheque"), new TfrmBounce(*m_data, m_main.get()));
    // The SMS screen also gets the secrets pointer owned or borrowed by this object.
    wire(QStringLiteral("mnuSendSMS"), new TfrmSMSSend(*m_data, m_options.secrets, m_main.get()));
    wire(QStringLiteral("mnuEditTimeTable"), new TfrmTTable(*m_data, m_main.get()));
    wire(QStringLiteral("mnuTimeTableWizard"), new TfrmSchWiz(*m_data, m_main.get()));
    wire(QStringLiteral("mnuWeeklyPeriods"), new TfrmWeekPeriods(*m_data, m_main.get()));
    wire(QStringLiteral("mnuClassTimeTable"), new TfrmClTable(*m_data, m_main.get()));
    wire(QStringLiteral("mnuTeachersTimeTable"), new TfrmTchTable(*m_data, m_main.get()));
    wire(QStringLiteral("mnuAttendence"), new TfrmAttendence(*m_data, m_main.get()));
    wire(QStringLiteral("mnuFindReplacement"), new TfrmReplace(*m_data, m_main.get()));
    wire(QStringLiteral("mnuStudentAttendance"), new TfrmDailyAttnd(*m_data, m_main.get()));
    wire(QStringLiteral("mnuTransferCertificate"), new TfrmTC(*m_data, m_main.get()));
    wire(QStringLiteral("mnuBirthCertificateon"), new TfrmBirth(*m_data, m_main.get()));
    wire(QStringLiteral("mnuClassList"), new TfrmClList(*m_data, m_main.get()));
    wire(QStringLiteral("mnuAdhocReportMaster"), new TfrmRepMast(*m_data, m_main.get()));
    wire(QStringLiteral("mnuAdhocExcelReport"), new TfrmXlreport(*m_data, m_main.get()));
    wire(QStringLiteral("mnuAudit"), new TfrmAuditTrail(*m_data, m_main.get()));
    // Student lists are plain commands that open a list, not screens kept for the whole run.
    m_main->setCommand(QStringLiteral("mnuHouseWiseList"), [this] {
        showStudentList(m_main.get(), m_data->myconn(), studentlists::List::HouseWise);
    });
    m_main->setCommand(QStringLiteral("mnuTotalStudent"), [this] {
        showStudentList(m_main.get(), m_data->myconn(), studentlists::List::ClassSectionTotals);
    });
    wire(QStringLiteral("mnuRegistrationForm"), new TfrmAdmStudMast(*m_data, m_main.get()));
    wire(QStringLiteral("mnuRegistrationForXI"), new TfrmAdmStudMastXI(*m_data, m_main.get()));
    wire(QStringLiteral("mnuAdmitCard"), new TfrmAdmitCardOth(*m_data, m_main.get()));
    wire(QStringLiteral("mnuAdmitCardForXI"), new TfrmAdmitCard(*m_data, m_main.get()));
    wire(QStringLiteral("mnuClassUpgradation"), new TStud_Det(*m_data, m_main.get()));
    wire(QStringLiteral("mnuOtherReports"), new TfrmOtherRep(*m_data, m_main.get()));
    wire(QStringLiteral("mnuSpecialReport"), new TfrmRepo(*m_data, m_main.get()));
    wire(QStringLiteral("mnuGroupReport"), new TDlgRepo(*m_data, m_main.get()));
    // createExamScreens supplies both the menu screens and the function that opens one student's
    // report card.
    const ExamScreens exams = createExamScreens(*m_data, m_main.get());
    for (const auto &[item, screen] : exams.menuScreens)
        wire(item, screen);
    // The class and student texts are converted with toInt, so a non-numeric text becomes 0.
    studentProfile->setReportCardHandler([open = exams.openStudentCard](const ReportCardRequest &request) {
        open(request.classText.toInt(), request.studentText.toInt());
    });
}

void StartUp::wire(const QString &itemName, QDialog *screen)
{
    // setScreen returns false when the menu has no such item; the name is recorded instead of
    // failing, and the screen stays a child of the main window.
    if (!m_main->setScreen(itemName, screen))
        m_unwired << itemName;
}

BackupNow StartUp::backupNow() const
{
    // An empty folder means the current working folder at the moment of the call, not at start.
    const QString folder = m_options.folder.isEmpty() ? QDir::currentPath() : m_options.folder;
    return BackupNow(m_data->connectionParams(), m_data->mfile(), folder);
}

void StartUp::loggedIn(const QString &uid, int stat)
{
    // The super-user flag decides later whether the backup is offered when the main window closes.
    m_superUser = isSuperUser(stat);
    m_main->applyUserType(stat);
    m_main->setLoginId(uid);
    AuditTrail::setLoginId(uid);
    // The login window is hidden, not closed: closing it would emit finished and end the program.
    m_login->hide();
    m_main->show();
}

} // namespace edvora
