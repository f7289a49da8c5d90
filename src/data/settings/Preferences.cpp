/*
 * Stores the preferences screen's values and formats amounts as printed text. store() writes the
 * school name to the settings file first, then the header and footer text files through
 * writeLines(), then the remaining keys. It stops at the first failure.
 */
#include "settings/Preferences.h"

#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace edvora {

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString settingsWriteError(const AppSettings &settings)
{
    return QStringLiteral("Cannot write the settings file \"%1\".").arg(settings.path());
}

} // namespace

QString Preferences::formatCurrency(const QString &symbol, double amount)
{
    // The sign is placed before the symbol, so -1234.5 with "Rs." in a locale that groups with
    // commas gives "-Rs.1,234.50".
    const QString digits = QLocale().toString(std::abs(amount), 'f', 2);
    return (amount < 0 ? QStringLiteral("-") : QString()) + symbol + digits;
}

bool Preferences::writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    // Through a temporary file, so a failed write never leaves half a header.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    return true;
}

bool Preferences::store(const PreferenceValues &v, QString *error) const
{
    namespace K = SettingKeys;
    const AppSettings ini = settings();
    // A failed settings write reports only the file's path, not the cause.
    if (!ini.setText(K::SchoolName, v.schoolName))
        return fail(error, settingsWriteError(ini));
    if (!writeLines(filePath(headerFileName()), v.headerLines, error))
        return false;
    if (!writeLines(filePath(footerFileName()), v.footerLines, error))
        return false;
    // The && chain stops at the first key that fails; keys before it stay written.
    const bool written = ini.setText(K::MonthsPerTerm, v.monthsPerTerm)
                         && ini.setText(K::PageLines, v.linesPerPage)
                         && ini.setText(K::PageSkipLines, v.linesToSkip)
                         && ini.setText(K::SessionStartMonth, v.sessionStart)
                         && ini.setInteger(K::FeeLastDay, v.feeLastDay)
                         && ini.setDate(K::AgeCutOffDate, v.ageCutOff)
                         && ini.setText(K::CurrencySymbol, v.currencySymbol);
    return written || fail(error, settingsWriteError(ini));
}

} // namespace edvora
