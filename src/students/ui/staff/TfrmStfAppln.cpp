/*
 * Shows one staff application and its detail lists. A StaffProfile object owns the application
 * dataset and one dataset per list. The constructor binds every single field to the application
 * through one FieldBinder and points each grid at one of the lists. activate fills the designation
 * lists, makes the application TMyData's main claim and opens the profile; deactivate releases the
 * claim and closes the profile. The Save and New buttons follow TMyData's shared actions. The
 * navigator's Delete and Cancel are passed to the profile, and the application number is checked
 * when its editing finishes.
 */
#include "TfrmStfAppln.h"

#include "module/TMyData.h"
#include "widgets/FieldBinder.h"
#include "widgets/PictureBox.h"
#include "widgets/PictureViewer.h"
#include "widgets/Prompter.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace edvora {

namespace {

// Items for plain Yes/No choice lists, whose text is the stored value.
const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};

// Gives the Yes/No lookup for grid cells. Key and shown text are the same word, so the word itself
// is what is stored.
LookupList yesNoList()
{
    return LookupList({{QStringLiteral("Yes"), QStringLiteral("Yes")}, {QStringLiteral("No"), QStringLiteral("No")}});
}

// Whole numbers and numbers with two decimals, typed as the database reads
// them whatever the computer's decimal separator.
const QString yearsPattern = QStringLiteral("\\d{0,3}(\\.\\d{0,2})?");
// A validator with one of these patterns takes, for example, "12.5" for years or "1250.50" for an
// amount, and rejects "1250,50". amountPattern allows up to ten whole digits, yearsPattern up to
// three.
const QString amountPattern = QStringLiteral("\\d{0,10}(\\.\\d{0,2})?");

// Fills a grid column. The title and width default to empty and -1 and are passed to DataGrid as
// they are.
DataGrid::Column column(const QString &field, const QString &title = {}, int width = -1)
{
    DataGrid::Column shown;
    shown.field = field;
    shown.title = title;
    shown.width = width;
    return shown;
}

// The box has no parent until a caller adds it to a layout or a tab.
QGroupBox *group(const QString &title, QLayout *content)
{
    auto *box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

} // namespace

