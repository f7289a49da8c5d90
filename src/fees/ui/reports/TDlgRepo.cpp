/*
 * Lists the other reports under one root in a tree and runs the chosen one with the dates,
 * defaulter months and option, and category given beside it, showing the result as a page report.
 * Export builds a voucher file for the starting date, shows its lines in the pane and saves them
 * as XML. Both read the database through ReportWork, on a worker thread behind a busy indicator.
 * activate() resets every choice and reloads the categories each time the screen opens, and
 * deactivate() empties the category list.
 */
#include "fees/ui/reports/TDlgRepo.h"

#include "core/Clock.h"
#include "fees/logic/reports/OtherReports.h"
#include "fees/logic/reports/VoucherFile.h"
#include "fees/ui/FeeScreenParts.h"
#include "fees/ui/reports/ReportScreenParts.h"
#include "fees/ui/reports/ReportWork.h"
#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/ui/ReportPreview.h"
#include "settings/Preferences.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/ReportPane.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace edvora {

using feeui::named;

TDlgRepo::TDlgRepo(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("DlgRepo"));
    setWindowTitle(QStringLiteral("Other reports"));

    m_tree = named(new QTreeWidget(this), "trvReports");
    m_tree->setHeaderHidden(true);
    // The single root only groups the entries and carries no report number; show_ relies on it
    // having no parent to reject it.
    auto *root = new QTreeWidgetItem(m_tree, {QStringLiteral("Other reports")});
    for (const OtherReports::Entry &entry : OtherReports::entries()) {
        auto *item = new QTreeWidgetItem(root, {entry.text});
        // The entry's number is stored on the item and used to find the entry again when the
        // report is run.
        item->setData(0, Qt::UserRole, entry.number);
    }
    m_tree->expandAll();
    m_tree->setMinimumWidth(240);
    m_tree->setMinimumHeight(250); // every entry without scrolling

    m_start = reportui::dateEdit(this, "dtpStart");
    m_end = reportui::dateEdit(this, "dtpEnd");
    m_months = named(new QSpinBox(this), "spnDefaulter");
    m_months->setRange(0, 12);
    // Changed with the arrows only, as a number 0 to 12.
    if (auto *edit = m_months->findChild<QLineEdit *>())
        edit->setReadOnly(true);
    // show_ casts the index of the chosen item straight to OtherReportOptions::DefaulterOption, so
    // the order of these items must match that enum.
    m_option = named(new QComboBox(this), "cmbOption");
    m_option->addItems({QStringLiteral("None"), QStringLiteral("Show all"), QStringLiteral("Greater")});
    m_category = named(new LookupCombo(this), "cmbCategory");
    m_output = named(new ReportPane(this), "memOutput");

    auto *choices = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *field) {
        choices->addWidget(new QLabel(label, this), row, 0);
        choices->addWidget(field, row++, 1);
    };
    addRow(QStringLiteral("Starting date"), m_start);
    addRow(QStringLiteral("End date"), m_end);
    addRow(QStringLiteral("Show defaulter for"), m_months);
    addRow(QStringLiteral("Defaulter option"), m_option);
    addRow(QStringLiteral("Category"), m_category);
    // The stretch after the last row keeps the fields at the top of the column.
    choices->setRowStretch(row, 1);

    QPushButton *show = feeui::pushButton(this, "btnShow", QStringLiteral("&Show"));
    QPushButton *exportButton = feeui::pushButton(this, "btnExport", QStringLiteral("&Export"));
    QPushButton *cancel = feeui::pushButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(show, &QPushButton::clicked, this, &TDlgRepo::show_);
    connect(exportButton, &QPushButton::clicked, this, &TDlgRepo::exportVouchers);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking an entry runs it the same way as Show.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TDlgRepo::show_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(show);
    buttons->addWidget(exportButton);
    buttons->addWidget(cancel);

    auto *side = new QVBoxLayout;
    side->addLayout(choices);
    side->addLayout(buttons);

    auto *top = new QHBoxLayout;
    top->addWidget(m_tree, 1);
    top->addLayout(side);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Voucher file"), this));
    layout->addWidget(m_output, 1);
    resize(860, 620);
}

QString TDlgRepo::folder() const
{
    // The directory that holds the settings file. Preferences and the page report's working folder
    // are both taken from it.
    return QFileInfo(m_data.mfile().path()).absolutePath();
}

