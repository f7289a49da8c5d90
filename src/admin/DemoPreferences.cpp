/*
 * Writes the demo school's preferences into the given folder unless a school name is already set.
 * It starts from the stored values, so fields not set here keep them.
 */
#include "DemoPreferences.h"

#include "settings/Preferences.h"

namespace edvora {

bool writeDemoPreferences(const QString &folder, QDate today, QString *error)
{
    const Preferences preferences(folder);
    // A name made only of spaces counts as unset.
    if (!preferences.schoolName().trimmed().isEmpty())
        return true;
    PreferenceValues values = preferences.values();
    values.schoolName = QStringLiteral("Green Valley Public School");
    values.headerLines = {QStringLiteral("Shyamla Hills, Bhopal 462013"),
                          QStringLiteral("Phone 0755 266 0000  Affiliation No. 1030456")};
    values.footerLines = {QStringLiteral("Fees once paid are not refunded. Keep this receipt safe.")};
    values.sessionStart = QStringLiteral("4");
    values.monthsPerTerm = QStringLiteral("1");
    values.feeLastDay = 15;
    // Admissions for the coming session count age on the 31st of March.
    values.ageCutOff = QDate(today.year(), 3, 31);
    return preferences.store(values, error);
}

} // namespace edvora
