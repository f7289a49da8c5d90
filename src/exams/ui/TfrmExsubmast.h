#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QLineEdit;

namespace edvora {

class DataGrid;
class FieldBinder;
class RecordNavigator;
class Texmdata;
class TMyData;

// "Class wise subject master for exam": each class's exam subjects with
// their group, full and pass marks.
class TfrmExsubmast : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmExsubmast(TMyData &data, QWidget *parent = nullptr);
    ~TfrmExsubmast() override;

    Texmdata *exams() const { return m_exams.get(); }

protected:
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    std::unique_ptr<Texmdata> m_exams;
    FieldBinder *m_binder = nullptr;
    RecordNavigator *m_classNavigator = nullptr;
    RecordNavigator *m_subjectNavigator = nullptr;
    DataGrid *m_subjects = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_caption = nullptr;
};

} // namespace edvora
