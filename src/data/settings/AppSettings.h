#pragma once

#include "IniFile.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace edvora {

// Every key of the program's settings file "edvora.ini", with its default.
// Each computer has its own file in the working folder; counters in it are
// therefore per computer.
namespace SettingKeys {

struct Text {
    const char *section;
    const char *key;
    const char *fallback;
};
struct Integer {
    const char *section;
    const char *key;
    std::optional<int> fallback; // nothing: an empty default
};
struct Date {
    const char *section;
    const char *key;
    int year = 0, month = 0, day = 0; // default date; year 0: today
};
struct Time {
    const char *section;
    const char *key; // default: now
};

// Connection
inline constexpr Text Host{"Connection", "Host", "localhost"};
inline constexpr Text Database{"Connection", "Database", "edvora1"};
inline constexpr Text UserId{"Connection", "UserId", "root"};
inline constexpr Text Password{"Connection", "Password", ""};
inline constexpr Text ApiKey{"Connection", "apikey", "*****"};
inline constexpr Text SmsSender{"Connection", "smssender", "TXTLCL"};
inline constexpr Text Debug{"Connection", "debug", ""};
// Additions of ours: the server port (the MySQL default when absent) and
// what "localhost" means: "auto" (the default) is this computer's private
// server in the user's data folder when one is installed, a folder path is a
// private server kept there, and "no" is a server the school runs itself.
inline constexpr Integer Port{"Connection", "Port", 3306};
inline constexpr Text PrivateServer{"Connection", "PrivateServer", "auto"};

// General
inline constexpr Integer LastStudentId{"General", "laststid", 1};
inline constexpr Integer LastAdmissionId{"General", "lastadmstid", 1};
inline constexpr Integer LastAdmissionXIId{"General", "lastadmXIstid", 1};
inline constexpr Integer LastSubjectId{"General", "sid", 0};
inline constexpr Text SchoolName{"General", "orgnm", ""};
inline constexpr Text MonthsPerTerm{"General", "terms", ""};
inline constexpr Integer FeeLastDay{"General", "FeeLastDt", 25};
inline constexpr Date AgeCutOffDate{"General", "cutoffdate", 2015, 4, 30};
inline constexpr Text TimetableCopied{"General", "Time Table", "copied"};
inline constexpr Integer DaysPerWeek{"General", "No of days", 6};
inline constexpr Integer PeriodsPerDay{"General", "No of Periods", 6};
inline constexpr Integer TimetableTeachers{"General", "No of teachers", 10};
inline constexpr Integer TimetableClasses{"General", "No of class", std::nullopt};
// The clash-free timetable tries to give no teacher more periods in a row.
inline constexpr Integer TimetableMaxInARow{"General", "Max periods in a row", 4};

// PgSetUp
inline constexpr Text PageLines{"PgSetUp", "lines", "70"};
inline constexpr Text PageSkipLines{"PgSetUp", "skip", "3"};

// Session
inline constexpr Text SessionStartMonth{"Session", "session", ""};

// AdmitCard
inline constexpr Date AdmitExamDate{"AdmitCard", "ExamDate"};
inline constexpr Time AdmitExamTime{"AdmitCard", "ExamTime"};
inline constexpr Time AdmitReportingTime{"AdmitCard", "RepTime"};

} // namespace SettingKeys

// Typed access to a settings file through the key table above. Dates and
// times are kept in the computer's short formats.
class AppSettings {
public:
    static QString defaultFileName() { return QStringLiteral("edvora.ini"); }

    explicit AppSettings(QString path = defaultFileName());

    const IniFile &file() const { return m_file; }
    const QString &path() const { return m_file.path(); }
    // Empty when the file is missing or sound; otherwise the file and line
    // that is damaged. The program and edvora-admin stop on such a file
    // rather than work on defaults (another database).
    QString check() const { return m_file.check(); }

    QString text(const SettingKeys::Text &key) const;
    bool setText(const SettingKeys::Text &key, const QString &value) const;

    std::optional<int> integer(const SettingKeys::Integer &key) const;
    int integer(const SettingKeys::Integer &key, int whenEmpty) const;
    bool setInteger(const SettingKeys::Integer &key, int value) const;

    QDate date(const SettingKeys::Date &key) const;
    bool setDate(const SettingKeys::Date &key, const QDate &value) const;

    QTime time(const SettingKeys::Time &key) const;
    bool setTime(const SettingKeys::Time &key, const QTime &value) const;

private:
    IniFile m_file;
};

} // namespace edvora
