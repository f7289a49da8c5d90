/*
 * Works out the fee term due on a given day from two preference texts, and builds the rule's two
 * variants from the preferences. The result is either a term number or nullopt with a message that
 * names the bad preference.
 */
#include "fees/logic/reports/FeeTerm.h"

#include "settings/Preferences.h"

#include <cstdlib>

namespace edvora {

FeeTermRule FeeTermRule::forReports(const Preferences &preferences)
{
    return {preferences.sessionStartText(), preferences.monthsPerTermText(), std::nullopt};
}

FeeTermRule FeeTermRule::forOtherReports(const Preferences &preferences)
{
    return {preferences.sessionStartText(), preferences.monthsPerTermText(), preferences.feeLastDay()};
}

std::optional<int> currentFeeTerm(const QDate &today, const FeeTermRule &rule, QString *error)
{
    bool ok = false;
    const int start = rule.sessionStart.trimmed().toInt(&ok);
    if (!ok || start < 1 || start > 12) {
        if (error)
            *error = QStringLiteral("\"Session Start\" in the preferences must be a month from 1 to 12 (it is \"%1\").")
                         .arg(rule.sessionStart);
        return std::nullopt;
    }
    const int perTerm = rule.monthsPerTerm.trimmed().toInt(&ok);
    if (!ok || perTerm < 1) {
        if (error)
            *error = QStringLiteral("\"Months per term\" in the preferences must be a whole number greater than 0 "
                                    "(it is \"%1\").")
                         .arg(rule.monthsPerTerm);
        return std::nullopt;
    }
    const int elapsed = today.month() - start;
    // Example with session start 4 and 3 months per term. In June, elapsed is 2, so term 0. In
    // April, elapsed is 0, so months is 12 and term 4. In February, elapsed is -2, so months is 10
    // and term 3. With a last fee day of 10, the 15th of the month adds one term.
    const int months = elapsed > 0 ? elapsed : 12 - std::abs(elapsed);
    int term = months / perTerm;
    if (rule.lastFeeDay && today.day() > *rule.lastFeeDay)
        ++term;
    return term;
}

} // namespace edvora
