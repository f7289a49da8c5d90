#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace edvora {

class TMyData;

// "Authentication": the program's first and principal window. Login checks
// the login and password against the user table; a small button opens a
// lower panel where the logged-in user's password is changed. Closing or
// cancelling the window ends the program (finished() is emitted); a
// successful login only hides it.
class TfrmLogin : public QDialog {
    Q_OBJECT

public:
    static constexpr int Width = 312;
    static constexpr int CompactHeight = 138;
    static constexpr int ExpandedHeight = 271;

    explicit TfrmLogin(TMyData &data, QWidget *parent = nullptr);

    bool isPasswordPanelShown() const;

Q_SIGNALS:
    // The login matched a user: the caller shows the main window.
    void loggedIn(const QString &uid, int stat);

protected:
    void showEvent(QShowEvent *event) override;
    // Every activation of the window starts from the login form.
    void changeEvent(QEvent *event) override;

private:
    void login();
    void togglePasswordPanel();
    void applyPassword();
    void setPasswordPanelShown(bool shown);

    TMyData &m_data;
    QLineEdit *m_login;
    QLineEdit *m_password;
    QPushButton *m_loginButton;
    QPushButton *m_cancel;
    QToolButton *m_changePass;
    QFrame *m_panel;
    QLineEdit *m_newPassword;
    QLineEdit *m_confirmPassword;
    QPushButton *m_apply;
};

} // namespace edvora
