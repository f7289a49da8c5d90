/*
 * Builds the "Reports" screen: start and end dates, a class picker filled from the class table
 * each time the screen opens, and a column of register buttons beside a text pane. Most slots read
 * the dates and the class first and then call produce. produce clears the pane, runs one
 * FeeRegisters call on the database that a ReportWork run hands it, and shows the text that call
 * returns. The defaulter list works differently: it fills a PageReport, shows it with
 * showPageReport, and reports a failure through the prompter.
 */
#include "fees/ui/reports/TfrmRepo.h"

#include "core/Clock.h"
#include "fees/logic/reports/FeeRegisters.h"
#include "fees/logic/reports/OtherReports.h"
#include "fees/ui/FeeScreenParts.h"
#include "fees/ui/reports/ReportScreenParts.h"
#include "fees/ui/reports/ReportWork.h"
#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/ui/ReportPreview.h"
#include "settings/Preferences.h"
#include "widgets/Prompter.h"
#include "widgets/ReportPane.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace edvora {

using feeui::named;

TfrmRepo::TfrmRepo(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmRepo"));
    setWindowTitle(QStringLiteral("Reports"));

    m_start = reportui::dateEdit(this, "dtpStart");
    m_end = reportui::dateEdit(this, "dtpEnd");
    m_class = named(new QComboBox(this), "cmbClass");
    // Sized for at least 16 characters, whatever the entries are.
    m_class->setMinimumContentsLength(16);
    m_pane = named(new ReportPane(this), "memReport");

    auto *choices = new QGridLayout;
    choices->addWidget(new QLabel(QStringLiteral("Starting Date"), this), 0, 0);
    choices->addWidget(m_start, 0, 1);
    choices->addWidget(new QLabel(QStringLiteral("Ending  Date"), this), 0, 2);
    choices->addWidget(m_end, 0, 3);
    choices->addWidget(new QLabel(QStringLiteral("Class"), this), 0, 4);
    choices->addWidget(m_class, 0, 5);
    choices->setColumnStretch(6, 1);

    auto *buttons = new QVBoxLayout;
    // Same pattern as the other report screen, but with no tooltip. The returned button is ignored
    // by every caller here.
    auto add = [&](const char *name, const QString &caption, void (TfrmRepo::*slot)()) {
        QPushButton *button = feeui::pushButton(this, name, caption);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    add("btnByBus", QStringLiteral("&By Bus"), &TfrmRepo::byBus);
    add("btnFeeCollection", QStringLiteral("&Fee Collection"), &TfrmRepo::feeCollection);
    add("btnDefaulter", QStringLiteral("&Defaulter List"), &TfrmRepo::defaulterList);
    add("btnFreeShip", QStringLiteral("F&reeShip Stud"), &TfrmRepo::freeship);
    add("btnFeeHeadWise", QStringLiteral("&Fee HeadWise"), &TfrmRepo::feeHeadWise);
    add("btnTcIssued", QStringLiteral("&Tc Issued"), &TfrmRepo::tcIssued);
    add("btnAdmission", QStringLiteral("Admission List"), &TfrmRepo::admissionList);
    add("btnClass", QStringLiteral("&Class"), &TfrmRepo::classWise);
    buttons->addStretch();
    add("btnPrint", QStringLiteral("&Print"), &TfrmRepo::print);
    QPushButton *close = feeui::pushButton(this, "btnClose", QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto *body = new QHBoxLayout;
    body->addWidget(m_pane, 1);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(body, 1);
    resize(980, 600);
}

void TfrmRepo::activate()
{
    // Both dates start at today, so a register run straight away covers that one day.
    const QDate today = Clock::current().today();
    m_start->setDate(today);
    m_end->setDate(today);
    m_class->clear();
    // Index 0 is left blank. chosenClass then returns an empty string, which means every class.
    m_class->addItem(QString());
    QSqlQuery classes(m_data.myconn());
    // If the query fails, the error is shown and the loop below finds no rows, because next() on
    // an inactive query returns false. Only the blank entry is left.
    if (!classes.exec(QStringLiteral("SELECT DESCR FROM clmast WHERE DESCR IS NOT NULL ORDER BY CLCODE")))
        feeui::showError(this, classes.lastError().text());
    while (classes.next())
        m_class->addItem(classes.value(0).toString());
    // Selecting the blank entry after filling resets any earlier choice back to every class.
    m_class->setCurrentIndex(0);
}

void TfrmRepo::deactivate()
{
    // The list is rebuilt on each activate, so it is not kept while the screen is closed.
    m_class->clear();
}

QString TfrmRepo::chosenClass() const
{
    // Trimmed, so both the blank entry and a description made only of spaces come back empty.
    return m_class->currentText().trimmed();
}

DateRange TfrmRepo::range() const
{
    return {m_start->date(), m_end->date()};
}

// make runs inside the ReportWork run with the database that run supplies. report is held here so
// its text outlives the callback, and it stays empty if the callback is never called.
void TfrmRepo::produce(const QString &what, const std::function<TextReport(QSqlDatabase)> &make)
{
    m_pane->clear();
    TextReport report;
    ReportWork(m_data.connectionParams(), m_data.myconn())
        .run(this, what, [&](QSqlDatabase db) { report = make(db); });
    reportui::showReport(this, m_pane, report);
}

void TfrmRepo::byBus()
{
    produce(QStringLiteral("Students travelling by bus..."), [](QSqlDatabase db) { return FeeRegisters(db).byBus(); });
}

void TfrmRepo::feeCollection()
{
    // dates and chosen are captured by reference. This is valid as long as make is not kept after
    // produce returns.
    const DateRange dates = range();
    const QString chosen = chosenClass();
    produce(QStringLiteral("Fee collection register..."),
            [&](QSqlDatabase db) { return FeeRegisters(db).feeCollection(dates, chosen); });
}

void TfrmRepo::freeship()
{
    // The free-ship list takes neither the dates nor the class.
    produce(QStringLiteral("Free-ship students..."), [](QSqlDatabase db) { return FeeRegisters(db).freeship(); });
}

void TfrmRepo::feeHeadWise()
{
    const DateRange dates = range();
    produce(QStringLiteral("Head separation register..."),
            [&](QSqlDatabase db) { return FeeRegisters(db).headSeparation(dates); });
}

void TfrmRepo::tcIssued()
{
    const DateRange dates = range();
    produce(QStringLiteral("Transfer certificates..."),
            [&](QSqlDatabase db) { return FeeRegisters(db).tcIssued(dates); });
}

void TfrmRepo::admissionList()
{
    const DateRange dates = range();
    produce(QStringLiteral("Admissions..."), [&](QSqlDatabase db) { return FeeRegisters(db).admissions(dates); });
}

void TfrmRepo::classWise()
{
    const DateRange dates = range();
    const QString chosen = chosenClass();
    produce(QStringLiteral("Class-wise collection..."),
            [&](QSqlDatabase db) { return FeeRegisters(db).classCollection(dates, chosen); });
}

void TfrmRepo::defaulterList()
{
    // The preferences and the report's working folder both come from the folder that holds the
    // module's data file.
    const QString folder = QFileInfo(m_data.mfile().path()).absolutePath();
    const Preferences preferences(folder);
    PageReport report;
    report.setWorkingFolder(folder);
    const QString chosen = chosenClass();
    // filled starts false, so a run that never reaches the callback is handled as a failure. In
    // that case error may be empty.
    bool filled = false;
    QString error;
    ReportWork(m_data.connectionParams(), m_data.myconn()).run(this, QStringLiteral("Defaulter summary..."), [&](QSqlDatabase db) {
        // The summary is worked out as of today's date, not the chosen range. Only the class
        // choice and the term rule taken from the preferences shape it.
        filled = OtherReports::fillDefaulterSummary(db, Clock::current().today(), FeeTermRule::forReports(preferences),
                                                    chosen, report, &error);
    });
    // On failure, whatever text error holds is shown and no report is displayed.
    if (!filled) {
        Prompter::current().error(this, error);
        return;
    }
    showPageReport(this, report);
}

void TfrmRepo::print()
{
    m_pane->print(true);
}

} // namespace edvora
