/*
 * Builds the printed week of one class or one teacher as lines of text. readCells runs one query
 * over ttable joined to the teacher, class and subject tables and keeps the first row written for
 * each (day, period); lines() then lays those cells out in a grid of fixed-width cells. forClass
 * and forTeacher differ only in the column they filter on and the column shown on the top line of
 * each cell, and the teacher's week also takes its title from the teacher name of the first row
 * read.
 */
#include "timetable/logic/TimetableGrid.h"

#include "format/TextFormat.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

QString TimetableGrid::cell(const QString &text)
{
    // A longer text is printed whole and pushes the rest of its line on.
    return PadText(text, CellWidth, QLatin1Char(' '));
}

QStringList TimetableGrid::lines(const QString &title, int days, int periods,
                                 const QHash<QPair<int, int>, Cell> &cells)
{
    // Fills the day-name column and every empty slot, so the period columns stay aligned.
    const QString blank(CellWidth, QLatin1Char(' '));
    // The extra CellWidth covers the left column of day names; for example, 6 periods give a rule
    // of 105 hyphens.
    const QString rule(CellWidth * periods + CellWidth, QLatin1Char('-'));

    // Two blank lines, the title, two more blank lines, then the first rule, before the period
    // header.
    QStringList out{QString(), QStringLiteral("Time Table for ") + title, QString(), QString(), rule};
    QString header = blank;
    for (int p = 1; p <= periods; ++p)
        header += cell(QStringLiteral("Period ") + QString::number(p));
    out << header << rule;

    for (int d = 1; d <= days; ++d) {
        QString top = blank;
        QString subjects = blank;
        for (int p = 1; p <= periods; ++p) {
            const auto found = cells.constFind({d, p});
            top += found == cells.constEnd() ? blank : cell(found->top);
            subjects += found == cells.constEnd() ? blank : cell(found->subject);
        }
        // Each day takes four lines: the top names, the day name followed by dots across the
        // period columns, the subjects, then a rule. So the output has 7 + 4 × days lines, for
        // example 31 lines for 6 days.
        out << top << cell(DayNames(d)) + QString(CellWidth * periods, QLatin1Char('.')) << subjects << rule;
    }
    return out;
}

namespace {

// The first row of each (day, period) among the rows of one class or
// teacher, in the order they were written.
bool readCells(QSqlDatabase db, const QString &column, int value, const QString &topSql,
               QHash<QPair<int, int>, TimetableGrid::Cell> *cells, QString *firstName, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // %1 is the caller's SQL expression for the top line and %2 the filtered column, both fixed
    // strings from forClass and forTeacher; only the value is bound. The LEFT JOINs keep a row
    // whose teacher, class or subject is missing from its table, and the missing name then reads
    // as empty text. Ordering by SLNO is what makes "first" mean first written.
    query.prepare(QStringLiteral("SELECT t.DAY, t.PERIOD, %1, s.DESCR, tc.DESCR FROM ttable t "
                                 "LEFT JOIN teacher tc ON tc.TID = t.TEACHER "
                                 "LEFT JOIN clmast c ON c.CLCODE = t.CCODE "
                                 "LEFT JOIN submast s ON s.SID = t.SID "
                                 "WHERE t.%2 = ? ORDER BY t.SLNO")
                      .arg(topSql, column));
    query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError().databaseText();
        return false;
    }
    bool first = true;
    while (query.next()) {
        // The name comes from the first row only, even when that row's teacher name is empty; with
        // no rows, *firstName is left untouched.
        if (first && firstName)
            *firstName = query.value(4).toString();
        first = false;
        const QPair<int, int> key{query.value(0).toInt(), query.value(1).toInt()};
        // Later rows for the same slot, such as a clash, are dropped, so each cell shows one
        // lesson.
        if (!cells->contains(key))
            cells->insert(key, {query.value(2).toString(), query.value(3).toString()});
    }
    return true;
}

} // namespace

bool TimetableGrid::forClass(QSqlDatabase db, int classCode, const QString &description, int days, int periods,
                             Week *week, QString *error)
{
    QHash<QPair<int, int>, Cell> cells;
    // A class week shows the teacher's short name on top, and its title is the description passed
    // in rather than one read from the database.
    if (!readCells(db, QStringLiteral("CCODE"), classCode, QStringLiteral("tc.ABNAME"), &cells, nullptr, error))
        return false;
    week->name = description;
    week->lines = lines(description, days, periods, cells);
    return true;
}

bool TimetableGrid::forTeacher(QSqlDatabase db, int teacher, int days, int periods, Week *week, QString *error)
{
    QHash<QPair<int, int>, Cell> cells;
    QString name;
    // A teacher week shows the class description on top; name stays empty when the teacher has no
    // rows.
    if (!readCells(db, QStringLiteral("TEACHER"), teacher, QStringLiteral("c.DESCR"), &cells, &name, error))
        return false;
    week->name = name;
    week->lines = lines(name, days, periods, cells);
    return true;
}

} // namespace edvora
