#pragma once

#include "dataset/Dataset.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

namespace edvora {

class PageReport;

// What the report card needs to open on one student of the profile: who is
// asking, the student's class and the student's number, as texts.
struct ReportCardRequest {
    QString caller = QStringLiteral("frmStud");
    QString classText;   // CLCODE
    QString studentText; // STUDID
};

// The data behind the student profile screen: the shared student register
// and the lists it looks names up in, the documents handed in by the student
// on screen, and the remembered "Look For" choice of the search strip.
//
// Opening reads the rows afresh, the register a page at a time as the user
// moves through it; closing drops them (nothing stays in memory while the
// screen is hidden). Pictures are never read with the lists: the
// photograph and the scanned documents are fetched only for the student and
// the document on screen, so a school of thousands of students opens and
// moves as quickly as a small one.
class StudentProfile {
public:
    // students is the data module's shared student register, with its rules.
    StudentProfile(QSqlDatabase db, Dataset &students);
    ~StudentProfile();
    StudentProfile(const StudentProfile &) = delete;
    StudentProfile &operator=(const StudentProfile &) = delete;

    Dataset &students() { return m_students; }
    Dataset &categories() { return *m_categories; }     // catgrmast: CATCODE, DESCR
    Dataset &feeProfiles() { return *m_feeProfiles; }   // fee_prof: code, descr
    Dataset &classes() { return *m_classes; }           // clmast: CLCODE, DESCR
    Dataset &documentTypes() { return *m_docTypes; }    // doc_type: doc_code, doc_descr
    // stud_docs of the current student; the type's name is the field doc_descr,
    // the scan (scan_copy) is read only for the document asked for.
    Dataset &documents() { return *m_documents; }
    Dataset &companies() { return *m_companies; }       // compmast: cmp_id, cmpname
    Dataset &relations() { return *m_relations; }       // relmast: relcode, relinfo
    Dataset &handicaps() { return *m_handicaps; }       // edvora_handicap: id, descr
    Dataset &tcStatuses() { return *m_tcStatuses; }     // edvora_tcstatus: id, tcstatus

    // Opens the lists and the register in the order the screen needs them
    // (each lookup list before the rows that show its names). Stops at the
    // first failure with the database's message; what opened stays open
    // until close().
    bool open(QString *error);
    // Closes everything open, the register included; a change not yet saved
    // is discarded.
    void close();

    // ---- house list -----------------------------------------------------
    // The houses of the school are kept by the office in a plain text file in
    // the working folder, one name a line.
    static QString houseListFile() { return QStringLiteral("house.txt"); }
    // The names in the file, blank lines left out. False with a message
    // naming the file when it cannot be read.
    static bool readHouseList(const QString &path, QStringList *houses, QString *error);

    // ---- search strip ---------------------------------------------------
    // Matches by the chosen column ("{column}") against the typed value (":find"),
    // in student-number order; the key handed back is StudId.
    static QString findStatement();
    static QString findKeyColumn() { return QStringLiteral("StudId"); }
    static QString admissionNumberColumn() { return QStringLiteral("AdmNo"); }
    static QString nameColumn() { return QStringLiteral("Name"); }
    // Moves the register to the student with this number; false when the
    // student is not among the rows read (added by another computer since).
    bool locateStudent(const QVariant &studentId);

    // The column the search strips of the student screens look in, kept in
    // the first row of rdbtnval so every such screen starts with the last
    // choice. Written at once; the row is created when the table is empty.
    bool storeLookFor(const QString &column, QString *error);
    QString storedLookFor(QString *error = nullptr) const;

    // ---- commands -------------------------------------------------------
    static QString resetTermsQuestion() { return QStringLiteral("Wish to reset term "); }
    static QString resetTermsTitle() { return QStringLiteral("Reset Term"); }
    // Sets the current student's count of paid terms and saves the row. A
    // failure leaves its reason with the register (lastError / onError).
    bool resetTerms(int terms);

    // The date a student stopped attending is kept only while the NSO flag
    // of the student on screen is set.
    bool isNso() const;

    // The scanned admission form named in PATH; empty when none is named.
    QString formPath() const;
    static QString invalidFileNameMessage() { return QStringLiteral("Invalid file name"); }

    // The duration certificate: the template from the working folder, filled
    // from the student on screen alone under the data name "frxDBstudmast"
    // (every column, looked-up name and the age text under its own name).
    static QString durationCertificateTemplate() { return QStringLiteral(".\\frxDurCurr.fr3"); }
    static QString durationCertificateData() { return QStringLiteral("frxDBstudmast"); }
    bool setUpDurationCertificate(PageReport &report) const;

    // The report card of the student on screen; nothing without a student.
    bool reportCardRequest(ReportCardRequest *request) const;

private:
    std::unique_ptr<Dataset> table(const QString &name, const QString &order);

    QSqlDatabase m_db;
    Dataset &m_students;
    std::unique_ptr<Dataset> m_categories;
    std::unique_ptr<Dataset> m_feeProfiles;
    std::unique_ptr<Dataset> m_classes;
    std::unique_ptr<Dataset> m_docTypes;
    std::unique_ptr<Dataset> m_documents;
    std::unique_ptr<Dataset> m_companies;
    std::unique_ptr<Dataset> m_relations;
    std::unique_ptr<Dataset> m_handicaps;
    std::unique_ptr<Dataset> m_tcStatuses;
};

} // namespace edvora
