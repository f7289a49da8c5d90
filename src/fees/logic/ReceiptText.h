#pragma once

#include <QString>
#include <QStringList>

namespace edvora {

struct ReceiptDocument;

// The plain-text receipt for the text printer, line by line as the preview
// shows it:
//   - <14> and the school name, <14> and the page header, both centred for
//     32 columns (or two empty lines for "No heading in printout");
//   - "Date :" and the date, padded to 80 columns;
//   - "Rec No.: <number> for the month of <months>", an empty line;
//   - the student heading and the student's number, name, class and section;
//   - a rule of 60 hyphens, the line heading, a rule, one line per head in
//     head order (serial number, head name, amount paid), a rule;
//   - "Total Amount :" with the total in the computer's currency format, and
//     for a cheque "Cheque no. : <number>/<bank>";
//   - the fee amount in words, an empty line, <14> and the page footer.
// <14> is the character with code 14, which puts the printer into double
// width for the rest of the line; hence the 32 columns. A page header or
// footer of several lines is centred as one text and gives several lines.
// Field widths are minimum widths: a long name pushes the rest of its line
// to the right rather than being cut.
class ReceiptText {
public:
    struct Heading {
        bool noHeading = false;  // "No heading in printout"
        QString schoolName;      // "Name of the School"
        QString pageHeader;      // the page header text, lines joined by "\n"
        QString pageFooter;
        QString currencySymbol = QStringLiteral("Rs."); // before the total
    };

    static QStringList lines(const ReceiptDocument &receipt, const Heading &heading);

    // The school name and page header and footer of the preferences kept in
    // a folder (the working folder when empty).
    static Heading headingFromFolder(const QString &folder = {});
};

} // namespace edvora
