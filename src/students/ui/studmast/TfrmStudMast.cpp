/*
 * Builds and runs the student profile screen. The constructor lays out four tabs and a button row,
 * and one FieldBinder ties each edit to a column of the student register. activate() takes the
 * data module's main claim and the register's error handler, opens the StudentProfile, refills the
 * house list and starts the search on admission number. deactivate() resets the search, closes the
 * profile, releases the claim and restores the earlier handler; the destructor calls it if the
 * screen is still active. Row and state changes on the register drive updateButtons(), and each
 * command passes its work to StudentProfile and shows any failure through Prompter.
 */
#include "TfrmStudMast.h"

#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/ui/ReportPreview.h"
#include "students/ui/profile/ProfileTabs.h"
#include "widgets/DataGrid.h"
#include "widgets/DatasetErrors.h"
#include "widgets/FieldBinder.h"
#include "widgets/FindPanel.h"
#include "widgets/LookupCombo.h"
#include "widgets/PictureBox.h"
#include "widgets/PictureViewer.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"
#include "widgets/Named.h"
#include "widgets/UpperCaseValidator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace edvora {

using namespace profile;

namespace {

// The student number as the office writes it, with a "/" before its last two
// digits (20101 is "201/01").
QString studentNumberText(const QVariant &number)
{
    // A null number gives empty text. For 20101 the digits are "20101"; with five characters the
    // result is "201" + "/" + "01". Numbers of one or two digits, such as 7, stay as written.
    const QString digits = number.isNull() ? QString() : QString::number(number.toLongLong());
    return digits.size() > 2 ? digits.left(digits.size() - 2) + QLatin1Char('/') + digits.right(2) : digits;
}

// Turns typed text back into the number that studentNumberText shows. Every slash is removed and
// the text is trimmed, so " 201/01" reads back as 20101. Empty or non-numeric text gives a null
// QVariant rather than zero.
QVariant studentNumberValue(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('/'));
    bool ok = false;
    const qlonglong number = digits.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant();
}

} // namespace

TfrmStudMast::TfrmStudMast(TMyData &data, QWidget *parent)
    : ScreenDialog(parent), m_data(data),
      m_profile(std::make_unique<StudentProfile>(data.myconn(), data.datasets().studmast()))
{
    setObjectName(QStringLiteral("frmStudMast"));
    setWindowTitle(QStringLiteral("Student Profile"));

    // The binder must exist before any tab is built, because buildStudentTab and the shared tab
    // builders bind their widgets to it as they create them.
    m_binder = new FieldBinder(this, &m_profile->students());

    auto *title = screenTitle(this, QStringLiteral("Student Profile"));

    m_tabs = named(new QTabWidget(this), "pgcStudent");
    m_tabs->addTab(buildStudentTab(), QStringLiteral("Student's Information"));
    m_tabs->addTab(buildParentsTab(m_binder, m_profile->relations(), m_profile->companies()),
                   QStringLiteral("Parent's Information"));
    // The Other tab hands back its reset button and term spin box. resetTerms() reads the term
    // count from the spin box, and updateButtons() enables the button.
    const OtherTab other = buildOtherTab(m_binder, m_profile->handicaps(), OtherTabOptions{});
    m_resetTerms = other.resetTerms;
    m_terms = other.terms;
    connect(m_resetTerms, &QPushButton::clicked, this, &TfrmStudMast::resetTerms);
    m_tabs->addTab(other.page, QStringLiteral("Other Information"));
    const DocumentsTab documents = buildDocumentsTab(m_binder, m_profile->documents(), m_profile->documentTypes());
    m_documents = documents.grid;
    m_documentNavigator = documents.navigator;
    m_scan = documents.scan;
    m_tabs->addTab(documents.page, QStringLiteral("Document details"));

    // Button row: the register's navigator, the certificate, and the shared
    // Save and New commands of the data module.
    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Delete
                                                | RecordNavigator::Cancel,
                                            this),
                        "navStudents");
    // The navigator moves, deletes and cancels on the student register itself, not on the
    // documents, which have their own navigator.
    m_navigator->setDataset(&m_profile->students());
    m_durationCertificate = button(this, "btnDurationCertificate", QStringLiteral("Duration Certificate"));
    // These tool buttons show the data module's shared Save and New actions. Per the class
    // comment, they act on the register only while the screen is open, which activate() sets up
    // through its claim.
    auto *save = named(new QToolButton(this), "btnSave");
    save->setDefaultAction(data.dsSav());
    save->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *insert = named(new QToolButton(this), "btnNew");
    insert->setDefaultAction(data.dsIns());
    insert->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Taking the focus on click hands a date being typed to the record
    // before Save posts it.
    save->setFocusPolicy(Qt::StrongFocus);
    insert->setFocusPolicy(Qt::StrongFocus);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch();
    buttons->addWidget(m_durationCertificate);
    buttons->addWidget(save);
    buttons->addWidget(insert);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_durationCertificate, &QPushButton::clicked, this, &TfrmStudMast::durationCertificate);
    Dataset &students = m_profile->students();
    // updateButtons() dereferences m_resetTerms, m_reportCardButton and m_durationCertificate, so
    // it must run only after the tabs and the certificate button exist. The call below sets the
    // starting state, because neither signal has fired yet.
    connect(&students, &Dataset::currentRowChanged, this, &TfrmStudMast::updateButtons);
    connect(&students, &Dataset::stateChanged, this, &TfrmStudMast::updateButtons);
    updateButtons();
}

