#pragma once

class QDateEdit;
class QWidget;

namespace edvora {

// Makes a date field work from the keyboard the way the office types dates,
// blank or not:
//  - an empty date takes digits typed in the short date format: the first
//    digit starts a date at today's and goes into its first part, the rest
//    fill the parts in turn;
//  - Tab and Shift+Tab leave the field (they do not step through its parts);
//  - the calendar of an empty date opens on today.
// An empty date is the field's minimum date shown blank; the minimum is
// raised to 1 January 1900 when it is earlier, so no calendar opens in 1752.
namespace DateFields {

void prepare(QDateEdit *edit);

// True while the field shows no date.
bool isBlank(const QDateEdit *edit);

// Moves the focus to the next (or previous) field of the window that takes
// Tab, skipping the parts of `from` itself.
void moveFocus(QWidget *from, bool forward);

} // namespace DateFields
} // namespace edvora
