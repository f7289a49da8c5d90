#pragma once

#include "widgets/ScreenDialog.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QTreeWidget;

namespace edvora {

class LookupCombo;
class ReportPane;
class TMyData;

// "Other reports": a tree of page reports on students and fees (counts,
// defaulter and advance lists, fee heads, bank statement, due slips,
// bounced cheques) and "&Export", which writes the starting date's receipts
// as the accounting package's voucher file.
class TDlgRepo : public ScreenDialog {
    Q_OBJECT

public:
    explicit TDlgRepo(TMyData &data, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    ReportPane *output() const { return m_output; }

public Q_SLOTS:
    void show_();
    void exportVouchers();

protected:
    void activate() override;
    void deactivate() override;

private:
    QString folder() const;

    TMyData &m_data;
    QTreeWidget *m_tree = nullptr;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QSpinBox *m_months = nullptr;
    QComboBox *m_option = nullptr;
    LookupCombo *m_category = nullptr;
    ReportPane *m_output = nullptr;
};

} // namespace edvora