TfrmStfAppln::TfrmStfAppln(TMyData &data, QWidget *parent)
    : ScreenDialog(parent), m_data(data), m_profile(std::make_unique<StaffProfile>(data.myconn()))
{
    setObjectName(QStringLiteral("TfrmStfAppln"));
    setWindowTitle(QStringLiteral("Staff Profile"));

    // Errors from the application and from every detail list go to the same message box, through
    // showError.
    Dataset &app = m_profile->application();
    auto report = [this](const QString &message) { showError(message); };
    app.onError = report;
    for (int list = 0; list < StaffProfile::ListCount; ++list)
        m_profile->details(StaffProfile::List(list)).onError = report;

    // The binder must exist before the tabs are built, because each field factory binds its widget
    // as soon as it creates it.
    m_binder = new FieldBinder(this, &app);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblName"));
    QFont bold = m_name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_name->setFont(bold);
    m_binder->bind(m_name, QStringLiteral("NAME_1"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcStaff"));
    m_tabs->addTab(buildPersonalTab(), QStringLiteral("Personal Information"));
    m_tabs->addTab(buildAcademicTab(), QStringLiteral("Academic and Professional"));
    m_tabs->addTab(buildLanguageTab(), QStringLiteral("Language Profeciency"));
    m_tabs->addTab(buildWorkTab(), QStringLiteral("Work Experience"));
    m_tabs->addTab(buildOtherTab(), QStringLiteral("Other Information"));

    // The navigator offers no Insert or Post. New records and saving go through TMyData's shared
    // actions, shown as the two buttons below.
    m_navigator = new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Delete | RecordNavigator::Cancel, this);
    m_navigator->setObjectName(QStringLiteral("navStfAppln"));
    m_navigator->setDataset(&app);
    // navigatorAction returns false for Delete and Cancel, which it hands to the profile, and true
    // for every other button.
    m_navigator->beforeAction = [this](RecordNavigator::Button button) { return navigatorAction(button); };

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch(1);
    buttons->addWidget(commandButton(m_data.dsSav(), "btnSave"));
    buttons->addWidget(commandButton(m_data.dsIns(), "btnNew"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    // The number of a saved application, or of a new one with details
    // saved under it, stays as it is.
    m_number->setReadOnly(true);
    // The profile decides when the number may be edited, by emitting numberLockChanged.
    connect(m_profile.get(), &StaffProfile::numberLockChanged, m_number, &QLineEdit::setReadOnly);
    // editingFinished is emitted on Enter or when the edit loses focus, and each time the number
    // is checked.
    connect(m_number, &QLineEdit::editingFinished, this, &TfrmStfAppln::numberEntered);

    resize(920, 660);
}

// The claim is released only while it still points at this screen's application, so a claim taken
// since by another screen is left alone.
TfrmStfAppln::~TfrmStfAppln()
{
    if (m_data.actlstds() == &m_profile->application())
        m_data.release(TMyData::Claim::Main);
}

// ---- building -------------------------------------------------------------

QLineEdit *TfrmStfAppln::lineEdit(const char *name, const QString &field, int maxLength)
{
    // Unlike profile::lineEdit, the edit is created without a parent and bound at once. It gets a
    // parent when it is added to a layout.
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    m_binder->bind(edit, field);
    return edit;
}

QLineEdit *TfrmStfAppln::numberEdit(const char *name, const QString &field, const QString &pattern)
{
    // No maxLength is set, so the pattern alone limits the length.
    QLineEdit *edit = lineEdit(name, field, 0);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QPlainTextEdit *TfrmStfAppln::memo(const char *name, const QString &field)
{
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setTabChangesFocus(true);
    // Three text lines tall at least, so a memo cannot shrink to a single line in the form
    // layouts.
    edit->setMinimumHeight(fontMetrics().height() * 3);
    m_binder->bind(edit, field);
    return edit;
}

QDateEdit *TfrmStfAppln::dateEdit(const char *name, const QString &field)
{
    auto *edit = new QDateEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    m_binder->bind(edit, field);
    return edit;
}

QComboBox *TfrmStfAppln::choiceList(const char *name, const QString &field, const QStringList &items,
                                    bool editable, int maxLength)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (maxLength > 0)
            combo->lineEdit()->setMaxLength(maxLength);
    }
    combo->addItems(items);
    // A combo that is not editable selects its first item when items are added. Index -1 stops an
    // empty field from looking like "Yes" or "Single" before the binder sets it.
    combo->setCurrentIndex(-1);
    combo->setMinimumContentsLength(8);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_binder->bind(combo, field);
    return combo;
}

// The button copies the action's text once, when created, then follows its enabled state through
// the changed signal. A click triggers the shared action.
QPushButton *TfrmStfAppln::commandButton(QAction *command, const char *name)
{
    auto *button = new QPushButton(command->text(), this);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setEnabled(command->isEnabled());
    connect(button, &QPushButton::clicked, command, &QAction::trigger);
    connect(command, &QAction::changed, button, [button, command] { button->setEnabled(command->isEnabled()); });
    return button;
}

QWidget *TfrmStfAppln::gridBox(const QString &title, StaffProfile::List list, const char *name,
                               const QList<DataGrid::Column> &columns)
{
    auto *grid = new DataGrid;
    grid->setObjectName(QLatin1String(name));
    // Each grid edits one detail list of the profile, and through it the application's details.
    grid->setDataset(&m_profile->details(list));
    grid->setColumns(columns);
    grid->setEditable(true);
    grid->setToolTip(QStringLiteral("Insert adds a row, Ctrl+Del deletes the current row, Esc undoes the change"));
    auto *layout = new QVBoxLayout;
    layout->addWidget(grid);
    return group(title, layout);
}

QWidget *TfrmStfAppln::buildPersonalTab()
{
    // The number takes up to nine digits. It stays left-aligned, where other numeric edits are
    // right-aligned.
    m_number = numberEdit("edtAPPLN_NO", QStringLiteral("APPLN_NO"), QStringLiteral("\\d{0,9}"));
    m_number->setAlignment(Qt::AlignLeft);
    // Created with no items; fillDesignations fills the list on each activation.
    m_postApplied = choiceList("cmbJOB_1", QStringLiteral("JOB_1"), {}, true, 25);
    m_path = lineEdit("edtPATH", QStringLiteral("PATH"), 30);
    auto *preview = new QPushButton(QStringLiteral("Preview contents"));
    preview->setObjectName(QStringLiteral("btnPreview"));
    preview->setAutoDefault(false);
    connect(preview, &QPushButton::clicked, this, &TfrmStfAppln::previewContents);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(preview);

    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number);
    numberRow->addWidget(new QLabel(QStringLiteral("Appln. Date")));
    numberRow->addWidget(dateEdit("edtAPPLN_DATE", QStringLiteral("APPLN_DATE")));

    auto *birthRow = new QHBoxLayout;
    birthRow->addWidget(dateEdit("edtDOB", QStringLiteral("DOB")));
    birthRow->addWidget(new QLabel(QStringLiteral("Place of Birth")));
    birthRow->addWidget(lineEdit("edtPOB", QStringLiteral("POB"), 15));

    auto *familyRow = new QHBoxLayout;
    familyRow->addWidget(choiceList("cmbMAR_STAT", QStringLiteral("MAR_STAT"),
                                    {QStringLiteral("Single"), QStringLiteral("Married")}, false));
    familyRow->addWidget(new QLabel(QStringLiteral("No. of Children")));
    familyRow->addWidget(numberEdit("edtCHILD_NO", QStringLiteral("CHILD_NO"), QStringLiteral("\\d{0,2}")));

    auto *applicant = new QFormLayout;
    applicant->addRow(QStringLiteral("Appln. No."), numberRow);
    applicant->addRow(QStringLiteral("Post Applied for"), m_postApplied);
    applicant->addRow(QStringLiteral("Name"), lineEdit("edtNAME_1", QStringLiteral("NAME_1"), 25));
    applicant->addRow(QStringLiteral("Date of Birth"), birthRow);
    applicant->addRow(QStringLiteral("Contact Address"), memo("memADDR_1", QStringLiteral("ADDR_1")));
    applicant->addRow(QStringLiteral("Tel. No."), lineEdit("edtTEL_NO_1", QStringLiteral("TEL_NO_1"), 15));
    applicant->addRow(QStringLiteral("Nationality"),
                      choiceList("cmbNATIONALITY", QStringLiteral("NATIONALITY"),
                                 {QStringLiteral("Indian"), QStringLiteral("Others")}, true, 15));
    applicant->addRow(QStringLiteral("Marital Status"), familyRow);
    applicant->addRow(QStringLiteral("Interests"), memo("memINTERESTS", QStringLiteral("INTERESTS")));
    applicant->addRow(QStringLiteral("File Name"), pathRow);

    auto *family = new QFormLayout;
    family->addRow(QStringLiteral("Name of Spouse/Parent"), lineEdit("edtNAME_2", QStringLiteral("NAME_2"), 25));
    family->addRow(QStringLiteral("Occupation"), lineEdit("edtOCCUPATION", QStringLiteral("OCCUPATION"), 15));
    family->addRow(QStringLiteral("Address"), memo("memADDR_2", QStringLiteral("ADDR_2")));
    family->addRow(QStringLiteral("Tel. No."), lineEdit("edtTEL_NO_2", QStringLiteral("TEL_NO_2"), 15));

    // The photo is bound by the PictureBox itself, not by the binder.
    m_photo = new PictureBox;
    m_photo->setObjectName(QStringLiteral("picPHOTO"));
    m_photo->setField(&m_profile->application(), QStringLiteral("PHOTO"));
    m_photo->setToolTip(QStringLiteral("Right-click to load, paste or clear the photograph"));

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Photo")));
    right->addWidget(m_photo, 1);
    right->addWidget(m_photo->makeButtons(nullptr));
    right->addWidget(group(QStringLiteral(" Family Details "), family));

    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(applicant, 3);
    layout->addLayout(right, 2);
    return page;
}

QWidget *TfrmStfAppln::buildAcademicTab()
{
    // The academic and professional grids share this column list.
    const QList<DataGrid::Column> qualifications{
        column(QStringLiteral("SL_NO"), QStringLiteral("No."), 40),
        column(QStringLiteral("QUALFN"), QStringLiteral("Qualification")),
        column(QStringLiteral("SUBJ"), QStringLiteral("Subject")),
        column(QStringLiteral("INSTITUTE"), QStringLiteral("Institute"), 200),
        column(QStringLiteral("YEAR"), QStringLiteral("Year")),
        column(QStringLiteral("MARKS"), QStringLiteral("Marks")),
        column(QStringLiteral("DIVN"), QStringLiteral("Division"))};

    auto *memos = new QGridLayout;
    memos->addWidget(new QLabel(QStringLiteral("Scholarships/Awards/Honours")), 0, 0);
    memos->addWidget(new QLabel(QStringLiteral("Research Work/Publications")), 0, 1);
    memos->addWidget(memo("memSCHOLARSHIP", QStringLiteral("SCHOLARSHIP")), 1, 0);
    memos->addWidget(memo("memRESEARCH", QStringLiteral("RESEARCH")), 1, 1);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(memos);
    layout->addWidget(gridBox(QStringLiteral("Academic Information"), StaffProfile::Academic, "grdAcad",
                              qualifications), 1);
    layout->addWidget(gridBox(QStringLiteral("Professional Qualifications"), StaffProfile::Professional, "grdProf",
                              qualifications), 1);
    return page;
}

QWidget *TfrmStfAppln::buildLanguageTab()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    QWidget *proficiency = gridBox(QStringLiteral("Profeciency in Languages"), StaffProfile::Proficiency, "grdLang1",
                                   {column(QStringLiteral("SL_NO"), QStringLiteral("No."), 40),
                                    column(QStringLiteral("LANGUAGE"), QStringLiteral("Language"), 140),
                                    column(QStringLiteral("LREAD"), QStringLiteral("Read")),
                                    column(QStringLiteral("LWRITE"), QStringLiteral("Write")),
                                    column(QStringLiteral("LSPEAK"), QStringLiteral("Speak"))});
    // gridBox returns the group box, not the grid, so the grid is found again by its object name.
    // Each of the three Yes/No columns is then given the lookup editor, with the same field as
    // key.
    auto *grid = proficiency->findChild<DataGrid *>(QStringLiteral("grdLang1"));
    for (const QString &field : {QStringLiteral("LREAD"), QStringLiteral("LWRITE"), QStringLiteral("LSPEAK")})
        grid->setLookupEditor(field, field, yesNoList);
    layout->addWidget(proficiency, 3);
    layout->addWidget(gridBox(QStringLiteral("Languages Spoken at Home"), StaffProfile::HomeLanguages, "grdLang2",
                              {column(QStringLiteral("SL_NO"), QStringLiteral("No."), 40),
                               column(QStringLiteral("LANGUAGE"), QStringLiteral("Language"), 140)}),
                      2);
    return page;
}

