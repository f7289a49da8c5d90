/*
 * Lets the office prepare a marks-entry sheet: pick an exam, class, section and subject, then find
 * or generate the matching sheet, fill its lines with the class roll, and set its lock and entry
 * password. The lookup combos and the navigator work on the datasets of the shared Texmdata from
 * SheetScreen, attached in bindControls and detached in unbindControls. MarkSheets, opened on the
 * module's connection, does the finding, creating and populating; the screen then moves the sheet
 * dataset onto the result and calls followSheetClass. The password box never shows the stored
 * value; showPasswordState reruns whenever the sheet row changes or is posted.
 */
#include "exams/ui/TfrmNSheet.h"

#include "dataset/Dataset.h"
#include "exams/logic/MarkSheets.h"
#include "exams/logic/Texmdata.h"
#include "exams/ui/ExamScreenParts.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using examui::named;

TfrmNSheet::TfrmNSheet(TMyData &data, QWidget *parent) : SheetScreen(data, parent)
{
    setObjectName(QStringLiteral("frmNSheet"));
    setWindowTitle(QStringLiteral(" Marks Entry sheet preperation"));

    m_exam = named(new LookupCombo(this), "cboExam");
    m_class = named(new LookupCombo(this), "cboClass");
    m_section = named(new QComboBox(this), "cboSection");
    // The section list is fixed at A to F and, unlike the report screen, is not editable, so
    // getSheet and populate only ever see one of these letters.
    m_section->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                         QStringLiteral("E"), QStringLiteral("F")});
    m_subject = named(new LookupCombo(this), "cboSubject");
    // The navigator moves through the sheet dataset and can delete or cancel, but has no insert:
    // new sheets come only from getSheet through MarkSheets::create.
    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Delete | RecordNavigator::Cancel,
                                            this),
                        "navSheet");
    m_navigator->setDeleteConfirmation(QStringLiteral("Delete this sheet?"));
    m_locked = named(new QCheckBox(QStringLiteral("Locked"), this), "chkLocked");
    m_password = named(new QLineEdit(this), "edtPassword");
    m_password->setEchoMode(QLineEdit::Password);

    auto *classAndSection = new QHBoxLayout;
    classAndSection->addWidget(m_class, 1);
    classAndSection->addWidget(m_section);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Exam descr"), m_exam);
    form->addRow(new QLabel(QStringLiteral("Class & Sec."), this), classAndSection);
    form->addRow(QStringLiteral("Subject"), m_subject);

    auto *getSheetButton = examui::button(this, "btnGetSheet", QStringLiteral("Get &Sheet"));
    auto *populateButton = examui::button(this, "btnPopulate", QStringLiteral("&Populate"));
    auto *close = examui::button(this, "btnClose", QStringLiteral("&Close"));
    connect(getSheetButton, &QPushButton::clicked, this, &TfrmNSheet::getSheet);
    connect(populateButton, &QPushButton::clicked, this, &TfrmNSheet::populate);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *choice = new QHBoxLayout;
    choice->addLayout(form, 1);
    choice->addWidget(getSheetButton, 0, Qt::AlignBottom);

    auto *security = new QHBoxLayout;
    security->addWidget(m_locked);
    security->addSpacing(20);
    security->addWidget(new QLabel(QStringLiteral("Password for marks entry"), this));
    security->addWidget(m_password, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch(1);
    buttons->addWidget(populateButton);
    buttons->addWidget(saveButton());
    buttons->addWidget(searchButton());
    buttons->addWidget(close);

    // The lines grid of this screen is always editable, unlike the entry screen, which only opens
    // it after the password check.
    lines()->setEditable(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(examui::heading(this, QStringLiteral(" Marks entry sheet preperation ")));
    layout->addLayout(choice);
    layout->addWidget(sheetFacts());
    layout->addLayout(security);
    layout->addWidget(lines(), 1);
    layout->addLayout(buttons);
    resize(620, 600);

    // Choosing an exam moves the exam master row so the sheet facts and later lookups follow it;
    // the check guards against the period when exams() is null.
    connect(m_exam, &LookupCombo::keyActivated, this, [this](const QVariant &key) {
        if (exams())
            exams()->exmmast().locate(QStringLiteral("EXMID"), key);
    });
    connect(m_class, &LookupCombo::keyActivated, this, [this](const QVariant &key) {
        if (exams())
            exams()->locateClass(key);
    });
    // Any navigator press, including delete and cancel, makes the class-dependent parts follow the
    // sheet row now current.
    connect(m_navigator, &RecordNavigator::clicked, this, [this] { followSheetClass(); });
    // The password is typed in the clear here and stored as its hash when
    // the sheet is saved; what is stored is never shown.
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Edits are written only while a sheet row exists; with an empty sheet dataset the typed
        // text stays in the box and is lost on the next showPasswordState.
        if (exams() && !exams()->sheet().isEmpty())
            exams()->sheet().setValue(QStringLiteral("passwd"), text);
    });
}

