#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>

namespace edvora {

// The printed week of one class or one teacher: days down, periods across,
// each slot a cell of 15 characters holding two lines (the teacher's short
// name, or the class for a teacher's week, above the subject), between rules
// of hyphens 15 x (periods + 1) long.
class TimetableGrid {
public:
    static constexpr int CellWidth = 15;

    struct Cell {
        QString top;     // teacher's short name, or the class description
        QString subject; // subject name
    };

    // Lays the week out. cells is keyed by (day, period); missing slots are blank.
    static QStringList lines(const QString &title, int days, int periods, const QHash<QPair<int, int>, Cell> &cells);

    struct Week {
        QString name; // the class description or the teacher's name
        QStringList lines;
    };

    // The week of class classCode, titled with its description.
    static bool forClass(QSqlDatabase db, int classCode, const QString &description, int days, int periods,
                         Week *week, QString *error);
    // The week of a teacher, titled with the teacher's name as the first of
    // his rows gives it (empty when he has none).
    static bool forTeacher(QSqlDatabase db, int teacher, int days, int periods, Week *week, QString *error);

private:
    static QString cell(const QString &text);
};

} // namespace edvora
