/*
 * Builds the user screen over one UserAccounts object. A record navigator and a field binder both
 * work on its users dataset, a lookup combo reads its roles, and the password button hands the
 * typed password to setPassword. activate opens the accounts and deactivate closes them. Every
 * state or current-row change of the users dataset reruns updateFields, so the edit fields follow
 * whether a user is shown.
 */
#include "TfrmUserManager.h"

#include "widgets/FieldBinder.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"
#include "widgets/Named.h"

#include <QButtonGroup>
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

TfrmUserManager::TfrmUserManager(QSqlDatabase db, QWidget *parent)
    : ScreenDialog(parent), m_accounts(std::move(db))
{
    setObjectName(QStringLiteral("frmUserManager"));
    setWindowTitle(QStringLiteral("User Manager"));

    auto *heading = named(new QLabel(QStringLiteral("USER  MANAGER"), this), "lblHeading");
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // The point size is scaled, so a 9-point default becomes 12.6 points.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // Users are never deleted here.
    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Insert | RecordNavigator::Post
                                                | RecordNavigator::Cancel,
                                            this),
                        "DBNavigator1");
    m_navigator->setDataset(&m_accounts.users());

    m_uid = named(new QLineEdit(this), "DBEdit1");
    m_uid->setMaxLength(5);
    auto *name = named(new QLineEdit(this), "DBEdit2");
    name->setMaxLength(15);
    auto *role = named(new LookupCombo(this), "DBLookupComboBox1");
    role->setSource(&m_accounts.roles(), QStringLiteral("role_id"), QStringLiteral("role"));

    auto *userType = named(new QGroupBox(QStringLiteral(" User type "), this), "DBRadioGroup1");
    auto *normal = named(new QRadioButton(QStringLiteral("Normal User"), userType), "rbNormalUser");
    auto *super = named(new QRadioButton(QStringLiteral("Super User "), userType), "rbSuperUser");
    auto *typeLayout = new QHBoxLayout(userType);
    typeLayout->addWidget(normal);
    typeLayout->addWidget(super);
    // Normal gets id 0 and Super id 1, the same order as the two values given for STAT when the
    // group is bound below.
    auto *typeGroup = new QButtonGroup(userType);
    typeGroup->addButton(normal, 0);
    typeGroup->addButton(super, 1);

    m_binder = new FieldBinder(this, &m_accounts.users());
    m_binder->bind(m_uid, QStringLiteral("UID"));
    m_binder->bind(name, QStringLiteral("UNAME"));
    m_binder->bind(role, QStringLiteral("role_id"));
    m_binder->bind(typeGroup, QStringLiteral("STAT"), {QStringLiteral("0"), QStringLiteral("1")});
    // Only these four are switched by updateFields. The password row and the navigator are left
    // out, so they stay usable with no user shown.
    m_userFields = {m_uid, name, role, userType};

    m_pass = named(new QLineEdit(this), "edtPass");
    m_pass->setEchoMode(QLineEdit::Password);
    m_confirm = named(new QLineEdit(this), "edtConfPass");
    m_confirm->setEchoMode(QLineEdit::Password);
    auto *passReset = named(new QToolButton(this), "btnPassReset");
    passReset->setText(QStringLiteral("..."));
    passReset->setToolTip(QStringLiteral("Change Password"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Login Id"), m_uid);
    form->addRow(QStringLiteral("User name"), name);
    form->addRow(QStringLiteral("Role"), role);
    form->addRow(userType);
    auto *passwordRow = new QHBoxLayout;
    auto *passwordFields = new QFormLayout;
    passwordFields->addRow(QStringLiteral("Password"), m_pass);
    passwordFields->addRow(QStringLiteral("Confirm password"), m_confirm);
    passwordRow->addLayout(passwordFields);
    passwordRow->addWidget(passReset, 0, Qt::AlignVCenter);

    auto *closeButton = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    // With autoDefault off, pressing Enter in a field does not click Close and reject the dialog.
    closeButton->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_navigator);
    layout->addLayout(form);
    layout->addLayout(passwordRow);
    layout->addLayout(bottom);
    // The dialog takes its layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(passReset, &QToolButton::clicked, this, &TfrmUserManager::changePassword);
    connect(m_navigator, &RecordNavigator::clicked, this, [this](RecordNavigator::Button which) {
        // Focus moves to the login id only when the Insert click really put the users dataset into
        // insert state. An insert that did not happen leaves focus where it was.
        if (which == RecordNavigator::Insert && m_accounts.users().state() == DatasetState::Insert)
            m_uid->setFocus();
    });

    Dataset *users = &m_accounts.users();
    connect(users, &Dataset::stateChanged, this, &TfrmUserManager::updateFields);
    connect(users, &Dataset::currentRowChanged, this, &TfrmUserManager::updateFields);
    // The signals fire only on later changes, so this call sets the fields for the dataset's state
    // at construction.
    updateFields();
}

// The datasets are members and go before the widgets bound to them; the
// binder and navigator let go of them first.
TfrmUserManager::~TfrmUserManager()
{
    m_binder->setDataset(nullptr);
    m_navigator->setDataset(nullptr);
}

void TfrmUserManager::activate()
{
    QString error;
    // A failed open is reported, but the screen stays open.
    if (!m_accounts.open(&error))
        Prompter::current().error(this, error);
}

void TfrmUserManager::deactivate()
{
    m_accounts.close();
}

// Typing needs a user to type into: with no user shown (an empty table, or
// the screen closed) the fields stay disabled until Insert.
void TfrmUserManager::updateFields()
{
    const Dataset &users = m_accounts.users();
    // Both tests are needed: an open but empty dataset is active yet has no current row, which is
    // -1.
    const bool hasUser = users.isActive() && users.currentRow() >= 0;
    for (QWidget *field : std::as_const(m_userFields))
        field->setEnabled(hasUser);
}

void TfrmUserManager::changePassword()
{
    const QString password = m_pass->text();
    // The password is checked before the question is asked, so a refused password never reaches
    // the confirmation.
    if (!passwordAcceptable(password, m_confirm->text())) {
        Prompter::current().error(this, passwordRefusedMessage());
        return;
    }
    if (!Prompter::current().confirm(this, passwordQuestion()))
        return;
    // The password goes to the user as stored on the server: a row still
    // being inserted has none yet, and a login id being retyped must not
    // reach another user's row.
    QString uid;
    QString error;
    // A negative result is a failure, with error set. Zero means nothing was changed and shows no
    // message. A positive result is a success, with uid filled in for the message.
    const int changed = m_accounts.setPassword(password, &uid, &error);
    if (changed < 0)
        Prompter::current().error(this, error);
    else if (changed > 0)
        Prompter::current().information(this, passwordChangedMessage(uid));
}

} // namespace edvora
