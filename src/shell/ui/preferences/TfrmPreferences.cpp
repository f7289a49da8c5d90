/*
 * Builds a modal form for the general preferences and moves the values between its widgets and a
 * Preferences object it holds by value. setFieldValues and fieldValues convert between
 * PreferenceValues and the widgets, joining the header and footer lines with newlines on the way
 * in and splitting them again on the way out. load fills the form from m_preferences at the end of
 * the constructor and again on every show, so edits abandoned through Close are dropped. OK calls
 * store, and the dialog is accepted only when storing succeeds; errors from loading or storing are
 * shown through Prompter.
 */
#include "TfrmPreferences.h"

#include "core/LocaleFormats.h"
#include "widgets/Prompter.h"
#include "widgets/Named.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace edvora {

namespace {

// An empty memo gives an empty list rather than one empty line, because QString::split on an empty
// string yields a single empty element; "a\nb" gives two lines, and "a\n" gives "a" plus an empty
// last line.
QStringList memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

TfrmPreferences::TfrmPreferences(QWidget *parent, Preferences preferences)
    : QDialog(parent), m_preferences(std::move(preferences))
{
    setObjectName(QStringLiteral("frmPreference"));
    setWindowTitle(QStringLiteral("General Preference"));
    setModal(true);

    auto *heading = named(new QLabel(QStringLiteral(" Preference "), this), "lblHeading");
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // The heading is 1.4 times the dialog font's point size, e.g. 9 pt becomes 12.6 pt.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    m_schoolName = named(new QLineEdit(this), "edtOrgnm");
    m_header = named(new QPlainTextEdit(this), "mmPageHeader");
    m_footer = named(new QPlainTextEdit(this), "mmPageFooter");
    for (QPlainTextEdit *memo : {m_header, m_footer}) {
        // Without wrapping, each visible row is one real line, so what the user sees matches the
        // lines memoLines later splits on newlines.
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Tab moves on to the next field; Enter starts a new line.
        memo->setTabChangesFocus(true);
        // Fixed at 64 pixels so the two memos stay small inside the fixed-size dialog.
        memo->setFixedHeight(64);
    }
    m_ageCutOff = named(new QDateEdit(this), "dtpAgeCutOff");
    // The date is displayed in the locale's short date format from LocaleFormats.
    m_ageCutOff->setDisplayFormat(LocaleFormats::shortDateFormat());
    m_ageCutOff->setCalendarPopup(true);
    m_session = named(new QLineEdit(this), "edtsession");
    m_monthsPerTerm = named(new QLineEdit(this), "edtMnthTerm");
    m_linesPerPage = named(new QLineEdit(this), "edtLinesPage");
    m_linesToSkip = named(new QLineEdit(this), "edtLineSkip");
    // An up-down control with its edit: the day cannot leave 1 to 31.
    m_feeLastDay = named(new QSpinBox(this), "updFeeLastdt");
    // A stored value outside 1 to 31 is clamped by QSpinBox when loaded, e.g. 0 shows and is later
    // stored as 1.
    m_feeLastDay->setRange(1, 31);
    // The spin box's inner QLineEdit is looked up as a child and given its own object name; if
    // none is found, the name is simply not set.
    if (auto *edit = m_feeLastDay->findChild<QLineEdit *>())
        edit->setObjectName(QStringLiteral("edtFeeLastDt"));

    m_currency = named(new QLineEdit(this), "edtCurrency");
    // Up to 8 characters can be typed; longer text set from stored values is cut to this length by
    // QLineEdit.
    m_currency->setMaxLength(8);
    m_currency->setToolTip(QStringLiteral("Printed before amounts on text receipts, e.g. Rs."));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Name of the School"), m_schoolName);
    form->addRow(QStringLiteral("Page Header"), m_header);
    form->addRow(QStringLiteral("Page Footer"), m_footer);
    form->addRow(QStringLiteral("Age cut-off date"), m_ageCutOff);
    form->addRow(QStringLiteral("Session Start"), m_session);
    form->addRow(QStringLiteral("Months per term"), m_monthsPerTerm);
    form->addRow(QStringLiteral("Lines per page"), m_linesPerPage);
    form->addRow(QStringLiteral("Lines to skip"), m_linesToSkip);
    form->addRow(QStringLiteral("Last date for fees"), m_feeLastDay);
    form->addRow(QStringLiteral("Currency sign"), m_currency);

    auto *ok = named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    auto *closeButton = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    ok->setDefault(true);
    // store runs first, and only its success accepts; on failure the dialog stays open with the
    // typed values intact.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (store())
            accept();
    });
    // Close rejects without storing; the next show reloads the stored values through showEvent.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Loaded here as well as in showEvent, so fieldValues returns stored values even before the
    // first show.
    load();
}

void TfrmPreferences::showEvent(QShowEvent *event)
{
    // Each activation shows what is stored, dropping edits left by "Close".
    load();
    // load runs before the base handler, so the fields are filled before the dialog appears.
    QDialog::showEvent(event);
}

void TfrmPreferences::load()
{
    QString error;
    // The values are applied even when an error is reported; the message comes after the fields
    // are filled.
    setFieldValues(m_preferences.values(&error));
    if (!error.isEmpty())
        Prompter::current().error(this, error);
}

bool TfrmPreferences::store()
{
    QString error;
    // The error text comes from Preferences::store and is shown only when storing fails.
    if (m_preferences.store(fieldValues(), &error))
        return true;
    Prompter::current().error(this, error);
    return false;
}

PreferenceValues TfrmPreferences::fieldValues() const
{
    PreferenceValues v;
    v.schoolName = m_schoolName->text();
    v.headerLines = memoLines(m_header);
    v.footerLines = memoLines(m_footer);
    v.monthsPerTerm = m_monthsPerTerm->text();
    v.linesPerPage = m_linesPerPage->text();
    v.linesToSkip = m_linesToSkip->text();
    v.sessionStart = m_session->text();
    v.feeLastDay = m_feeLastDay->value();
    v.ageCutOff = m_ageCutOff->date();
    // Only the currency sign is trimmed, e.g. " Rs. " is stored as "Rs."; every other text is kept
    // as typed.
    v.currencySymbol = m_currency->text().trimmed();
    return v;
}

void TfrmPreferences::setFieldValues(const PreferenceValues &v)
{
    m_schoolName->setText(v.schoolName);
    // Joining with '\n' mirrors the split in memoLines, so stored lines come back unchanged on the
    // next fieldValues.
    m_header->setPlainText(v.headerLines.join(QLatin1Char('\n')));
    m_footer->setPlainText(v.footerLines.join(QLatin1Char('\n')));
    m_monthsPerTerm->setText(v.monthsPerTerm);
    m_linesPerPage->setText(v.linesPerPage);
    m_linesToSkip->setText(v.linesToSkip);
    m_session->setText(v.sessionStart);
    m_feeLastDay->setValue(v.feeLastDay);
    m_ageCutOff->setDate(v.ageCutOff);
    m_currency->setText(v.currencySymbol);
}

} // namespace edvora