void TfrmNSheet::bindControls()
{
    Texmdata &data = *exams();
    m_exam->setSource(&data.exmmast(), QStringLiteral("EXMID"), QStringLiteral("EXMDESC"));
    m_class->setSource(&data.excldet(), QStringLiteral("CLID"), QStringLiteral("Class"));
    m_subject->setSource(&data.exsubmast(), QStringLiteral("SUBJID"), QStringLiteral("SUBJDESC"));
    // Starts the exam picker on the exam master's current row; the class and subject pickers keep
    // whatever key they already had.
    m_exam->setKey(data.exmmast().value(QStringLiteral("EXMID")));
    m_section->setCurrentIndex(0);
    m_navigator->setDataset(&data.sheet());
    // The lock checkbox is tied to the sheet's "locked" field, with 1 and 0 passed for its two
    // states.
    sheetBinder()->bind(m_locked, QStringLiteral("locked"), 1, 0);
    // Both connections let showPasswordState clear the box and refresh its placeholder after
    // moving to another sheet or saving one.
    connect(&data.sheet(), &Dataset::currentRowChanged, this, &TfrmNSheet::showPasswordState);
    connect(&data.sheet(), &Dataset::posted, this, &TfrmNSheet::showPasswordState);
    showPasswordState();
}

void TfrmNSheet::unbindControls()
{
    sheetBinder()->unbind(m_locked);
    m_navigator->setDataset(nullptr);
    m_exam->setSource(nullptr, {}, {});
    m_class->setSource(nullptr, {}, {});
    m_subject->setSource(nullptr, {}, {});
    // Drops every connection from the sheet dataset to this screen, including the two made in
    // bindControls; it needs exams() still set when it runs.
    disconnect(&exams()->sheet(), nullptr, this, nullptr);
}

void TfrmNSheet::showPasswordState()
{
    m_password->clear();
    // The placeholder only reports whether a non-empty value is stored; the box text itself is
    // always cleared first.
    const bool hasPassword = exams() && !exams()->sheet().isEmpty()
                             && !exams()->sheet().value(QStringLiteral("passwd")).toString().isEmpty();
    m_password->setPlaceholderText(hasPassword ? QStringLiteral("(set; type to change)")
                                               : QStringLiteral("(none)"));
}

void TfrmNSheet::getSheet()
{
    if (!exams())
        return;
    const QVariant exam = m_exam->key();
    const QVariant classCode = m_class->key();
    const QVariant subject = m_subject->key();
    // All three pickers must hold a key; the section always has one because the combo is fixed.
    if (exam.isNull() || classCode.isNull() || subject.isNull()) {
        examui::showError(this, QStringLiteral("Please choose the examination, the class and the subject"));
        return;
    }
    const SheetChoice choice{exam.toInt(), classCode.toInt(), m_section->currentText().toUpper(), subject.toInt()};
    const MarkSheets sheets(data().myconn());
    QString error;
    std::optional<int> sheet = sheets.find(choice, &error);
    // No sheet and no error means the lookup worked but nothing matches, so the user may generate
    // one; a lookup error skips the prompt and is shown below.
    if (!sheet && error.isEmpty()) {
        if (!Prompter::current().confirm(this, QStringLiteral("Do you want to generate this sheet")))
            return;
        // Refreshing the sheet dataset after creation is needed so the new SHEETID can be located
        // in it.
        sheet = sheets.create(choice, &error);
        if (sheet)
            exams()->sheet().refresh();
    }
    if (!sheet) {
        examui::showError(this, error);
        return;
    }
    // Moves the sheet dataset onto the found or created sheet, then lets the class-dependent parts
    // follow it.
    exams()->sheet().locate(QStringLiteral("SHEETID"), *sheet);
    followSheetClass();
}

void TfrmNSheet::populate()
{
    if (!exams() || exams()->sheet().isEmpty())
        return;
    Dataset &sheet = exams()->sheet();
    const MarkSheets sheets(data().myconn());
    QString error;
    int added = 0;
    // The sheet id and class code come from the current sheet row, but the section is read from
    // the combo, not from the sheet.
    switch (sheets.populate(sheet.value(QStringLiteral("SHEETID")).toInt(), sheet.value(QStringLiteral("CLCODE")).toInt(),
                            m_section->currentText(), &added, &error)) {
    case MarkSheets::PopulateResult::Populated:
        // Only a successful populate refreshes the detail lines so the grid shows the added
        // students.
        exams()->sheetdet().refresh();
        examui::showInformation(this, QString::fromLatin1(MarkSheets::Populated));
        break;
    case MarkSheets::PopulateResult::AlreadyPopulated:
        examui::showInformation(this, QString::fromLatin1(MarkSheets::AlreadyPopulated));
        break;
    case MarkSheets::PopulateResult::InvalidSection:
        examui::showError(this, QString::fromLatin1(MarkSheets::InvalidSection));
        break;
    case MarkSheets::PopulateResult::Failed:
        examui::showError(this, error);
        break;
    }
}

} // namespace edvora
