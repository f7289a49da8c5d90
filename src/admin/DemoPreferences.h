#pragma once

#include <QDate>
#include <QString>

namespace edvora {

// The preferences of the demo school, so its first receipt prints a heading
// and its screens show a school rather than empty settings: name, address
// header, footer, session and terms, last fee day and an age cut-off date in
// the current year. A working folder that already names a school keeps its
// own preferences. False with a message when a file cannot be written.
bool writeDemoPreferences(const QString &folder, QDate today, QString *error);

} // namespace edvora
