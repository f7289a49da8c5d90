#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QButtonGroup;
class QCheckBox;

namespace edvora {

class FieldBinder;
class FindPanel;
class PageReport;
class RecordNavigator;
class TMyData;
class TransferCertificates;

// "Scholar's Transfer Certificate": the leaving details of a student, kept
// once and printed as a transfer, duration or character certificate, one
// record or a batch of serial numbers at a time.
class TfrmTC : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmTC(TMyData &data, QWidget *parent = nullptr);
    ~TfrmTC() override;

    TransferCertificates *certificates() const { return m_tc.get(); }
    FindPanel *findPanel() const { return m_find; }

    // Where prepared certificates go; tests replace it.
    std::function<void(PageReport &report, bool print)> showReport;

public Q_SLOTS:
    bool preview() { return output(false); }
    bool print() { return output(true); }

protected:
    void activate() override;
    void deactivate() override;

private:
    bool output(bool print);
    void batchToggled(bool on);

    TMyData &m_data;
    std::unique_ptr<TransferCertificates> m_tc;
    FieldBinder *m_binder;
    RecordNavigator *m_navigator;
    FindPanel *m_find;
    QButtonGroup *m_kind;
    QCheckBox *m_batch;
};

} // namespace edvora
