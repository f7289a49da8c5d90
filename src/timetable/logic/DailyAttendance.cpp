/*
 * Keeps a query-backed list of one date's absent students and adds absences to studattend. setDate
 * binds the date and opens or re-reads the list. find looks a student up by class, section and
 * roll number. markAbsent inserts the absence row, turns a duplicate-key refusal into a message
 * naming the student, and then re-reads the list for the date being shown.
 */
#include "timetable/logic/DailyAttendance.h"

#include "timetable/logic/NumberInput.h"

#include "core/LocaleFormats.h"
#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

constexpr int DuplicateKey = 1062; // the server's number for a duplicate key

} // namespace

DailyAttendance::DailyAttendance(QSqlDatabase db) : m_db(db), m_absentees(std::make_unique<Dataset>(db))
{
    m_absentees->setQuery(QStringLiteral(
        "SELECT a.studid, s.ADMNO, s.`NAME`, c.clcaption AS class, s.section, s.rollno FROM studattend a "
        "INNER JOIN studmast s ON a.studid = s.STUDID INNER JOIN clmast c ON c.clcode = s.clcode "
        "WHERE a.dte = :dte ORDER BY class, section, rollno"));
}

DailyAttendance::~DailyAttendance() = default;

bool DailyAttendance::setDate(const QDate &date, QString *error)
{
    m_date = date;
    m_absentees->bindValue(QStringLiteral(":dte"), date);
    // An open list is re-read with the newly bound date, and a list never opened yet, as on the
    // first call, is opened instead; the error is copied out only when a place for it is given.
    const bool ok = m_absentees->isActive() ? m_absentees->refresh() : m_absentees->open();
    if (!ok && error)
        *error = m_absentees->lastError();
    return ok;
}

bool DailyAttendance::find(const QVariant &classCode, const QString &section, const QString &rollNo,
                           std::optional<Student> *student, QString *error) const
{
    // Cleared first, so every false return and a search that matches nobody both leave the caller
    // with no student.
    student->reset();
    // The roll number is checked before the class, so text such as 'abc' is reported even when no
    // class is chosen.
    const std::optional<int> roll = NumberInput::parse(rollNo, error);
    if (!roll)
        return false;
    if (classCode.isNull()) {
        *error = QStringLiteral("Choose a class first.");
        return false;
    }
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT STUDID, NAME FROM studmast WHERE CLCODE = ? AND SECTION = ? AND ROLLNO = ? "
                                 "ORDER BY STUDID LIMIT 1"));
    query.addBindValue(classCode);
    query.addBindValue(section);
    query.addBindValue(*roll);
    if (!query.exec()) {
        *error = query.lastError().databaseText();
        return false;
    }
    if (query.next())
        *student = Student{query.value(0).toLongLong(), query.value(1).toString()};
    return true;
}

QString DailyAttendance::alreadyAbsentMessage(const QString &name, const QDate &date)
{
    return QStringLiteral("%1 is already marked absent on %2.")
        .arg(name, LocaleFormats::formatDate(date));
}

bool DailyAttendance::markAbsent(qlonglong studentId, const QDate &date, QString *error)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO studattend (studid, dte) VALUES (?, ?)"));
    query.addBindValue(studentId);
    query.addBindValue(date);
    if (!query.exec()) {
        // A duplicate key means this student already has a row for this date; the name is looked
        // up for the message, falling back to 'The student' when the lookup fails or finds no row.
        if (query.lastError().nativeErrorCode().toInt() == DuplicateKey) {
            QSqlQuery name(m_db);
            name.prepare(QStringLiteral("SELECT NAME FROM studmast WHERE STUDID = ?"));
            name.addBindValue(studentId);
            const QString who = name.exec() && name.next() ? name.value(0).toString()
                                                            : QStringLiteral("The student");
            *error = alreadyAbsentMessage(who, date);
        } else {
            *error = query.lastError().databaseText();
        }
        return false;
    }
    // The list is re-read for the date already shown, which may differ from the marked date; only
    // when no date has been shown yet does it switch to the marked one.
    return setDate(m_date.isValid() ? m_date : date, error);
}

} // namespace edvora
