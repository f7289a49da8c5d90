/*
 * Prepares admit-card printing on top of a private AdmissionRegister. The exam schedule is read
 * from and written to the settings file through AppSettings, independently of printing. setUp
 * loads the template for the register kind and writes the venue and examination lines into its
 * text objects. It then reopens the register's rows, filtered to one class for the general
 * register, and hands them to the report as the named data source.
 */
#include "AdmitCards.h"

#include "reports/logic/PageReport.h"
#include "settings/AppSettings.h"

#include <QLocale>
#include <QRegularExpression>

namespace edvora {

namespace {

// The separator the computer writes between the parts of a date.
QString dateSeparator()
{
    // Takes the first non-letter of the short date format: "dd.MM.yyyy" gives ".". A format made
    // only of letters falls back to "/".
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format)
        if (!c.isLetter())
            return QString(c);
    return QStringLiteral("/");
}

// The computer's long time format without a time-zone name.
QString longTime(const QTime &time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Each run of "t" letters, with the spaces around it, becomes one space. "h:mm:ss AP t"
    // becomes "h:mm:ss AP ", and the trim removes the trailing space.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return QLocale().toString(time, format.trimmed());
}

} // namespace

// m_register is built from m_settingsPath after that member has received the moved string. This
// works only because m_settingsPath is declared before m_register.
AdmitCards::AdmitCards(QSqlDatabase db, RegisterKind kind, QString settingsPath)
    : m_kind(kind), m_settingsPath(std::move(settingsPath)),
      m_register(std::make_unique<AdmissionRegister>(std::move(db), kind, m_settingsPath))
{
}

AdmitCards::~AdmitCards() = default;

AdmitCards::Schedule AdmitCards::storedSchedule() const
{
    const AppSettings settings(m_settingsPath);
    return {settings.date(SettingKeys::AdmitExamDate), settings.time(SettingKeys::AdmitExamTime),
            settings.time(SettingKeys::AdmitReportingTime)};
}

bool AdmitCards::storeSchedule(const Schedule &schedule) const
{
    const AppSettings settings(m_settingsPath);
    // The writes stop at the first failure, so later keys keep their old values when an earlier
    // write fails.
    return settings.setDate(SettingKeys::AdmitExamDate, schedule.examDate)
           && settings.setTime(SettingKeys::AdmitExamTime, schedule.examTime)
           && settings.setTime(SettingKeys::AdmitReportingTime, schedule.reportingTime);
}

QString AdmitCards::templateName(RegisterKind kind)
{
    return kind == RegisterKind::ClassXI ? QStringLiteral(".\\frxAdmitCard.fr3") : QStringLiteral(".\\frxAdmitCardOth.fr3");
}

QString AdmitCards::dataName(RegisterKind kind)
{
    return kind == RegisterKind::ClassXI ? QStringLiteral("frxDBAdmStudXI") : QStringLiteral("frxDBAdmStud");
}

QString AdmitCards::venueLine(const QString &venue)
{
    return QStringLiteral("Venue :") + venue;
}

QString AdmitCards::examinationLine(const Schedule &schedule)
{
    const QString separator = dateSeparator();
    const QDate &date = schedule.examDate;
    // The two-value arg fills every %2 with the separator and %3 with the short month name. 5
    // March 2026 with "/" gives "05/Mar/2026".
    const QString dateText = QStringLiteral("%1%2%3%2%4")
                                 .arg(date.day(), 2, 10, QLatin1Char('0'))
                                 .arg(separator, QLocale().monthName(date.month(), QLocale::ShortFormat))
                                 .arg(date.year(), 4, 10, QLatin1Char('0'));
    return QStringLiteral("Examination Date : ") + dateText + QStringLiteral("  Time :") + longTime(schedule.examTime)
           + QStringLiteral("            Reporting time :") + longTime(schedule.reportingTime);
}

bool AdmitCards::setUp(PageReport &report, const Schedule &schedule, const QString &venue, int classCode,
                       QString *error)
{
    auto failed = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // The class is checked before anything is loaded, so a missing class never leaves a
    // half-filled report.
    if (m_kind == RegisterKind::General && classCode <= 0)
        return failed(noClassMessage());
    if (!report.load(templateName(m_kind)) || !report.setText(QStringLiteral("mmVenue"), venueLine(venue))
        || !report.setText(QStringLiteral("mmExdt"), examinationLine(schedule)))
        return failed(report.error());

    Dataset &rows = m_register->registrations();
    // The rows are closed first so the new filter and class binding take effect when they are
    // opened again. The class XI register never sets a filter, so it always lists every row.
    rows.close();
    if (m_kind == RegisterKind::General) {
        rows.setFilter(QStringLiteral("CLCODE = :cl"));
        rows.bindValue(QStringLiteral(":cl"), classCode);
    }
    if (!rows.open())
        return failed(rows.lastError());
    if (rows.isEmpty())
        return failed(nothingToPrintMessage());
    // The report receives a pointer to rows owned by m_register, so this object must outlive the
    // report's use of them.
    report.setData(dataName(m_kind), &rows);
    return true;
}

} // namespace edvora
