#include "StartUp.h"

#include "TfrmLogin.h"
#include "TfrmSplash.h"
#include "module/TMyData.h"
#include "shell/logic/startup/KeychainSecretStore.h"
#include "shell/ui/mainwindow/TMainFrm.h"
#include "shell/ui/preferences/TfrmPreferences.h"
#include "shell/ui/users/TfrmUserManager.h"
#include "fees/ui/TfrmAdHoc.h"
#include "fees/ui/TfrmBounce.h"
#include "fees/ui/TfrmDueDt.h"
#include "fees/ui/TfrmFee.h"
#include "fees/ui/Tfrmfeematrix.h"
#include "masters/ui/MasterScreens.h"
#include "exams/ui/ExamScreens.h"
#include "students/ui/staff/TfrmStfAppln.h"
#include "students/ui/studmast/TfrmStudMast.h"

#include <QDir>

namespace edvora {

StartUp::StartUp(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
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
    m_data.reset();
}

QString StartUp::settingsPath() const
{
    const QString name = AppSettings::defaultFileName();
    return m_options.folder.isEmpty() ? name : QDir(m_options.folder).filePath(name);
}

bool StartUp::start()
{
    if (m_options.splash) {
        m_splash = std::make_unique<TfrmSplash>();
        m_splash->showNow();
    }

    m_data = std::make_unique<TMyData>(settingsPath(), m_options.secrets);
    const bool connected = connectDatabase();
    if (!connected) {
        m_splash.reset();
        return false;
    }

    createScreens();
    m_splash.reset();
    m_login->show();
    return true;
}

bool StartUp::connectDatabase()
{
    QString error;
    if (m_data->connectStored(&error))
        return true;

    // The splash stays on top of everything; it must not cover the dialog.
    if (m_splash)
        m_splash->hide();
    ConnectionParams values = m_data->connectionParams();
    const ConnectAttempt attempt = [this](const ConnectionParams &params, QString *attemptError) {
        return m_data->connectTo(params, attemptError);
    };
    const bool connected = m_options.connectionPrompt ? m_options.connectionPrompt(&values, attempt)
                                                      : TfrmConnect::ask(&values, attempt);
    if (m_splash && connected)
        m_splash->showNow();
    return connected && m_data->isConnected();
}

void StartUp::createScreens()
{
    // The login window first: it is the program's principal window.
    m_login = std::make_unique<TfrmLogin>(*m_data);
    connect(m_login.get(), &TfrmLogin::loggedIn, this, &StartUp::loggedIn);
    connect(m_login.get(), &QDialog::finished, this, &StartUp::finished);

    m_main = std::make_unique<TMainFrm>();
    connect(m_main.get(), &TMainFrm::closed, m_login.get(), &QDialog::reject);

    const Preferences preferences(m_options.folder);
    m_preferences = std::make_unique<TfrmPreferences>(m_main.get(), preferences);
    wire(QStringLiteral("mnuPreferenceGeneral"), m_preferences.get());

    m_userManager = std::make_unique<TfrmUserManager>(m_data->myconn(), m_main.get());
    wire(QStringLiteral("mnuUserManager"), m_userManager.get());

    // The task screens live as children of the main window for the whole run.
    for (const auto &[item, screen] : createMasterScreens(*m_data, m_main.get()))
        wire(item, screen);
    auto *studentProfile = new TfrmStudMast(*m_data, m_main.get());
    wire(QStringLiteral("mnuStudentMaster"), studentProfile);
    wire(QStringLiteral("mnuStaffProfile"), new TfrmStfAppln(*m_data, m_main.get()));
    wire(QStringLiteral("mnuFeeMatrix"), new Tfrmfeematrix(*m_data, m_main.get()));
    wire(QStringLiteral("mnuFeesCollection"), new TfrmFee(*m_data, m_main.get()));
    wire(QStringLiteral("mnuAdHocCharge"), new TfrmAdHoc(*m_data, m_main.get()));
    wire(QStringLiteral("mnuDueDateList"), new TfrmDueDt(*m_data, m_main.get()));
    wire(QStringLiteral("mnuBouncedCheque"), new TfrmBounce(*m_data, m_main.get()));
    const ExamScreens exams = createExamScreens(*m_data, m_main.get());
    for (const auto &[item, screen] : exams.menuScreens)
        wire(item, screen);
    studentProfile->setReportCardHandler([open = exams.openStudentCard](const ReportCardRequest &request) {
        open(request.classText.toInt(), request.studentText.toInt());
    });
}

void StartUp::wire(const QString &itemName, QDialog *screen)
{
    if (!m_main->setScreen(itemName, screen))
        m_unwired << itemName;
}

void StartUp::loggedIn(const QString &uid, int stat)
{
    m_main->applyUserType(stat);
    m_main->setLoginId(uid);
    m_login->hide();
    m_main->show();
}

} // namespace edvora
