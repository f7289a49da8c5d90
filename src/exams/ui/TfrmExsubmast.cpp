/*
 * Screen for a class's exam subjects: read-only fields and a navigator walk through the classes,
 * while an editable grid and a second navigator edit the subjects linked to the current class. A
 * Texmdata is created when the screen is activated and dropped when it is deactivated. Grid
 * choices for the subject group come from that module's exsubgroup dataset.
 */
#include "exams/ui/TfrmExsubmast.h"

#include "dataset/Dataset.h"
#include "exams/logic/Texmdata.h"
#include "exams/ui/ExamScreenParts.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/LookupList.h"
#include "widgets/RecordNavigator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using examui::named;

TfrmExsubmast::TfrmExsubmast(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmExsubmast"));
    setWindowTitle(QStringLiteral("Class wise subject master for exam"));

    m_code = named(new QLineEdit(this), "edtClCode");
    m_description = named(new QLineEdit(this), "edtDescr");
    m_caption = named(new QLineEdit(this), "edtClCaption");
    // Class details can only be viewed here; the navigator can still move through classes or
    // delete one.
    for (QLineEdit *edit : {m_code, m_description, m_caption})
        edit->setReadOnly(true);
    m_binder = new FieldBinder(this);
    m_classNavigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Delete
                                                     | RecordNavigator::Cancel,
                                                 this),
                             "navClass");
    // The confirmation text warns that deleting a class here leaves its subject rows in place.
    m_classNavigator->setDeleteConfirmation(QStringLiteral("Delete this class and leave its subjects behind?"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Code"), m_code);
    form->addRow(QStringLiteral("Description"), m_description);
    form->addRow(QStringLiteral("Class"), m_caption);
    form->addRow(QString(), m_classNavigator);

    m_subjects = named(new DataGrid(this), "grdSubjects");
    m_subjects->setEditable(true);
    // The Group column shows the group name but edits SUBGRPID. The fifth column holds the CONT
    // flag, which new subjects start with set to 1.
    m_subjects->setColumns({{QStringLiteral("SUBGROUP"), QStringLiteral("Group"), 150},
                            {QStringLiteral("SUBJDESC"), QStringLiteral("Subject"), 130},
                            {QStringLiteral("FMARKS"), QStringLiteral("Full Marks"), 75},
                            {QStringLiteral("PMARKS"), QStringLiteral("Pass Marks"), 75},
                            {QStringLiteral("CONT"), QStringLiteral("Still Valid"), 70, false, true}});
    m_subjects->horizontalHeader()->setStretchLastSection(true);
    m_subjects->setLookupEditor(QStringLiteral("SUBGROUP"), QStringLiteral("SUBGRPID"), [this] {
        // Without a module, the group editor offers an empty list of choices.
        return m_exams ? LookupList::fromDataset(m_exams->exsubgroup(), QStringLiteral("SUBGRPID"),
                                                 QStringLiteral("SUBGROUP"))
                       : LookupList();
    });
    // Subjects can be inserted, deleted, posted or cancelled; there is no move control because the
    // grid handles navigation.
    m_subjectNavigator = named(new RecordNavigator(RecordNavigator::Insert | RecordNavigator::Delete
                                                       | RecordNavigator::Post | RecordNavigator::Cancel,
                                                   this),
                               "navSubjects");
    auto *close = examui::button(this, "btnClose", QStringLiteral("&Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_subjectNavigator);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(examui::heading(this, QStringLiteral(" Class wise Subject Master for Exam ")));
    layout->addLayout(form);
    layout->addWidget(m_subjects, 1);
    layout->addLayout(buttons);
    resize(600, 480);
}

TfrmExsubmast::~TfrmExsubmast()
{
    // deactivate() returns early when no module is open, so destroying a screen that was never
    // activated does nothing.
    deactivate();
}

void TfrmExsubmast::activate()
{
    m_exams = std::make_unique<Texmdata>(m_data.myconn());
    // Error popups are attached only to the classes and subjects datasets, since the groups are
    // read but never edited on this screen.
    examui::showErrorsOver(m_exams->clmast(), this);
    examui::showErrorsOver(m_exams->exsubmast(), this);
    QString error;
    // Classes open first, then the groups the lookup draws from, and the subjects, which follow
    // the current class, open last.
    if (!m_exams->open({&m_exams->clmast(), &m_exams->exsubgroup(), &m_exams->exsubmast()}, &error))
        examui::showError(this, error);
    m_binder->setDataset(&m_exams->clmast());
    m_binder->bind(m_code, QStringLiteral("CLCODE"));
    m_binder->bind(m_description, QStringLiteral("DESCR"));
    m_binder->bind(m_caption, QStringLiteral("CLCAPTION"));
    m_classNavigator->setDataset(&m_exams->clmast());
    m_subjects->setDataset(&m_exams->exsubmast());
    m_subjectNavigator->setDataset(&m_exams->exsubmast());
}

void TfrmExsubmast::deactivate()
{
    if (!m_exams)
        return;
    // Every widget lets go of its dataset before the module is destroyed.
    m_classNavigator->setDataset(nullptr);
    m_subjectNavigator->setDataset(nullptr);
    m_subjects->setDataset(nullptr);
    m_binder->setDataset(nullptr);
    m_exams.reset();
}

} // namespace edvora
