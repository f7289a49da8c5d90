/*
 * Implements the data module's connection lifecycle and its shared New/Save commands. Construction
 * reads the stored connection values, and connectTo opens or replaces the named connection
 * "myconn", binds the scratch query to it and starts the keep-alive timer. closeConnection undoes
 * all of that, dropping the query and the shared datasets before the connection is removed. A
 * screen claims a command pair for a dataset; the dataset then gets a state observer that
 * refreshes all three pairs. The destructor clears the claims before shutdown saves the settings
 * and disconnects.
 */
#include "TMyData.h"

#include "ClaimableDataset.h"
#include "db/LocalServer.h"
#include "db/SessionKeeper.h"

#include <QAction>
#include <QSqlError>

namespace edvora {

namespace K = SettingKeys;

namespace {
// Prefers the driver's own message and falls back to the combined text when the server gave none.
QString serverText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}
} // namespace

TMyData::TMyData(const QString &settingsPath, SecretStore *secrets, QObject *parent)
    : QObject(parent),
      m_settings(settingsPath),
      m_secrets(secrets),
      m_main(QStringLiteral("&New"), QStringLiteral("&Save"), this),
      m_admission(QStringLiteral("&New"), QStringLiteral("&Save"), this),
      m_admissionXI(QStringLiteral("New"), QStringLiteral("Save"), this)
{
    m_main.newCommand()->setObjectName(QStringLiteral("dsIns"));
    m_main.saveCommand()->setObjectName(QStringLiteral("dsSav"));
    m_admission.newCommand()->setObjectName(QStringLiteral("dsAdmIns"));
    m_admission.saveCommand()->setObjectName(QStringLiteral("dsAdmSav"));
    m_admissionXI.newCommand()->setObjectName(QStringLiteral("dsAdmInsXI"));
    m_admissionXI.saveCommand()->setObjectName(QStringLiteral("dsAdmSavXI"));
    m_keepAlive.setInterval(KeepAliveInterval);
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { keepAlive(); });

    // m_params starts as the stored values; connectTo overwrites it with whatever it tries, even
    // when opening then fails.
    m_stored = ConnectionStore(m_settings, m_secrets).read();
    m_params = m_stored.params;
    apikey = m_settings.text(K::ApiKey);
    debug = m_settings.text(K::Debug);
    smssender = m_settings.text(K::SmsSender);
}

TMyData::~TMyData()
{
    // Claims first: the shared datasets go with the connection.
    for (SharedCommandPair *commands : {&m_main, &m_admission, &m_admissionXI}) {
        commands->dataset()->setStateObserver({});
        commands->setDataset(nullptr);
    }
    shutdown();
}

bool TMyData::connectStored(QString *error)
{
    // A failed start of the private server returns its message, and no connection is attempted.
    if (m_stored.privateServer) {
        LocalServer server(privateServerFolder(m_settings));
        QString startError;
        LocalServer::Options options;
        options.port = privateServerPort(m_settings);
        if (!server.start(options, &startError)) {
            if (error)
                *error = startError;
            return false;
        }
    }
    return connectTo(m_stored.params, error);
}

bool TMyData::connectTo(const ConnectionParams &params, QString *error)
{
    // The old scratch query and shared datasets go with the old connection, so none of them keeps
    // using it once the name is reused.
    closeConnection();
    m_params = params;
    QString openError;
    QSqlDatabase db = openConnection(params, connectionName(), &openError);
    if (!db.isOpen()) {
        if (error)
            *error = openError;
        return false;
    }
    m_qryCustom.emplace(db);
    lookUpLateFee();
    // A connection the server drops while the program sits idle is found and
    // reopened before the office next needs it.
    m_keepAlive.start();
    return true;
}

bool TMyData::keepAlive(QString *error)
{
    // Without a connection there is nothing to reopen; error is left untouched.
    if (!isConnected())
        return false;
    return SessionKeeper::ensureAlive(myconn(), error);
}

bool TMyData::saveConnection(QString *error)
{
    return ConnectionStore(m_settings, m_secrets).write(m_params, error);
}

