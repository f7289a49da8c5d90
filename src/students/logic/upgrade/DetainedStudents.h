#pragma once

#include "dataset/Dataset.h"

#include <QHash>
#include <QSqlDatabase>
#include <memory>

namespace edvora {

// The list of students to hold back at the next class upgradation
// (stud_det, by admission number) with each student's name and present
// class looked up, and the class master the upgradation screen chooses its
// range from. The list stays from one opening of the screen to the next
// until it is cleared.
class DetainedStudents {
public:
    explicit DetainedStudents(QSqlDatabase db);
    ~DetainedStudents();

    Dataset &detained() { return *m_detained; } // ADMNO, NAME, Class
    Dataset &classes() { return *m_classes; }   // clmast: CLCODE, CLCAPTION, DESCR

    bool open(QString *error);
    void close();
    // Empties the list (TRUNCATE TABLE) and shows it empty.
    bool clear(QString *error);

private:
    QSqlDatabase m_db;
    std::unique_ptr<Dataset> m_classes;
    std::unique_ptr<Dataset> m_detained;
    QHash<int, QString> m_classNames; // CLCODE -> DESCR, read on open
};

} // namespace edvora
