#pragma once

#include "students/logic/admission/AdmissionRegister.h"
#include "widgets/ScreenDialog.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;

namespace edvora {

class DataGrid;
class FieldBinder;
class FindPanel;
class PictureBox;
class RecordNavigator;
class TMyData;

// A registration screen ("Student Profile" over a register of applicants):
// the applicant's profile on the student profile's tabs, the documents
// handed in, the rejection with its reason, the selected candidates, the
// transfer of an admitted applicant into the student register ("-->") and,
// in the general register, the age check ("&Auto reject"). The shared
// register-specific New/Save commands act on the register while the screen
// is open.
//
// One screen serves both registers; TfrmAdmStudMastXI is the class XI one.
class TfrmAdmStudMast : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmAdmStudMast(TMyData &data, QWidget *parent = nullptr)
        : TfrmAdmStudMast(data, RegisterKind::General, parent)
    {
    }
    ~TfrmAdmStudMast() override;

    AdmissionRegister &admissionRegister() { return *m_register; }

public Q_SLOTS:
    void transfer();
    void autoReject();

protected:
    TfrmAdmStudMast(TMyData &data, RegisterKind kind, QWidget *parent);
    void activate() override;
    void deactivate() override;

private:
    QWidget *buildStudentTab();
    QWidget *buildSelectedTab();
    void showSubjectOption();
    void updateButtons();

    TMyData &m_data;
    std::unique_ptr<AdmissionRegister> m_register;
    FieldBinder *m_binder = nullptr;
    std::function<void(const QString &)> m_previousOnError;
    bool m_active = false;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_subjectOption = nullptr;
    QPushButton *m_transfer = nullptr;
    QPushButton *m_autoReject = nullptr;
    PictureBox *m_photo = nullptr;
    RecordNavigator *m_navigator = nullptr;
    DataGrid *m_selected = nullptr;
    FindPanel *m_find = nullptr;
};

// The class XI register: the subject-option group and the board, no class,
// fee profile, area or age check.
class TfrmAdmStudMastXI final : public TfrmAdmStudMast {
    Q_OBJECT

public:
    explicit TfrmAdmStudMastXI(TMyData &data, QWidget *parent = nullptr)
        : TfrmAdmStudMast(data, RegisterKind::ClassXI, parent)
    {
    }
};

} // namespace edvora
