#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace edvora {

class DataGrid;
class FieldBinder;
class FindPanel;
class LookupCombo;
class ReceiptTables;
class RecordNavigator;
class TMyData;

// "Fee Collection": one receipt at a time, its header, its lines and how it
// was paid. The shared New/Save commands act on the receipt table while the
// screen is open; saving a new receipt is the whole save (final number,
// counter, ad-hoc marks and the row, together or not at all). Preview shows
// the text receipt, Print the page receipt.
class TfrmFee : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmFee(TMyData &data, QWidget *parent = nullptr);
    ~TfrmFee() override;

    // The receipt and its lines while the screen is open; null otherwise.
    ReceiptTables *tables() const { return m_tables.get(); }

public Q_SLOTS:
    void autoFill();
    void previewReceipt();
    void printReceipt();
    void showPaymentHistory();
    void showChequeDetails();
    void chequeNumberLeft();

protected:
    void activate() override;
    void deactivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildPayment();
    void attach(bool on);
    void additionalCollectionClicked(bool ticked);
    bool navigatorAction(int button);
    void showReceiptState();
    void setKeyboardFlow(QWidget *save);
    void studentNumberLeft(const QString &typed);

    TMyData &m_data;
    std::unique_ptr<ReceiptTables> m_tables;
    bool m_active = false;

    FieldBinder *m_binder = nullptr;
    LookupCombo *m_admNo = nullptr;
    LookupCombo *m_name = nullptr;
    QLineEdit *m_std = nullptr;
    QLineEdit *m_sec = nullptr;
    QLineEdit *m_termsPaid = nullptr;
    QLineEdit *m_mobile = nullptr;
    DataGrid *m_lines = nullptr;
    QPushButton *m_auto = nullptr;
    QCheckBox *m_cash = nullptr;
    QGroupBox *m_cheque = nullptr;
    LookupCombo *m_bank = nullptr;
    LookupCombo *m_branch = nullptr;
    QLineEdit *m_chequeNo = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_totalLabel = nullptr;
    QLineEdit *m_total = nullptr;
    QCheckBox *m_additional = nullptr;
    QCheckBox *m_noHeading = nullptr;
    RecordNavigator *m_navigator = nullptr;
    FindPanel *m_find = nullptr;
};

} // namespace edvora
