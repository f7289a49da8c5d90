/*
 * Builds the report cards of a class, or of one student handed over by another screen, for the
 * examinations ticked in the exam list. Text cards go into the report pane and can be sent to a
 * dot-matrix printer; otherwise page cards and the class master sheet are filled into a PageReport
 * and shown. activate creates a fresh Texmdata and opens the class and exam masters, and
 * deactivate drops it again, so every action first checks or relies on that data being present.
 * TfrmXmSlct is a smaller dialog that ticks the examinations for one student and then asks the
 * report screen to show that student's card.
 */
#include "exams/ui/TfrmRptCrd.h"

#include "dataset/Dataset.h"
#include "exams/logic/ReportCardPages.h"
#include "exams/logic/Texmdata.h"
#include "exams/ui/ExamList.h"
#include "exams/ui/ExamScreenParts.h"
#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/ui/ReportPreview.h"
#include "settings/AppSettings.h"
#include "widgets/LookupCombo.h"
#include "widgets/PrintText.h"
#include "widgets/Prompter.h"
#include "widgets/ReportPane.h"
#include "widgets/UpperCaseValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace edvora {

using examui::named;

namespace {

const QString selectClass = QStringLiteral("Please select some class");

} // namespace

TfrmRptCrd::TfrmRptCrd(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmRptCrd"));
    setWindowTitle(QStringLiteral("Reports"));

    m_class = named(new LookupCombo(this), "cboClass");
    m_section = named(new QComboBox(this), "cboSection");
    m_section->setEditable(true);
    // The blank first entry means no section, which the text cards and the master sheet accept as
    // the whole class; entries are upper-cased and at most two characters long.
    m_section->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                         QStringLiteral("E"), QStringLiteral("F")});
    m_section->setValidator(new UpperCaseValidator(m_section));
    m_section->lineEdit()->setMaxLength(2);
    m_examList = named(new ExamList(this), "grdExams");
    m_lines = named(new QSpinBox(this), "spnLines");
    // Lines per page are kept between 1 and 127, starting at 36, and pass into ReportCardOptions.
    m_lines->setRange(1, 127);
    m_lines->setValue(36);
    m_spacing = named(new QComboBox(this), "cboSpacing");
    // Each spacing entry carries its ReportCardOptions value as item data, which options() reads
    // back.
    m_spacing->addItem(QStringLiteral("Single"), ReportCardOptions::Single);
    m_spacing->addItem(QStringLiteral("Double"), ReportCardOptions::Double);
    m_spacing->addItem(QStringLiteral("1.5"), ReportCardOptions::OneAndHalf);
    m_dotMatrix = named(new QCheckBox(QStringLiteral("DOT Matrix printing"), this), "chkDotMatrix");
    m_pane = named(new ReportPane(this), "memReport");

    m_cards = examui::button(this, "btnReportCard", QStringLiteral("&Report\nCard  "));
    auto *master = examui::button(this, "btnMasterSheet", QStringLiteral("&Master sheet"));
    auto *printButton = examui::button(this, "btnPrint", QStringLiteral("&Print"));
    auto *close = examui::button(this, "btnClose", QStringLiteral("&Close"));
    connect(m_cards, &QPushButton::clicked, this, &TfrmRptCrd::buildCards);
    connect(master, &QPushButton::clicked, this, &TfrmRptCrd::masterSheet);
    connect(printButton, &QPushButton::clicked, this, &TfrmRptCrd::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Class"), m_class);
    form->addRow(QStringLiteral("Section"), m_section);
    form->addRow(QStringLiteral("Lines/Pg."), m_lines);
    form->addRow(QStringLiteral(" &Spacing : "), m_spacing);
    form->addRow(QString(), m_dotMatrix);

    auto *side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(m_examList, 1);
    auto *buttons = new QGridLayout;
    buttons->addWidget(m_cards, 0, 0);
    buttons->addWidget(master, 0, 1);
    buttons->addWidget(printButton, 1, 0);
    buttons->addWidget(close, 1, 1);
    side->addLayout(buttons);

    auto *body = new QHBoxLayout;
    body->addLayout(side);
    body->addWidget(m_pane, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(examui::heading(this, QStringLiteral(" Report cards ")));
    layout->addLayout(body, 1);
    resize(1000, 620);
}

TfrmRptCrd::~TfrmRptCrd()
{
    // deactivate returns at once if the data is already gone, so this call is harmless after an
    // earlier deactivate.
    deactivate();
}

ReportCardOptions TfrmRptCrd::options() const
{
    ReportCardOptions options;
    options.dotMatrix = m_dotMatrix->isChecked();
    options.linesPerPage = m_lines->value();
    options.spacing = m_spacing->currentData().toInt();
    return options;
}

void TfrmRptCrd::activate()
{
    // Each activation builds a new Texmdata on the module connection; open errors are shown but
    // the rest of the setup still runs.
    m_exams = std::make_unique<Texmdata>(m_data.myconn());
    examui::showErrorsOver(m_exams->exmmast(), this);
    QString error;
    if (!m_exams->open({&m_exams->clmast()}, &error))
        examui::showError(this, error);
    m_class->setSource(&m_exams->clmast(), QStringLiteral("CLCODE"), QStringLiteral("DESCR"));
    // Clears the class choice so classChosen fails until the user picks a class.
    m_class->setKey(QVariant());
    m_examList->setData(m_exams.get());
    if (!m_exams->open({&m_exams->exmmast()}, &error))
        examui::showError(this, error);
    m_spacing->setCurrentIndex(0);
}

void TfrmRptCrd::deactivate()
{
    if (!m_exams)
        return;
    // Clears the section and detaches the widgets before the data they point at is destroyed by
    // the reset.
    m_section->setCurrentText(QString());
    m_examList->setData(nullptr);
    m_class->setSource(nullptr, {}, {});
    m_exams.reset();
}

void TfrmRptCrd::showStudentCard(int classCode, int studentId)
{
    // A handed-over scope has no section, so the card covers just that student of the class.
    m_handedOver = ReportCardScope{classCode, QString(), studentId};
    ensurePolished();
    // Opening reads the lists; the card is built once they are there.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_spacing->setCurrentIndex(0);
            buildCards();
        },
        Qt::QueuedConnection);
    // The queued call runs once exec's event loop starts; the reset after exec clears the scope if
    // buildCards returned before using it, for example when the data was never opened.
    exec();
    m_handedOver.reset();
}

