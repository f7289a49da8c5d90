#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QPlainTextEdit;

namespace edvora {

class Dataset;
class FieldBinder;
class RecordNavigator;
class TMyData;

// "Ad-hoc Report master ": the office's stored report queries, one at a
// time, with an SQL editor. Reached only by super users (the menu item is
// theirs).
class TfrmRepMast : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmRepMast(TMyData &data, QWidget *parent = nullptr);
    ~TfrmRepMast() override;

    Dataset *reports() const { return m_reports.get(); }

protected:
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    std::unique_ptr<Dataset> m_reports;
    FieldBinder *m_binder;
    RecordNavigator *m_navigator;
    QPlainTextEdit *m_sql;
};

} // namespace edvora
