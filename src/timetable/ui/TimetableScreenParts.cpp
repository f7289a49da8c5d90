/*
 * Sends a report pane's text to the text printer and turns each printer outcome into either
 * success or a message box. Only a printed result returns true.
 */
#include "timetable/ui/TimetableScreenParts.h"

#include "print/TextPrinter.h"
#include "widgets/Prompter.h"
#include "widgets/ReportPane.h"

#include <QLabel>
#include <QPushButton>

namespace edvora::ttui {

bool printPane(QWidget *screen, const ReportPane *pane)
{
    const TextPrinter::Result result = printTextWithSettings(AppSettings(), pane->reportText(), false);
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
    // Reached only for a result outside the three listed cases, so every path still returns.
    return false;
}

} // namespace edvora::ttui
