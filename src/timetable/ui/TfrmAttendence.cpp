/*
 * Builds the teacher-attendance dialog: an editable grid with a record navigator over the absent
 * teachers' dataset, a report pane for available teachers, and buttons that call into
 * TeacherAttendance. That object exists only between activate and deactivate. Every button slot
 * that needs it does nothing while it is absent, and errors come back as text that is shown in a
 * message.
 */
#include "timetable/ui/TfrmAttendence.h"

#include "core/Clock.h"
#include "module/TMyData.h"
#include "timetable/logic/TeacherAttendance.h"
#include "timetable/ui/TimetableScreenParts.h"
#include "widgets/DataGrid.h"
#include "widgets/RecordNavigator.h"
#include "widgets/ReportPane.h"

#include <QGroupBox>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using ttui::named;

TfrmAttendence::TfrmAttendence(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmAttendence"));
    setWindowTitle(QStringLiteral("Attendence"));

    auto *absentBox = new QGroupBox(QStringLiteral("Details of Teachers who are absent"), this);
    m_absent = named(new DataGrid(absentBox), "grdAbsent");
    m_absent->setEditable(true);
    m_absent->setColumns({{QStringLiteral("TID"), QStringLiteral("TID"), 40},
                          {QStringLiteral("tname"), QStringLiteral("Teacher name"), 160},
                          {QStringLiteral("DTE"), QStringLiteral("Date"), 85, true}});
    // The column shown as the teacher name is edited by picking from this list, which re-reads the
    // teacher table, ordered by name, each time the grid asks for it.
    m_absent->setLookupEditor(QStringLiteral("tname"), QStringLiteral("TID"), [this] {
        LookupList teachers;
        LookupList::fromQuery(m_data.myconn(), QStringLiteral("SELECT TID, DESCR FROM teacher ORDER BY DESCR"),
                              &teachers);
        return teachers;
    });
    m_absent->setDeleteConfirmation(QStringLiteral("Delete record?"));
    m_navigator = named(new RecordNavigator(RecordNavigator::Insert | RecordNavigator::Delete | RecordNavigator::Post
                                                | RecordNavigator::Cancel,
                                            absentBox),
                        "navAbsent");
    auto *absentLayout = new QVBoxLayout(absentBox);
    absentLayout->addWidget(m_absent, 1);
    absentLayout->addWidget(m_navigator);

    auto *availableBox = new QGroupBox(QStringLiteral("Details of Teachers available"), this);
    m_available = named(new ReportPane(availableBox), "memAvailable");
    (new QVBoxLayout(availableBox))->addWidget(m_available);

    auto *make = ttui::pushButton(this, "btnMakeAttendence", QStringLiteral("&Make Attendence"));
    auto *resetButton = ttui::pushButton(this, "btnReset", QStringLiteral("&Reset"));
    auto *searchButton = ttui::pushButton(this, "btnSearch", QStringLiteral("&Search"));
    auto *printButton = ttui::pushButton(this, "btnPrint", QStringLiteral("&Print"));
    auto *closeButton = ttui::pushButton(this, "btnClose", QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {make, resetButton, searchButton, printButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *panes = new QHBoxLayout;
    // The absent pane takes 2 parts of the width and the available pane takes 3.
    panes->addWidget(absentBox, 2);
    panes->addWidget(availableBox, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ttui::banner(this, QStringLiteral(" Attendence ")));
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);

    connect(make, &QPushButton::clicked, this, &TfrmAttendence::makeAttendance);
    connect(resetButton, &QPushButton::clicked, this, &TfrmAttendence::reset);
    connect(searchButton, &QPushButton::clicked, this, &TfrmAttendence::search);
    connect(printButton, &QPushButton::clicked, this, &TfrmAttendence::print);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(860, 480);
}

TfrmAttendence::~TfrmAttendence() = default;

void TfrmAttendence::activate()
{
    // A new TeacherAttendance is created on every activation, on the module's current connection.
    m_attendance = std::make_unique<TeacherAttendance>(m_data.myconn());
    Dataset &absent = m_attendance->absent();
    // The error callback holds a QPointer, which becomes null once the dialog is destroyed,
    // instead of a raw this.
    QPointer<QWidget> over(this);
    absent.onError = [over](const QString &message) { ttui::showError(over, message); };
    // If open fails, the error is shown, but the grid and navigator are still bound to the
    // dataset.
    if (!absent.open())
        ttui::showError(this, absent.lastError());
    m_absent->setDataset(&absent);
    m_navigator->setDataset(&absent);
}

void TfrmAttendence::deactivate()
{
    // The widgets are detached before the dataset is closed and destroyed, so neither keeps a
    // pointer into freed memory.
    m_navigator->setDataset(nullptr);
    m_absent->setDataset(nullptr);
    if (m_attendance)
        m_attendance->absent().close();
    m_attendance.reset();
}

void TfrmAttendence::makeAttendance()
{
    QString error;
    // Runs only while the dialog is active; errors come back through the string.
    if (m_attendance && !m_attendance->markAbsent(&error))
        ttui::showError(this, error);
}

void TfrmAttendence::reset()
{
    QString error;
    if (m_attendance && !m_attendance->resetAll(&error))
        ttui::showError(this, error);
}

void TfrmAttendence::search()
{
    if (!m_attendance)
        return;
    QStringList lines;
    QString error;
    // Uses today's weekday from Clock, where Qt's dayOfWeek gives 1 for Monday through 7 for
    // Sunday. The pane is replaced only on success, so a failure leaves the previous result
    // showing.
    if (!m_attendance->freeTeachers(Clock::current().today().dayOfWeek(), &lines, &error)) {
        ttui::showError(this, error);
        return;
    }
    m_available->setLines(lines);
}

void TfrmAttendence::print()
{
    // Prints whatever the pane currently shows, which may be from an earlier search or empty.
    ttui::printPane(this, m_available);
}

} // namespace edvora
