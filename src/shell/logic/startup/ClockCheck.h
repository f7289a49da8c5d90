#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace edvora {

// Receipts, admissions and attendance are dated by this computer's clock,
// while the server dates what it stamps itself; a computer whose clock is
// off dates the office's work wrongly. Start-up compares the two once.
namespace ClockCheck {

inline constexpr int ToleranceSeconds = 5 * 60;

// Seconds the computer's clock (Clock::current()) is ahead of the server's
// (negative: behind), both compared in UTC; nothing when the server cannot
// be asked.
std::optional<qint64> computerAheadBy(QSqlDatabase db);

// The warning to show when they differ by more than the tolerance; empty
// when they agree or the server cannot be asked.
QString warning(QSqlDatabase db);

} // namespace ClockCheck

} // namespace edvora
