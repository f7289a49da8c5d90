#pragma once

#include "students/logic/staff/StaffProfile.h"
#include "widgets/DataGrid.h"
#include "widgets/RecordNavigator.h"
#include "widgets/ScreenDialog.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace edvora {

class FieldBinder;
class PictureBox;
class TMyData;

// The staff profile: one job application or staff member's profile with its
// qualifications, languages, work experience, seminars, books and
// references, on five tabs. Detail rows are typed into the grids (Insert
// adds a row, leaving the row or saving the application saves it); the
// navigator walks the applications, and its Delete and Cancel take the
// details along (see StaffProfile). The shared New/Save commands act on the
// applications while the screen is open.
class TfrmStfAppln : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmStfAppln(TMyData &data, QWidget *parent = nullptr);
    ~TfrmStfAppln() override;

    StaffProfile &profile() { return *m_profile; }

    // "Preview contents": the scanned application named in "File Name".
    void previewContents();

protected:
    void activate() override;
    void deactivate() override;

private:
    QWidget *buildPersonalTab();
    QWidget *buildAcademicTab();
    QWidget *buildLanguageTab();
    QWidget *buildWorkTab();
    QWidget *buildOtherTab();
    QWidget *gridBox(const QString &title, StaffProfile::List list, const char *name,
                     const QList<DataGrid::Column> &columns);

    QLineEdit *lineEdit(const char *name, const QString &field, int maxLength);
    QLineEdit *numberEdit(const char *name, const QString &field, const QString &pattern);
    QPlainTextEdit *memo(const char *name, const QString &field);
    QDateEdit *dateEdit(const char *name, const QString &field);
    QComboBox *choiceList(const char *name, const QString &field, const QStringList &items, bool editable,
                          int maxLength = 0);
    QPushButton *commandButton(QAction *command, const char *name);

    void numberEntered();
    bool navigatorAction(RecordNavigator::Button button);
    void fillDesignations();
    void showError(const QString &message);

    TMyData &m_data;
    std::unique_ptr<StaffProfile> m_profile;
    FieldBinder *m_binder = nullptr;

    QLabel *m_name = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_path = nullptr;
    QComboBox *m_postApplied = nullptr;
    QComboBox *m_currentPost = nullptr;
    PictureBox *m_photo = nullptr;
    RecordNavigator *m_navigator = nullptr;
    bool m_checkingNumber = false;
};

} // namespace edvora
