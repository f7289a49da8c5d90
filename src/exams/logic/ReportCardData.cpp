/*
 * Reads everything one run of the report cards needs, using four statements on one query: the
 * selected exams, the class's subjects with their groups, the students with lines on sheets of
 * those exams, and the marks of those lines. One scope condition is built once and narrows both
 * the student and the marks statements to the same class, section or student. As a result, every
 * mark line read belongs to a student already read. Each line is then placed into that student's
 * marks hash through a map from student id to list position. The sums and totals on a student come
 * from that hash and round halves to even.
 */
#include "exams/logic/ReportCardData.h"

#include "core/Clock.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace edvora {

namespace {

// So 72.5 becomes 72 and 73.5 becomes 74.
qint64 roundHalfToEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return qint64(std::nearbyint(value));
}

// The condition every statement of a run shares: the lines of one class (and
// section) or of one student. Values are bound, never written into the text.
struct ScopeCondition {
    QString sql;
    QVariantList values;

    // The values follow the order of the ? marks. For class 5 and section "A" this gives " AND
    // sh.CLCODE = ? AND s.CLCODE = ? AND s.SECTION = ?" with 5, 5, "A". With a student id, his own
    // class and section are not checked, only the class of the sheets.
    explicit ScopeCondition(const ReportCardScope &scope)
    {
        // Only the sheets of the class count: its subjects are the ones on
        // the card (and the server finds the lines through the sheets).
        sql = QStringLiteral(" AND sh.CLCODE = ?");
        values << scope.classCode;
        if (scope.studentId) {
            sql += QStringLiteral(" AND s.STUDID = ?");
            values << *scope.studentId;
            return;
        }
        sql += QStringLiteral(" AND s.CLCODE = ?");
        values << scope.classCode;
        if (!scope.section.isEmpty()) {
            sql += QStringLiteral(" AND s.SECTION = ?");
            values << scope.section;
        }
    }
};

// Prepares the statement, binds the values by position, and runs it. On failure it writes the
// server's text to *error, so error must not be null. Preparing again on the same query replaces
// the earlier statement. Forward-only suits results that are read once from front to back.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

// "WHERE 1 = 1" lets a scope condition that starts with " AND" be appended as it stands. Only
// sheets of exams whose SLCT is not 0 take part.
const QString linesOfSelectedExams = QStringLiteral(
    " FROM sheetdet d"
    " INNER JOIN sheet sh ON sh.SHEETID = d.SHEETID"
    " INNER JOIN exmmast x ON x.EXMID = sh.EXMID AND x.SLCT <> 0"
    " INNER JOIN studmast s ON s.STUDID = d.STUDID"
    " WHERE 1 = 1");

} // namespace

// Keys are (subject, exam), so this scans every line the student has.
bool CardStudent::hasExam(int examId) const
{
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        if (it.key().second == examId)
            return true;
    return false;
}

// Nulls are left out but negative values count. For example, 45.5 and 30 give 75.5, which becomes
// 76.
qint64 CardStudent::subjectSum(int subjectId) const
{
    double sum = 0;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        if (it.key().first == subjectId && !it.value().isNull())
            sum += it.value().toDouble();
    return roundHalfToEven(sum);
}

// Negative values and nulls are both left out. For example, 40, -1, null and 32.5 give 72.5, which
// becomes 72.
qint64 CardStudent::examTotal(int examId) const
{
    double sum = 0;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        if (it.key().second == examId && !it.value().isNull() && it.value().toDouble() >= 0)
            sum += it.value().toDouble();
    return roundHalfToEven(sum);
}

