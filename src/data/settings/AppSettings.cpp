/*
 * Reads and writes typed settings through an IniFile, using each SettingKeys entry's section, key
 * name and default. A read falls back to the key's default when the entry is missing or does not
 * parse. Dates and times go through the locale's short formats in both directions, and a date or
 * time with no fixed default uses the program clock.
 */
#include "AppSettings.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"

namespace edvora {

using namespace SettingKeys;

namespace {
// Key tables hold UTF-8 C strings.
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

AppSettings::AppSettings(QString path) : m_file(std::move(path)) {}

QString AppSettings::text(const Text &key) const
{
    return m_file.text(s(key.section), s(key.key), s(key.fallback));
}

bool AppSettings::setText(const Text &key, const QString &value) const
{
    return m_file.write(s(key.section), s(key.key), value);
}

std::optional<int> AppSettings::integer(const Integer &key) const
{
    const std::optional<QString> raw = m_file.value(s(key.section), s(key.key));
    // A missing entry and an unparsable one both give the key's fallback, which may be empty; " 42
    // " reads as 42, while "abc" gives the fallback.
    if (!raw)
        return key.fallback;
    bool ok = false;
    const int number = raw->trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : key.fallback;
}

int AppSettings::integer(const Integer &key, int whenEmpty) const
{
    return integer(key).value_or(whenEmpty);
}

bool AppSettings::setInteger(const Integer &key, int value) const
{
    return m_file.write(s(key.section), s(key.key), QString::number(value));
}

QDate AppSettings::date(const Date &key) const
{
    // A year of 0 means the default is the clock's today, read anew on each call.
    const QDate fallback = key.year ? QDate(key.year, key.month, key.day) : Clock::current().today();
    const std::optional<QString> raw = m_file.value(s(key.section), s(key.key));
    if (!raw)
        return fallback;
    const QDate parsed = LocaleFormats::parseDate(*raw);
    return parsed.isValid() ? parsed : fallback;
}

bool AppSettings::setDate(const Date &key, const QDate &value) const
{
    return m_file.write(s(key.section), s(key.key), LocaleFormats::formatDate(value));
}

QTime AppSettings::time(const Time &key) const
{
    const std::optional<QString> raw = m_file.value(s(key.section), s(key.key));
    if (raw) {
        const QTime parsed = LocaleFormats::parseTime(*raw);
        if (parsed.isValid())
            return parsed;
    }
    // Times have no fixed default: a missing or unreadable entry gives the current time of day.
    return Clock::current().timeOfDay();
}

bool AppSettings::setTime(const Time &key, const QTime &value) const
{
    return m_file.write(s(key.section), s(key.key), LocaleFormats::formatTime(value));
}

} // namespace edvora
