#pragma once

#include "widgets/ScreenDialog.h"

class QLineEdit;

namespace edvora {

class ReportPane;
class TMyData;

// "Replacement": who can take a class in one of today's periods.
class TfrmReplace : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmReplace(TMyData &data, QWidget *parent = nullptr);

public Q_SLOTS:
    void search();
    void print();

protected:
    void activate() override;

private:
    TMyData &m_data;
    QLineEdit *m_period;
    QLineEdit *m_class;
    ReportPane *m_result;
};

} // namespace edvora
