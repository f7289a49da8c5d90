#pragma once

#include <QSqlDatabase>
#include <QString>
#include <initializer_list>
#include <memory>

namespace edvora {

class Dataset;

// The exam data module: every dataset the examination screens work on, with
// their links, lookups and rules, on the program's connection.
//
//  exmmast     the examinations ("Exam Id", "Description", "Date", "Other info")
//  excldet     the classes sitting the current exam, with their caption "Class"
//  clmast      the classes
//  exsubgroup  the subject groups
//  exsubmast   the current class's exam subjects, with the group's name SUBGROUP
//  sheet       the marks-entry sheets, with the exam (EXMDESC), class (CLDES)
//              and subject (SUBDES) they are for; a password put in passwd is
//              stored as its hash
//  sheetdet    the lines of the current sheet with the student's name
//              (STUDNAME); a mark must be empty (absent) or -26 to 100
//
// Each screen makes its own module when it is opened, opens the datasets it
// shows and closes them all when it is closed.
class Texmdata {
public:
    explicit Texmdata(QSqlDatabase db);
    ~Texmdata();
    Texmdata(const Texmdata &) = delete;
    Texmdata &operator=(const Texmdata &) = delete;

    Dataset &exmmast() { return *m_exmmast; }
    Dataset &excldet() { return *m_excldet; }
    Dataset &clmast() { return *m_clmast; }
    Dataset &exsubgroup() { return *m_exsubgroup; }
    Dataset &exsubmast() { return *m_exsubmast; }
    Dataset &sheet() { return *m_sheet; }
    Dataset &sheetdet() { return *m_sheetdet; }
    QSqlDatabase database() const { return m_db; }

    // Opens the datasets in the order given (masters first); on failure the
    // ones opened are closed again.
    bool open(std::initializer_list<Dataset *> datasets, QString *error);
    void close();

    // The sheet screens list a sheet's lines in roll order; elsewhere they
    // follow the student id. Takes effect when the lines are next read.
    void setLinesInRollOrder(bool rollOrder);

    // Only the examinations selected for the report cards, or all of them;
    // stays on the same exam where it can.
    void setSelectedExamsOnly(bool selectedOnly);
    bool selectedExamsOnly() const { return m_selectedOnly; }

    // Puts the class list on a class (so that its subjects show).
    bool locateClass(const QVariant &classCode);

private:
    QSqlDatabase m_db;
    std::unique_ptr<Dataset> m_exmmast;
    std::unique_ptr<Dataset> m_excldet;
    std::unique_ptr<Dataset> m_clmast;
    std::unique_ptr<Dataset> m_exsubgroup;
    std::unique_ptr<Dataset> m_exsubmast;
    std::unique_ptr<Dataset> m_sheet;
    std::unique_ptr<Dataset> m_sheetdet;
    bool m_selectedOnly = false;
};

} // namespace edvora
