/*
 * Edits two kinds of weekly data through WeeklyPeriods, each on its own tab: the periods a week
 * each subject gets in a class, and the day-by-period grid of times a teacher cannot teach.
 * activate reads the day and period counts from settings, fills the class and teacher combo boxes
 * and shows the current entry of each. Each tab keeps the id it shows (m_shownClass,
 * m_shownTeacher) and an unsaved-changes flag (m_changed, m_awayChanged). Switching either combo
 * or closing goes through settleChanges, which asks whether to save or drop the changes or to
 * stay; staying puts the combo back on the shown entry. Save writes both tabs.
 */
#include "timetable/ui/TfrmWeekPeriods.h"

#include "format/TextFormat.h"
#include "module/TMyData.h"
#include "timetable/logic/TimetableSize.h"
#include "timetable/ui/TimetableScreenParts.h"
#include "widgets/Prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace edvora {

using ttui::named;

TfrmWeekPeriods::TfrmWeekPeriods(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmWeekPeriods"));
    setWindowTitle(QStringLiteral("Weekly Periods"));

    m_class = named(new QComboBox(this), "cmbClass");
    m_class->setMinimumWidth(160);
    m_grid = named(new QTableWidget(0, 2, this), "grdPeriods");
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Periods a week")});
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_total = named(new QLabel(this), "lblTotal");
    m_state = named(new QLabel(this), "lblState");
    auto *hint = new QLabel(QStringLiteral("The subjects are those the class's teachers are given in the Teachers "
                                           "Master. 0 periods leaves a subject out of the timetable."),
                            this);
    hint->setWordWrap(true);

    auto *evenButton = ttui::pushButton(this, "btnEvenShare", QStringLiteral("&Even Share"));
    auto *saveButton = ttui::pushButton(this, "btnSave", QStringLiteral("&Save"));
    auto *closeButton = ttui::pushButton(this, "btnClose", QStringLiteral("&Close"));

    auto *tabs = named(new QTabWidget(this), "tabWeek");
    auto *periodsPage = new QWidget(tabs);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Class "), periodsPage));
    top->addWidget(m_class);
    top->addStretch();
    top->addWidget(m_state);
    auto *periodsLayout = new QVBoxLayout(periodsPage);
    periodsLayout->addLayout(top);
    periodsLayout->addWidget(m_grid, 1);
    periodsLayout->addWidget(hint);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(m_total, 1);
    totalRow->addWidget(evenButton);
    periodsLayout->addLayout(totalRow);
    tabs->addTab(periodsPage, QStringLiteral("Periods a week"));

    // A teacher's week: a tick for each period he is not free.
    auto *awayPage = new QWidget(tabs);
    m_teacher = named(new QComboBox(awayPage), "cmbTeacher");
    m_teacher->setMinimumWidth(200);
    m_away = named(new QTableWidget(awayPage), "grdAway");
    m_away->setSelectionMode(QAbstractItemView::NoSelection);
    auto *teacherRow = new QHBoxLayout;
    teacherRow->addWidget(new QLabel(QStringLiteral("Teacher "), awayPage));
    teacherRow->addWidget(m_teacher);
    teacherRow->addStretch();
    auto *awayHint = new QLabel(QStringLiteral("Tick the periods in which the teacher cannot be given a lesson."),
                                awayPage);
    awayHint->setWordWrap(true);
    auto *awayLayout = new QVBoxLayout(awayPage);
    awayLayout->addLayout(teacherRow);
    awayLayout->addWidget(m_away, 1);
    awayLayout->addWidget(awayHint);
    tabs->addTab(awayPage, QStringLiteral("Teachers not free"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ttui::banner(this, QStringLiteral(" Weekly Periods ")));
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    // activated fires only on a user choice. If the user chooses to stay, the combo is moved back
    // to the class still shown, so the combo and the grid never disagree.
    connect(m_class, &QComboBox::activated, this, [this] {
        if (settleChanges(true, false))
            showClass();
        else
            m_class->setCurrentIndex(m_class->findData(m_shownClass));
    });
    connect(m_teacher, &QComboBox::activated, this, [this] {
        if (settleChanges(false, true))
            showTeacher();
        else
            m_teacher->setCurrentIndex(m_teacher->findData(m_shownTeacher));
    });
    // showTeacher blocks this signal while it fills the grid, so only the user's ticks mark the
    // tab as changed.
    connect(m_away, &QTableWidget::itemChanged, this, [this] { m_awayChanged = true; });
    connect(evenButton, &QPushButton::clicked, this, &TfrmWeekPeriods::evenShare);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 500);
}

