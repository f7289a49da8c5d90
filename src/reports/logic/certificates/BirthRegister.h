#pragma once

#include "dataset/Dataset.h"
#include "reports/logic/ReportData.h"

#include <QSqlDatabase>
#include <memory>

namespace edvora {

class PageReport;

// The register of date-of-birth confirmations (birth) and the certificate
// printed from its current row: the row's student under the names of the
// transfer-certificate print data ("frxDBbirth"), so the birth and the
// character certificate read the same columns.
class BirthRegister {
public:
    enum class Kind { Birth, Character, Domicile };

    explicit BirthRegister(QSqlDatabase db);
    ~BirthRegister();

    Dataset &certificates() { return *m_register; } // birth, by SLNO
    Dataset &students() { return *m_students; }     // STUDID, NAME, FNAME, DOB, DOA

    // Opens the register and selects the birth certificate again.
    bool open(QString *error);
    void close();

    // "Domicile" has no layout of its own: the one chosen before stays.
    void choose(Kind kind);
    QString templateName() const { return m_template; }

    // The current row's student, empty for a row not saved or without one.
    bool printData(RowListData *rows, QString *error) const;
    // Loads the chosen layout with the current row's student; *rows (when
    // given) is how many certificates it will print (0 or 1).
    bool setUpReport(PageReport &report, QString *error, int *rows = nullptr) const;

private:
    QSqlDatabase m_db;
    std::unique_ptr<Dataset> m_register;
    std::unique_ptr<Dataset> m_students;
    QString m_template;
};

} // namespace edvora
