#pragma once

#include "shell/logic/users/UserManager.h"
#include "widgets/ScreenDialog.h"

#include <QSqlDatabase>

class QLineEdit;
class QWidget;

namespace edvora {

class FieldBinder;
class LookupCombo;
class RecordNavigator;

// The user manager: walks the users with a record navigator (no delete),
// edits login id, name, role and user type, and sets a user's password.
// Its statements run on the connection it is given (the program's one).
// The users are read when the screen is shown and dropped when it closes; a
// change not yet posted is then discarded.
class TfrmUserManager : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmUserManager(QSqlDatabase db, QWidget *parent = nullptr);
    ~TfrmUserManager() override;

    const Dataset &users() const { return m_accounts.users(); }

    // The password button: checks, confirms and stores the password of the
    // user shown.
    void changePassword();

protected:
    void activate() override;
    void deactivate() override;

private:
    void updateFields();

    UserAccounts m_accounts;
    RecordNavigator *m_navigator = nullptr;
    FieldBinder *m_binder = nullptr;
    QLineEdit *m_uid = nullptr;
    QLineEdit *m_pass = nullptr;
    QLineEdit *m_confirm = nullptr;
    QList<QWidget *> m_userFields;
};

} // namespace edvora