void TfrmWeekPeriods::activate()
{
    const TimetableSize size = TimetableSize::fromSettings(m_data.mfile());
    // The week's slot count, for example 6 days × 8 periods = 48, is the target for the class
    // totals and sets the spin boxes' range.
    m_weekSlots = size.days * size.periods;
    QVector<WeeklyPeriods::ClassEntry> classes;
    QString error;
    m_class->clear();
    if (!WeeklyPeriods(m_data.myconn()).classes(&classes, &error))
        ttui::showError(this, error);
    for (const WeeklyPeriods::ClassEntry &entry : classes)
        m_class->addItem(entry.name, entry.code);
    m_shownClass = -1;
    showClass();

    // Set before showTeacher, which sizes its grid from them; showClass needs only m_weekSlots.
    m_days = size.days;
    m_periods = size.periods;
    m_teacher->clear();
    QSqlQuery teachers(m_data.myconn());
    // A failed query is reported, and the loop below then adds no teachers.
    if (!teachers.exec(QStringLiteral("SELECT TID, DESCR FROM teacher ORDER BY DESCR, TID")))
        ttui::showError(this, teachers.lastError().text());
    while (teachers.next())
        m_teacher->addItem(teachers.value(1).toString(), teachers.value(0).toInt());
    showTeacher();
}

void TfrmWeekPeriods::showTeacher()
{
    const QSignalBlocker quiet(m_away);
    m_away->clear();
    m_away->setRowCount(m_days);
    m_away->setColumnCount(m_periods);
    QStringList days;
    for (int d = 1; d <= m_days; ++d)
        days << DayNames(d);
    QStringList periods;
    for (int p = 1; p <= m_periods; ++p)
        periods << QStringLiteral("Period %1").arg(p);
    m_away->setVerticalHeaderLabels(days);
    m_away->setHorizontalHeaderLabels(periods);
    m_awayChanged = false;
    // -1 when the combo is empty; the cells are then built unticked and cannot be ticked, and no
    // slots are loaded.
    m_shownTeacher = m_teacher->currentData().isValid() ? m_teacher->currentData().toInt() : -1;
    QVector<QPair<int, int>> away;
    QString error;
    // Stored slots are 1-based (day, period) pairs while the grid is 0-based, so row 0, column 2
    // is day 1, period 3.
    if (m_shownTeacher >= 0 && !WeeklyPeriods(m_data.myconn()).awaySlots(m_shownTeacher, &away, &error))
        ttui::showError(this, error);
    for (int d = 0; d < m_days; ++d)
        for (int p = 0; p < m_periods; ++p) {
            auto *item = new QTableWidgetItem;
            item->setFlags(m_shownTeacher >= 0 ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
            item->setCheckState(away.contains(qMakePair(d + 1, p + 1)) ? Qt::Checked : Qt::Unchecked);
            m_away->setItem(d, p, item);
        }
    m_away->resizeColumnsToContents();
}

void TfrmWeekPeriods::showClass()
{
    // Rebuilt from scratch, clearing the changed flag, so any unsaved edits for the previous class
    // must already be settled.
    m_grid->setRowCount(0);
    m_subjects.clear();
    m_changed = false;
    m_shownClass = m_class->currentData().isValid() ? m_class->currentData().toInt() : -1;
    if (m_shownClass < 0) {
        m_state->setText(QStringLiteral("No class has teachers assigned yet."));
        showTotal();
        return;
    }
    bool stored = false;
    QString error;
    // forClass fills the subject list and reports whether the counts were saved before; when they
    // were not, the counts shown are an even share that has not been written.
    if (!WeeklyPeriods(m_data.myconn()).forClass(m_shownClass, m_weekSlots, &m_subjects, &stored, &error)) {
        ttui::showError(this, error);
        return;
    }
    m_state->setText(stored ? QStringLiteral("Saved periods") : QStringLiteral("Even share (not saved)"));
    m_grid->setRowCount(int(m_subjects.size()));
    for (int row = 0; row < m_subjects.size(); ++row) {
        auto *name = new QTableWidgetItem(m_subjects[row].name);
        name->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, 0, name);
        auto *spin = new QSpinBox(m_grid);
        spin->setObjectName(QStringLiteral("spnPeriods%1").arg(row));
        // The upper bound is at least 99: with 48 slots it is 99, with 120 slots it is 120. This
        // lets a total exceed the week, which showTotal then reports.
        spin->setRange(0, std::max(m_weekSlots, 99));
        spin->setValue(m_subjects[row].periods);
        // Connected after setValue, so loading does not mark the class changed, while later
        // changes from the user or from evenShare do.
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            m_changed = true;
            showTotal();
        });
        m_grid->setCellWidget(row, 1, spin);
    }
    showTotal();
}

