/*
 * Builds the registration screen for either register from one constructor: the kind sets the
 * object name, the title, Board or fee profile, subject options or class applied and location, the
 * siblings length, and whether Auto reject exists. Each editor is bound to the register's
 * registrations dataset through one FieldBinder, and Save and New carry the data module's
 * register-specific actions. activate takes over the registrations' error handler, claims the
 * register with the data module and opens it; deactivate undoes these steps in reverse, and the
 * destructor calls it while the screen is still active. Transfer and auto reject pass the work to
 * the register and report its error or its success.
 */
#include "TfrmAdmStudMast.h"

#include "module/TMyData.h"
#include "settings/AppSettings.h"
#include "students/ui/profile/ProfileTabs.h"
#include "widgets/DataGrid.h"
#include "widgets/DatasetErrors.h"
#include "widgets/FieldBinder.h"
#include "widgets/FindPanel.h"
#include "widgets/LookupCombo.h"
#include "widgets/Named.h"
#include "widgets/PictureBox.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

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
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace edvora {

using namespace profile;

namespace {

// A field the user reads but does not type in (and the tab key skips).
void shade(QLineEdit *edit)
{
    // Only a mouse click gives the field focus, and the grey background marks it. It is not made
    // read-only, so a clicked field can still be edited.
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setStyleSheet(QStringLiteral("background-color: #e8e8e8"));
}

} // namespace

TfrmAdmStudMast::TfrmAdmStudMast(TMyData &data, RegisterKind kind, QWidget *parent)
    : ScreenDialog(parent), m_data(data),
      m_register(std::make_unique<AdmissionRegister>(data.myconn(), kind, data.mfile().path()))
{
    // Every choice between the two registers below is made from this one flag.
    const bool xi = kind == RegisterKind::ClassXI;
    setObjectName(xi ? QStringLiteral("frmAdmStudMastXI") : QStringLiteral("frmAdmStudMast"));
    setWindowTitle(QStringLiteral("Student Profile"));

    // The binder is created before the tabs because each tab builder binds its editors through it.
    m_binder = new FieldBinder(this, &m_register->registrations());

    auto *title = screenTitle(this, xi ? QStringLiteral(" Student registration XI ")
                                       : QStringLiteral(" Student Admission  "));

    m_tabs = named(new QTabWidget(this), "pgcStudent");
    m_tabs->addTab(buildStudentTab(), QStringLiteral("Student's Information"));
    m_tabs->addTab(buildParentsTab(m_binder, m_register->relations(), m_register->companies()),
                   QStringLiteral("Parent's Information"));
    OtherTabOptions other;
    other.resetTerms = false; // the button has no action on a registration
    other.secondMobile = false;
    other.idMarkLength = 25;
    // The siblings field holds 40 characters on the class XI register and 30 on the general one.
    other.siblingsLength = xi ? 40 : 30;
    m_tabs->addTab(buildOtherTab(m_binder, m_register->handicaps(), other).page,
                   QStringLiteral("Other Information"));
    m_tabs->addTab(buildDocumentsTab(m_binder, m_register->documents(), m_register->documentTypes()).page,
                   QStringLiteral("Document details"));
    m_tabs->addTab(buildSelectedTab(), xi ? QStringLiteral("Selected candidate") : QStringLiteral("Selected candidates"));

    // Button row: the register's navigator, the transfer, the age check and
    // the data module's Save and New for this register.
    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Delete
                                                | RecordNavigator::Cancel,
                                            this),
                        "navRegistrations");
    m_navigator->setDataset(&m_register->registrations());
    m_transfer = button(this, "btnTransfer", QStringLiteral("-->"));
    // The button works on the current row's ADMNO, so it is enabled only while a saved row is
    // being browsed.
    m_transfer->setToolTip(QStringLiteral("Admit: make the applicant with this final registration number a student"));
    auto *save = named(new QToolButton(this), "btnSave");
    save->setDefaultAction(xi ? data.dsAdmSavXI() : data.dsAdmSav());
    save->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *insert = named(new QToolButton(this), "btnNew");
    insert->setDefaultAction(xi ? data.dsAdmInsXI() : data.dsAdmIns());
    insert->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Taking the focus on click hands a date being typed to the record
    // before Save posts it.
    save->setFocusPolicy(Qt::StrongFocus);
    insert->setFocusPolicy(Qt::StrongFocus);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addWidget(m_transfer);
    buttons->addStretch();
    // Only the general register gets Auto reject. On the class XI screen m_autoReject stays null,
    // and updateButtons checks for that.
    if (!xi) {
        m_autoReject = button(this, "btnAutoReject", QStringLiteral("&Auto reject"));
        buttons->addWidget(m_autoReject);
        connect(m_autoReject, &QPushButton::clicked, this, &TfrmAdmStudMast::autoReject);
    }
    buttons->addWidget(save);
    buttons->addWidget(insert);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_transfer, &QPushButton::clicked, this, &TfrmAdmStudMast::transfer);
    Dataset &rows = m_register->registrations();
    // The buttons follow both row moves and state changes, because starting an edit must disable
    // the transfer without moving the row.
    connect(&rows, &Dataset::currentRowChanged, this, &TfrmAdmStudMast::updateButtons);
    connect(&rows, &Dataset::stateChanged, this, &TfrmAdmStudMast::updateButtons);
    if (xi) {
        // The subject-option label follows row moves and edits of adm_subcode. The field name is
        // compared case-insensitively because the dataset may report it in any case.
        connect(&rows, &Dataset::currentRowChanged, this, &TfrmAdmStudMast::showSubjectOption);
        connect(&rows, &Dataset::fieldChanged, this, [this](const QString &field) {
            if (field.compare(QStringLiteral("adm_subcode"), Qt::CaseInsensitive) == 0)
                showSubjectOption();
        });
    }
    // Notices from the register appear as information boxes over this screen.
    m_register->onNotice = [this](const QString &message) { Prompter::current().information(this, message); };
    // Before activate opens the register its rows are inactive, so both buttons start disabled.
    updateButtons();
}

