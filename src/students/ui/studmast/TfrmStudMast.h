#pragma once

#include "students/logic/studmast/StudentProfile.h"
#include "widgets/ScreenDialog.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace edvora {

class DataGrid;
class FieldBinder;
class FindPanel;
class PictureBox;
class RecordNavigator;
class TMyData;

// The student profile ("Student Profile"): the office's card for one
// enrolled student on four tabs, with the documents handed in and their
// scans, the photograph, the search strip, the reset of the paid terms and
// the two printouts for the student on screen. The shared New/Save commands
// act on the student register while the screen is open.
class TfrmStudMast : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmStudMast(TMyData &data, QWidget *parent = nullptr);
    ~TfrmStudMast() override;

    StudentProfile &profile() { return *m_profile; }

    // "Preview report card" hands the student on screen to the report-card
    // screen through this; the button stays disabled until one is set.
    using ReportCardHandler = std::function<void(const ReportCardRequest &request)>;
    void setReportCardHandler(ReportCardHandler handler);

public Q_SLOTS:
    void resetTerms();
    void previewContents();
    void previewReportCard();
    void durationCertificate();

protected:
    void activate() override;
    void deactivate() override;

private:
    QWidget *buildStudentTab();
    void fillHouses();
    void updateButtons();

    TMyData &m_data;
    std::unique_ptr<StudentProfile> m_profile;
    FieldBinder *m_binder = nullptr;
    ReportCardHandler m_reportCard;
    std::function<void(const QString &)> m_previousOnError;
    bool m_active = false;

    QTabWidget *m_tabs = nullptr;
    QComboBox *m_house = nullptr;
    QCheckBox *m_nso = nullptr;
    QDateEdit *m_nsoDate = nullptr;
    QSpinBox *m_terms = nullptr;
    QPushButton *m_resetTerms = nullptr;
    QPushButton *m_reportCardButton = nullptr;
    QPushButton *m_previewContents = nullptr;
    QPushButton *m_durationCertificate = nullptr;
    PictureBox *m_photo = nullptr;
    PictureBox *m_scan = nullptr;
    DataGrid *m_documents = nullptr;
    RecordNavigator *m_navigator = nullptr;
    RecordNavigator *m_documentNavigator = nullptr;
    FindPanel *m_find = nullptr;
};

} // namespace edvora