bool TfrmRptCrd::classChosen()
{
    if (!m_class->key().isNull())
        return true;
    examui::showError(this, selectClass);
    return false;
}

bool TfrmRptCrd::buildCards()
{
    // Without opened data there is nothing to build from, and the handed-over scope, if any, is
    // left for showStudentCard to clear.
    if (!m_exams)
        return false;
    ReportCardScope scope;
    if (m_handedOver) {
        // Used once: the next press works on the class picker.
        scope = *m_handedOver;
        m_handedOver.reset();
    } else {
        if (!classChosen())
            return false;
        scope.classCode = m_class->key().toInt();
        // An empty section is allowed here; it is trimmed and upper-cased the same way as in print
        // and masterSheet.
        scope.section = m_section->currentText().trimmed().toUpper();
    }
    QString error;
    // The ticks in the exam list are saved before loading, so the run reads the examinations as
    // currently ticked; a save failure stops the build.
    if (!m_examList->saveTicks(&error)) {
        examui::showError(this, error);
        return false;
    }
    ReportCardRun run;
    // The session start month comes from the settings file as text; a missing or non-numeric value
    // gives 0.
    const int sessionStart = m_data.mfile().text(SettingKeys::SessionStartMonth).toInt();
    if (!ReportCardRun::load(m_data.myconn(), scope, sessionStart, &run, &error)) {
        examui::showError(this, error);
        return false;
    }
    QString text = ReportCardText::build(run, options());
    // Windows line ends are folded to single newlines before the text is placed in the pane.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pane->setPlainText(text);
    return true;
}