TfrmAdmStudMast::~TfrmAdmStudMast()
{
    // The shared commands are the data module's and outlive the screen.
    if (m_active)
        deactivate();
}

QWidget *TfrmAdmStudMast::buildStudentTab()
{
    const bool xi = m_register->isClassXI();
    auto *page = named(new QWidget, "tabStudent");
    auto *grid = new QGridLayout;
    FieldGrid fields(grid);

    auto lookup = [page](const char *name, Dataset &source, const char *key, const char *text) {
        auto *combo = named(new LookupCombo(page), name);
        combo->setSource(&source, QString::fromLatin1(key), QString::fromLatin1(text));
        return combo;
    };

    auto *studId = lineEdit(page, "edtStudId");
    // The form number accepts 0 to 2147483647, the range of a signed 32-bit int.
    studId->setValidator(new QIntValidator(0, 2147483647, studId));
    auto *admNo = lineEdit(page, "edtAdmNo", 10);
    shade(admNo);
    auto *category = lookup("cmbCategory", m_register->categories(), "CATCODE", "DESCR");
    auto *name = lineEdit(page, "edtName", 40);
    auto *dob = dateEdit(page, "dtpDob");
    auto *age = lineEdit(page, "edtAge");
    age->setReadOnly(true);
    age->setFocusPolicy(Qt::NoFocus);
    auto *doa = dateEdit(page, "dtpDoa");

    QButtonGroup *genderGroup = nullptr;
    // genderChoice returns the group through the pointer so that it can be bound to SEX after the
    // layout is built.
    auto *gender = genderChoice(page, &genderGroup);

    auto *uid = lineEdit(page, "edtUid", 15);
    auto *religion = editableList(page, "cmbReligion",
                                  {QStringLiteral("Christian"), QStringLiteral("Hindu"), QStringLiteral("Muslim"),
                                   QStringLiteral("Sikh"), QStringLiteral("Other")},
                                  15);
    auto *caste = editableList(page, "cmbCaste",
                               {QStringLiteral("General"), QStringLiteral("SC"), QStringLiteral("ST"),
                                QStringLiteral("BC"), QStringLiteral("OBC"), QStringLiteral("Others")},
                               15);
    auto *motherTongue = editableList(page, "cmbMtounge",
                                      {QStringLiteral("English"), QStringLiteral("Hindi"), QStringLiteral("Punjabi"),
                                       QStringLiteral("Bengali"), QStringLiteral("Other")},
                                      15);

    auto *rejected = named(new QCheckBox(QStringLiteral("Tick if rejected"), page), "chkRejected");
    auto *reason = lineEdit(page, "edtRejReason", 45);
    reason->setPlaceholderText(QStringLiteral("Reason of rejection"));
    auto *rejectRow = new QHBoxLayout;
    rejectRow->addWidget(rejected);
    rejectRow->addWidget(reason, 1);

    auto *remark = memo(page, "memRemark");
    remark->setMaximumHeight(60);

    m_photo = named(new PictureBox(page), "imgPhoto");
    m_photo->setField(&m_register->registrations(), QStringLiteral("PHOTO"));
    m_photo->setMinimumSize(120, 150);

    // Each grid row holds two fields, in columns 0 and 1. The second add of a row uses row++ to
    // move on. Name, subject options and Remarks span 3 columns alone on their rows, and Admission
    // Date shares its row with the gender choice in columns 2 to 3.
    int row = 0;
    fields.add(row, 0, QStringLiteral("Form No."), studId);
    fields.add(row++, 1, QStringLiteral("Category"), category);
    fields.add(row, 0, QStringLiteral("Final registration"), admNo);
    // The class XI register shows Board where the general one shows the fee profile. Each is bound
    // right here because only one of them exists.
    if (xi) {
        auto *board = lineEdit(page, "edtBoard", 15);
        fields.add(row++, 1, QStringLiteral("Board"), board);
        m_binder->bind(board, QStringLiteral("board"));
    } else {
        auto *feeProfile = lookup("cmbFeeProfile", m_register->feeProfiles(), "code", "descr");
        fields.add(row++, 1, QStringLiteral("Fee profile"), feeProfile);
        m_binder->bind(feeProfile, QStringLiteral("FEE_PROF_CODE"));
    }
    fields.add(row++, 0, QStringLiteral("Name"), name, 3);
    fields.add(row, 0, QStringLiteral("Date of birth"), dob);
    fields.add(row++, 1, QStringLiteral("Age"), age);
    fields.add(row, 0, QStringLiteral("Admission Date"), doa);
    grid->addWidget(gender, row++, 2, 1, 2);
    // On class XI, the subject-option combo sits beside a bold maroon label that showSubjectOption
    // fills. UID is shaded on this register only.
    if (xi) {
        auto *subjects = lookup("cmbSubjectOption", m_register->subjectOptions(), "subcode", "subcode");
        m_subjectOption = named(new QLabel(page), "lblSubjectOption");
        QFont font = m_subjectOption->font();
        font.setBold(true);
        m_subjectOption->setFont(font);
        m_subjectOption->setStyleSheet(QStringLiteral("color: maroon"));
        m_subjectOption->setWordWrap(true);
        auto *subjectRow = new QHBoxLayout;
        subjectRow->addWidget(subjects);
        subjectRow->addWidget(m_subjectOption, 1);
        fields.add(row++, 0, QStringLiteral("Subject options"), subjectRow, 3);
        shade(uid);
        fields.add(row, 0, QStringLiteral("UID"), uid);
        m_binder->bind(subjects, QStringLiteral("adm_subcode"));
    } else {
        // The general register binds the class applied for to CLCODE and the area to loc_id,
        // showing the class master's DESCR and the location's name.
        auto *classApplied = lookup("cmbClass", m_register->classes(), "CLCODE", "DESCR");
        auto *location = lookup("cmbLocation", m_register->locations(), "loc_id", "location");
        fields.add(row, 0, QStringLiteral("Class applied for"), classApplied);
        fields.add(row++, 1, QStringLiteral("Area/Location"), location);
        fields.add(row, 0, QStringLiteral("UID"), uid);
        m_binder->bind(classApplied, QStringLiteral("CLCODE"));
        m_binder->bind(location, QStringLiteral("loc_id"));
    }
    fields.add(row++, 1, QStringLiteral("Religion"), religion);
    fields.add(row, 0, QStringLiteral("Caste"), caste);
    fields.add(row++, 1, QStringLiteral("Mother Tongue"), motherTongue);
    // The rejection tick box and its reason share one row across all four grid columns.
    grid->addLayout(rejectRow, row++, 0, 1, 4);
    fields.add(row++, 0, QStringLiteral("Remarks"), remark, 3);

    auto *photoColumn = new QVBoxLayout;
    photoColumn->addWidget(new QLabel(QStringLiteral("Photograph"), page));
    photoColumn->addWidget(m_photo, 1);
    photoColumn->addWidget(m_photo->makeButtons(page));

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(photoColumn);

    // The find panel runs the register's find statement and offers a search by form number or by
    // name. It locates by the register's key column through setLocate below.
    m_find = named(new FindPanel(page), "pnlFind");
    m_find->setStatement(m_data.myconn(), m_register->findStatement(),
                         {{QStringLiteral("Admn. No."), AdmissionRegister::formNumberColumn()},
                          {QStringLiteral("Name"), AdmissionRegister::nameColumn()}},
                         AdmissionRegister::findKeyColumn());
    // Without this, the Find button could become the default button when it takes focus and be
    // pressed by Enter typed in another field.
    m_find->findButton()->setAutoDefault(false);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(m_find);

    // The remaining editors are bound after the layout, because their widgets were created above
    // without bindings.
    m_binder->bind(studId, QStringLiteral("STUDID"));
    m_binder->bind(admNo, QStringLiteral("ADMNO"));
    m_binder->bind(category, QStringLiteral("CATCODE"));
    m_binder->bind(name, QStringLiteral("NAME"));
    m_binder->bind(dob, QStringLiteral("DOB"));
    m_binder->bind(age, QStringLiteral("cage"));
    m_binder->bind(doa, QStringLiteral("DOA"));
    m_binder->bind(genderGroup, QStringLiteral("SEX"), {QStringLiteral("M"), QStringLiteral("F")});
    m_binder->bind(uid, QStringLiteral("uidno"));
    m_binder->bind(religion, QStringLiteral("RELIGION"));
    m_binder->bind(caste, QStringLiteral("CASTE"));
    m_binder->bind(motherTongue, QStringLiteral("MTOUNGE"));
    m_binder->bind(rejected, QStringLiteral("rejected"));
    m_binder->bind(reason, QStringLiteral("rej_reason"));
    m_binder->bind(remark, QStringLiteral("REMARK"));

    // runReported shows a dataset error on this screen when the lambda returns false.
    m_find->setLocate([this](const QVariant &key) {
        Dataset &rows = m_register->registrations();
        return runReported(&rows, this, [&] {
            // Leaving a registration being edited posts it; only a failed post is an error.
            const bool wasEditing = rows.isEditing();
            // Worked cases: a found key returns true. A key not found while browsing gives !(false
            // && …), which is true, so there is no error. A key not found after an edit whose post
            // failed (still editing) returns false.
            return m_register->locateRegistration(key) || !(wasEditing && rows.isEditing());
        });
    });
    return page;
}