QWidget *TfrmStfAppln::buildWorkTab()
{
    auto *years = new QHBoxLayout;
    // Each tuple gives a label, a field and an object name, making one label and edit pair per
    // kind of experience.
    for (const auto &[title, field, name] :
         {std::tuple{"Total", "TOT_EX", "edtTOT_EX"}, std::tuple{"Teaching", "TEACH_EX", "edtTEACH_EX"},
          std::tuple{"Administration", "ADMIN_EX", "edtADMIN_EX"}, std::tuple{"Other", "OTHER_EX", "edtOTHER_EX"}}) {
        years->addWidget(new QLabel(QLatin1String(title)));
        years->addWidget(numberEdit(name, QLatin1String(field), yearsPattern));
    }

    // Like the post applied for, the list of designations is filled by fillDesignations.
    m_currentPost = choiceList("cmbCURR_POST", QStringLiteral("CURR_POST"), {}, true, 25);
    auto *job = new QFormLayout;
    job->addRow(QStringLiteral("Name, Address, Tel. No. of orgn."), memo("memCURR_ORGN", QStringLiteral("CURR_ORGN")));
    job->addRow(QStringLiteral("Designation"), m_currentPost);
    job->addRow(QStringLiteral("Date of Joining"), dateEdit("edtDOJ", QStringLiteral("DOJ")));
    job->addRow(QStringLiteral("Place of Posting"), lineEdit("edtPOST_PLACE", QStringLiteral("POST_PLACE"), 15));

    auto *pay = new QFormLayout;
    pay->addRow(QStringLiteral("Total Pay"), numberEdit("edtTOT_PAY", QStringLiteral("TOT_PAY"), amountPattern));
    pay->addRow(QStringLiteral("Basic"), numberEdit("edtBASIC", QStringLiteral("BASIC"), amountPattern));
    pay->addRow(QStringLiteral("Allowances"), numberEdit("edtALLOWANCES", QStringLiteral("ALLOWANCES"), amountPattern));
    pay->addRow(QStringLiteral("Others"), numberEdit("edtOTHERS", QStringLiteral("OTHERS"), amountPattern));

    auto *bond = new QFormLayout;
    bond->addRow(QStringLiteral("Bond?"), choiceList("cmbBOND_1", QStringLiteral("BOND_1"), yesNo, false));
    bond->addRow(QStringLiteral("Details"), memo("memBOND_DET", QStringLiteral("BOND_DET")));
    // The time to join uses the years pattern, so it allows a fraction, such as "0.5".
    bond->addRow(QStringLiteral("Time to Join"), numberEdit("edtTIME_TO_JOIN", QStringLiteral("TIME_TO_JOIN"),
                                                           yearsPattern));

    auto *present = new QHBoxLayout;
    present->addLayout(job, 3);
    present->addLayout(pay, 2);
    present->addLayout(bond, 2);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group(QStringLiteral("Experience (in Years) :"), years));
    layout->addWidget(group(QString(), present));
    layout->addWidget(gridBox(QStringLiteral("Details of Work Experience"), StaffProfile::WorkExperience, "grdWorkEx",
                              {column(QStringLiteral("SL_NO"), QStringLiteral("No."), 40),
                               column(QStringLiteral("INSTITUTE"), QStringLiteral("Institute"), 200),
                               column(QStringLiteral("DFROM"), QStringLiteral("From")),
                               column(QStringLiteral("DTO"), QStringLiteral("To")),
                               column(QStringLiteral("POST"), QStringLiteral("Post")),
                               column(QStringLiteral("SUBJ_CLS"), QStringLiteral("Subjects / classes"))}),
                      1);
    return page;
}

