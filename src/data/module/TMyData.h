#pragma once

#include "ConnectionStore.h"
#include "SharedCommands.h"
#include "SharedDatasets.h"
#include "db/ConnectionParams.h"
#include "settings/AppSettings.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QVariantList>
#include <memory>
#include <optional>

class QAction;

namespace edvora {

class ClaimableDataset;
class SecretStore;

// The shared data module: the program's one database connection "myconn",
// the scratch query qryCustom, the values read at start from the settings
// file, and the shared New/Save commands that act on whichever dataset the
// active screen has claimed. Created first at start-up and destroyed last;
// its destruction writes the connection settings back (only while connected)
// and disconnects.
//
// Needs a QGuiApplication (the shared commands are QActions).
class TMyData : public QObject {
    Q_OBJECT

public:
    static QString connectionName() { return QStringLiteral("myconn"); }

    // Reads the settings: Host, Database, UserId and the password, then
    // apikey, debug and smssender. secrets may be null (no keychain).
    explicit TMyData(const QString &settingsPath = AppSettings::defaultFileName(),
                     SecretStore *secrets = nullptr, QObject *parent = nullptr);
    ~TMyData() override;

    // ---- settings -------------------------------------------------------
    const AppSettings &mfile() const { return m_settings; }
    QString apikey;
    QString smssender;
    QString debug;

    // ---- connection -----------------------------------------------------
    // The connection the settings describe, as read at creation.
    const ConnectionStore::Stored &storedConnection() const { return m_stored; }
    // Connects with the stored values, starting this computer's private
    // server first when that is the one the settings point to.
    bool connectStored(QString *error);
    // Opens myconn with these values (replacing any earlier connection) and
    // then looks up the late-fee head; a failure of the lookup is ignored.
    bool connectTo(const ConnectionParams &params, QString *error);
    bool isConnected() const;
    QSqlDatabase myconn() const;
    // The values of the last connection tried.
    const ConnectionParams &connectionParams() const { return m_params; }
    // The exit steps: while connected, write Host, Database, UserId and the
    // password back; then disconnect. Runs once; the destructor calls it.
    void shutdown();
    // Writes the values of the open connection to the settings file at once
    // (start-up does so after values were corrected by hand, so that a
    // failed write is reported while someone is there to read it).
    bool saveConnection(QString *error);

    // The connection is checked every few minutes and reopened (with its
    // session state) when the server dropped it: after a restart of the
    // server or its idle timeout. Also callable when the program comes back
    // to the foreground. False when it is gone and cannot be reopened.
    static constexpr int KeepAliveInterval = 3 * 60 * 1000;
    bool keepAlive(QString *error = nullptr);

    // AC_NO of the late-fee account head (AC_CODE 'LATE'); 0 when there is none.
    int late_feecode = 0;
    bool lookUpLateFee();

    // ---- scratch query --------------------------------------------------
    // Valid only until its next user; not valid before a connection opened.
    QSqlQuery &qryCustom();
    // Closes qryCustom and runs the statement on it, binding the values to
    // its "?" placeholders in order. On failure error holds the server's text.
    bool runCustom(const QString &statement, const QVariantList &values = {}, QString *error = nullptr);

    // ---- shared datasets ------------------------------------------------
    // Made on the connection that is open when first asked for.
    SharedDatasets &datasets();

    // ---- shared New/Save commands ---------------------------------------
    enum class Claim {
        Main,        // dsIns "&New" / dsSav "&Save"           (actlstds)
        Admission,   // dsAdmIns "&New" / dsAdmSav "&Save"     (actAdm_studmastds)
        AdmissionXI, // dsAdmInsXI "New" / dsAdmSavXI "Save"   (actAdm_studmastdsXI)
    };
    // A screen claims the commands for its main dataset when it is activated
    // and releases them when it is closed (release before the dataset goes).
    void claim(Claim which, ClaimableDataset *dataset);
    void release(Claim which) { claim(which, nullptr); }
    ClaimableDataset *claimed(Claim which) const { return pair(which).dataset(); }
    bool isClaimed(Claim which) const { return pair(which).isClaimed(); }

    ClaimableDataset *actlstds() const { return claimed(Claim::Main); }
    ClaimableDataset *actAdm_studmastds() const { return claimed(Claim::Admission); }
    ClaimableDataset *actAdm_studmastdsXI() const { return claimed(Claim::AdmissionXI); }

    QAction *dsIns() const { return m_main.newCommand(); }
    QAction *dsSav() const { return m_main.saveCommand(); }
    QAction *dsAdmIns() const { return m_admission.newCommand(); }
    QAction *dsAdmSav() const { return m_admission.saveCommand(); }
    QAction *dsAdmInsXI() const { return m_admissionXI.newCommand(); }
    QAction *dsAdmSavXI() const { return m_admissionXI.saveCommand(); }

    // Applies SetNewSaveState to every pair; called when a claimed dataset
    // changes state.
    void refreshCommands() const;

private:
    const SharedCommandPair &pair(Claim which) const;
    SharedCommandPair &pair(Claim which);
    bool claimedByAny(const ClaimableDataset *dataset) const;
    void closeConnection();

    AppSettings m_settings;
    SecretStore *m_secrets;
    ConnectionStore::Stored m_stored;
    ConnectionParams m_params;
    std::optional<QSqlQuery> m_qryCustom;
    std::unique_ptr<SharedDatasets> m_datasets;
    bool m_shutDown = false;
    QTimer m_keepAlive;

    SharedCommandPair m_main;
    SharedCommandPair m_admission;
    SharedCommandPair m_admissionXI;
};

} // namespace edvora