QWidget *TfrmAdmStudMast::buildSelectedTab()
{
    auto *page = named(new QWidget, "tabSelected");
    Dataset &selected = m_register->selected();
    // The selected candidates are edited directly in the grid. Their navigator has insert, delete,
    // post and cancel but no moves.
    m_selected = named(new DataGrid(page), "grdSelected");
    m_selected->setDataset(&selected);
    m_selected->setColumns({{QStringLiteral("studid"), QStringLiteral("Formno"), 90},
                            {QStringLiteral("NAME"), QStringLiteral("Name"), 260},
                            {QStringLiteral("FNAME"), QStringLiteral("Father's name"), 260}});
    m_selected->setEditable(true);
    auto *navigator = named(new RecordNavigator(RecordNavigator::Insert | RecordNavigator::Delete
                                                    | RecordNavigator::Post | RecordNavigator::Cancel,
                                                page),
                            "navSelected");
    navigator->setDataset(&selected);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Form numbers of the selected candidates"), page));
    layout->addWidget(m_selected, 1);
    layout->addWidget(navigator);
    return page;
}

void TfrmAdmStudMast::showSubjectOption()
{
    // Only the class XI screen creates the label, so on the general screen this does nothing.
    if (m_subjectOption)
        m_subjectOption->setText(m_register->subjectOptionText());
}