QWidget *TfrmStfAppln::buildOtherTab()
{
    auto *grids = new QGridLayout;
    grids->addWidget(gridBox(QStringLiteral("Seminars and Courses attended"), StaffProfile::Seminars, "grdSemCor",
                             {column(QStringLiteral("SL_NO"), QStringLiteral("No."), 40),
                              column(QStringLiteral("SEMINAR"), QStringLiteral("Seminar")),
                              column(QStringLiteral("DURATION"), QStringLiteral("Duration")),
                              column(QStringLiteral("DATES"), QStringLiteral("Dates")),
                              column(QStringLiteral("DESCR"), QStringLiteral("Description"), 200)}),
                     0, 0);
    grids->addWidget(gridBox(QStringLiteral("Three Books recently read"), StaffProfile::Books, "grdBooks",
                             {column(QStringLiteral("SL_NO"), QStringLiteral("No."), 40),
                              column(QStringLiteral("TITLE"), QStringLiteral("Title"), 200),
                              column(QStringLiteral("AUTHORS"), QStringLiteral("Authors"))}),
                     0, 1);
    grids->addWidget(gridBox(QStringLiteral("References"), StaffProfile::References, "grdRefs",
                             {column(QStringLiteral("SLNO"), QStringLiteral("No."), 40),
                             column(QStringLiteral("NAME"), QStringLiteral("Name")),
                              column(QStringLiteral("OCCUPATION"), QStringLiteral("Occupation")),
                              column(QStringLiteral("ADDR"), QStringLiteral("Address"), 220),
                              column(QStringLiteral("TEL_NO"), QStringLiteral("Phone"))}),
                     1, 0, 1, 2);

    // The labels and Yes/No lists are top-aligned beside the memos. Column 3 takes the extra
    // width, and the statement memo spans columns 1 to 3.
    auto *declarations = new QGridLayout;
    declarations->addWidget(new QLabel(QStringLiteral("Illness")), 0, 0, Qt::AlignTop);
    declarations->addWidget(choiceList("cmbILLNESS", QStringLiteral("ILLNESS"), yesNo, false), 0, 1, Qt::AlignTop);
    declarations->addWidget(new QLabel(QStringLiteral("Details")), 0, 2, Qt::AlignTop);
    declarations->addWidget(memo("memILL_DET", QStringLiteral("ILL_DET")), 0, 3);
    declarations->addWidget(new QLabel(QStringLiteral("Law_Case")), 1, 0, Qt::AlignTop);
    declarations->addWidget(choiceList("cmbLAW_CASE", QStringLiteral("LAW_CASE"), yesNo, false), 1, 1, Qt::AlignTop);
    declarations->addWidget(new QLabel(QStringLiteral("Case Details")), 1, 2, Qt::AlignTop);
    declarations->addWidget(memo("memCASE_DET", QStringLiteral("CASE_DET")), 1, 3);
    declarations->addWidget(new QLabel(QStringLiteral("Statement")), 2, 0, Qt::AlignTop);
    declarations->addWidget(memo("memSTATEMENT", QStringLiteral("STATEMENT")), 2, 1, 1, 3);
    declarations->setColumnStretch(3, 1);
    // Each row is at least three text lines high.
    for (int row = 0; row < 3; ++row)
        declarations->setRowMinimumHeight(row, fontMetrics().height() * 3);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grids, 3);
    layout->addLayout(declarations, 1);
    return page;
}

