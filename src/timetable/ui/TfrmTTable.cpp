/*
 * Shows the timetable rows for editing. A TimetableRows object, created in activate, feeds one
 * Dataset to a table grid, a record navigator and a panel view; deactivate detaches all three
 * before closing the dataset and dropping the object. The filter, validation, free-period and
 * teacher-search buttons read the filter edits and the timetable size from settings, call
 * TimetableRows or TimetableChecks, and put the resulting lines in the report pane. Copy
 * duplicates day 1 onto the other days through TimetableStore and stores "copied" in settings,
 * which keeps the button disabled on later visits until the setting changes; the generation wizard
 * sets it to "not copied".
 */
#include "timetable/ui/TfrmTTable.h"

#include "module/TMyData.h"
#include "timetable/logic/NumberInput.h"
#include "timetable/logic/TimetableChecks.h"
#include "timetable/logic/TimetableRows.h"
#include "timetable/logic/TimetableSize.h"
#include "timetable/logic/TimetableStore.h"
#include "timetable/ui/SlotPanels.h"
#include "timetable/ui/TimetableScreenParts.h"
#include "widgets/DataGrid.h"
#include "widgets/RecordNavigator.h"
#include "widgets/ReportPane.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using ttui::named;

namespace {

// Compared in activate and written in copyFirstDay; any other stored value leaves Copy enabled.
const char CopiedValue[] = "copied";

// Every query passed here selects the code column first and the description second.
LookupList listOf(QSqlDatabase db, const QString &sql)
{
    LookupList list;
    LookupList::fromQuery(db, sql, &list);
    return list;
}

} // namespace

TfrmTTable::TfrmTTable(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmTTable"));
    setWindowTitle(QStringLiteral("Sample Time Table"));

    m_panels = named(new SlotPanels(this), "pnlSlots");

    m_grid = named(new DataGrid(this), "grdTimeTable");
    m_grid->setEditable(true);
    m_grid->setColumns({{QStringLiteral("DAY"), QStringLiteral("Day code"), 65},
                        {QStringLiteral("dname"), QStringLiteral("Day"), 85},
                        {QStringLiteral("cldesc"), QStringLiteral("Class"), 110},
                        {QStringLiteral("PERIOD"), QStringLiteral("PERIOD"), 60},
                        {QStringLiteral("TEACHER"), QStringLiteral("TEACHER"), 70},
                        {QStringLiteral("tchname"), QStringLiteral("Teacher"), 150},
                        {QStringLiteral("subdesc"), QStringLiteral("subdesc"), 120}});
    // Each list is built inside a lambda, so its query runs when the grid asks for the list rather
    // than once here. The visible description column is edited through a lookup that stores the
    // code in the named field, for example cldesc through CCODE.
    m_grid->setLookupEditor(QStringLiteral("cldesc"), QStringLiteral("CCODE"), [this] {
        return listOf(m_data.myconn(), QStringLiteral("SELECT CLCODE, DESCR FROM clmast ORDER BY CLCODE"));
    });
    m_grid->setLookupEditor(QStringLiteral("tchname"), QStringLiteral("TEACHER"), [this] {
        return listOf(m_data.myconn(), QStringLiteral("SELECT TID, DESCR FROM teacher ORDER BY DESCR"));
    });
    m_grid->setLookupEditor(QStringLiteral("subdesc"), QStringLiteral("SID"), [this] {
        return listOf(m_data.myconn(), QStringLiteral("SELECT SID, DESCR FROM submast ORDER BY DESCR"));
    });
    m_navigator = named(new RecordNavigator(this), "navTimeTable");

    // Filter box.
    auto *filterBox = named(new QGroupBox(QStringLiteral("Filter"), this), "grpFilter");
    m_class = named(new QLineEdit(filterBox), "edtClass");
    m_day = named(new QLineEdit(filterBox), "edtDay");
    m_teacher = named(new QLineEdit(filterBox), "edtTeacher");
    auto *filterButton = ttui::pushButton(filterBox, "btnFilter", QStringLiteral("Filter"),
                                          QStringLiteral("Filter the Time table"));
    auto *filterLayout = new QHBoxLayout(filterBox);
    // Pairs each caption with its edit so all three get the same width and a label in order.
    for (const auto &[caption, edit] : {std::pair{"Class ", m_class}, std::pair{"Day ", m_day},
                                        std::pair{"Teacher ", m_teacher}}) {
        edit->setMaximumWidth(60);
        filterLayout->addWidget(new QLabel(QString::fromLatin1(caption), filterBox));
        filterLayout->addWidget(edit);
    }
    filterLayout->addWidget(filterButton);

    auto *reportBox = new QGroupBox(QStringLiteral("Validation Report"), this);
    m_report = named(new ReportPane(reportBox), "memReport");
    (new QVBoxLayout(reportBox))->addWidget(m_report);

    auto *validateButton = ttui::pushButton(this, "btnValidate", QStringLiteral("&Validate"));
    auto *freeButton = ttui::pushButton(this, "btnFreePeriods", QStringLiteral("&Free Periods"));
    auto *searchButton = ttui::pushButton(this, "btnSearchTeacher", QStringLiteral("Search For Teacher"));
    m_copy = ttui::pushButton(this, "btnCopy", QStringLiteral("Copy"), QStringLiteral("Copy Day 1 for remaining days"));
    auto *closeButton = ttui::pushButton(this, "btnClose", QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {validateButton, freeButton, searchButton, m_copy})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *left = new QVBoxLayout;
    left->addWidget(m_panels);
    left->addWidget(m_grid, 1);
    left->addWidget(m_navigator);
    auto *right = new QVBoxLayout;
    right->addWidget(filterBox);
    right->addWidget(reportBox, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ttui::banner(this, QStringLiteral(" Time Table ")));
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(filterButton, &QPushButton::clicked, this, &TfrmTTable::filter);
    connect(validateButton, &QPushButton::clicked, this, &TfrmTTable::validate);
    connect(freeButton, &QPushButton::clicked, this, &TfrmTTable::freePeriods);
    connect(searchButton, &QPushButton::clicked, this, &TfrmTTable::searchForTeacher);
    connect(m_copy, &QPushButton::clicked, this, &TfrmTTable::copyFirstDay);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(1180, 720);
}

