/*
 * Formats and parses dates and times in the computer's short locale formats. The short date
 * format's year is always widened to four digits, so text written by formatDate reads back through
 * parseDate without guessing the century.
 */
#include "LocaleFormats.h"

#include <QLocale>
#include <QRegularExpression>

namespace edvora::LocaleFormats {

QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Every run of y is widened, so "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!format.contains(QLatin1String("yyyy"))) {
        static const QRegularExpression twoDigitYear(QStringLiteral("y+"));
        format.replace(twoDigitYear, QStringLiteral("yyyy"));
    }
    return format;
}

QString shortTimeFormat()
{
    return QLocale().timeFormat(QLocale::ShortFormat);
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, shortDateFormat()) : QString();
}

QString formatTime(const QTime &time)
{
    return time.isValid() ? QLocale().toString(time, shortTimeFormat()) : QString();
}

QDate parseDate(const QString &text)
{
    return QLocale().toDate(text.trimmed(), shortDateFormat());
}

QTime parseTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    QTime time = QLocale().toTime(trimmed, shortTimeFormat());
    if (!time.isValid())
        time = QLocale().toTime(trimmed, QLocale::LongFormat);
    return time;
}

} // namespace edvora::LocaleFormats
