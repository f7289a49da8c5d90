#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace edvora {

// Where "today" and "now" come from. Screens and rules ask Clock::current()
// instead of the system so that tests can fix the date (the 25th of a month,
// a leap year, a birthday) without touching the machine's clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    QDate today() const { return now().date(); }
    QTime timeOfDay() const { return now().time(); }

    static const Clock &current();
    // Replaces the clock for the whole program; nullptr restores the system clock.
    // The caller keeps ownership and must outlive its use.
    static void setCurrent(const Clock *clock);
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    explicit FixedClock(QDate day) : m_at(day, QTime(10, 0)) {}
    QDateTime now() const override { return m_at; }
    void set(QDateTime at) { m_at = std::move(at); }

private:
    QDateTime m_at;
};

// Installs a fixed clock for the lifetime of a scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(QDate day) : m_clock(day) { Clock::setCurrent(&m_clock); }
    explicit ScopedClock(QDateTime at) : m_clock(std::move(at)) { Clock::setCurrent(&m_clock); }
    ~ScopedClock() { Clock::setCurrent(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
    FixedClock &clock() { return m_clock; }

private:
    FixedClock m_clock;
};

} // namespace edvora
