/*
 * Maintains the register of issued certificates and prints them. The editors are bound through a
 * FieldBinder to the register's certificates dataset. The father's name and the dates of birth and
 * admission are read-only labels, looked up in its students dataset whenever the current
 * certificate or any of its fields changes. The radio group tells the register which certificate
 * kind to produce. Preview and print both build a PageReport from the register and pass it to the
 * replaceable showReport function.
 */
#include "TfrmBirth.h"

#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/certificates/BirthRegister.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ScreenParts.h"
#include "widgets/FieldBinder.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

namespace {
// Dates on this screen: two-digit day, full month name, four-digit year.
const QString dateFormat = QStringLiteral("ddMMMMyyyy");
} // namespace

TfrmBirth::TfrmBirth(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmBirth"));
    setWindowTitle(QStringLiteral("Confirmation of Date of Birth"));
    // The register is created once per screen, and activate and deactivate only open and close it.
    // So the students dataset handed to the name combo below belongs to an object that lives as
    // long as the screen.
    m_register = std::make_unique<BirthRegister>(m_data.myconn());
    m_binder = new FieldBinder(this);

    auto *slno = named(new QLineEdit(this), "edtSlNo");
    // Serial and admission numbers accept only whole numbers from 0 to 999999999, which fits in an
    // int.
    slno->setValidator(new QIntValidator(0, 999999999, slno));
    auto *admno = named(new QLineEdit(this), "edtAdmNo");
    admno->setValidator(new QIntValidator(0, 999999999, admno));
    auto *name = named(new LookupCombo(this), "cmbName");
    name->setSource(&m_register->students(), QStringLiteral("STUDID"), QStringLiteral("NAME"));
    name->setMinimumContentsLength(30);
    m_father = named(new QLabel(this), "lblFather");
    m_dob = named(new QLabel(this), "lblDob");
    m_doa = named(new QLabel(this), "lblDoa");
    auto date = [this](const char *objectName) {
        auto *edit = named(new QDateEdit(this), objectName);
        edit->setCalendarPopup(true);
        return edit;
    };
    auto *issued = date("dtIssue");
    auto *left = date("dtLeft");
    auto *remark = named(new QPlainTextEdit(this), "memRemark");
    // Tab moves focus out of the remark instead of inserting a tab character.
    remark->setTabChangesFocus(true);

    m_binder->bind(slno, QStringLiteral("SLNO"));
    m_binder->bind(admno, QStringLiteral("ADMNO"));
    // The name combo and the admission number edit share ADMNO. The combo lists students by NAME
    // and stores their STUDID, so picking a name sets the admission number.
    m_binder->bind(name, QStringLiteral("ADMNO"));
    m_binder->bind(issued, QStringLiteral("Issuedte"));
    m_binder->bind(left, QStringLiteral("Lastdte"));
    m_binder->bind(remark, QStringLiteral("CMNT"));
    for (QDateEdit *edit : {issued, left})
        edit->setDisplayFormat(dateFormat); // after binding, which sets the short format

    auto *fields = new QGridLayout;
    int row = 0;
    // Each call fills one grid row, with the label in column 0 and the editor in column 1, then
    // advances row.
    auto add = [&](const QString &label, QWidget *editor) {
        fields->addWidget(new QLabel(label, this), row, 0);
        fields->addWidget(editor, row++, 1);
    };
    add(QStringLiteral("Sl. No."), slno);
    add(QStringLiteral("Admn. No"), admno);
    add(QStringLiteral("Name"), name);
    add(QStringLiteral("Father's name"), m_father);
    add(QStringLiteral("Date of birth"), m_dob);
    add(QStringLiteral("Date of admission"), m_doa);
    add(QStringLiteral("Date of issue"), issued);
    add(QStringLiteral("Leaving date"), left);
    add(QStringLiteral("Remark"), remark);
    fields->setColumnStretch(1, 1);

    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Insert | RecordNavigator::Delete
                                                | RecordNavigator::Post,
                                            this),
                        "navBirth");
    // Button ids 0, 1 and 2 are cast to BirthRegister::Kind in the idClicked handler below, so the
    // caption order follows that enum.
    auto *kinds = reportsui::radioGroup(this, "rgCertificate", QStringLiteral(" Type of certificate "),
                                        {QStringLiteral("Birth"), QStringLiteral("Character"), QStringLiteral("Domicile")},
                                        &m_kind);
    auto *previewButton = reportsui::pushButton(this, "btnPreview", QStringLiteral("Preview"));
    auto *printButton = reportsui::pushButton(this, "btnPrint", QStringLiteral("Print"));
    auto *close = reportsui::pushButton(this, "btnClose", QStringLiteral("&Close"));

    auto *printing = new QHBoxLayout;
    printing->addWidget(kinds);
    printing->addStretch();
    printing->addWidget(previewButton);
    printing->addWidget(printButton);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(reportsui::banner(this, QStringLiteral(" Confirmation of Date of Birth ")));
    layout->addLayout(fields, 1);
    layout->addLayout(printing);
    layout->addLayout(bottom);

    // The default output previews or prints on this screen. showReport is public, so a caller can
    // replace it to send the report elsewhere.
    showReport = [this](PageReport &report, bool toPrinter) {
        if (toPrinter)
            printPageReport(this, report);
        else
            showPageReport(this, report);
    };
    // idClicked fires on clicks only, so the programmatic check in activate does not call choose.
    connect(m_kind, &QButtonGroup::idClicked, this,
            [this](int id) { m_register->choose(BirthRegister::Kind(id)); });
    connect(previewButton, &QPushButton::clicked, this, &TfrmBirth::preview);
    connect(printButton, &QPushButton::clicked, this, &TfrmBirth::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Both signals refresh the labels: moving to another certificate, and editing any of its
    // fields, including ADMNO through the name combo.
    connect(&m_register->certificates(), &Dataset::currentRowChanged, this, &TfrmBirth::showStudent);
    connect(&m_register->certificates(), &Dataset::fieldChanged, this, &TfrmBirth::showStudent);
    resize(520, 460);
}

