#pragma once

#include "dataset/Dataset.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace edvora {

// The timetable as the editing screen shows it: every ttable row with the
// teacher's name (`tchname`) and short name (`tchabname`), the subject name
// (`subdesc`), the class description (`cldesc`) and the day name (`dname`),
// in the order the rows were written.
class TimetableRows {
public:
    explicit TimetableRows(QSqlDatabase db);
    ~TimetableRows();

    Dataset &rows() { return *m_rows; }

    // "Filter": the typed day, class code and teacher id, each optional
    // (blank). Only whole numbers are accepted; they are bound as values.
    // On bad text the message is in *error and the rows shown stay as they
    // were. All three blank shows every row.
    bool applyFilter(const QString &day, const QString &classCode, const QString &teacher, QString *error);
    // Every row again (after validation, free periods and the copy).
    bool showAll(QString *error = nullptr);

private:
    bool reopen(const QString &filter, const QVariantList &values, QString *error);

    std::unique_ptr<Dataset> m_rows;
};

} // namespace edvora
