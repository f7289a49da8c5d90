#include "TfrmUserManager.h"

#include "widgets/Prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace edvora {

namespace {

template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TfrmUserManager::TfrmUserManager(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_records(std::move(db))
{
    setObjectName(QStringLiteral("frmUserManager"));
    setWindowTitle(QStringLiteral("User Manager"));
    setModal(true);

    auto *heading = named(new QLabel(QStringLiteral("USER  MANAGER"), this), "lblHeading");
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // Navigator: First, Prior, Next, Last, Insert, Post, Cancel; users are
    // never deleted here.
    auto *navigator = named(new QWidget(this), "DBNavigator1");
    auto *navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(0, 0, 0, 0);
    auto navButton = [&](const char *name, const QString &text, const QString &hint) {
        auto *button = named(new QPushButton(text, navigator), name);
        button->setToolTip(hint);
        button->setAutoDefault(false);
        navLayout->addWidget(button);
        return button;
    };
    m_first = navButton("btnFirst", QStringLiteral("|<"), QStringLiteral("First record"));
    m_prior = navButton("btnPrior", QStringLiteral("<"), QStringLiteral("Prior record"));
    m_next = navButton("btnNext", QStringLiteral(">"), QStringLiteral("Next record"));
    m_last = navButton("btnLast", QStringLiteral(">|"), QStringLiteral("Last record"));
    m_insert = navButton("btnInsert", QStringLiteral("+"), QStringLiteral("Insert record"));
    m_post = navButton("btnPost", QStringLiteral("\u2713"), QStringLiteral("Post edit"));
    m_cancel = navButton("btnCancel", QStringLiteral("\u2717"), QStringLiteral("Cancel edit"));

    m_uid = named(new QLineEdit(this), "DBEdit1");
    m_uid->setMaxLength(5);
    m_name = named(new QLineEdit(this), "DBEdit2");
    m_name->setMaxLength(15);
    m_role = named(new QComboBox(this), "DBLookupComboBox1");

    auto *userType = named(new QGroupBox(QStringLiteral(" User type "), this), "DBRadioGroup1");
    m_normal = named(new QRadioButton(QStringLiteral("Normal User"), userType), "rbNormalUser");
    m_super = named(new QRadioButton(QStringLiteral("Super User "), userType), "rbSuperUser");
    auto *typeLayout = new QHBoxLayout(userType);
    typeLayout->addWidget(m_normal);
    typeLayout->addWidget(m_super);
    auto *typeGroup = new QButtonGroup(userType);
    typeGroup->addButton(m_normal, 0);
    typeGroup->addButton(m_super, 1);

    m_pass = named(new QLineEdit(this), "edtPass");
    m_pass->setEchoMode(QLineEdit::Password);
    m_confirm = named(new QLineEdit(this), "edtConfPass");
    m_confirm->setEchoMode(QLineEdit::Password);
    m_passReset = named(new QToolButton(this), "btnPassReset");
    m_passReset->setText(QStringLiteral("..."));
    m_passReset->setToolTip(QStringLiteral("Change Password"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Login Id"), m_uid);
    form->addRow(QStringLiteral("User name"), m_name);
    form->addRow(QStringLiteral("Role"), m_role);
    form->addRow(userType);
    auto *passwordRow = new QHBoxLayout;
    auto *passwordFields = new QFormLayout;
    passwordFields->addRow(QStringLiteral("Password"), m_pass);
    passwordFields->addRow(QStringLiteral("Confirm password"), m_confirm);
    passwordRow->addLayout(passwordFields);
    passwordRow->addWidget(m_passReset, 0, Qt::AlignVCenter);

    auto *closeButton = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    closeButton->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(navigator);
    layout->addLayout(form);
    layout->addLayout(passwordRow);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_first, &QPushButton::clicked, this, [this] { navigate(&UserRecordSet::first); });
    connect(m_prior, &QPushButton::clicked, this, [this] { navigate(&UserRecordSet::prior); });
    connect(m_next, &QPushButton::clicked, this, [this] { navigate(&UserRecordSet::next); });
    connect(m_last, &QPushButton::clicked, this, [this] { navigate(&UserRecordSet::last); });
    connect(m_insert, &QPushButton::clicked, this, &TfrmUserManager::insertRow);
    connect(m_post, &QPushButton::clicked, this, &TfrmUserManager::postRow);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmUserManager::cancelRow);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_passReset, &QToolButton::clicked, this, &TfrmUserManager::changePassword);

    // Login ids are kept in upper case, as login enters them.
    connect(m_uid, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_uid->cursorPosition();
            m_uid->setText(upper);
            m_uid->setCursorPosition(cursor);
        }
        fieldsEdited();
    });
    connect(m_name, &QLineEdit::textEdited, this, &TfrmUserManager::fieldsEdited);
    connect(m_role, &QComboBox::activated, this, &TfrmUserManager::fieldsEdited);
    connect(typeGroup, &QButtonGroup::idClicked, this, &TfrmUserManager::fieldsEdited);

    updateButtons();
}

