#include "timetable/ui/TfrmWeekPeriods.h"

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

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Class "), this));
    top->addWidget(m_class);
    top->addStretch();
    top->addWidget(m_state);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_total, 1);
    buttons->addWidget(evenButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ttui::banner(this, QStringLiteral(" Weekly Periods ")));
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    connect(m_class, &QComboBox::activated, this, [this] {
        if (settleChanges())
            showClass();
        else
            m_class->setCurrentIndex(m_class->findData(m_shownClass));
    });
    connect(evenButton, &QPushButton::clicked, this, &TfrmWeekPeriods::evenShare);
    connect(saveButton, &QPushButton::clicked, this, &TfrmWeekPeriods::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 460);
}

void TfrmWeekPeriods::activate()
{
    const TimetableSize size = TimetableSize::fromSettings(m_data.mfile());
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
}

void TfrmWeekPeriods::showClass()
{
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
        spin->setRange(0, std::max(m_weekSlots, 99));
        spin->setValue(m_subjects[row].periods);
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            m_changed = true;
            showTotal();
        });
        m_grid->setCellWidget(row, 1, spin);
    }
    showTotal();
}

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
    QString text = QStringLiteral("Total %1 of the week's %2 periods").arg(total).arg(m_weekSlots);
    if (total > m_weekSlots)
        text += QStringLiteral(": %1 too many").arg(total - m_weekSlots);
    else if (total < m_weekSlots)
        text += QStringLiteral(" (%1 free)").arg(m_weekSlots - total);
    m_total->setText(text);
}

void TfrmWeekPeriods::evenShare()
{
    const QVector<int> shares = WeeklyPeriods::evenShare(m_weekSlots, m_grid->rowCount());
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (auto *spin = qobject_cast<QSpinBox *>(m_grid->cellWidget(row, 1)))
            spin->setValue(shares[row]);
}

bool TfrmWeekPeriods::save()
{
    if (m_shownClass < 0)
        return true;
    QString error;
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

bool TfrmWeekPeriods::settleChanges()
{
    if (!m_changed)
        return true;
    switch (Prompter::current().ask(this, QStringLiteral("Save the weekly periods of %1?").arg(m_class->itemText(
                                                  m_class->findData(m_shownClass))))) {
    case Prompter::Answer::Yes:
        return save();
    case Prompter::Answer::No:
        m_changed = false;
        return true;
    default:
        return false;
    }
}

void TfrmWeekPeriods::done(int result)
{
    if (settleChanges())
        ScreenDialog::done(result);
}

} // namespace edvora