TfrmStudMast::~TfrmStudMast()
{
    // The register and the shared commands are the data module's and outlive
    // the screen: hand them back as a closed screen does.
    if (m_active)
        deactivate();
}

// Builds the Student's Information page in four steps: a label/field grid, the photo column, and
// the search strip below them; then each widget is bound to its register column, and the NSO,
// preview and search handlers are wired. Each lookup combo lists rows of one profile dataset,
// showing its text column and storing its key column.
QWidget *TfrmStudMast::buildStudentTab()
{
    auto *page = named(new QWidget, "tabStudent");
    auto *grid = new QGridLayout;
    FieldGrid fields(grid);

    auto lookup = [page](const char *name, Dataset &source, const char *key, const char *text) {
        auto *combo = named(new LookupCombo(page), name);
        combo->setSource(&source, QString::fromLatin1(key), QString::fromLatin1(text));
        return combo;
    };

    auto *admNo = lineEdit(page, "edtAdmNo", 10);
    auto *category = lookup("cmbCategory", m_profile->categories(), "CATCODE", "DESCR");
    auto *studId = lineEdit(page, "edtStudId");
    // Accepts up to eight digits, an optional slash and up to two more digits, so both the shown
    // form "201/01" and a bare "20101" can be typed.
    studId->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\d{0,8}/?\d{0,2})")), studId));
    auto *feeProfile = lookup("cmbFeeProfile", m_profile->feeProfiles(), "code", "descr");
    auto *name = lineEdit(page, "edtName", 40);
    auto *dob = dateEdit(page, "dtpDob");
    // Age is bound to "cage" but can be neither typed into nor tabbed to.
    auto *age = lineEdit(page, "edtAge");
    age->setReadOnly(true);
    age->setFocusPolicy(Qt::NoFocus);
    auto *doa = dateEdit(page, "dtpDoa");

    QButtonGroup *genderGroup = nullptr;
    auto *gender = genderChoice(page, &genderGroup);

    auto *admittedTo = lookup("cmbAdmCl", m_profile->classes(), "CLCODE", "DESCR");
    auto *uid = lineEdit(page, "edtUid", 15);
    auto *currentClass = lookup("cmbClass", m_profile->classes(), "CLCODE", "DESCR");
    auto *section = lineEdit(page, "edtSection", 2);
    section->setValidator(new UpperCaseValidator(section));
    auto *rollNo = lineEdit(page, "edtRollNo");
    // The roll number accepts only whole numbers from 0 to the largest 32-bit int.
    rollNo->setValidator(new QIntValidator(0, 2147483647, rollNo));
    auto *religion = editableList(page, "cmbReligion",
                                  {QStringLiteral("Christian"), QStringLiteral("Hindu"), QStringLiteral("Muslim"),
                                   QStringLiteral("Sikh"), QStringLiteral("Other")},
                                  15);
    auto *caste = editableList(page, "cmbCaste",
                               {QStringLiteral("General"), QStringLiteral("SC"), QStringLiteral("ST"),
                                QStringLiteral("BC"), QStringLiteral("OBC"), QStringLiteral("Others")},
                               15);
    // The house list starts empty. fillHouses() fills it from the house-list file each time the
    // screen is activated.
    m_house = editableList(page, "cmbHouse", {}, 25);
    auto *motherTongue = editableList(page, "cmbMtounge",
                                      {QStringLiteral("English"), QStringLiteral("Hindi"), QStringLiteral("Punjabi"),
                                       QStringLiteral("Bengali"), QStringLiteral("Other")},
                                      15);

    m_nso = named(new QCheckBox(QStringLiteral("NSO"), page), "chkNso");
    QFont nsoFont = m_nso->font();
    nsoFont.setBold(true);
    m_nso->setFont(nsoFont);
    m_nso->setStyleSheet(QStringLiteral("color: red"));
    m_nsoDate = dateEdit(page, "dtpNsoDt");
    // Disabled at first because the toggled connection below reacts only to changes. Without this,
    // a new screen whose box starts unticked would leave the date open.
    m_nsoDate->setEnabled(false);
    auto *nsoRow = new QHBoxLayout;
    nsoRow->addWidget(m_nso);
    nsoRow->addWidget(m_nsoDate, 1);

    auto *tcStatus = lookup("cmbTcStatus", m_profile->tcStatuses(), "id", "tcstatus");
    m_reportCardButton = button(page, "btnReportCard", QStringLiteral("Preview report card"));
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(tcStatus, 1);
    statusRow->addWidget(m_reportCardButton);

    auto *remark = memo(page, "memRemark");
    remark->setMaximumHeight(60);
    auto *path = lineEdit(page, "edtPath", 30);
    m_previewContents = button(page, "btnPreviewContents", QStringLiteral("Preview contents"));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(path, 1);
    pathRow->addWidget(m_previewContents);

    m_photo = named(new PictureBox(page), "imgPhoto");
    m_photo->setField(&m_profile->students(), QStringLiteral("PHOTO"));
    m_photo->setMinimumSize(120, 150);

    // A field placed with row++ ends its row. Pairs at columns 0 and 1 share a row, and Name,
    // status, remarks and form each get a row of their own.
    int row = 0;
    fields.add(row, 0, QStringLiteral("Admn. No"), admNo);
    fields.add(row++, 1, QStringLiteral("Category"), category);
    fields.add(row, 0, QStringLiteral("Sl No."), studId);
    fields.add(row++, 1, QStringLiteral("Fee profile"), feeProfile);
    fields.add(row++, 0, QStringLiteral("Name"), name, 3);
    fields.add(row, 0, QStringLiteral("Date of birth"), dob);
    fields.add(row++, 1, QStringLiteral("Age"), age);
    fields.add(row, 0, QStringLiteral("Admission Date"), doa);
    // The gender radio group sits directly in grid columns 2–3 beside the admission date, spanning
    // two columns.
    grid->addWidget(gender, row++, 2, 1, 2);
    fields.add(row, 0, QStringLiteral("Admitted to"), admittedTo);
    fields.add(row++, 1, QStringLiteral("UID"), uid);
    fields.add(row, 0, QStringLiteral("Currently in"), currentClass);
    fields.add(row++, 1, QStringLiteral("Section"), section);
    fields.add(row, 0, QStringLiteral("Roll No"), rollNo);
    fields.add(row++, 1, QStringLiteral("Religion"), religion);
    fields.add(row, 0, QStringLiteral("Caste"), caste);
    fields.add(row++, 1, QStringLiteral("House"), m_house);
    fields.add(row, 0, QStringLiteral("Mother Tongue"), motherTongue);
    grid->addLayout(nsoRow, row++, 2, 1, 2);
    fields.add(row++, 0, QStringLiteral("Current status"), statusRow, 3);
    fields.add(row++, 0, QStringLiteral("Remarks"), remark, 3);
    fields.add(row++, 0, QStringLiteral("Form"), pathRow, 3);

    auto *photoColumn = new QVBoxLayout;
    photoColumn->addWidget(new QLabel(QStringLiteral("Photograph"), page));
    photoColumn->addWidget(m_photo, 1);
    photoColumn->addWidget(m_photo->makeButtons(page));

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(photoColumn);

    // The search strip runs StudentProfile's find statement, offers admission number or name as
    // the column to search, and passes the key of the row found to the locate callback set below.
    m_find = named(new FindPanel(page), "pnlFind");
    m_find->setStatement(m_data.myconn(), StudentProfile::findStatement(),
                         {{QStringLiteral("Admn. No."), StudentProfile::admissionNumberColumn()},
                          {QStringLiteral("Name"), StudentProfile::nameColumn()}},
                         StudentProfile::findKeyColumn());
    // Without this, Enter pressed in the dialog could press Find.
    m_find->findButton()->setAutoDefault(false);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(m_find);

    m_binder->bind(admNo, QStringLiteral("ADMNO"));
    m_binder->bind(category, QStringLiteral("CATCODE"));
    m_binder->bind(studId, QStringLiteral("STUDID"));
    // The register keeps the plain number, and the box shows and reads the slashed form. 20101 is
    // displayed as "201/01", and typing "201/01" stores 20101.
    m_binder->setTextFormat(studId, studentNumberText, studentNumberValue);
    m_binder->bind(feeProfile, QStringLiteral("FEE_PROF_CODE"));
    m_binder->bind(name, QStringLiteral("NAME"));
    m_binder->bind(dob, QStringLiteral("DOB"));
    m_binder->bind(age, QStringLiteral("cage"));
    m_binder->bind(doa, QStringLiteral("DOA"));
    m_binder->bind(genderGroup, QStringLiteral("SEX"), {QStringLiteral("M"), QStringLiteral("F")});
    m_binder->bind(admittedTo, QStringLiteral("ADM_CL"));
    m_binder->bind(uid, QStringLiteral("uidno"));
    m_binder->bind(currentClass, QStringLiteral("CLCODE"));
    m_binder->bind(section, QStringLiteral("SECTION"));
    m_binder->bind(rollNo, QStringLiteral("ROLLNO"));
    m_binder->bind(religion, QStringLiteral("RELIGION"));
    m_binder->bind(caste, QStringLiteral("CASTE"));
    m_binder->bind(m_house, QStringLiteral("HOUSE"));
    m_binder->bind(motherTongue, QStringLiteral("MTOUNGE"));
    m_binder->bind(m_nso, QStringLiteral("NSO"));
    m_binder->bind(m_nsoDate, QStringLiteral("nso_dt"));
    m_binder->bind(tcStatus, QStringLiteral("tc_status"));
    m_binder->bind(remark, QStringLiteral("REMARK"));
    m_binder->bind(path, QStringLiteral("PATH"));

    // The date a student stopped attending is open only while NSO is ticked,
    // whether the user ticks it or the screen moves to another student.
    connect(m_nso, &QCheckBox::toggled, m_nsoDate, &QWidget::setEnabled);
    connect(m_reportCardButton, &QPushButton::clicked, this, &TfrmStudMast::previewReportCard);
    connect(m_previewContents, &QPushButton::clicked, this, &TfrmStudMast::previewContents);
    // Returns true when the student was found. It also returns true when locating fails but no
    // edit is still pending. Example: the user was editing and the post failed, so the register is
    // still editing and the result is false, which runReported reports as an error.
    m_find->setLocate([this](const QVariant &key) {
        Dataset &students = m_profile->students();
        return runReported(&students, this, [&] {
            // Leaving a student being edited posts it; only a failed post is an error.
            const bool wasEditing = students.isEditing();
            return m_profile->locateStudent(key) || !(wasEditing && students.isEditing());
        });
    });
    // The chosen search column is stored through storeLookFor. A failure is only shown; the panel
    // keeps the user's choice.
    connect(m_find, &FindPanel::choiceChanged, this, [this](const QString &column) {
        QString error;
        if (!m_profile->storeLookFor(column, &error))
            Prompter::current().error(this, error);
    });
    return page;
}

