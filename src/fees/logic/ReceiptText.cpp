/*
 * Builds the text-printer receipt as a list of lines from a ReceiptDocument and a Heading, and
 * reads a Heading from the preferences of a folder. lines() always writes its parts in one fixed
 * order: the heading, the date and receipt number, the student block, one row per receipt line,
 * the total with any cheque, the amount in words and the footer. headingFromFolder() fills every
 * Heading field except noHeading, which the caller sets.
 */
#include "fees/logic/ReceiptText.h"

#include "core/LocaleFormats.h"
#include "fees/logic/FeeText.h"
#include "fees/logic/ReceiptDocument.h"
#include "format/TextFormat.h"
#include "settings/Preferences.h"


namespace edvora {

namespace {

// The control character put in front of every centred heading and footer line, so that those lines
// print in double width.
const QChar DoubleWidth(14);

// A centred heading may hold line breaks (a header of several lines); the
// preview shows each as a line of its own.
void appendText(QStringList &lines, const QString &text)
{
    // split keeps empty parts, so an empty text still gives one empty line and a text ending in a
    // newline gives an empty last line.
    lines << text.split(QLatin1Char('\n'));
}

} // namespace

QStringList ReceiptText::lines(const ReceiptDocument &r, const Heading &heading)
{
    using FeeText::field;
    const QString rule = RepeatChar(QLatin1Char('-'), 60);
    QStringList out;

    // With no heading, two empty lines take the place of the two heading texts; the footer further
    // down is printed either way.
    if (heading.noHeading) {
        out << QString() << QString();
    } else {
        appendText(out, DoubleWidth + CentreText(heading.schoolName, 32, QLatin1Char(' ')));
        appendText(out, DoubleWidth + CentreText(heading.pageHeader, 32, QLatin1Char(' ')));
    }
    out << QStringLiteral("Date :") + PadText(LocaleFormats::formatDate(r.mrDate), 80, QLatin1Char(' '));
    out << QStringLiteral("Rec No.: %1 for the month of %2").arg(r.mrNo, r.monthText());
    out << QString();
    out << field(QStringLiteral("Stud Id"), 7) + QLatin1Char(' ') + field(QStringLiteral("Stud Name"), 15)
               + QLatin1Char(' ') + field(QStringLiteral("Standard"), 15) + QLatin1Char(' ')
               + field(QStringLiteral("Section"), 15);
    out << field(r.studId.toString(), 5) + QLatin1Char(' ') + field(r.studName, 15) + QLatin1Char(' ')
               + field(r.classDescr, 15) + QLatin1Char(' ') + field(r.section, 15);
    out << rule;
    out << field(QStringLiteral("Sl No."), 9) + QLatin1Char(' ') + field(QStringLiteral("Description"), -25)
               + QLatin1Char(' ') + field(QStringLiteral("Amount"), 15);
    out << rule;
    // Serial numbers count from 1 in the order of r.lines.
    int number = 0;
    for (const ReceiptLine &line : r.lines) {
        out << field(++number, 9) + QLatin1Char(' ') + field(line.acName, -25) + QLatin1Char(' ')
                   + FeeText::amount(line.acAmtPaid, 15);
    }
    out << rule;
    QString total = QStringLiteral("Total Amount :") + Preferences::formatCurrency(heading.currencySymbol, r.total()) + QStringLiteral("  ");
    // A cash receipt ends the total line after the amount and two spaces; a cheque adds its number
    // and bank name joined by a slash.
    if (!r.cash)
        total += QStringLiteral("Cheque no. : ") + r.chqNo + QLatin1Char('/') + r.bankName;
    out << total;
    // The words are built from r.feeAmt, while the figure above comes from r.total().
    out << AmountInWords(r.feeAmt, true);
    out << QString();
    appendText(out, DoubleWidth + CentreText(heading.pageFooter, 32, QLatin1Char(' ')));
    return out;
}

ReceiptText::Heading ReceiptText::headingFromFolder(const QString &folder)
{
    const Preferences preferences(folder);
    // noHeading is left false here, and the preference's currency symbol replaces the default one.
    Heading heading;
    heading.schoolName = preferences.schoolName();
    heading.pageHeader = preferences.pageHeader();
    heading.pageFooter = preferences.pageFooter();
    heading.currencySymbol = preferences.currencySymbol();
    return heading;
}

} // namespace edvora