TfrmBirth::~TfrmBirth() = default;

void TfrmBirth::activate()
{
    QString error;
    // A failed open is reported, but the widgets are still bound below.
    if (!m_register->open(&error))
        reportsui::showError(this, error);
    m_kind->button(0)->setChecked(true); // the register starts on the birth certificate again
    m_binder->setDataset(&m_register->certificates());
    m_navigator->setDataset(&m_register->certificates());
    showStudent();
}

void TfrmBirth::deactivate()
{
    // The widgets are detached before the register closes its datasets.
    m_navigator->setDataset(nullptr);
    m_binder->setDataset(nullptr);
    m_register->close();
}

void TfrmBirth::showStudent()
{
    Dataset &students = m_register->students();
    const Dataset &certificates = m_register->certificates();
    // An empty register or a null ADMNO leaves found at -1, so every label is blanked.
    const QVariant student = certificates.isEmpty() ? QVariant() : certificates.value(QStringLiteral("ADMNO"));
    int found = -1;
    for (int row = 0; !student.isNull() && row < students.recordCount(); ++row) {
        // This is a linear search that compares both sides as integers, so STUDID and ADMNO may
        // differ in type.
        if (students.valueAt(row, QStringLiteral("STUDID")).toInt() == student.toInt()) {
            found = row;
            break;
        }
    }
    auto text = [&](const char *field) {
        return found < 0 ? QVariant() : students.valueAt(found, QString::fromLatin1(field));
    };
    m_father->setText(text("FNAME").toString());
    // A missing or invalid date converts to an empty string, so the label is blank.
    m_dob->setText(text("DOB").toDate().toString(dateFormat));
    m_doa->setText(text("DOA").toDate().toString(dateFormat));
}

bool TfrmBirth::output(bool toPrinter)
{
    PageReport report;
    QString error;
    int rows = 0;
    // setUpReport fills report and returns through rows how many rows it will print.
    if (!m_register->setUpReport(report, &error, &rows)) {
        reportsui::showError(this, error);
        return false;
    }
    if (rows == 0) { // no saved row, or its student has no class or fee profile
        Prompter::current().information(this, reportsui::nothingToPrint());
        return false;
    }
    // Output goes through showReport, so the final step can be swapped.
    showReport(report, toPrinter);
    return true;
}

} // namespace edvora
