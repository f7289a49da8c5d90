/*
 * Declares the certificate register screen. Its preview and print slots share output, which ends
 * in the replaceable showReport callback.
 */
#pragma once

#include "widgets/ScreenDialog.h"

#include <memory>

class QButtonGroup;
class QLabel;

namespace edvora {

class BirthRegister;
class FieldBinder;
class PageReport;
class RecordNavigator;
class TMyData;

// "Confirmation of Date of Birth": the register of date-of-birth and
// character certificates issued, and their printing.
class TfrmBirth : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmBirth(TMyData &data, QWidget *parent = nullptr);
    ~TfrmBirth() override;

    BirthRegister *register_() const { return m_register.get(); }
    // The constructor sets this to preview or print on the screen, with the bool true for
    // printing. Replacing it changes where the prepared report goes.
    std::function<void(PageReport &report, bool print)> showReport;

public Q_SLOTS:
    bool preview() { return output(false); }
    bool print() { return output(true); }

protected:
    void activate() override;
    void deactivate() override;

private:
    bool output(bool print);
    void showStudent();

    TMyData &m_data;
    std::unique_ptr<BirthRegister> m_register;
    FieldBinder *m_binder;
    RecordNavigator *m_navigator;
    QButtonGroup *m_kind;
    QLabel *m_father;
    QLabel *m_dob;
    QLabel *m_doa;
};

} // namespace edvora
