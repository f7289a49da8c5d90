#pragma once

#include "shell/logic/users/UserManager.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace edvora {

// The user manager: walks the users with a record navigator (no delete),
// edits login id, name, role and user type, and sets a user's password.
// Its statements run on the connection it is given (the program's one).
// The users are read when the screen is shown and dropped when it closes; a
// change not yet posted is then discarded.
class TfrmUserManager : public QDialog {
    Q_OBJECT

public:
    explicit TfrmUserManager(QSqlDatabase db, QWidget *parent = nullptr);

    const UserRecordSet &records() const { return m_records; }

    // The password button: checks, confirms and stores the password of the
    // user shown.
    void changePassword();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void openData();
    void closeData();
    void showCurrent();
    void updateButtons();
    void fieldsEdited();
    void navigate(bool (UserRecordSet::*step)(QString *));
    void insertRow();
    void postRow();
    void cancelRow();
    void reportIfFailed(bool ok, const QString &error);

    UserRecordSet m_records;
    QList<UserRole> m_roles;
    bool m_filling = false;

    QLineEdit *m_uid = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_role = nullptr;
    QRadioButton *m_normal = nullptr;
    QRadioButton *m_super = nullptr;
    QLineEdit *m_pass = nullptr;
    QLineEdit *m_confirm = nullptr;
    QToolButton *m_passReset = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_post = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace edvora
