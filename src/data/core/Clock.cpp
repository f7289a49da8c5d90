/*
 * Holds the program-wide clock as an atomic pointer; current() falls back to the system clock
 * while none is installed.
 */
#include "Clock.h"

#include <atomic>

namespace edvora {

namespace {
const SystemClock systemClock;
std::atomic<const Clock *> installed{nullptr};
} // namespace

const Clock &Clock::current()
{
    const Clock *clock = installed.load();
    return clock ? *clock : systemClock;
}

void Clock::setCurrent(const Clock *clock)
{
    installed.store(clock);
}

} // namespace edvora
