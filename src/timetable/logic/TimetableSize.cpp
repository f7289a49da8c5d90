#include "timetable/logic/TimetableSize.h"

#include "settings/AppSettings.h"

#include <algorithm>

namespace edvora {

TimetableSize TimetableSize::fromSettings(const AppSettings &settings)
{
    TimetableSize size;
    // A hand-edited file may ask for more days than a week has; the grids
    // and checks stop at Sunday.
    size.days = std::clamp(settings.integer(SettingKeys::DaysPerWeek, 6), 0, MaxDays);
    size.periods = std::max(0, settings.integer(SettingKeys::PeriodsPerDay, 6));
    size.teachers = std::max(0, settings.integer(SettingKeys::TimetableTeachers, 10));
    size.classes = settings.integer(SettingKeys::TimetableClasses);
    return size;
}

void TimetableSize::write(const AppSettings &settings) const
{
    settings.setInteger(SettingKeys::DaysPerWeek, days);
    if (classes)
        settings.setInteger(SettingKeys::TimetableClasses, *classes);
    settings.setInteger(SettingKeys::PeriodsPerDay, periods);
    settings.setInteger(SettingKeys::TimetableTeachers, teachers);
}

} // namespace edvora
