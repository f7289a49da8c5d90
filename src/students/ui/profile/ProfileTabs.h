#pragma once

#include <QString>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace edvora {

class DataGrid;
class Dataset;
class FieldBinder;
class PictureBox;
class RecordNavigator;

// The pieces that the student profile and the two registration screens
// share: a person's profile is laid out the same way whether he is a
// student or an applicant, only the register behind it differs.
namespace profile {

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength = 0);
// A drop-down the user may also type into (religion, caste, house...).
QComboBox *editableList(QWidget *parent, const char *name, const QStringList &entries, int maxLength);
QDateEdit *dateEdit(QWidget *parent, const char *name);
QPlainTextEdit *memo(QWidget *parent, const char *name, int maxLength = 0);
QPushButton *button(QWidget *parent, const char *name, const QString &caption);
// The " Gender " box with "&Male" (id 0) and "&Female" (id 1); *group gets
// the buttons' group, to bind to the SEX column.
QGroupBox *genderChoice(QWidget *parent, QButtonGroup **group);
// The large bold caption above the tabs.
QLabel *screenTitle(QWidget *parent, const QString &text);
// The person's name in bold at the head of a tab.
QLabel *nameHeading(FieldBinder *binder, const char *objectName);

// Label/field pairs in two columns: (label, field, label, field).
class FieldGrid {
public:
    explicit FieldGrid(QGridLayout *grid) : m_grid(grid) {}
    void add(int row, int column, const QString &text, QWidget *field, int span = 1);
    void add(int row, int column, const QString &text, QLayout *fields, int span = 1);

private:
    QGridLayout *m_grid;
};

// "Parent's Information": father, mother and guardian with the guardian's
// relation and employer.
QWidget *buildParentsTab(FieldBinder *binder, Dataset &relations, Dataset &companies);

// "Other Information": last school, health, contacts and addresses.
struct OtherTabOptions {
    bool resetTerms = true;    // the "Reset No Of terms" button and its value
    bool secondMobile = true;  // M_PHONE1 beside the mobile number
    int idMarkLength = 50;
    int siblingsLength = 100;
};
struct OtherTab {
    QWidget *page = nullptr;
    QPushButton *resetTerms = nullptr; // null without the option
    QSpinBox *terms = nullptr;
};
OtherTab buildOtherTab(FieldBinder *binder, Dataset &handicaps, const OtherTabOptions &options);

// "Document details": the documents handed in, with the scan of the one
// selected; documents follow the person on screen.
struct DocumentsTab {
    QWidget *page = nullptr;
    DataGrid *grid = nullptr;
    RecordNavigator *navigator = nullptr;
    PictureBox *scan = nullptr;
};
DocumentsTab buildDocumentsTab(FieldBinder *binder, Dataset &documents, Dataset &documentTypes);

} // namespace profile
} // namespace edvora