// ---- life ---------------------------------------------------------------

void TfrmStfAppln::activate()
{
    // The designations are filled first, and fillDesignations refreshes the binder afterwards. If
    // opening fails, the error is shown, and the tab and focus are still reset.
    fillDesignations();
    m_data.claim(TMyData::Claim::Main, &m_profile->application());
    QString error;
    if (!m_profile->open(&error))
        showError(error);
    m_tabs->setCurrentIndex(0);
    m_number->setFocus();
}

void TfrmStfAppln::deactivate()
{
    m_data.release(TMyData::Claim::Main);
    m_profile->close();
}

void TfrmStfAppln::fillDesignations()
{
    QStringList names;
    QString error;
    // If the query fails, the error is shown, and the lists are filled with whatever names holds.
    if (!StaffProfile::designations(m_data.myconn(), &names, &error))
        showError(error);
    // Refilling a list must not be taken for the user typing into it.
    for (QComboBox *combo : {m_postApplied, m_currentPost}) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(names);
        combo->setCurrentIndex(-1);
    }
    // Clearing the combos removed the text they showed, so the binder puts the current record's
    // values back.
    m_binder->refresh();
}

// ---- actions ------------------------------------------------------------

void TfrmStfAppln::numberEntered()
{
    // The error box can take focus from the edit and emit editingFinished again. This flag stops
    // that second, nested check.
    if (m_checkingNumber)
        return;
    m_checkingNumber = true;
    QString error;
    if (!m_profile->checkNumber(&error)) {
        showError(error);
        Dataset &app = m_profile->application();
        // A rejected number is cleared only on a new application. On an existing one, the value is
        // left as it is.
        if (app.state() == DatasetState::Insert)
            app.setValue(QStringLiteral("APPLN_NO"), QVariant());
        m_tabs->setCurrentIndex(0);
        m_number->setFocus();
    }
    m_checkingNumber = false;
}

bool TfrmStfAppln::navigatorAction(RecordNavigator::Button button)
{
    QString error;
    if (button == RecordNavigator::Delete) {
        if (!m_profile->deleteApplication(&error))
            showError(error);
        return false;
    }
    // Delete and Cancel are carried out by the profile and not by the navigator. Their errors are
    // shown here.
    if (button == RecordNavigator::Cancel) {
        if (!m_profile->cancelApplication(&error))
            showError(error);
        return false;
    }
    return true;
}

void TfrmStfAppln::previewContents()
{
    // The path is taken from the edit's text, so a path typed in but not yet saved can be
    // previewed.
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        Prompter::current().information(this, QStringLiteral("Invalid file name"));
        return;
    }
    PictureViewer::showFile(this, path);
}

void TfrmStfAppln::showError(const QString &message)
{
    // An empty message shows nothing, so a failure that reported no text stays silent.
    if (!message.isEmpty())
        Prompter::current().error(this, message);
}

} // namespace edvora
