#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace edvora {

class DataGrid;
class Dataset;
class FieldBinder;
class RecordNavigator;
class Texmdata;
class TMyData;

// "Exam master": the examinations and, for each, the classes that sit it.
class TfrmExmmast : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmExmmast(TMyData &data, QWidget *parent = nullptr);
    ~TfrmExmmast() override;

    Texmdata *exams() const { return m_exams.get(); }

protected:
    void activate() override;
    void deactivate() override;

private:
    // New and Save act on the dataset of the focused control: the class
    // grid's or the exam's.
    Dataset *focusedDataset() const;

    TMyData &m_data;
    std::unique_ptr<Texmdata> m_exams;
    FieldBinder *m_binder = nullptr;
    RecordNavigator *m_navigator = nullptr;
    DataGrid *m_classes = nullptr;
    QLineEdit *m_id = nullptr;
    QLineEdit *m_description = nullptr;
    QDateEdit *m_date = nullptr;
    QPlainTextEdit *m_info = nullptr;
};

} // namespace edvora
