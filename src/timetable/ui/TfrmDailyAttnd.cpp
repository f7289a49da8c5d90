/*
 * Builds the student daily-attendance dialog: a date picker, class, section and roll-number fields
 * to look up a student, a button to mark that student absent, and a read-only grid bound to
 * DailyAttendance's absentees for the date. find stores the student's id and enables the mark
 * button, and markAbsent uses that id with the date shown at the time of the click.
 * DailyAttendance exists only between activate and deactivate, and changing the date reloads the
 * absentees through setDate.
 */
#include "timetable/ui/TfrmDailyAttnd.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "module/TMyData.h"
#include "timetable/logic/DailyAttendance.h"
#include "timetable/ui/TimetableScreenParts.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/UpperCaseValidator.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using ttui::named;

TfrmDailyAttnd::TfrmDailyAttnd(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmDailyAttnd"));
    setWindowTitle(QStringLiteral("Daily attendance for students"));

    m_date = named(new QDateEdit(this), "dtpDate");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(LocaleFormats::shortDateFormat());
    m_class = named(new LookupCombo(this), "cmbClass");
    m_section = named(new QComboBox(this), "cmbSection");
    // Editable, so a section outside the listed A to F can be typed.
    m_section->setEditable(true);
    m_section->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                         QStringLiteral("E"), QStringLiteral("F")});
    m_section->setValidator(new UpperCaseValidator(m_section));
    // Starts at "0", and the text is passed to find unparsed.
    m_rollNo = named(new QLineEdit(QStringLiteral("0"), this), "edtRollNo");
    m_rollNo->setMaximumWidth(70);
    auto *findButton = ttui::pushButton(this, "btnFind", QStringLiteral("&Find"));
    m_name = named(new QLabel(QStringLiteral("..."), this), "lblName");
    m_mark = ttui::pushButton(this, "btnMarkAbsent", QStringLiteral("Mark absent"));
    // Stays disabled until a find returns a student.
    m_mark->setEnabled(false);
    auto *closeButton = ttui::pushButton(this, "btnClose", QStringLiteral("&Close"));

    auto *studentBox = new QGroupBox(QStringLiteral("Class, Section and RollNo"), this);
    auto *student = new QGridLayout(studentBox);
    student->addWidget(m_class, 0, 0);
    student->addWidget(m_section, 0, 1);
    student->addWidget(m_rollNo, 0, 2);
    student->addWidget(findButton, 0, 3);
    student->addWidget(m_name, 1, 0, 1, 3);
    student->addWidget(m_mark, 1, 3);
    student->setColumnStretch(0, 1);

    m_absentees = named(new DataGrid(this), "grdAbsentees");
    m_absentees->setEditable(false);
    m_absentees->setColumns({{QStringLiteral("studid"), QStringLiteral("St. ID"), 70},
                             {QStringLiteral("ADMNO"), QStringLiteral("ADMNO"), 80},
                             {QStringLiteral("NAME"), QStringLiteral("NAME"), 220},
                             {QStringLiteral("class"), QStringLiteral("Class"), 90},
                             {QStringLiteral("section"), QStringLiteral("Section"), 60},
                             {QStringLiteral("rollno"), QStringLiteral("Roll no."), 60}});

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Date"), this));
    top->addWidget(m_date);
    top->addStretch();
    top->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ttui::banner(this, QStringLiteral(" Daily attendance for students ")));
    layout->addLayout(top);
    layout->addWidget(studentBox);
    layout->addWidget(m_absentees, 1);

    connect(m_date, &QDateEdit::dateChanged, this, &TfrmDailyAttnd::dateChanged);
    connect(findButton, &QPushButton::clicked, this, &TfrmDailyAttnd::find);
    connect(m_mark, &QPushButton::clicked, this, &TfrmDailyAttnd::markAbsent);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(680, 480);
}

TfrmDailyAttnd::~TfrmDailyAttnd() = default;

void TfrmDailyAttnd::activate()
{
    m_attendance = std::make_unique<DailyAttendance>(m_data.myconn());
    QString error;
    // The class list is reloaded on every activation. The first class is then selected so that
    // key() has a value.
    if (!m_class->setQuery(m_data.myconn(), QStringLiteral("SELECT CLCODE, CLCAPTION FROM clmast ORDER BY CLCODE"),
                           &error))
        ttui::showError(this, error);
    if (m_class->count() > 0)
        m_class->setCurrentIndex(0);
    // Blocks dateChanged while the date is set to today, so setDate runs once here with its own
    // error report. The blocker lasts until the function returns.
    const QSignalBlocker quiet(m_date);
    m_date->setDate(Clock::current().today());
    if (!m_attendance->setDate(m_date->date(), &error))
        ttui::showError(this, error);
    m_absentees->setDataset(&m_attendance->absentees());
    // Clears any student from an earlier session and requires a new find before marking.
    m_name->setText(QStringLiteral("..."));
    m_mark->setEnabled(false);
}

void TfrmDailyAttnd::deactivate()
{
    // The grid is detached before DailyAttendance, which owns its dataset, is destroyed.
    m_absentees->setDataset(nullptr);
    m_attendance.reset();
    m_class->setItems({});
}

void TfrmDailyAttnd::dateChanged()
{
    QString error;
    if (m_attendance && !m_attendance->setDate(m_date->date(), &error))
        ttui::showError(this, error);
}

void TfrmDailyAttnd::find()
{
    if (!m_attendance)
        return;
    std::optional<DailyAttendance::Student> student;
    QString error;
    // The section is trimmed before lookup. A query error shows a message and leaves the current
    // student and button as they were.
    if (!m_attendance->find(m_class->key(), m_section->currentText().trimmed(), m_rollNo->text(), &student, &error)) {
        ttui::showError(this, error);
        return;
    }
    // No matching student: the label says so and marking is disabled, while the previous id stays
    // stored but unusable.
    if (!student) {
        m_name->setText(QStringLiteral("Invalid selection "));
        m_mark->setEnabled(false);
        return;
    }
    m_studentId = student->id;
    m_name->setText(student->name);
    m_mark->setEnabled(true);
}

void TfrmDailyAttnd::markAbsent()
{
    QString error;
    // Uses the last found id with the date shown now, so changing the date after a find marks the
    // student on the new date. The button stays enabled, so each further click calls markAbsent
    // again.
    if (m_attendance && !m_attendance->markAbsent(m_studentId, m_date->date(), &error))
        ttui::showError(this, error);
}

} // namespace edvora
