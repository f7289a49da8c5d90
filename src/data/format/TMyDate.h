#pragma once

#include <QDate>

namespace edvora {

// The month before a given day's month, as its first and last day: for any day
// of March 2019 it holds 1 and 28 February 2019. Without a date it uses today
// (from Clock::current(), so tests can fix the day). An invalid date gives two
// invalid dates.
struct TMyDate {
    TMyDate();
    explicit TMyDate(const QDate &date);

    QDate sdate;
    QDate edate;
};

} // namespace edvora
