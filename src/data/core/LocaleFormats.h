#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace edvora {

// The computer's short date and time formats. Dates are shown in them and
// stored in them in the settings file. The locale's short date format often
// has a two-digit year; we always widen it to four digits so a stored date
// can be read back without guessing the century.
namespace LocaleFormats {

QString shortDateFormat();
QString shortTimeFormat();

QString formatDate(const QDate &date);
QString formatTime(const QTime &time);

// Invalid QDate/QTime when the text is not in the format.
QDate parseDate(const QString &text);
QTime parseTime(const QString &text);

} // namespace LocaleFormats
} // namespace edvora
