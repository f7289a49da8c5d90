#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace edvora {

class Preferences;

// Which fee term should have been paid by a given day: the figure the
// defaulter and advance lists pass to the database.
//
//   months = this month - session start month, when that is above 0,
//            otherwise 12 - |this month - session start| (so the first month
//            of the session counts the whole past year: the counters are
//            still last year's until the class upgradation has run);
//   term   = months / months per term, the fraction dropped;
//   then, when the day of the month is past the last date for fees, one
//   term more (the other-reports dialog counts the current month as due
//   once its last date has gone by; the fee reports screen does not).
struct FeeTermRule {
    QString sessionStart;  // "Session Start" preference, a month 1 to 12 as typed
    QString monthsPerTerm; // "Months per term" preference, as typed
    // "Last date for fees"; nullopt leaves the last-date step out.
    std::optional<int> lastFeeDay;

    // The rule of the fee reports screen (no last-date step) or of the
    // other-reports dialog (with it), from the preferences.
    static FeeTermRule forReports(const Preferences &preferences);
    static FeeTermRule forOtherReports(const Preferences &preferences);
};

// The current term on `today`; nullopt with a message naming the preference
// when the session start is not a month or the months per term is not a
// whole number above 0.
std::optional<int> currentFeeTerm(const QDate &today, const FeeTermRule &rule, QString *error = nullptr);

} // namespace edvora
