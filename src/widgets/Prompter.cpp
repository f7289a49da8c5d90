/*
 * Holds the program's current Prompter and two implementations. current returns the installed
 * prompter, or a file-level QtPrompter when none is installed. QtPrompter maps each call onto a
 * QMessageBox, QInputDialog or QFileDialog, using the application display name when the title is
 * empty. ScriptedPrompter installs itself while it lives, logs every prompt into shown, and
 * answers from the front of its queues.
 */
#include "Prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace edvora {

namespace {
QtPrompter qtPrompter;
Prompter *installed = nullptr;

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}
} // namespace

Prompter &Prompter::current()
{
    // Only a pointer is kept. An installed prompter must stay alive until it is replaced or reset.
    return installed ? *installed : qtPrompter;
}

void Prompter::setCurrent(Prompter *prompter)
{
    installed = prompter;
}

void QtPrompter::message(QWidget *parent, Icon icon, const QString &text, const QString &title)
{
    switch (icon) {
    case Icon::Information:
        QMessageBox::information(parent, titleOr(title), text);
        break;
    case Icon::Warning:
        QMessageBox::warning(parent, titleOr(title), text);
        break;
    case Icon::Error:
        QMessageBox::critical(parent, titleOr(title), text);
        break;
    }
}

bool QtPrompter::confirm(QWidget *parent, const QString &text, const QString &title)
{
    return QMessageBox::question(parent, titleOr(title), text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

Prompter::Answer QtPrompter::ask(QWidget *parent, const QString &text, const QString &title)
{
    switch (QMessageBox::question(parent, titleOr(title), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool QtPrompter::input(QWidget *parent, const QString &label, QString *value, bool password,
                       const QString &title)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, titleOr(title), label,
                                               password ? QLineEdit::Password : QLineEdit::Normal,
                                               *value, &ok);
    // The current value prefills the box and is overwritten only on OK, so a cancel leaves the
    // caller's text unchanged.
    if (ok)
        *value = text;
    return ok;
}

QString QtPrompter::openFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    // An empty start directory leaves the choice of folder to the dialog.
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString QtPrompter::saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                 const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::setCurrent(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Always resets to the Qt dialogs, even if another prompter was installed after this one.
    Prompter::setCurrent(nullptr);
}

void ScriptedPrompter::message(QWidget *, Icon icon, const QString &text, const QString &)
{
    // The array is indexed in the order of Icon: an Error message is logged as "error: text".
    static const char *const kinds[] = {"information", "warning", "error"};
    shown << QStringLiteral("%1: %2").arg(QLatin1String(kinds[int(icon)]), text);
}

bool ScriptedPrompter::confirm(QWidget *, const QString &text, const QString &)
{
    shown << QStringLiteral("confirm: ") + text;
    // With an empty queue: confirm answers Yes, ask answers No, input returns false and leaves the
    // value alone, and the file prompts return an empty name.
    return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
}

Prompter::Answer ScriptedPrompter::ask(QWidget *, const QString &text, const QString &)
{
    shown << QStringLiteral("ask: ") + text;
    return askAnswers.isEmpty() ? Answer::No : askAnswers.takeFirst();
}

bool ScriptedPrompter::input(QWidget *, const QString &label, QString *value, bool, const QString &)
{
    shown << QStringLiteral("input: ") + label;
    if (inputAnswers.isEmpty())
        return false;
    *value = inputAnswers.takeFirst();
    return true;
}

QString ScriptedPrompter::openFileName(QWidget *, const QString &caption, const QString &)
{
    shown << QStringLiteral("open file: ") + caption;
    // Open and save share the one fileAnswers queue, consumed in call order.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedPrompter::saveFileName(QWidget *, const QString &caption, const QString &, const QString &)
{
    shown << QStringLiteral("save file: ") + caption;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

} // namespace edvora
