/*
 * Dialog that edits connection parameters and tries them through a supplied ConnectAttempt. The
 * fields start from the values given; values() lays the edited fields over that initial copy, so
 * any other members of ConnectionParams pass through unchanged. tryConnect accepts on the first
 * successful attempt, and otherwise counts the failure, shows the error and rejects once MaxTries
 * is reached. ask runs the dialog modally and copies the values back only when it was accepted.
 */
#include "TfrmConnect.h"

#include "module/ConnectionStore.h"
#include "widgets/Prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

namespace {
QLineEdit *field(const char *name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}
} // namespace

TfrmConnect::TfrmConnect(const ConnectionParams &values, ConnectAttempt attempt, QWidget *parent)
    : QDialog(parent), m_attempt(std::move(attempt)), m_initial(values)
{
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(QStringLiteral("Connect"));

    // The server text is read through ConnectionStore::server and written back with
    // ConnectionStore::setServer in values().
    m_server = field("edtServer", ConnectionStore::server(values), this);
    m_port = field("edtPort", QString::number(values.port), this);
    // The validator keeps typed digits within 1 to 65535 but still lets the field be empty;
    // values() handles that case.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_user = field("edtUserName", values.user, this);
    m_password = field("edtPassword", values.password, this);
    m_password->setEchoMode(QLineEdit::Password);
    m_database = field("edtDatabase", values.database, this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Server"), m_server);
    form->addRow(QStringLiteral("Port"), m_port);
    form->addRow(QStringLiteral("User Name"), m_user);
    form->addRow(QStringLiteral("Password"), m_password);
    form->addRow(QStringLiteral("Database"), m_database);

    m_connect = new QPushButton(QStringLiteral("Connect"), this);
    m_connect->setObjectName(QStringLiteral("btnConnect"));
    m_connect->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_connect);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    connect(m_connect, &QPushButton::clicked, this, &TfrmConnect::tryConnect);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ConnectionParams TfrmConnect::values() const
{
    ConnectionParams params = m_initial;
    ConnectionStore::setServer(params, m_server->text());
    bool ok = false;
    const int port = m_port->text().trimmed().toInt(&ok);
    // Any text that does not parse falls back to 3306: "" or "abc" gives 3306, while " 3307 "
    // gives 3307.
    params.port = ok ? port : 3306;
    params.user = m_user->text();
    params.password = m_password->text();
    // Only the database name is trimmed; user name and password are taken exactly as typed.
    params.database = m_database->text().trimmed();
    return params;
}

void TfrmConnect::tryConnect()
{
    QString error;
    // A missing attempt function counts as a failed try.
    if (m_attempt && m_attempt(values(), &error)) {
        accept();
        return;
    }
    ++m_tries;
    Prompter::current().error(this, error);
    // With MaxTries 3, the first and second failures leave the dialog open and the third rejects
    // it.
    if (m_tries >= MaxTries)
        reject();
}

bool TfrmConnect::ask(ConnectionParams *values, const ConnectAttempt &attempt, QWidget *parent)
{
    TfrmConnect dialog(*values, attempt, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *values = dialog.values();
    return true;
}

} // namespace edvora
