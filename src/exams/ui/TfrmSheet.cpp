/*
 * Opens one marks-entry sheet by its number and lets marks be entered only after the sheet's
 * password has been checked. The sheet number locates a row in the shared sheet dataset from
 * SheetScreen; enterMarks asks MarkSheets whether the typed password unlocks it. setUnlocked is
 * the one switch for edit access: it opens or closes the lines grid and the change-password box
 * together, and it is turned off again after every lookup and every move to another sheet row.
 */
#include "exams/ui/TfrmSheet.h"

#include "dataset/Dataset.h"
#include "exams/logic/MarkSheets.h"
#include "exams/logic/Texmdata.h"
#include "exams/ui/ExamScreenParts.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using examui::named;

TfrmSheet::TfrmSheet(TMyData &data, QWidget *parent) : SheetScreen(data, parent)
{
    setObjectName(QStringLiteral("frmSheet"));
    setWindowTitle(QStringLiteral(" Marks Entry sheet preperation"));

    // The sheet number starts as "0" and is parsed in getSheet.
    m_sheetNo = named(new QLineEdit(QStringLiteral("0"), this), "edtSheetNo");
    m_password = named(new QLineEdit(this), "edtPassword");
    m_password->setEchoMode(QLineEdit::Password);
    // The password box stays disabled until getSheet has found a sheet.
    m_password->setEnabled(false);
    m_newPassword = named(new QLineEdit(this), "edtChangePassword");
    m_newPassword->setEchoMode(QLineEdit::Password);
    m_newPassword->setPlaceholderText(QStringLiteral("type a new password and save"));
    auto *getSheetButton = examui::button(this, "btnGetSheet", QStringLiteral("Get &Sheet"));
    auto *enter = examui::button(this, "btnEnterMarks", QStringLiteral("&Enter marks"));
    auto *close = examui::button(this, "btnClose", QStringLiteral("&Close"));
    connect(getSheetButton, &QPushButton::clicked, this, &TfrmSheet::getSheet);
    connect(enter, &QPushButton::clicked, this, &TfrmSheet::enterMarks);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sheetNo, &QLineEdit::returnPressed, this, &TfrmSheet::getSheet);
    connect(m_password, &QLineEdit::returnPressed, this, &TfrmSheet::enterMarks);
    // A new password goes into the sheet and is stored as its hash on Save.
    connect(m_newPassword, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A new password is only written while the sheet is unlocked, so it cannot be changed
        // without the current one.
        if (m_unlocked && exams())
            exams()->sheet().setValue(QStringLiteral("passwd"), text);
    });

    auto *form = new QFormLayout;
    auto *open = new QHBoxLayout;
    open->addWidget(m_sheetNo);
    open->addWidget(getSheetButton);
    form->addRow(QStringLiteral("Sheet No"), open);
    auto *unlock = new QHBoxLayout;
    unlock->addWidget(m_password);
    unlock->addWidget(enter);
    form->addRow(QStringLiteral("Password"), unlock);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Change password"), this));
    buttons->addWidget(m_newPassword);
    buttons->addStretch(1);
    buttons->addWidget(saveButton());
    buttons->addWidget(searchButton());
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(examui::heading(this, QStringLiteral(" Marks entry sheet  ")));
    layout->addLayout(form);
    layout->addWidget(sheetFacts());
    layout->addWidget(lines(), 1);
    layout->addLayout(buttons);
    resize(600, 580);
    setUnlocked(false);
}

void TfrmSheet::bindControls()
{
    setUnlocked(false);
    m_password->clear();
    // Any move of the sheet row, including by the search button, closes edit access again.
    connect(&exams()->sheet(), &Dataset::currentRowChanged, this, [this] { setUnlocked(false); });
}

void TfrmSheet::setUnlocked(bool unlocked)
{
    m_unlocked = unlocked;
    lines()->setEditable(unlocked);
    m_newPassword->setReadOnly(!unlocked);
    // Clearing here means a half-typed new password is dropped whenever access changes.
    m_newPassword->clear();
}

void TfrmSheet::getSheet()
{
    if (!exams())
        return;
    setUnlocked(false);
    m_password->clear();
    bool ok = false;
    // Surrounding spaces are ignored, so " 12 " reads as 12, while "12a" or an empty box is
    // rejected.
    const int sheet = m_sheetNo->text().trimmed().toInt(&ok);
    if (!ok) {
        examui::showError(this, QStringLiteral("'%1' is not a valid integer value").arg(m_sheetNo->text()));
        return;
    }
    const bool found = exams()->sheet().locate(QStringLiteral("SHEETID"), sheet);
    // A failed lookup disables the password box, so enterMarks can only follow a found sheet.
    m_password->setEnabled(found);
    if (!found) {
        examui::showError(this, QString::fromLatin1(MarkSheets::InvalidSheetMessage));
        return;
    }
    followSheetClass();
    // followSheetClass may move the sheet row and fire the relock, so access is closed again
    // afterwards.
    setUnlocked(false);
    m_password->setFocus();
}

void TfrmSheet::enterMarks()
{
    // The check needs a current sheet row; without data or a sheet it does nothing.
    if (!exams() || exams()->sheet().isEmpty())
        return;
    const MarkSheets sheets(data().myconn());
    QString error;
    const MarkSheets::EntryResult result =
        sheets.checkEntry(exams()->sheet().value(QStringLiteral("SHEETID")).toInt(), m_password->text(), &error);
    switch (result) {
    // Only this result opens the grid and the change-password box for editing.
    case MarkSheets::EntryResult::Unlocked:
        setUnlocked(true);
        lines()->setFocus();
        return;
    case MarkSheets::EntryResult::Locked:
        // The grid stays as it was.
        examui::showError(this, MarkSheets::message(result));
        return;
    case MarkSheets::EntryResult::WrongPassword:
    case MarkSheets::EntryResult::NoSheet:
        setUnlocked(false);
        examui::showError(this, MarkSheets::message(result));
        return;
    // A failed check shows the error text from MarkSheets, not a fixed message.
    case MarkSheets::EntryResult::Failed:
        examui::showError(this, error);
        return;
    }
}

} // namespace edvora
