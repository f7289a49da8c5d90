#pragma once

#include "widgets/ScreenDialog.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace edvora {

class DataGrid;
class Dataset;
class FieldBinder;
class Texmdata;
class TfrmSearch;
class TMyData;

// What the sheet preparation and the marks entry share: the exam data
// module opened with the sheet's lines in roll order, the strip that says
// which sheet is open, the lines grid (a double-click opens that student's
// report card), "&Save" for the focused data, and "&Search".
class SheetScreen : public ScreenDialog {
    Q_OBJECT

public:
    // Opens the report card of one student of a sheet: class code, student id.
    using ReportCardHandler = std::function<void(int classCode, int studentId)>;
    void setReportCardHandler(ReportCardHandler handler) { m_reportCard = std::move(handler); }

    Texmdata *exams() const { return m_exams.get(); }

protected:
    SheetScreen(TMyData &data, QWidget *parent);
    ~SheetScreen() override;

    void activate() override;
    void deactivate() override;

    // Called once the module is open, to bind the screen's own controls.
    virtual void bindControls() {}
    virtual void unbindControls() {}

    // A control of the strip of sheet facts: number, class, subject, section.
    QWidget *sheetFacts();
    QPushButton *saveButton() const { return m_save; }
    QPushButton *searchButton() const { return m_search; }
    DataGrid *lines() const { return m_lines; }
    FieldBinder *sheetBinder() const { return m_binder; }
    TMyData &data() const { return m_data; }

    // The sheet chosen in the search dialog becomes current; true when one was.
    bool searchSheet();
    // The class list follows the current sheet, so its subjects show.
    void followSheetClass();

private:
    TMyData &m_data;
    std::unique_ptr<Texmdata> m_exams;
    std::unique_ptr<TfrmSearch> m_searchDialog;
    ReportCardHandler m_reportCard;
    FieldBinder *m_binder = nullptr;
    DataGrid *m_lines = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_search = nullptr;
    QLabel *m_sheetNo = nullptr;
    QLabel *m_class = nullptr;
    QLabel *m_subject = nullptr;
    QLabel *m_section = nullptr;
};

} // namespace edvora
