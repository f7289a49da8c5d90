/*
 * Collects the examination date and time, the reporting time, the venue and, on the general
 * register only, a class, then prints admit cards through AdmitCards. activate loads the stored
 * schedule into the editors and opens the class master. deactivate closes the class master and
 * stores the editors' schedule back, so the times carry over to the next opening. printCards hands
 * the editors' current values to AdmitCards to set up a page report and shows its preview.
 */
#include "TfrmAdmitCard.h"

#include "core/LocaleFormats.h"
#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/ui/ReportPreview.h"
#include "widgets/LookupCombo.h"
#include "widgets/Named.h"
#include "widgets/Prompter.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace edvora {

TfrmAdmitCard::TfrmAdmitCard(TMyData &data, RegisterKind kind, QWidget *parent)
    : ScreenDialog(parent), m_data(data), m_kind(kind),
      m_cards(std::make_unique<AdmitCards>(data.myconn(), kind, data.mfile().path()))
{
    const bool xi = kind == RegisterKind::ClassXI;
    // The class XI register uses frmAdmitCard; the general one uses frmAdmitCardOth.
    setObjectName(xi ? QStringLiteral("frmAdmitCard") : QStringLiteral("frmAdmitCardOth"));
    setWindowTitle(QStringLiteral(" Admit Card  "));

    m_examDate = named(new QDateEdit(this), "dtpExamDate");
    m_examDate->setCalendarPopup(true);
    m_examDate->setDisplayFormat(LocaleFormats::shortDateFormat());
    m_examTime = named(new QTimeEdit(this), "tmeExamTime");
    m_reportingTime = named(new QTimeEdit(this), "tmeRepTime");
    // The venue is not part of the stored schedule. It starts from the default each time the
    // screen is built, and activate does not reload it.
    m_venue = named(new QLineEdit(AdmitCards::defaultVenue(), this), "edtVenue");
    m_print = named(new QPushButton(QStringLiteral("Admit Card"), this), "btnAdmitCard");
    m_print->setAutoDefault(false);

    auto *when = new QHBoxLayout;
    when->addWidget(m_examDate);
    when->addWidget(m_examTime);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Examination date & time"), when);
    form->addRow(QStringLiteral("Reporting time"), m_reportingTime);
    form->addRow(QStringLiteral("Venue"), m_venue);
    // Only the general register picks a class; on class XI, m_classes and m_class stay null.
    if (!xi) {
        m_classes = std::make_unique<Dataset>(data.myconn());
        m_classes->setTable(QStringLiteral("clmast"));
        m_classes->setOrderBy(QStringLiteral("CLCODE"));
        m_class = named(new LookupCombo(this), "cmbClass");
        m_class->setSource(m_classes.get(), QStringLiteral("CLCODE"), QStringLiteral("CLCAPTION"));
        form->addRow(QStringLiteral("Class"), m_class);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_print, &QPushButton::clicked, this, &TfrmAdmitCard::printCards);
}

TfrmAdmitCard::~TfrmAdmitCard()
{
    // A screen destroyed while active still stores its schedule through deactivate.
    if (m_active)
        deactivate();
}

void TfrmAdmitCard::activate()
{
    m_active = true;
    const AdmitCards::Schedule schedule = m_cards->storedSchedule();
    m_examDate->setDate(schedule.examDate);
    m_examTime->setTime(schedule.examTime);
    m_reportingTime->setTime(schedule.reportingTime);
    // A class master that fails to open is reported, but activation goes on with the schedule
    // already loaded.
    if (m_classes && !m_classes->open())
        Prompter::current().error(this, m_classes->lastError());
}

void TfrmAdmitCard::deactivate()
{
    m_active = false;
    if (m_classes)
        m_classes->close();
    // The schedule is stored on every deactivate, even when it is unchanged. The message names the
    // file path that AdmitCards was given.
    if (!m_cards->storeSchedule({m_examDate->date(), m_examTime->time(), m_reportingTime->time()}))
        Prompter::current().error(this, QStringLiteral("The examination date and times could not be kept in %1")
                                            .arg(m_data.mfile().path()));
}

void TfrmAdmitCard::printCards()
{
    // With no class picker on class XI, class code 0 is passed.
    const int classCode = m_class ? m_class->key().toInt() : 0;
    PageReport report;
    QString error;
    if (!m_cards->setUp(report, {m_examDate->date(), m_examTime->time(), m_reportingTime->time()}, m_venue->text(),
                        classCode, &error)) {
        Prompter::current().error(this, error);
        return;
    }
    showPageReport(this, report);
}

} // namespace edvora
