/*
 * Login dialog laid out with fixed geometry: Login and Password fields, Login and Cancel buttons,
 * and a tool button that toggles a change-password panel below them. Every action goes through an
 * Authenticator built on the shared TMyData and checks the typed login and password first. A valid
 * login emits loggedIn with the user's uid and stat, and a changed password is written into the
 * Password field. The dialog height switches between CompactHeight and ExpandedHeight with the
 * panel, which is hidden again on each show and when the window is reactivated; messages go
 * through Prompter.
 */
#include "TfrmLogin.h"

#include <QEvent>

#include "shell/logic/startup/Authenticator.h"
#include "widgets/Prompter.h"
#include "widgets/UpperCaseValidator.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QValidator>

namespace edvora {

namespace {

const QString ChangePasswordHint = QStringLiteral("Change Password");
const QString LoginFormHint = QStringLiteral("Login Form");


QLabel *label(const QString &text, const QRect &where, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setGeometry(where);
    return result;
}

QLineEdit *edit(const char *name, const QRect &where, bool masked, QWidget *parent)
{
    auto *result = new QLineEdit(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setGeometry(where);
    if (masked) {
        result->setEchoMode(QLineEdit::Password);
        result->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    }
    return result;
}

} // namespace

TfrmLogin::TfrmLogin(TMyData &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Authentication"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The heading spans the full Width of the dialog and is centred within it.
    auto *heading = label(QStringLiteral(" Login  Screen "), QRect(0, 6, Width, 24), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading uses 1.2 times the dialog font's point size, e.g. 10 pt becomes 12 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);

    label(QStringLiteral("Login"), QRect(24, 40, 76, 22), this);
    m_login = edit("edtLogin", QRect(104, 40, 184, 22), false, this);
    m_login->setValidator(new UpperCaseValidator(m_login));
    m_login->setText(QStringLiteral("ADMIN"));
    label(QStringLiteral("Password"), QRect(24, 68, 76, 22), this);
    m_password = edit("edtPassword", QRect(104, 68, 184, 22), true, this);

    m_loginButton = new QPushButton(QStringLiteral("&Login"), this);
    m_loginButton->setObjectName(QStringLiteral("btnLogin"));
    m_loginButton->setGeometry(104, 100, 82, 28);
    // As the default button, Login is pressed by Enter from either field.
    m_loginButton->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setGeometry(192, 100, 82, 28);
    m_changePass = new QToolButton(this);
    m_changePass->setObjectName(QStringLiteral("btnChangePass"));
    m_changePass->setText(QStringLiteral("..."));
    m_changePass->setGeometry(280, 104, 22, 22);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pnlChangePass"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    // The panel starts at y = CompactHeight and fills the extra height, so it is only reachable
    // when the dialog grows to ExpandedHeight.
    m_panel->setGeometry(0, CompactHeight, Width, ExpandedHeight - CompactHeight);
    label(QStringLiteral("New Password"), QRect(24, 14, 110, 22), m_panel);
    m_newPassword = edit("edtPass", QRect(138, 14, 150, 22), true, m_panel);
    label(QStringLiteral("Confirm Password"), QRect(24, 44, 110, 22), m_panel);
    m_confirmPassword = edit("edtPassConf", QRect(138, 44, 150, 22), true, m_panel);
    m_apply = new QPushButton(QStringLiteral("&Apply Changes"), m_panel);
    m_apply->setObjectName(QStringLiteral("btnApplyPass"));
    m_apply->setGeometry(138, 82, 150, 28);

    connect(m_loginButton, &QPushButton::clicked, this, &TfrmLogin::login);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_changePass, &QToolButton::clicked, this, &TfrmLogin::togglePasswordPanel);
    connect(m_apply, &QPushButton::clicked, this, &TfrmLogin::applyPassword);

    // The dialog starts compact, with the panel hidden.
    setPasswordPanelShown(false);
}

// isHidden reflects only the panel's own flag, whereas isVisible would also be false while the
// dialog itself is hidden.
bool TfrmLogin::isPasswordPanelShown() const { return !m_panel->isHidden(); }

void TfrmLogin::setPasswordPanelShown(bool shown)
{
    m_panel->setVisible(shown);
    // The dialog's size is fixed at each switch, so the user cannot resize it to reveal or cut off
    // the panel.
    setFixedSize(Width, shown ? ExpandedHeight : CompactHeight);
    // The tooltip names what a click will show next: the login form when the panel is open, the
    // password change when it is closed.
    m_changePass->setToolTip(shown ? LoginFormHint : ChangePasswordHint);
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    // Collapsing first means width() and height() below are Width and CompactHeight when the
    // window is centred.
    setPasswordPanelShown(false);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

void TfrmLogin::changeEvent(QEvent *event)
{
    // When activation returns to the dialog while the panel is open, both new-password fields are
    // cleared and the panel closes, so typed new passwords do not stay on screen.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isPasswordPanelShown()) {
        m_newPassword->clear();
        m_confirmPassword->clear();
        setPasswordPanelShown(false);
    }
    QDialog::changeEvent(event);
}

void TfrmLogin::login()
{
    LoggedInUser user;
    QString error;
    // Failed carries Authenticator's own error text, Invalid shows a fixed message, and only Valid
    // fills user.
    switch (Authenticator(m_data).check(m_login->text(), m_password->text(), &user, &error)) {
    case Authenticator::Outcome::Failed:
        Prompter::current().error(this, error);
        return;
    case Authenticator::Outcome::Invalid:
        Prompter::current().error(this, LoginMessages::InvalidUser);
        return;
    case Authenticator::Outcome::Valid:
        break;
    }
    // The dialog stays open after emitting; the receiver decides what happens next, and StartUp
    // hides it.
    Q_EMIT loggedIn(user.uid, user.stat);
}

void TfrmLogin::togglePasswordPanel()
{
    QString error;
    // The panel opens or closes only when the current login and password check out; no user
    // details are needed, hence nullptr.
    switch (Authenticator(m_data).check(m_login->text(), m_password->text(), nullptr, &error)) {
    case Authenticator::Outcome::Failed:
        Prompter::current().error(this, error);
        return;
    case Authenticator::Outcome::Invalid:
        Prompter::current().error(this, LoginMessages::InvalidCurrentPassword);
        return;
    case Authenticator::Outcome::Valid:
        break;
    }
    setPasswordPanelShown(!isPasswordPanelShown());
}

void TfrmLogin::applyPassword()
{
    const QString newPassword = m_newPassword->text();
    // On a mismatch both fields are cleared and the Authenticator is never called.
    if (newPassword != m_confirmPassword->text()) {
        m_newPassword->clear();
        m_confirmPassword->clear();
        Prompter::current().error(this, LoginMessages::PasswordsNotMatching);
        return;
    }
    QString error;
    // The typed login and current password are checked again by changePassword before the new one
    // is set.
    switch (Authenticator(m_data).changePassword(m_login->text(), m_password->text(), newPassword, &error)) {
    case Authenticator::Change::Changed:
        // The Password field takes the new password, so an immediate Login uses it.
        m_password->setText(newPassword);
        Prompter::current().information(this, LoginMessages::PasswordChanged);
        setPasswordPanelShown(false);
        return;
    case Authenticator::Change::Unchanged:
        // Unchanged returns without a message and leaves the panel open.
        return;
    case Authenticator::Change::InvalidCurrent:
        Prompter::current().error(this, LoginMessages::InvalidCurrentPassword);
        return;
    case Authenticator::Change::Refused:
        Prompter::current().error(this, LoginMessages::EmptyPassword);
        return;
    case Authenticator::Change::Failed:
        Prompter::current().error(this, error);
        return;
    }
}

} // namespace edvora
