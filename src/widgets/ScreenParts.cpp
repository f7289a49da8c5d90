/*
 * Helpers that build a screen's standard buttons and banner and pass messages to the current
 * Prompter. Each message helper drops empty text, so callers can pass a result through without
 * checking it first.
 */
#include "widgets/ScreenParts.h"

#include "dataset/Dataset.h"
#include "widgets/Prompter.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace edvora {

QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *button = named(new QPushButton(caption, parent), name);
    // Without auto-default the button never becomes the dialog's default button, and that is what
    // keeps Enter from pressing it.
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

QLabel *banner(QWidget *parent, const QString &text, const char *name)
{
    auto *label = named(new QLabel(text, parent), name);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

void showErrorsOver(Dataset &dataset, QWidget *screen)
{
    // Guarded because the handler stays on the dataset and may run after the screen is destroyed;
    // the pointer then reads null instead of dangling.
    QPointer<QWidget> over(screen);
    dataset.onError = [over](const QString &message) {
        if (!message.isEmpty())
            Prompter::current().error(over, message);
    };
}

void showError(QWidget *screen, const QString &message)
{
    if (!message.isEmpty())
        Prompter::current().error(screen, message);
}

void showInformation(QWidget *screen, const QString &message)
{
    if (!message.isEmpty())
        Prompter::current().information(screen, message);
}

} // namespace edvora
