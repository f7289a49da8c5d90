#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace edvora {

class AppSettings;
class Dataset;

// Age of a child as the office writes it: years of 365 days, months of 30
// days, and the days left over ("12 Yrs 3 Mn 5 Days").
struct AgeParts {
    int years = 0;
    int months = 0;
    int days = 0;
};

// Nothing when the date of birth is today or later (or missing).
std::optional<AgeParts> ageOn(const QDate &dateOfBirth, const QDate &today);
// "%d Yrs %d Mn %d Days"; empty when there is no age or it is 100 years or more.
QString ageText(const QDate &dateOfBirth, const QDate &today);
// Age in whole years to the nearest year: more than 14 days count as a
// month, more than 5 months as a year.
std::optional<int> roundedAge(const QDate &dateOfBirth, const QDate &today);

// Provident fund of the yearly pay list: 780 when basic + DA exceeds 6500,
// else 12% of basic + DA.
double providentFund(double basic, double dearnessAllowance);

namespace RecordRules {

inline constexpr const char *InvalidDateMessage = "Invalid Value for date";

// The student register: a new student takes the next number from this
// computer's counter (laststid), which moves on only when the student is
// saved; a new student starts with -1 terms paid; a date of birth may not lie
// in the future; the age text `cage` is computed for every row; name and
// class are required.
void installStudentRules(Dataset &students, const AppSettings &settings);

// The date-of-birth check alone (the admission registers use it too).
void installDateOfBirthCheck(Dataset &dataset, const QString &field = QStringLiteral("DOB"));

// Adds the calculated age text `cage` and, with withRoundedAge, `rage`.
void addAgeFields(Dataset &dataset, bool withRoundedAge);

// Subjects: a new subject takes the next number from the counter `sid`;
// saving a new subject moves the counter past the number saved.
void installSubjectRules(Dataset &subjects, const AppSettings &settings);

// Timetable rows: the day name `dname` of DAY 1 (Monday) to 7.
void addDayNameField(Dataset &timetable);

// Yearly pay list: `PF` and `NetAmt` of each employee.
void addPayFields(Dataset &pay);

// The current students with their category name.
QString currentStudentsSql();
// The yearly pay list.
QString yearlyPaySql();

} // namespace RecordRules
} // namespace edvora