void TDlgRepo::activate()
{
    setWindowTitle(QStringLiteral("Other reports"));
    // Both dates start at today on every opening, with no defaulter months and the option None.
    const QDate today = Clock::current().today();
    m_start->setDate(today);
    m_end->setDate(today);
    m_months->setValue(0);
    m_option->setCurrentIndex(0);
    QString error;
    if (!m_category->setQuery(m_data.myconn(), QStringLiteral("SELECT CATCODE, DESCR FROM catgrmast ORDER BY DESCR"),
                              &error))
        feeui::showError(this, error);
    // An empty key leaves no category chosen, so show_ leaves options.category unset.
    m_category->setKey({});
    m_output->clear();
}

void TDlgRepo::deactivate()
{
    m_category->setItems({});
}

void TDlgRepo::show_()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    // The number is turned back into text because find looks entries up by string.
    const OtherReports::Entry *entry =
        item ? OtherReports::find(QString::number(item->data(0, Qt::UserRole).toInt())) : nullptr;
    // The root has no parent and is turned away here even if find matched something, so only real
    // entries get through.
    if (!entry || !item->parent()) {
        Prompter::current().information(this, QStringLiteral("Choose a report in the list."));
        return;
    }

    const Preferences preferences(folder());
    OtherReportOptions options;
    options.range = {m_start->date(), m_end->date()};
    options.today = Clock::current().today();
    options.termRule = FeeTermRule::forOtherReports(preferences);
    options.defaulterMonths = m_months->value();
    // For example, index 2, Greater, becomes the enum value 2.
    options.defaulterOption = static_cast<OtherReportOptions::DefaulterOption>(m_option->currentIndex());
    if (!m_category->key().isNull())
        options.category = m_category->key().toInt();
    options.schoolName = preferences.schoolName();
    options.bankAccount = m_data.mfile().text(SettingKeys::SchoolBankAccount);
    // The entry numbered 10 also needs a class range, starting from the defaults OtherReports
    // provides. Cancelling either prompt abandons the report.
    if (entry->number == 10) {
        options.fromClass = QString::fromLatin1(OtherReports::DefaultFromClass);
        options.toClass = QString::fromLatin1(OtherReports::DefaultToClass);
        if (!Prompter::current().input(this, QStringLiteral("Enter Begining of Class"), &options.fromClass, false,
                                       QStringLiteral("From Class"))
            || !Prompter::current().input(this, QStringLiteral("Enter upto Class"), &options.toClass, false,
                                          QStringLiteral("To Class")))
            return;
    }

    PageReport report;
    report.setWorkingFolder(folder());
    QString title;
    QString error;
    bool filled = false;
    // The lambda fills report, title and error by reference. They are read only after run returns,
    // when the thread is gone.
    ReportWork(m_data.connectionParams(), m_data.myconn()).run(this, entry->text + QStringLiteral("..."), [&](QSqlDatabase db) {
        filled = OtherReports::fill(db, *entry, options, report, &title, &error);
    });
    if (!filled) {
        Prompter::current().error(this, error);
        return;
    }
    // The title set by the fill stays in place until the next activate resets it.
    setWindowTitle(title);
    showPageReport(this, report);
}

void TDlgRepo::exportVouchers()
{
    // Only the starting date is used. Its yyyyMMdd form, plus .xml, is the file name proposed in
    // the current directory.
    const QDate day = m_start->date();
    QStringList lines;
    QString error;
    bool built = false;
    const QString ledger = VoucherFile::bankLedger(m_data.mfile());
    ReportWork(m_data.connectionParams(), m_data.myconn()).run(this, QStringLiteral("Voucher file..."), [&](QSqlDatabase db) {
        built = VoucherFile::build(db, day, ledger, &lines, &error);
    });
    if (!built) {
        Prompter::current().error(this, error);
        return;
    }
    // The lines are shown before the save dialog opens, so they stay in the pane even if the save
    // is cancelled.
    m_output->setLines(lines);
    QString path = Prompter::current().saveFileName(this, QStringLiteral("Save the voucher file"),
                                                    QDir::current().filePath(day.toString(QStringLiteral("yyyyMMdd"))
                                                                             + QStringLiteral(".xml")),
                                                    QStringLiteral("xml files (*.xml)"));
    if (path.isEmpty())
        return;
    // A name typed without an extension gets .xml added. For example, fees becomes fees.xml, while
    // fees.txt is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xml");
    if (!VoucherFile::write(path, lines, &error))
        Prompter::current().error(this, error);
}

} // namespace edvora
