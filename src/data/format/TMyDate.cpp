/*
 * Derives the previous month's first and last day from one given date.
 */
#include "format/TMyDate.h"

#include "core/Clock.h"

namespace edvora {

TMyDate::TMyDate()
    : TMyDate(Clock::current().today())
{
}

TMyDate::TMyDate(const QDate &date)
{
    if (!date.isValid())
        return;
    const QDate firstOfMonth(date.year(), date.month(), 1);
    // Stepping back one day from the 1st crosses month and year ends correctly, leap Februaries
    // included.
    edate = firstOfMonth.addDays(-1);
    sdate = QDate(edate.year(), edate.month(), 1);
}

} // namespace edvora
