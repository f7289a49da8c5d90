#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace edvora {

class DataGrid;
class Dataset;
class LookupCombo;
class SecretStore;
class SmsSession;
class TMyData;

// "Send SMS": one message to the parents of a class through the SMS
// gateway. "Get list" fills the numbers pane with the class's parents'
// numbers, one line per batch of 80; "Send" sends the message to the pane's
// numbers and "Check Balance" asks for the credits left, both writing to the
// log pane; the "History" page lists every message the gateway accepted.
// Requests run in the background: the window stays usable, with a busy bar
// and a Cancel button while one runs.
class TfrmSMSSend : public ScreenDialog {
    Q_OBJECT

public:
    static constexpr char MessagePrompt[] = "Type your message here";
    static constexpr char NoNumbersInClass[] = "No parent of this class has a mobile number.";

    // secrets: where the gateway key is kept (may be null: no keychain).
    TfrmSMSSend(TMyData &data, SecretStore *secrets, QWidget *parent = nullptr);
    ~TfrmSMSSend() override;

    SmsSession &session() { return *m_session; }
    // The sent messages while the screen is open; null otherwise.
    Dataset *history() const { return m_history.get(); }

public Q_SLOTS:
    void getList();
    void send();
    void checkBalance();
    void cancelRequest();

protected:
    void activate() override;
    void deactivate() override;

private:
    void setBusy(bool busy);
    void countNumbers();

    TMyData &m_data;
    std::unique_ptr<SmsSession> m_session;
    std::unique_ptr<Dataset> m_history;
    LookupCombo *m_class = nullptr;
    QPushButton *m_getList = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_balance = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_busy = nullptr;
    QLabel *m_busyText = nullptr;
    QLabel *m_count = nullptr;
    QTabWidget *m_pages = nullptr;
    QPlainTextEdit *m_numbers = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QPlainTextEdit *m_log = nullptr;
    DataGrid *m_historyGrid = nullptr;
};

} // namespace edvora
