#pragma once

#include "exams/logic/ReportCardData.h"
#include "exams/logic/ReportCardText.h"
#include "widgets/ScreenDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace edvora {

class ExamList;
class LookupCombo;
class ReportPane;
class Texmdata;
class TMyData;

// "Reports": the report cards of a class (or of one student handed over by
// a marks sheet or the student profile) for the selected examinations, as
// text cards on screen and for the dot-matrix printer, as page cards, and
// the class master sheet.
class TfrmRptCrd : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmRptCrd(TMyData &data, QWidget *parent = nullptr);
    ~TfrmRptCrd() override;

    // Opens the screen modally with the text card of one student.
    void showStudentCard(int classCode, int studentId);

    Texmdata *exams() const { return m_exams.get(); }
    ReportPane *pane() const { return m_pane; }
    ReportCardOptions options() const;

public Q_SLOTS:
    // The Report Card button: the text cards into the pane.
    bool buildCards();
    void print();
    void masterSheet();

protected:
    void activate() override;
    void deactivate() override;

private:
    bool classChosen();

    TMyData &m_data;
    std::unique_ptr<Texmdata> m_exams;
    std::optional<ReportCardScope> m_handedOver; // one student's card asked for by another screen
    LookupCombo *m_class = nullptr;
    QComboBox *m_section = nullptr;
    ExamList *m_examList = nullptr;
    QSpinBox *m_lines = nullptr;
    QComboBox *m_spacing = nullptr;
    QCheckBox *m_dotMatrix = nullptr;
    ReportPane *m_pane = nullptr;
    QPushButton *m_cards = nullptr;
};

// "Examination Selection": ticks the examinations for one student's card,
// then shows it on the report screen.
class TfrmXmSlct : public ScreenDialog {
    Q_OBJECT

public:
    TfrmXmSlct(TMyData &data, TfrmRptCrd &report, QWidget *parent = nullptr);
    ~TfrmXmSlct() override;

    // Shows the dialog for a student of a class.
    void openFor(int classCode, int studentId);
    ExamList *examList() const { return m_examList; }

public Q_SLOTS:
    void showCard();

protected:
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    TfrmRptCrd &m_report;
    std::unique_ptr<Texmdata> m_exams;
    ExamList *m_examList = nullptr;
    int m_classCode = 0;
    int m_studentId = 0;
};

} // namespace edvora
