#pragma once

#include "dataset/Dataset.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>

namespace edvora {

// One list of details under a staff application: the child table, the
// column that carries the application's number, and for a table that holds
// two lists (qualifications, languages) the flag that tells them apart.
struct StaffDetailList {
    QString name;        // the dataset's name, e.g. "AcdT"
    QString table;
    QString linkColumn;  // APPLN_NO, or APPL_NO in refs and books
    QString serialColumn; // the serial number typed by the user
    QString flagColumn;  // empty for a table holding one list
    QString flag;        // written into flagColumn when a row is saved
    QStringList dateColumns;
};

// The staff profile's records: the application (StfApplnT on stfappln) and
// its eight lists of details in seven child tables, each list showing only
// the rows of the current application and, where a table holds two lists,
// only the rows of its own flag.
//
// The application number is typed by the office and detail rows are saved
// under it while a new application is still being entered, so that
// abandoning the application can delete them again by that number. The
// rules here make sure that clean-up can never reach another application's
// rows:
//  - a new application may only take a number that has no rows anywhere
//    (neither an application nor stray detail rows), and this is checked
//    before the first detail row is saved under it;
//  - once details are saved under a new application's number, and for every
//    saved application, the number can no longer be changed (the details
//    would be left behind under the old number);
//  - abandoning a new application deletes detail rows only when this entry
//    saved some, and never once an application with that number exists.
// Deleting an application deletes its details and the application row in
// one transaction, so a failure leaves all of them in place.
class StaffProfile : public QObject {
    Q_OBJECT

public:
    // In the order the details are deleted with their application.
    enum List {
        Academic,       // acadprof, FLAG "a"
        Professional,   // acadprof, FLAG "p"
        Proficiency,    // lang, TB_FLAG "p"
        HomeLanguages,  // lang, TB_FLAG "h"
        WorkExperience, // workex
        References,     // refs
        Books,          // books
        Seminars,       // semcor
        ListCount
    };
    static const QList<StaffDetailList> &lists();

    explicit StaffProfile(QSqlDatabase db, QObject *parent = nullptr);
    ~StaffProfile() override;

    Dataset &application() { return *m_application; }
    Dataset &details(List list) { return *m_details[list]; }

    // Opens the application and then every list; on failure all stay closed.
    bool open(QString *error);
    // Abandons a new application as cancel does, then closes everything.
    void close();

    // The number typed into a new application, checked when the user leaves
    // the field: false with a message when an application or detail rows
    // already have it.
    bool checkNumber(QString *error);
    // True while the number field may not be changed (see above).
    bool isNumberLocked() const;
    // Details have been saved under the new application being entered.
    bool detailsSaved() const { return m_detailsSaved; }

    // The navigator's Delete: the current application with all its details.
    bool deleteApplication(QString *error);
    // The navigator's Cancel: a new application is abandoned together with
    // the details already saved under its number; an edit of a saved
    // application only goes back to the stored values.
    bool cancelApplication(QString *error);

    // Whether an application or any detail row carries this number.
    bool isNumberInUse(const QVariant &number, bool *inUse, QString *error) const;

    // The designations of the designation master, for the post fields.
    static bool designations(QSqlDatabase db, QStringList *names, QString *error);

    static QString numberMissingMessage();
    static QString numberInUseMessage(const QVariant &number);
    static QString numberFixedMessage();
    static QString numberHoldsDetailsMessage(const QVariant &number);

Q_SIGNALS:
    // isNumberLocked() may have changed.
    void numberLockChanged(bool locked);

private:
    bool applicationExists(const QVariant &number, bool *exists, QString *error) const;
    bool deleteDetails(const QVariant &number, QString *error);
    void cancelDetailEdits();
    void refreshDetails();
    void setDetailsSaved(bool saved);
    bool validateApplication(Dataset &ds, const QString &field, QVariant &value, QString *error);
    // A new application's number must not be taken; the failure is in error.
    bool newNumberIsFree(const QVariant &number, QString *error) const;
    bool beforeApplicationPost(Dataset &ds, QString *error);
    bool beforeDetailPost(const StaffDetailList &list, Dataset &ds, QString *error);

    QSqlDatabase m_db;
    std::unique_ptr<Dataset> m_application;
    std::array<std::unique_ptr<Dataset>, ListCount> m_details;
    bool m_detailsSaved = false;
};

} // namespace edvora
