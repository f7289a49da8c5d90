#pragma once

#include "reports/logic/classlists/ClassList.h"
#include "widgets/ScreenDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace edvora {

class LookupCombo;
class TfrmXlclasslist;
class TMyData;

// "&Class List": the list of a class and section in one of five forms,
// filtered by gender, caste and category, optionally after numbering the
// students by name; the dot-matrix form in the text preview, the page forms
// in the report preview, and the rows to a spreadsheet.
class TfrmClList : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmClList(TMyData &data, QWidget *parent = nullptr);

    // What the dialog's controls ask for now.
    ClassListRequest request() const;
    TfrmXlclasslist *exportScreen() const { return m_export; }

    // Where the lists are shown; tests replace them to look at the output.
    std::function<void(const QStringList &lines, bool wide)> showText;
    std::function<void(PageReport &report)> showReport;

public Q_SLOTS:
    // "&Ok"; false when nothing was produced.
    bool run();

protected:
    void activate() override;
    void deactivate() override;

private:
    bool exportRows(const ClassListRequest &request, std::shared_ptr<RowListData> rows);

    TMyData &m_data;
    LookupCombo *m_class;
    QComboBox *m_section;
    QCheckBox *m_allocate;
    QButtonGroup *m_form;
    QButtonGroup *m_printer;
    QComboBox *m_gender;
    QComboBox *m_category;
    QComboBox *m_caste;
    QCheckBox *m_excel;
    QCheckBox *m_allStudents;
    TfrmXlclasslist *m_export;
};

} // namespace edvora
