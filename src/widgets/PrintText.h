#pragma once

#include <QString>

class QWidget;

namespace edvora {

// The "&Print" of the text preview (asReport false) and of the report
// screens (asReport true): sends the text to the text printer named in the
// settings file and tells the user "Nothing to print" or "Printer not
// responding" when it did not go out. True when printed.
bool printPlainText(QWidget *parent, const QString &text, bool asReport);

} // namespace edvora
