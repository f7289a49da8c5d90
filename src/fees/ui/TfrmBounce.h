#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QLineEdit;

namespace edvora {

class BouncedCheque;
class DataGrid;
class LookupCombo;
class TMyData;

// "Bounced cheque": finds the receipts paid with a cheque at a bank and
// cancels them all at once, putting the students' counters back.
class TfrmBounce : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmBounce(TMyData &data, QWidget *parent = nullptr);
    ~TfrmBounce() override;

    // The receipts found while the screen is open; null otherwise.
    BouncedCheque *cheque() const { return m_cheque.get(); }

public Q_SLOTS:
    void search();
    void cancelFees();

protected:
    void activate() override;
    void deactivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMyData &m_data;
    std::unique_ptr<BouncedCheque> m_cheque;
    bool m_active = false;
    QLineEdit *m_chequeNo = nullptr;
    LookupCombo *m_bank = nullptr;
    DataGrid *m_found = nullptr;
};

} // namespace edvora