// The button is re-checked at once, so it becomes enabled as soon as a handler is set while a
// student is current.
void TfrmStudMast::setReportCardHandler(ReportCardHandler handler)
{
    m_reportCard = std::move(handler);
    updateButtons();
}

// A student counts as present only while the register is open and has a current row. An empty
// register (row -1) disables all three buttons. The report card also needs a handler.
void TfrmStudMast::updateButtons()
{
    const Dataset &students = m_profile->students();
    const bool hasStudent = students.isActive() && students.currentRow() >= 0;
    m_reportCardButton->setEnabled(hasStudent && bool(m_reportCard));
    m_resetTerms->setEnabled(hasStudent);
    m_durationCertificate->setEnabled(hasStudent);
}

void TfrmStudMast::fillHouses()
{
    QStringList houses;
    QString error;
    const bool read = StudentProfile::readHouseList(StudentProfile::houseListFile(), &houses, &error);
    {
        // Refilling the list must not touch the student's house.
        const QSignalBlocker blocker(m_house);
        m_house->clear();
        m_house->addItems(houses);
    }
    // The refresh comes after the blocked refill so the house box shows the current student's
    // house again. Clearing the list emptied it, and the blocker kept that change from reaching
    // the record.
    m_binder->refresh();
    // The error is shown only after the list has been rebuilt from whatever readHouseList
    // returned.
    if (!read)
        Prompter::current().error(this, error);
}

