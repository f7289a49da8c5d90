#pragma once

#include "fees/logic/reports/TextReport.h"
#include "widgets/ScreenDialog.h"

#include <functional>

class QDateEdit;

namespace edvora {

class FeeStatements;
class ReportPane;
class TMyData;

// "Other Reports": the income, item, bank, student-wise fee and payroll
// statements for a date range, as plain text the office may correct before
// printing. Each opening starts on the whole of the previous month.
class TfrmOtherRep : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmOtherRep(TMyData &data, QWidget *parent = nullptr);

    ReportPane *pane() const { return m_pane; }

public Q_SLOTS:
    void income();
    void itemReport();
    void bankStatement();
    void salary();
    void yearlyStatement();
    void feeStatement();
    void print();

protected:
    void activate() override;

private:
    void produce(const QString &what, const std::function<TextReport(FeeStatements &, const DateRange &)> &make);

    TMyData &m_data;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    ReportPane *m_pane = nullptr;
};

} // namespace edvora
