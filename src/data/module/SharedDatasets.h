#pragma once

#include <QSqlDatabase>
#include <memory>

namespace edvora {

class AppSettings;
class Dataset;

// The datasets that several screens share, made on first use on the
// program's connection with their lookup and calculated columns and record
// rules. Nothing is open until a screen opens it, and each screen closes what
// it opened when it closes.
class SharedDatasets {
public:
    SharedDatasets(QSqlDatabase db, const AppSettings &settings);
    ~SharedDatasets();
    SharedDatasets(const SharedDatasets &) = delete;
    SharedDatasets &operator=(const SharedDatasets &) = delete;

    // The student register, with the class, category, fee profile, relation,
    // employer, handicap and certificate-status names, the age text, and the
    // student rules (number from laststid, -1 terms, date-of-birth check).
    // The photograph is read only for the student on screen.
    Dataset &studmast();
    // Subjects, numbered from the counter sid.
    Dataset &tbSubmast();
    // Current students with their category, age text and rounded age.
    Dataset &qryCurrentStud();
    // The timetable with its day names.
    Dataset &tbttable();
    // The yearly pay list with provident fund and net amount.
    Dataset &qryYrly();

private:
    QSqlDatabase m_db;
    const AppSettings &m_settings;
    std::unique_ptr<Dataset> m_studmast;
    std::unique_ptr<Dataset> m_submast;
    std::unique_ptr<Dataset> m_currentStud;
    std::unique_ptr<Dataset> m_ttable;
    std::unique_ptr<Dataset> m_yearly;
};

} // namespace edvora