void TfrmRptCrd::print()
{
    // Dot-matrix printing sends the pane text as it stands and does not rebuild it, so the Report
    // Card button must have been used first.
    if (m_dotMatrix->isChecked()) {
        const QString text = m_pane->reportText();
        // Fewer than two characters counts as an empty pane.
        if (text.size() < 2) {
            Prompter::current().information(this, QStringLiteral("Nothing to print"));
            return;
        }
        // The printer is told the page length and line spacing first.
        printPlainText(this, ReportCardText::printerPrologue(options()) + QLatin1Char('\n') + text, true);
        return;
    }
    // Page cards need both a class and a non-empty section, unlike the text cards and the master
    // sheet.
    if (!classChosen())
        return;
    const QString section = m_section->currentText().trimmed().toUpper();
    if (section.isEmpty()) {
        examui::showError(this, QStringLiteral("Please select some section"));
        return;
    }
    QString error;
    if (!m_examList->saveTicks(&error)) {
        examui::showError(this, error);
        return;
    }
    PageReport report;
    if (!ReportCardPages::fillCards(report, m_data.myconn(), m_class->key().toInt(), section, &error)) {
        examui::showError(this, error);
        return;
    }
    showPageReport(this, report);
}

void TfrmRptCrd::masterSheet()
{
    // The master sheet needs a class; an empty section is passed through as is.
    if (!classChosen())
        return;
    QString error;
    if (!m_examList->saveTicks(&error)) {
        examui::showError(this, error);
        return;
    }
    PageReport report;
    if (!ReportCardPages::fillMasterSheet(report, m_data.myconn(), m_class->key().toInt(),
                                          m_section->currentText().trimmed().toUpper(), &error)) {
        examui::showError(this, error);
        return;
    }
    showPageReport(this, report);
}

// ---------------------------------------------------------------------------

TfrmXmSlct::TfrmXmSlct(TMyData &data, TfrmRptCrd &report, QWidget *parent)
    : ScreenDialog(parent), m_data(data), m_report(report)
{
    setObjectName(QStringLiteral("frmXmSlct"));
    setWindowTitle(QStringLiteral("Examination Selection"));
    m_examList = named(new ExamList(this), "grdExams");
    auto *ok = examui::button(this, "btnOK", QStringLiteral("OK"));
    ok->setDefault(true);
    auto *close = examui::button(this, "btnClose", QStringLiteral("&Close"));
    connect(ok, &QPushButton::clicked, this, &TfrmXmSlct::showCard);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(examui::heading(this, QStringLiteral(" Examination Selection ")));
    layout->addWidget(m_examList, 1);
    layout->addLayout(buttons);
    resize(340, 360);
}

TfrmXmSlct::~TfrmXmSlct()
{
    deactivate();
}

// The ids are stored before exec so showCard can pass them on while this dialog is open.
void TfrmXmSlct::openFor(int classCode, int studentId)
{
    m_classCode = classCode;
    m_studentId = studentId;
    exec();
}

void TfrmXmSlct::activate()
{
    // Like the report screen, each activation makes its own Texmdata, so the ticks on this list
    // are only shared through what saveTicks stores.
    m_exams = std::make_unique<Texmdata>(m_data.myconn());
    examui::showErrorsOver(m_exams->exmmast(), this);
    m_examList->setData(m_exams.get());
    QString error;
    if (!m_exams->open({&m_exams->exmmast()}, &error))
        examui::showError(this, error);
}

void TfrmXmSlct::deactivate()
{
    if (!m_exams)
        return;
    m_examList->setData(nullptr);
    m_exams.reset();
}

void TfrmXmSlct::showCard()
{
    QString error;
    if (!m_examList->saveTicks(&error)) {
        examui::showError(this, error);
        return;
    }
    // Opens the report screen modally on top of this dialog, which stays open behind it.
    m_report.showStudentCard(m_classCode, m_studentId);
}

} // namespace edvora
