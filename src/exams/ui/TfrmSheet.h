#pragma once

#include "exams/ui/SheetScreen.h"

namespace edvora {

// Marks entry: a teacher opens a sheet by its number, unlocks it with the
// sheet's password (a locked sheet stays shut) and types the marks.
class TfrmSheet : public SheetScreen {
    Q_OBJECT

public:
    explicit TfrmSheet(TMyData &data, QWidget *parent = nullptr);

    bool isUnlocked() const { return m_unlocked; }

public Q_SLOTS:
    void getSheet();
    void enterMarks();

protected:
    void bindControls() override;

private:
    void setUnlocked(bool unlocked);

    QLineEdit *m_sheetNo = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_newPassword = nullptr;
    bool m_unlocked = false;
};

} // namespace edvora