void TfrmAdmStudMast::updateButtons()
{
    const Dataset &rows = m_register->registrations();
    // A transfer needs an open register, a current row and no edit pending, so an unsaved
    // registration cannot be admitted. Auto reject needs no current row.
    const bool browsing = rows.isActive() && rows.currentRow() >= 0 && !rows.isEditing();
    m_transfer->setEnabled(browsing);
    if (m_autoReject)
        m_autoReject->setEnabled(rows.isActive() && !rows.isEditing());
}

void TfrmAdmStudMast::activate()
{
    // The flag is set first, so the destructor still calls deactivate, and undoes the claim and
    // the handler, when the open below fails.
    m_active = true;
    Dataset &rows = m_register->registrations();
    // The shared Save posts the register directly: its failures are shown here.
    m_previousOnError = rows.onError;
    rows.onError = [this](const QString &message) {
        // Empty messages are dropped so that no blank error box appears.
        if (!message.isEmpty())
            Prompter::current().error(this, message);
    };
    // The claim is made before the open, so the shared Save and New act on these rows from the
    // start.
    m_data.claim(m_register->isClassXI() ? TMyData::Claim::AdmissionXI : TMyData::Claim::Admission, &rows);

    QString error;
    // On failure, the claim and the handler stay in place until deactivate.
    if (!m_register->open(&error)) {
        Prompter::current().error(this, error);
        return;
    }
    // Each activation resets the find panel's choice to the form number.
    m_find->setChoiceByColumn(AdmissionRegister::formNumberColumn());
    showSubjectOption();
    updateButtons();
}

