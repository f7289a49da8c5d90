#pragma once

#include "fees/logic/reports/TextReport.h"
#include "widgets/ScreenDialog.h"

#include <functional>

class QComboBox;
class QDateEdit;

namespace edvora {

class ReportPane;
class TMyData;

// "Reports": the fee registers for a date range and an optional class as
// plain text for the line printer, the head separation register, and the
// defaulter summary as a page report.
class TfrmRepo : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmRepo(TMyData &data, QWidget *parent = nullptr);

    ReportPane *pane() const { return m_pane; }

public Q_SLOTS:
    void byBus();
    void feeCollection();
    void defaulterList();
    void freeship();
    void feeHeadWise();
    void tcIssued();
    void admissionList();
    void classWise();
    void print();

protected:
    void activate() override;
    void deactivate() override;

private:
    // The chosen class description; empty for every class.
    QString chosenClass() const;
    void produce(const QString &what, const std::function<TextReport(QSqlDatabase)> &make);
    DateRange range() const;

    TMyData &m_data;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QComboBox *m_class = nullptr;
    ReportPane *m_pane = nullptr;
};

} // namespace edvora
