/*
 * Builds the "Other Reports" screen: two date pickers above a text pane, with a column of buttons
 * beside it that each ask the fee-statement logic for one report. Every report button goes through
 * produce. produce reads the school name and the date range, clears the pane, runs one
 * FeeStatements call inside a ReportWork run on the module's connection settings, and hands the
 * resulting text to the shared report display helper. Print works on whatever the pane holds when
 * it is pressed.
 */
#include "fees/ui/reports/TfrmOtherRep.h"

#include "core/Clock.h"
#include "fees/logic/reports/FeeStatements.h"
#include "fees/ui/FeeScreenParts.h"
#include "fees/ui/reports/ReportScreenParts.h"
#include "fees/ui/reports/ReportWork.h"
#include "format/TMyDate.h"
#include "module/TMyData.h"
#include "settings/Preferences.h"
#include "widgets/ReportPane.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using feeui::named;

TfrmOtherRep::TfrmOtherRep(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmOtherRep"));
    setWindowTitle(QStringLiteral("Other Reports"));

    m_start = reportui::dateEdit(this, "dtpStart");
    m_end = reportui::dateEdit(this, "dtpEnd");
    m_pane = named(new ReportPane(this), "memReport");
    reportui::addPaneMenu(m_pane);

    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Starting Date"), this));
    dates->addWidget(m_start);
    dates->addSpacing(16);
    dates->addWidget(new QLabel(QStringLiteral("Ending  Date"), this));
    dates->addWidget(m_end);
    dates->addStretch();

    auto *buttons = new QVBoxLayout;
    // Makes one report button with its object name, caption and tooltip, wires it to a member slot
    // of this class, and stacks it in the button column in call order.
    auto add = [&](const char *name, const QString &caption, const QString &hint, void (TfrmOtherRep::*slot)()) {
        QPushButton *button = feeui::pushButton(this, name, caption);
        button->setToolTip(hint);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    add("btnIncome", QStringLiteral("&Income"), QStringLiteral("Transcation wise"), &TfrmOtherRep::income);
    add("btnItem", QStringLiteral("Item &Report"), QStringLiteral("Price List"), &TfrmOtherRep::itemReport);
    add("btnBank", QStringLiteral("&Bank Stmt"), QStringLiteral("Cash/Bank Status"), &TfrmOtherRep::bankStatement);
    add("btnSalary", QStringLiteral("&Salary"), QStringLiteral("Bank Statement for Payroll"), &TfrmOtherRep::salary);
    add("btnYearly", QStringLiteral("&Yrly Stmt"), QStringLiteral("Yearly statment of payroll"),
        &TfrmOtherRep::yearlyStatement);
    add("btnFeeStmt", QStringLiteral("&Fee Stmt"), QStringLiteral("Cash/Bank Status"), &TfrmOtherRep::feeStatement);
    // The stretch pushes Print and Close to the bottom of the column, apart from the report
    // buttons.
    buttons->addStretch();
    add("btnPrint", QStringLiteral("&Print"), QString(), &TfrmOtherRep::print);
    // Close is added by hand because add only accepts slots of this class, and Close rejects the
    // dialog instead.
    QPushButton *close = feeui::pushButton(this, "btnClose", QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto *body = new QHBoxLayout;
    // Stretch factor 1 gives the pane all the spare width, while the button column keeps its
    // natural size.
    body->addWidget(m_pane, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(body, 1);
    resize(980, 600);
}

void TfrmOtherRep::activate()
{
    // The whole of last month, every time the screen opens.
    const TMyDate month(Clock::current().today());
    m_start->setDate(month.sdate);
    m_end->setDate(month.edate);
}

void TfrmOtherRep::produce(const QString &what,
                           const std::function<TextReport(FeeStatements &, const DateRange &)> &make)
{
    // The school name comes from the preferences kept in the folder that holds the module's data
    // file, and it is passed to every FeeStatements built below.
    const QString school = Preferences(QFileInfo(m_data.mfile().path()).absolutePath()).schoolName();
    // The range is read from the widgets here, before the work starts, so the callback only needs
    // the database it is given. An end date before the start date is passed on unchecked.
    const DateRange dates{m_start->date(), m_end->date()};
    // Cleared first, so the old report is gone before the new one is made.
    m_pane->clear();
    TextReport report;
    // report is declared outside the callback so that the text it builds outlives the run. If run
    // never calls the callback, an empty TextReport is shown.
    ReportWork(m_data.connectionParams(), m_data.myconn()).run(this, what, [&](QSqlDatabase db) {
        FeeStatements statements(db, school);
        report = make(statements, dates);
    });
    reportui::showReport(this, m_pane, report);
}

void TfrmOtherRep::income()
{
    produce(QStringLiteral("Income statement..."), [](FeeStatements &s, const DateRange &r) { return s.income(r); });
}

void TfrmOtherRep::itemReport()
{
    produce(QStringLiteral("Item report..."), [](FeeStatements &s, const DateRange &r) { return s.items(r); });
}

void TfrmOtherRep::bankStatement()
{
    produce(QStringLiteral("Bank statement..."), [](FeeStatements &s, const DateRange &r) { return s.bank(r); });
}

void TfrmOtherRep::salary()
{
    produce(QStringLiteral("Salary statement..."), [](FeeStatements &s, const DateRange &r) { return s.salary(r); });
}

void TfrmOtherRep::yearlyStatement()
{
    // The yearly payroll ignores the chosen dates: the range is passed in but not used.
    produce(QStringLiteral("Yearly payroll..."), [](FeeStatements &s, const DateRange &) { return s.yearlyPayroll(); });
}

void TfrmOtherRep::feeStatement()
{
    produce(QStringLiteral("Student-wise fee statement..."),
            [](FeeStatements &s, const DateRange &r) { return s.feeStatement(r); });
}

void TfrmOtherRep::print()
{
    m_pane->print(true);
}

} // namespace edvora