void TfrmStudMast::activate()
{
    // Set before anything can fail, so the destructor still calls deactivate() after a failed
    // open. deactivate() then releases the claim and restores the handler, both taken before
    // open().
    m_active = true;
    Dataset &students = m_profile->students();
    // The shared Save posts the register directly: its failures are shown here.
    m_previousOnError = students.onError;
    // Empty messages are ignored, so a failure that carries no text shows no dialog.
    students.onError = [this](const QString &message) {
        if (!message.isEmpty())
            Prompter::current().error(this, message);
    };
    m_data.claim(TMyData::Claim::Main, &students);

    QString error;
    // On failure the claim and handler stay in place until deactivate() undoes them.
    if (!m_profile->open(&error)) {
        Prompter::current().error(this, error);
        return;
    }
    fillHouses();
    // The panel's visible choice and the stored search column are both set to the admission
    // number, so the two agree when the screen opens.
    m_find->setChoiceByColumn(StudentProfile::admissionNumberColumn());
    if (!m_profile->storeLookFor(StudentProfile::admissionNumberColumn(), &error))
        Prompter::current().error(this, error);
    updateButtons();
}

void TfrmStudMast::deactivate()
{
    m_active = false;
    m_find->reset();
    // Closing comes before the claim is released, so the shared commands are not left pointing at
    // an open register.
    m_profile->close();
    m_data.release(TMyData::Claim::Main);
    m_profile->students().onError = m_previousOnError;
    // Cleared so the screen does not keep a copy of the handler it has handed back.
    m_previousOnError = nullptr;
    // Runs after close(), so the per-student buttons follow the closed register.
    updateButtons();
}

