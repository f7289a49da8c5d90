#pragma once

#include "widgets/DataGrid.h"

namespace edvora {

class Texmdata;

// The list of examinations on the report screen and the examination
// selection: description, date and a tick that selects the exam for the
// report cards. It opens showing the selected exams only; a double-click
// switches between those and all exams, staying on the same exam.
class ExamList : public DataGrid {
    Q_OBJECT

public:
    explicit ExamList(QWidget *parent = nullptr);

    // Shows the module's exams (selected ones only at first); nullptr
    // lets go of them.
    void setData(Texmdata *data);
    void toggleFilter();

    // Stores a tick not yet saved and reads the list again, on the same exam.
    bool saveTicks(QString *error);

private:
    Texmdata *m_data = nullptr;
};

} // namespace edvora
