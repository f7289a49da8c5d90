#include "timetable/ui/TimetableScreenParts.h"

#include "print/TextPrinter.h"
#include "widgets/Prompter.h"
#include "widgets/ReportPane.h"

#include <QLabel>
#include <QPushButton>

namespace edvora::ttui {

QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *button = named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

QLabel *banner(QWidget *parent, const QString &text)
{
    auto *label = named(new QLabel(text, parent), "lblBanner");
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

void showError(QWidget *screen, const QString &message)
{
    if (!message.isEmpty())
        Prompter::current().error(screen, message);
}

bool printPane(QWidget *screen, const ReportPane *pane)
{
    const TextPrinter::Result result = printTextWithSettings(AppSettings(), pane->toPlainText(), false);
    switch (result) {
    case TextPrinter::Result::Printed:
        return true;
    case TextPrinter::Result::NothingToPrint:
        Prompter::current().information(screen, TextPrinter::message(result));
        return false;
    case TextPrinter::Result::Failed:
        Prompter::current().error(screen, QString::fromLatin1(PrinterNotRespondingMessage));
        return false;
    }
    return false;
}

} // namespace edvora::ttui
