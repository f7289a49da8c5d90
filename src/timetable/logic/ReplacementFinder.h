#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace edvora {

// Who can take a class in one period of a day: teachers other than the one
// timetabled there who have the slot's subject, teach it to that class, and
// have no row of their own in that period. Attendance marks play no part.
class ReplacementFinder {
public:
    static constexpr char NobodyFreeMessage[] = "No teacher is free";

    explicit ReplacementFinder(QSqlDatabase db) : m_db(std::move(db)) {}

    // The lines of the "Search Result" pane.
    bool search(int day, int period, int classCode, QStringList *lines, QString *error) const;

private:
    QSqlDatabase m_db;
};

} // namespace edvora