void TfrmStudMast::resetTerms()
{
    if (!Prompter::current().confirm(this, StudentProfile::resetTermsQuestion(), StudentProfile::resetTermsTitle()))
        return;
    // The term count is read only after the user confirms, so it is the value on screen at that
    // moment.
    const int terms = m_terms->value();
    runReported(&m_profile->students(), this, [&] { return m_profile->resetTerms(terms); });
}

void TfrmStudMast::previewContents()
{
    // An empty form path shows a message and opens no viewer.
    const QString path = m_profile->formPath();
    if (path.isEmpty()) {
        Prompter::current().information(this, StudentProfile::invalidFileNameMessage());
        return;
    }
    PictureViewer::showFile(this, path);
}

void TfrmStudMast::previewReportCard()
{
    ReportCardRequest request;
    // Does nothing when no handler is set or when the profile gives no request for the current
    // student.
    if (m_reportCard && m_profile->reportCardRequest(&request))
        m_reportCard(request);
}

void TfrmStudMast::durationCertificate()
{
    PageReport report;
    // On failure the message comes from the report itself, and nothing is previewed.
    if (!m_profile->setUpDurationCertificate(report)) {
        Prompter::current().error(this, report.error());
        return;
    }
    showPageReport(this, report);
}

} // namespace edvora