TfrmTTable::~TfrmTTable() = default;

void TfrmTTable::activate()
{
    // A new row set on each showing. Dataset errors are reported through a QPointer, which becomes
    // null rather than dangling if the dialog is destroyed first.
    m_rows = std::make_unique<TimetableRows>(m_data.myconn());
    Dataset &rows = m_rows->rows();
    QPointer<QWidget> over(this);
    rows.onError = [over](const QString &message) { ttui::showError(over, message); };
    QString error;
    // A failed load is reported, but the views are still attached to the dataset below.
    if (!m_rows->showAll(&error))
        ttui::showError(this, error);
    m_grid->setDataset(&rows);
    m_navigator->setDataset(&rows);
    m_panels->setDataset(&rows);
    m_panels->setLists(listOf(m_data.myconn(), QStringLiteral("SELECT CLCODE, DESCR FROM clmast ORDER BY CLCODE")),
                       listOf(m_data.myconn(), QStringLiteral("SELECT TID, DESCR FROM teacher ORDER BY DESCR")));
    m_copy->setEnabled(m_data.mfile().text(SettingKeys::TimetableCopied) != QLatin1String(CopiedValue));
}

void TfrmTTable::deactivate()
{
    // The views are detached first so that none of them touches the dataset after it is closed or
    // after reset frees it.
    m_panels->setDataset(nullptr);
    m_navigator->setDataset(nullptr);
    m_grid->setDataset(nullptr);
    if (m_rows)
        m_rows->rows().close();
    m_rows.reset();
}

void TfrmTTable::showReport(const QStringList &lines)
{
    m_report->setLines(lines);
}

void TfrmTTable::showAllRows()
{
    QString error;
    // m_rows is null while the screen is not active.
    if (m_rows && !m_rows->showAll(&error))
        ttui::showError(this, error);
}

void TfrmTTable::filter()
{
    QString error;
    // The texts go to applyFilter in day, class, teacher order, which differs from the order of
    // the boxes on screen.
    if (m_rows && !m_rows->applyFilter(m_day->text(), m_class->text(), m_teacher->text(), &error))
        ttui::showError(this, error);
}

void TfrmTTable::validate()
{
    const TimetableSize size = TimetableSize::fromSettings(m_data.mfile());
    QStringList lines;
    QString error;
    // An error is reported, but whatever lines were collected are still shown and the rows
    // reloaded.
    if (!TimetableChecks(m_data.myconn()).duplicates(size.days, size.periods, size.teachers, &lines, &error))
        ttui::showError(this, error);
    showReport(lines);
    // Reloads every row, so any filter in force is dropped after a check.
    showAllRows();
}

void TfrmTTable::freePeriods()
{
    // An empty code is caught here with its own message, so NumberInput's message only covers text
    // that is present but not a number.
    if (m_teacher->text().trimmed().isEmpty()) {
        ttui::showError(this, QStringLiteral("Invalid Teacher Code"));
        return;
    }
    QString error;
    const std::optional<int> teacher = NumberInput::parse(m_teacher->text(), &error);
    if (!teacher) {
        ttui::showError(this, error);
        return;
    }
    const TimetableSize size = TimetableSize::fromSettings(m_data.mfile());
    QStringList lines;
    if (!TimetableChecks(m_data.myconn()).idlePeriods(*teacher, size.days, size.periods, &lines, &error))
        ttui::showError(this, error);
    showReport(lines);
    showAllRows();
}

void TfrmTTable::searchForTeacher()
{
    // With no current row there is no subject to search for, so nothing happens.
    if (!m_rows || m_rows->rows().currentRow() < 0)
        return;
    QString error;
    // The class comes from the filter edit, while the subject (its SID and name) comes from the
    // grid's current row.
    const std::optional<int> classCode = NumberInput::parse(m_class->text(), &error);
    if (!classCode) {
        ttui::showError(this, error);
        return;
    }
    const Dataset &rows = m_rows->rows();
    QStringList lines;
    if (!TimetableChecks(m_data.myconn())
             .teachersFor(rows.value(QStringLiteral("SID")), rows.value(QStringLiteral("subdesc")).toString(),
                          *classCode, &lines, &error))
        ttui::showError(this, error);
    // Rows are not reloaded here, so the filter and the current row stay as they were.
    showReport(lines);
}

void TfrmTTable::copyFirstDay()
{
    if (!m_rows)
        return;
    Dataset &rows = m_rows->rows();
    // A pending edit is posted first so the copy includes it; if the post fails, nothing is
    // copied.
    if (rows.isEditing() && !rows.post())
        return;
    const TimetableSize size = TimetableSize::fromSettings(m_data.mfile());
    QString error;
    if (!TimetableStore(m_data.myconn()).copyFirstDay(size.days, nullptr, &error)) {
        ttui::showError(this, error);
        return;
    }
    // Reloads through the current filter edits rather than showing all rows.
    filter();
    // Written only after the copy succeeded, so a failed copy leaves Copy enabled for another try.
    m_data.mfile().setText(SettingKeys::TimetableCopied, QString::fromLatin1(CopiedValue));
    m_copy->setEnabled(false);
}

} // namespace edvora
