#pragma once

#include <optional>

namespace edvora {

class AppSettings;

// The size of the school week the timetable screens work with, from the
// settings file: working days, periods a day, the teachers the wizard rotates
// over (also the highest teacher id the validation checks) and the classes
// the wizard fills.
struct TimetableSize {
    static constexpr int MaxDays = 7; // day numbers stop at Sunday

    int days = 6;
    int periods = 6;
    int teachers = 10;
    std::optional<int> classes;

    static TimetableSize fromSettings(const AppSettings &settings);
    void write(const AppSettings &settings) const;
};

} // namespace edvora