void TfrmAdmStudMast::deactivate()
{
    m_active = false;
    // These steps undo activate's in reverse: the find, the register, the claim and then the error
    // handler.
    m_find->reset();
    m_register->close();
    m_data.release(m_register->isClassXI() ? TMyData::Claim::AdmissionXI : TMyData::Claim::Admission);
    m_register->registrations().onError = m_previousOnError;
    m_previousOnError = nullptr;
    updateButtons();
}

void TfrmAdmStudMast::transfer()
{
    // The button is enabled only while browsing, so this is the ADMNO of a saved current row.
    const QString finalRegistration = m_register->registrations().value(QStringLiteral("ADMNO")).toString();
    QString error;
    if (!m_register->transfer(finalRegistration, &error)) {
        Prompter::current().error(this, error);
        return;
    }
    Prompter::current().information(
        this, QStringLiteral("Final registration %1 has been admitted to the student register.")
                  .arg(finalRegistration.trimmed()));
}

void TfrmAdmStudMast::autoReject()
{
    // The cut-off date is read from the settings file on each click, so a changed setting applies
    // without reopening the screen.
    const QDate cutOff = AppSettings(m_data.mfile().path()).date(SettingKeys::AgeCutOffDate);
    QString error;
    if (!m_register->ageCheck(cutOff, &error)) {
        Prompter::current().error(this, error);
        return;
    }
    Prompter::current().information(this, AdmissionRegister::ageCheckDoneMessage());
}

} // namespace edvora
