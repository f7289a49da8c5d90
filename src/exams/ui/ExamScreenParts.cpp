/*
 * Small widget builders and error-display helpers shared by the examination screens. Buttons and
 * headings receive object names through named(). Errors reach the user through the Prompter
 * instance, either directly or through the dataset's onError hook.
 */
#include "exams/ui/ExamScreenParts.h"

#include "dataset/Dataset.h"
#include "widgets/Prompter.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace edvora::examui {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *result = named(new QPushButton(caption, parent), name);
    // With autoDefault off, pressing Enter in an edit field on the dialog does not click this
    // button.
    result->setAutoDefault(false);
    return result;
}

QLabel *heading(QWidget *parent, const QString &text)
{
    auto *label = named(new QLabel(text, parent), "lblHeading");
    QFont font = label->font();
    font.setBold(true);
    // The heading is 1.4 times the default point size, for example 9 pt becomes 12.6 pt.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

void showErrorsOver(Dataset &dataset, QWidget *screen)
{
    // The QPointer turns null if the screen is destroyed, so a later error from a dataset that
    // outlives it is shown with a null parent and not a dangling one.
    QPointer<QWidget> over(screen);
    dataset.onError = [over](const QString &message) {
        // Errors with empty messages are dropped, so a dataset that reports a failure with no text
        // shows no empty box.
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
    // Unlike showError, this helper shows the message even when it is empty.
    Prompter::current().information(screen, message);
}

} // namespace edvora::examui
