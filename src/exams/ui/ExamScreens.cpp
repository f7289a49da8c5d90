/*
 * Creates every examination screen once, parented to the given window, and wires the sheet screens
 * to the exam selection so that a double-click on a student opens that student's report card. It
 * returns the screens that have menu entries together with the same report-card opener for use by
 * other parts of the program.
 */
#include "exams/ui/ExamScreens.h"

#include "exams/ui/TfrmExmmast.h"
#include "exams/ui/TfrmExsubmast.h"
#include "exams/ui/TfrmNSheet.h"
#include "exams/ui/TfrmRptCrd.h"
#include "exams/ui/TfrmSheet.h"

namespace edvora {

ExamScreens createExamScreens(TMyData &data, QWidget *parent)
{
    // The report screen is created first because the selection dialog takes a reference to it.
    auto *report = new TfrmRptCrd(data, parent);
    auto *selection = new TfrmXmSlct(data, *report, parent);
    auto *preparation = new TfrmNSheet(data, parent);
    auto *entry = new TfrmSheet(data, parent);
    // The lambda captures only the selection pointer, which is owned by parent, so each copy stays
    // valid for as long as that window exists.
    const auto openStudentCard = [selection](int classCode, int studentId) {
        selection->openFor(classCode, studentId);
    };
    preparation->setReportCardHandler(openStudentCard);
    entry->setReportCardHandler(openStudentCard);

    ExamScreens screens;
    // The selection dialog has no menu entry; it can only be reached through openStudentCard.
    screens.menuScreens = {
        {QStringLiteral("mnuExamMaster"), new TfrmExmmast(data, parent)},
        {QStringLiteral("mnuExamSubjectMaster"), new TfrmExsubmast(data, parent)},
        {QStringLiteral("mnuSheetPreperation"), preparation},
        {QStringLiteral("mnuMarksEntry"), entry},
        {QStringLiteral("mnuReportCard"), report},
    };
    screens.openStudentCard = openStudentCard;
    return screens;
}

} // namespace edvora
