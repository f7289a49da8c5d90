/*
 * Prints the text with settings read from a fresh AppSettings. A result other than Printed becomes
 * an information or error box for the user.
 */
#include "widgets/PrintText.h"

#include "print/TextPrinter.h"
#include "settings/AppSettings.h"
#include "widgets/Prompter.h"

namespace edvora {

bool printPlainText(QWidget *parent, const QString &text, bool asReport)
{
    const TextPrinter::Result result = printTextWithSettings(AppSettings(), text, asReport);
    switch (result) {
    case TextPrinter::Result::Printed:
        return true;
    case TextPrinter::Result::NothingToPrint:
        Prompter::current().information(parent, TextPrinter::message(result));
        return false;
    case TextPrinter::Result::Failed:
        Prompter::current().error(parent, TextPrinter::message(result));
        return false;
    }
    // Reached only for a result outside the three cases; it counts as not printed.
    return false;
}

} // namespace edvora
