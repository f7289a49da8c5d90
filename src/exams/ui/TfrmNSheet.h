#pragma once

#include "exams/ui/SheetScreen.h"

class QCheckBox;
class QComboBox;

namespace edvora {

class LookupCombo;
class RecordNavigator;

// Marks-entry sheet preparation: the office finds or creates the sheet of
// an exam, class, section and subject, fills it with the roll, and sets its
// password and lock.
class TfrmNSheet : public SheetScreen {
    Q_OBJECT

public:
    explicit TfrmNSheet(TMyData &data, QWidget *parent = nullptr);

public Q_SLOTS:
    void getSheet();
    void populate();

protected:
    void bindControls() override;
    void unbindControls() override;

private:
    void showPasswordState();

    LookupCombo *m_exam = nullptr;
    LookupCombo *m_class = nullptr;
    QComboBox *m_section = nullptr;
    LookupCombo *m_subject = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QCheckBox *m_locked = nullptr;
    QLineEdit *m_password = nullptr;
};

} // namespace edvora