// The run is built in a local value and moved into *out only when every statement succeeds, so
// *out stays untouched on failure. error must not be null.
bool ReportCardRun::load(QSqlDatabase db, const ReportCardScope &scope, int sessionStartMonth, ReportCardRun *out,
                         QString *error)
{
    ReportCardRun result;
    QSqlQuery query(db);

    if (!run(query, QStringLiteral("SELECT EXMID, EXMDESC, EXMDATE FROM exmmast WHERE SLCT <> 0 ORDER BY EXMID"), {},
             error))
        return false;
    while (query.next())
        result.exams.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toDate()});
    if (result.exams.isEmpty()) {
        *error = QString::fromLatin1(NoExamSelected);
        return false;
    }
    // The school year of the last exam: a date before the session's first
    // month belongs to the year that began the calendar year before.
    QDate last = result.exams.constLast().date;
    // A null exam date falls back to today.
    if (!last.isValid())
        last = Clock::current().today();
    // With the session starting in month 4, a last exam in month 2 of year Y gives Y - 1, and one
    // in month 4 or later gives Y. With 0 (not set), no month is smaller, so the result is the
    // calendar year.
    result.academicYear = last.year() - (last.month() < sessionStartMonth ? 1 : 0);

    // The inner join drops subjects without a group. The ascending id order is what the text cards
    // use to find the first and last subject.
    if (!run(query,
             QStringLiteral("SELECT s.SUBJID, s.SUBJDESC, s.FMARKS, g.SUBGROUP FROM exsubmast s"
                            " INNER JOIN exsubgroup g ON g.SUBGRPID = s.SUBGRPID"
                            " WHERE s.CLCODE = ? ORDER BY s.SUBJID"),
             {scope.classCode}, error))
        return false;
    while (query.next())
        result.subjects.append({query.value(0).toInt(), query.value(1).toString(), query.value(2),
                                query.value(3).toString()});

    const ScopeCondition condition(scope);
    // A student has many lines, so grouping gives one row each. MIN(CLCODE) and MIN(RLNO) serve as
    // sort keys, and the sheet's roll number orders students within a section.
    if (!run(query,
             QStringLiteral("SELECT s.STUDID, s.NAME, s.ADMNO, c.CLCAPTION, s.SECTION, s.ROLLNO, s.DOB,"
                            " MIN(s.CLCODE) AS cl, MIN(d.RLNO) AS rl"
                            " FROM sheetdet d"
                            " INNER JOIN sheet sh ON sh.SHEETID = d.SHEETID"
                            " INNER JOIN exmmast x ON x.EXMID = sh.EXMID AND x.SLCT <> 0"
                            " INNER JOIN studmast s ON s.STUDID = d.STUDID"
                            " LEFT JOIN clmast c ON c.CLCODE = s.CLCODE"
                            " WHERE 1 = 1")
                 + condition.sql
                 + QStringLiteral(" GROUP BY s.STUDID, s.NAME, s.ADMNO, c.CLCAPTION, s.SECTION, s.ROLLNO, s.DOB"
                                  " ORDER BY cl, s.SECTION, rl, s.STUDID"),
             condition.values, error))
        return false;
    QHash<int, int> position;
    while (query.next()) {
        CardStudent student;
        student.id = query.value(0).toInt();
        student.name = query.value(1).toString();
        student.admNo = query.value(2).toString();
        student.classCaption = query.value(3).toString();
        student.section = query.value(4).toString();
        student.rollNo = query.value(5);
        student.dob = query.value(6).toDate();
        position.insert(student.id, int(result.students.size()));
        result.students.append(student);
    }

    // For a duplicate (subject, exam) line, insert keeps the value read last. The lookup skips
    // lines whose student is not in the list.
    if (!run(query, QStringLiteral("SELECT d.STUDID, sh.SUBID, sh.EXMID, d.MARKS") + linesOfSelectedExams
                        + condition.sql,
             condition.values, error))
        return false;
    while (query.next()) {
        const auto it = position.constFind(query.value(0).toInt());
        if (it != position.cend())
            result.students[*it].marks.insert({query.value(1).toInt(), query.value(2).toInt()}, query.value(3));
    }
    *out = std::move(result);
    return true;
}

} // namespace edvora
