#pragma once

#include "students/logic/admission/AdmitCards.h"
#include "widgets/ScreenDialog.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace edvora {

class LookupCombo;
class TMyData;

// "Admit card for XI": the examination date and times, the venue, and a
// card for every registration of the class XI register.
// TfrmAdmitCardOth prints for one class of the general register.
class TfrmAdmitCard : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmAdmitCard(TMyData &data, QWidget *parent = nullptr)
        : TfrmAdmitCard(data, RegisterKind::ClassXI, parent)
    {
    }
    ~TfrmAdmitCard() override;

    AdmitCards &admitCards() { return *m_cards; }

public Q_SLOTS:
    void printCards();

protected:
    TfrmAdmitCard(TMyData &data, RegisterKind kind, QWidget *parent);
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    RegisterKind m_kind;
    std::unique_ptr<AdmitCards> m_cards;
    std::unique_ptr<Dataset> m_classes; // other classes only
    bool m_active = false;

    QDateEdit *m_examDate = nullptr;
    QTimeEdit *m_examTime = nullptr;
    QTimeEdit *m_reportingTime = nullptr;
    QLineEdit *m_venue = nullptr;
    LookupCombo *m_class = nullptr;
    QPushButton *m_print = nullptr;
};

// "Admit card for other classes": the cards of one class of the general register.
class TfrmAdmitCardOth final : public TfrmAdmitCard {
    Q_OBJECT

public:
    explicit TfrmAdmitCardOth(TMyData &data, QWidget *parent = nullptr)
        : TfrmAdmitCard(data, RegisterKind::General, parent)
    {
    }
};

} // namespace edvora
