/*
 * Screen for editing examinations in bound fields, with a grid of the classes sitting the current
 * exam. It opens its own Texmdata when activated and drops it when deactivated. The navigator
 * moves through the exams, and the New and Save buttons act on whichever dataset the focused
 * control belongs to.
 */
#include "exams/ui/TfrmExmmast.h"

#include "dataset/Dataset.h"
#include "exams/logic/Texmdata.h"
#include "exams/ui/ExamScreenParts.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/LookupList.h"
#include "widgets/RecordNavigator.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using examui::named;

TfrmExmmast::TfrmExmmast(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmExmmast"));
    setWindowTitle(QStringLiteral("Exam master"));

    m_id = named(new QLineEdit(this), "edtExmId");
    // The id is only displayed; the dataset also marks EXMID as read-only.
    m_id->setReadOnly(true);
    m_description = named(new QLineEdit(this), "edtExmDesc");
    // A description is limited to 10 characters as it is typed.
    m_description->setMaxLength(10);
    m_date = named(new QDateEdit(this), "dtpExmDate");
    m_date->setCalendarPopup(true);
    m_info = named(new QPlainTextEdit(this), "memOInfo");
    m_info->setMaximumHeight(60);
    m_binder = new FieldBinder(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Exam Id"), m_id);
    form->addRow(QStringLiteral("Description"), m_description);
    form->addRow(QStringLiteral("Date"), m_date);
    form->addRow(QStringLiteral("Other info"), m_info);

    m_classes = named(new DataGrid(this), "grdClasses");
    m_classes->setEditable(true);
    m_classes->setColumns({{QStringLiteral("CLID"), QStringLiteral("CLID"), 60},
                           {QStringLiteral("Class"), QStringLiteral("Class"), 120}});
    m_classes->horizontalHeader()->setStretchLastSection(true);
    // The Class column shows the caption but edits CLID. Its choices are queried fresh from
    // clmast, ordered by code, each time the editor needs them.
    m_classes->setLookupEditor(QStringLiteral("Class"), QStringLiteral("CLID"), [this] {
        LookupList list;
        LookupList::fromQuery(m_data.myconn(), QStringLiteral("SELECT CLCODE, CLCAPTION FROM clmast ORDER BY CLCODE"),
                              &list);
        return list;
    });
    auto *classBox = new QGroupBox(QStringLiteral("Classes appearing for this exam"), this);
    auto *classLayout = new QVBoxLayout(classBox);
    classLayout->addWidget(m_classes);

    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Delete | RecordNavigator::Cancel,
                                            this),
                        "navExam");
    auto *insert = examui::button(this, "btnNew", QStringLiteral("&New"));
    auto *save = examui::button(this, "btnSave", QStringLiteral("&Save"));
    auto *close = examui::button(this, "btnClose", QStringLiteral("&Close"));
    // Clicking them leaves the focus on the control whose data they act on.
    insert->setFocusPolicy(Qt::NoFocus);
    save->setFocusPolicy(Qt::NoFocus);
    connect(insert, &QPushButton::clicked, this, [this] {
        if (Dataset *dataset = focusedDataset())
            dataset->insert();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (Dataset *dataset = focusedDataset(); dataset && dataset->isEditing())
            dataset->post();
    });
    // Close rejects the dialog, which does not post any pending edit.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch(1);
    buttons->addWidget(insert);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(examui::heading(this, QStringLiteral(" Exam master ")));
    layout->addLayout(form);
    layout->addWidget(classBox, 1);
    layout->addLayout(buttons);
    resize(460, 480);
}

TfrmExmmast::~TfrmExmmast()
{
    // deactivate() returns early when no module is open, so destroying a screen that was never
    // activated does nothing.
    deactivate();
}

Dataset *TfrmExmmast::focusedDataset() const
{
    if (!m_exams)
        return nullptr;
    const QWidget *focused = focusWidget();
    // The grid itself or any of its children, such as an open cell editor, selects the class rows.
    // Any other focus, including none, selects the exam.
    if (focused && (focused == m_classes || m_classes->isAncestorOf(focused)))
        return &m_exams->excldet();
    return &m_exams->exmmast();
}

void TfrmExmmast::activate()
{
    m_exams = std::make_unique<Texmdata>(m_data.myconn());
    examui::showErrorsOver(m_exams->exmmast(), this);
    examui::showErrorsOver(m_exams->excldet(), this);
    QString error;
    // The exams open before the classes, because each class row depends on the current exam.
    if (!m_exams->open({&m_exams->exmmast(), &m_exams->excldet()}, &error))
        examui::showError(this, error);
    m_binder->setDataset(&m_exams->exmmast());
    m_binder->bind(m_id, QStringLiteral("EXMID"));
    m_binder->bind(m_description, QStringLiteral("EXMDESC"));
    m_binder->bind(m_date, QStringLiteral("EXMDATE"));
    m_binder->bind(m_info, QStringLiteral("OINFO"));
    m_navigator->setDataset(&m_exams->exmmast());
    m_classes->setDataset(&m_exams->excldet());
}

void TfrmExmmast::deactivate()
{
    if (!m_exams)
        return;
    // Widgets let go of the datasets before the module that owns them is destroyed.
    m_navigator->setDataset(nullptr);
    m_classes->setDataset(nullptr);
    m_binder->setDataset(nullptr);
    m_exams.reset();
}

} // namespace edvora