bool TMyData::isConnected() const
{
    // The name is checked first because closeConnection removes it and myconn() would then give an
    // invalid handle.
    return QSqlDatabase::contains(connectionName()) && myconn().isOpen();
}

QSqlDatabase TMyData::myconn() const
{
    // false: only a handle is wanted, with no attempt to open it.
    return QSqlDatabase::database(connectionName(), false);
}

SharedDatasets &TMyData::datasets()
{
    // closeConnection resets m_datasets, so the next call builds them on the connection open at
    // that time.
    if (!m_datasets)
        m_datasets = std::make_unique<SharedDatasets>(myconn(), m_settings);
    return *m_datasets;
}

bool TMyData::lookUpLateFee()
{
    // Reset first, so a failed lookup or a missing 'LATE' head both leave 0.
    late_feecode = 0;
    if (!runCustom(QStringLiteral("select ac_no from ac_master where AC_CODE='LATE'")))
        return false;
    if (qryCustom().next())
        late_feecode = qryCustom().value(0).toInt();
    return true;
}

QSqlQuery &TMyData::qryCustom()
{
    if (!m_qryCustom)
        m_qryCustom.emplace(myconn());
    return *m_qryCustom;
}

bool TMyData::runCustom(const QString &statement, const QVariantList &values, QString *error)
{
    QSqlQuery &query = qryCustom();
    // Releases the previous result set; any position an earlier user held on qryCustom is lost
    // here.
    query.finish();
    // After a server restart or a night's idle time the connection is
    // reopened and the statement runs once more (never inside a transaction).
    const bool ok = SessionKeeper::execRetrying(query, myconn(), statement, values);
    if (!ok && error)
        *error = serverText(query.lastError());
    return ok;
}

void TMyData::shutdown()
{
    // The destructor calls this too, so an explicit earlier shutdown must not save and close a
    // second time.
    if (m_shutDown)
        return;
    m_shutDown = true;
    QString error;
    if (isConnected() && !saveConnection(&error))
        qWarning("Edvora: the connection settings were not saved: %s", qPrintable(error));
    closeConnection();
}

void TMyData::closeConnection()
{
    // Queries still alive when the connection is removed make Qt warn that it is in use, so they
    // are dropped before removeDatabase.
    m_keepAlive.stop();
    m_qryCustom.reset();
    m_datasets.reset();
    if (QSqlDatabase::contains(connectionName())) {
        myconn().close();
        QSqlDatabase::removeDatabase(connectionName());
    }
}

const SharedCommandPair &TMyData::pair(Claim which) const
{
    // Main, and any value not listed, falls through to m_main.
    switch (which) {
    case Claim::Admission:
        return m_admission;
    case Claim::AdmissionXI:
        return m_admissionXI;
    case Claim::Main:
        break;
    }
    return m_main;
}

SharedCommandPair &TMyData::pair(Claim which)
{
    // Reuses the const lookup; the pairs themselves are non-const members.
    return const_cast<SharedCommandPair &>(std::as_const(*this).pair(which));
}

bool TMyData::claimedByAny(const ClaimableDataset *dataset) const
{
    return m_main.dataset() == dataset || m_admission.dataset() == dataset
           || m_admissionXI.dataset() == dataset;
}

void TMyData::claim(Claim which, ClaimableDataset *dataset)
{
    SharedCommandPair &commands = pair(which);
    ClaimableDataset *previous = commands.dataset();
    commands.setDataset(dataset);
    // One dataset may be claimed by several pairs (say, Main and Admission). Its observer is
    // cleared only when no pair holds it any more.
    if (previous != commands.dataset() && !claimedByAny(previous))
        previous->setStateObserver({});
    commands.dataset()->setStateObserver([this] { refreshCommands(); });
    // All pairs are refreshed, because any of them may show the dataset whose claim just changed.
    refreshCommands();
}

void TMyData::refreshCommands() const
{
    // One state change of any claimed dataset updates every pair's New/Save state.
    m_main.refresh();
    m_admission.refresh();
    m_admissionXI.refresh();
}

} // namespace edvora
