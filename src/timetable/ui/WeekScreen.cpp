/*
 * Builds the two week-timetable screens on one base dialog. The base lays out a choice row,
 * Generate, Print and Close above a read-only report pane, and each subclass fills the choice row
 * and supplies buildWeek. Generate reads the days and periods from settings, asks the subclass for
 * the week's lines and shows them, or shows the subclass's error. The class screen fills its combo
 * from clmast when activated and empties it when deactivated. The teacher screen parses a typed
 * number and shows the name returned with the week.
 */
#include "timetable/ui/WeekScreen.h"

#include "module/TMyData.h"
#include "timetable/logic/NumberInput.h"
#include "timetable/logic/TimetableGrid.h"
#include "timetable/logic/TimetableSize.h"
#include "timetable/ui/TimetableScreenParts.h"
#include "widgets/LookupCombo.h"
#include "widgets/ReportPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using ttui::named;

WeekScreen::WeekScreen(TMyData &data, const QString &caption, const QString &heading, QWidget *parent)
    : ScreenDialog(parent), m_data(data)
{
    setWindowTitle(caption);
    // Created here in the base constructor, so choiceRow() is already usable inside the subclass
    // constructors.
    m_choices = new QHBoxLayout;
    auto *generateButton = ttui::pushButton(this, "btnGenerate", QStringLiteral("&Generate"));
    auto *printButton = ttui::pushButton(this, "btnPrint", QStringLiteral("&Print"), QStringLiteral("Print"));
    auto *closeButton = ttui::pushButton(this, "btnClose", QStringLiteral("&Close"));
    m_pane = named(new ReportPane(this), "memTimeTable");
    m_pane->setReadOnly(true);

    auto *buttons = new QHBoxLayout;
    // Stretch 1 gives the choice row the spare width and keeps the three buttons at the right.
    buttons->addLayout(m_choices, 1);
    buttons->addWidget(generateButton);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ttui::banner(this, heading));
    layout->addLayout(buttons);
    layout->addWidget(m_pane, 1);

    connect(generateButton, &QPushButton::clicked, this, &WeekScreen::generate);
    connect(printButton, &QPushButton::clicked, this, &WeekScreen::print);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 560);
}

void WeekScreen::generate()
{
    // The size is read on every Generate, so a changed setting applies without reopening the
    // screen.
    const TimetableSize size = TimetableSize::fromSettings(m_data.mfile());
    QStringList lines;
    QString error;
    // On failure the pane keeps whatever lines it showed before.
    if (!buildWeek(size.days, size.periods, &lines, &error)) {
        ttui::showError(this, error);
        return;
    }
    m_pane->setLines(lines);
}

void WeekScreen::print()
{
    ttui::printPane(this, m_pane);
}

// ---- class ------------------------------------------------------------------

TfrmClTable::TfrmClTable(TMyData &data, QWidget *parent)
    : WeekScreen(data, QStringLiteral("Class Time Table"), QStringLiteral(" Class Time Table "), parent)
{
    setObjectName(QStringLiteral("frmClTable"));
    m_class = named(new LookupCombo(this), "cmbClass");
    choiceRow()->addWidget(new QLabel(QStringLiteral("Class "), this));
    choiceRow()->addWidget(m_class, 1);
}

void TfrmClTable::activate()
{
    QString error;
    if (!m_class->setQuery(m_data.myconn(), QStringLiteral("SELECT CLCODE, DESCR FROM clmast ORDER BY CLCODE"), &error))
        ttui::showError(this, error);
    // Selects the first class so Generate works at once. An empty or failed query leaves no
    // selection, and buildWeek then asks for a class.
    if (m_class->count() > 0)
        m_class->setCurrentIndex(0);
}

void TfrmClTable::deactivate()
{
    // Emptied here, so the class list is queried afresh by activate the next time.
    m_class->setItems({});
}

bool TfrmClTable::buildWeek(int days, int periods, QStringList *lines, QString *error)
{
    const QVariant code = m_class->key();
    if (code.isNull()) {
        *error = QStringLiteral("Choose a class first.");
        return false;
    }
    TimetableGrid::Week week;
    if (!TimetableGrid::forClass(m_data.myconn(), code.toInt(), m_class->items().textOf(code), days, periods, &week,
                                 error))
        return false;
    *lines = week.lines;
    return true;
}

// ---- teacher ----------------------------------------------------------------

TfrmTchTable::TfrmTchTable(TMyData &data, QWidget *parent)
    : WeekScreen(data, QStringLiteral("Teacher's Time Table"), QStringLiteral(" Teacher's  Time Table "), parent)
{
    setObjectName(QStringLiteral("frmTchTable"));
    m_teacher = named(new QLineEdit(this), "edtTeacher");
    m_teacher->setMaximumWidth(80);
    m_name = named(new QLabel(this), "lblTeacherName");
    choiceRow()->addWidget(new QLabel(QStringLiteral("Techer's Code "), this));
    choiceRow()->addWidget(m_teacher);
    choiceRow()->addWidget(m_name, 1);
}

bool TfrmTchTable::buildWeek(int days, int periods, QStringList *lines, QString *error)
{
    // An empty optional returns false at once; the message is whatever parse left in error.
    const std::optional<int> teacher = NumberInput::parse(m_teacher->text(), error);
    if (!teacher)
        return false;
    TimetableGrid::Week week;
    if (!TimetableGrid::forTeacher(m_data.myconn(), *teacher, days, periods, &week, error))
        return false;
    // Set only after a successful build, so a failed lookup leaves the previous teacher's name
    // showing.
    m_name->setText(week.name);
    *lines = week.lines;
    return true;
}

} // namespace edvora