void TfrmUserManager::showEvent(QShowEvent *event)
{
    openData();
    QDialog::showEvent(event);
}

void TfrmUserManager::hideEvent(QHideEvent *event)
{
    closeData();
    QDialog::hideEvent(event);
}

void TfrmUserManager::openData()
{
    // Roles first: the users' role column is looked up in them.
    QString error;
    bool ok = m_records.store().loadRoles(&m_roles, &error);
    if (ok)
        ok = m_records.open(&error);
    m_filling = true;
    m_role->clear();
    for (const UserRole &role : m_roles)
        m_role->addItem(role.name, role.id);
    m_filling = false;
    showCurrent();
    reportIfFailed(ok, error);
}

void TfrmUserManager::closeData()
{
    m_records.close();
    m_roles.clear();
    showCurrent();
}

void TfrmUserManager::showCurrent()
{
    const UserRow row = m_records.current();
    m_filling = true;
    m_uid->setText(row.uid);
    m_name->setText(row.name);
    m_role->setCurrentIndex(row.roleId.isNull() ? -1 : m_role->findData(row.roleId.toLongLong()));
    // Neither button is checked for a new row until the type is chosen.
    const bool knownType = m_records.isOpen() && (m_records.position() >= 0
                                                  || m_records.state() == UserRecordSet::State::Insert);
    m_normal->setAutoExclusive(false);
    m_super->setAutoExclusive(false);
    m_normal->setChecked(knownType && row.stat == 0);
    m_super->setChecked(knownType && row.stat == 1);
    m_normal->setAutoExclusive(true);
    m_super->setAutoExclusive(true);
    m_filling = false;
    updateButtons();
}

void TfrmUserManager::updateButtons()
{
    using State = UserRecordSet::State;
    const State state = m_records.state();
    const bool open = m_records.isOpen();
    const bool editing = state == State::Edit || state == State::Insert;
    // Moving stays possible while editing: it posts the change first.
    m_first->setEnabled(open && !m_records.atFirst());
    m_prior->setEnabled(open && !m_records.atFirst());
    m_next->setEnabled(open && !m_records.atLast());
    m_last->setEnabled(open && !m_records.atLast());
    m_insert->setEnabled(open);
    m_post->setEnabled(editing);
    m_cancel->setEnabled(editing);
    for (QWidget *field : std::initializer_list<QWidget *>{m_uid, m_name, m_role, m_normal, m_super})
        field->setEnabled(open);
}

void TfrmUserManager::fieldsEdited()
{
    if (m_filling || !m_records.isOpen())
        return;
    UserRow row;
    row.uid = m_uid->text();
    row.name = m_name->text();
    const QVariant role = m_role->currentData();
    row.roleId = role.isValid() ? QVariant(role.toLongLong()) : QVariant();
    row.stat = m_super->isChecked() ? 1 : 0;
    m_records.setCurrent(row);
    updateButtons();
}

void TfrmUserManager::navigate(bool (UserRecordSet::*step)(QString *))
{
    QString error;
    const bool ok = (m_records.*step)(&error);
    showCurrent();
    reportIfFailed(ok, error);
}

void TfrmUserManager::insertRow()
{
    QString error;
    const bool ok = m_records.insert(&error);
    showCurrent();
    reportIfFailed(ok, error);
    if (ok)
        m_uid->setFocus();
}

void TfrmUserManager::postRow()
{
    QString error;
    const bool ok = m_records.post(&error);
    showCurrent();
    reportIfFailed(ok, error);
}

void TfrmUserManager::cancelRow()
{
    m_records.cancel();
    showCurrent();
}

void TfrmUserManager::reportIfFailed(bool ok, const QString &error)
{
    if (!ok && !error.isEmpty())
        Prompter::current().error(this, error);
}

void TfrmUserManager::changePassword()
{
    const QString password = m_pass->text();
    if (!passwordAcceptable(password, m_confirm->text())) {
        Prompter::current().error(this, passwordRefusedMessage());
        return;
    }
    if (!Prompter::current().confirm(this, passwordQuestion()))
        return;
    // The password goes to the user as stored on the server: a row still
    // being inserted has none yet, and a login id being retyped must not
    // reach another user's row.
    const QString uid = m_records.storedUid();
    if (uid.isEmpty())
        return;
    QString error;
    const int changed = m_records.store().setPassword(uid, password, &error);
    if (changed < 0)
        Prompter::current().error(this, error);
    else if (changed > 0)
        Prompter::current().information(this, passwordChangedMessage(uid));
}

} // namespace edvora