// Copies the loaded or last saved list and overwrites only the counts with the current spin
// values; names and codes are kept.
QVector<WeeklyPeriods::SubjectPeriods> TfrmWeekPeriods::shownPeriods() const
{
    QVector<WeeklyPeriods::SubjectPeriods> subjects = m_subjects;
    for (int row = 0; row < subjects.size(); ++row)
        if (auto *spin = qobject_cast<QSpinBox *>(m_grid->cellWidget(row, 1)))
            subjects[row].periods = spin->value();
    return subjects;
}

void TfrmWeekPeriods::showTotal()
{
    int total = 0;
    for (const WeeklyPeriods::SubjectPeriods &subject : shownPeriods())
        total += subject.periods;
    // With 48 slots, a total of 50 reads "Total 50 of the week's 48 periods: 2 too many", and 45
    // reads "(3 free)".
    QString text = QStringLiteral("Total %1 of the week's %2 periods").arg(total).arg(m_weekSlots);
    if (total > m_weekSlots)
        text += QStringLiteral(": %1 too many").arg(total - m_weekSlots);
    else if (total < m_weekSlots)
        text += QStringLiteral(" (%1 free)").arg(m_weekSlots - total);
    m_total->setText(text);
}

void TfrmWeekPeriods::evenShare()
{
    // Setting each spin fires valueChanged, which marks the class changed and updates the total,
    // so an even share still has to be saved.
    const QVector<int> shares = WeeklyPeriods::evenShare(m_weekSlots, m_grid->rowCount());
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (auto *spin = qobject_cast<QSpinBox *>(m_grid->cellWidget(row, 1)))
            spin->setValue(shares[row]);
}

bool TfrmWeekPeriods::save()
{
    return save(true, true);
}

bool TfrmWeekPeriods::save(bool periods, bool away)
{
    QString error;
    // Teacher slots are saved first; if that fails, the class periods are not saved and false is
    // returned.
    if (away && m_shownTeacher >= 0 && m_awayChanged) {
        QVector<QPair<int, int>> away;
        for (int d = 0; d < m_away->rowCount(); ++d)
            for (int p = 0; p < m_away->columnCount(); ++p)
                if (m_away->item(d, p)->checkState() == Qt::Checked)
                    away.append(qMakePair(d + 1, p + 1));
        if (!WeeklyPeriods(m_data.myconn()).saveAwaySlots(m_shownTeacher, away, &error)) {
            ttui::showError(this, error);
            return false;
        }
        m_awayChanged = false;
    }
    // With no class shown there is nothing more to save, which counts as success.
    if (!periods || m_shownClass < 0)
        return true;
    const QVector<WeeklyPeriods::SubjectPeriods> subjects = shownPeriods();
    if (!WeeklyPeriods(m_data.myconn()).save(m_shownClass, subjects, &error)) {
        ttui::showError(this, error);
        return false;
    }
    m_subjects = subjects;
    m_changed = false;
    m_state->setText(QStringLiteral("Saved periods"));
    return true;
}

bool TfrmWeekPeriods::settleChanges(bool periods, bool away)
{
    // Only the parts the caller names are considered: switching class asks about periods alone,
    // even if the teacher grid also has changes.
    const bool changed = periods && m_changed;
    const bool awayChanged = away && m_awayChanged;
    if (!changed && !awayChanged)
        return true;
    QStringList what;
    if (changed)
        what << QStringLiteral("the weekly periods of %1").arg(m_class->itemText(m_class->findData(m_shownClass)));
    if (awayChanged)
        what << QStringLiteral("the periods %1 is not free")
                    .arg(m_teacher->itemText(m_teacher->findData(m_shownTeacher)));
    // Yes saves just the changed parts. No clears their flags without reloading, so the unsaved
    // values stay on screen until that tab is rebuilt. Any other answer returns false, and the
    // caller stays where it was.
    switch (Prompter::current().ask(this, QStringLiteral("Save %1?").arg(what.join(QStringLiteral(" and "))))) {
    case Prompter::Answer::Yes:
        return save(changed, awayChanged);
    case Prompter::Answer::No:
        if (changed)
            m_changed = false;
        if (awayChanged)
            m_awayChanged = false;
        return true;
    default:
        return false;
    }
}

void TfrmWeekPeriods::done(int result)
{
    // Close, Escape and reject all end here, so unsaved changes are offered for saving, and
    // choosing to stay keeps the dialog open.
    if (settleChanges(true, true))
        ScreenDialog::done(result);
}

} // namespace edvora
