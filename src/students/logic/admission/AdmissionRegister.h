#pragma once

#include "dataset/Dataset.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace edvora {

// The two registers of applicants: the general register (every class) and
// the class XI register, which adds the subject-option group and the board
// of the previous examination. Both hold an applicant's full profile.
enum class RegisterKind { General, ClassXI };

// The data behind a registration screen: the register with its rules, the
// lists it looks names up in, the documents handed in with the registration
// on screen and the selected candidates; and the two database steps the
// screen offers, the transfer of an admitted applicant into the student
// register and the age check.
//
// Form numbers come from this computer's counter ("lastadmstid" /
// "lastadmXIstid"). Several office computers keep their own counters, so
// a proposed number may already be in the register: the registration then
// takes the next free number and `onNotice` tells the user. The counter
// moves on only when a new registration is saved.
class AdmissionRegister {
public:
    AdmissionRegister(QSqlDatabase db, RegisterKind kind, QString settingsPath);
    ~AdmissionRegister();
    AdmissionRegister(const AdmissionRegister &) = delete;
    AdmissionRegister &operator=(const AdmissionRegister &) = delete;

    RegisterKind kind() const { return m_kind; }
    bool isClassXI() const { return m_kind == RegisterKind::ClassXI; }
    static QString tableName(RegisterKind kind);

    Dataset &registrations() { return *m_registrations; }
    Dataset &categories() { return *m_categories; }     // catgrmast: CATCODE, DESCR
    Dataset &feeProfiles() { return *m_feeProfiles; }   // fee_prof: code, descr
    Dataset &classes() { return *m_classes; }           // clmast: CLCODE, DESCR
    Dataset &documentTypes() { return *m_docTypes; }    // doc_type: doc_code, doc_descr
    Dataset &documents() { return *m_documents; }       // documents of the registration on screen
    Dataset &companies() { return *m_companies; }       // compmast: cmp_id, cmpname
    Dataset &relations() { return *m_relations; }       // relmast: relcode, relinfo
    Dataset &handicaps() { return *m_handicaps; }       // edvora_handicap: id, descr
    Dataset &locations() { return *m_locations; }       // edvora_locmast: loc_id, location
    Dataset &subjectOptions() { return *m_subjects; }   // admxi_subj: subcode, subdescr, optsubj
    // The selected candidates by form number, with "Name" and "Father's name"
    // looked up in the register.
    Dataset &selected() { return *m_selected; }

    // Opens the lists, the register and the selected candidates; stops at the
    // first failure with the database's message.
    bool open(QString *error);
    void close();

    // ---- numbering ------------------------------------------------------
    // Told when a new registration's form number was found taken and moved on.
    std::function<void(const QString &message)> onNotice;
    static QString numberTakenMessage(int taken, int given);
    // The lowest form number at or above `from` that the register does not hold.
    bool nextFreeNumber(int from, int *number, QString *error) const;

    // ---- search strip ---------------------------------------------------
    QString findStatement() const;
    static QString findKeyColumn() { return QStringLiteral("StudId"); }
    static QString formNumberColumn() { return QStringLiteral("StudId"); }
    static QString nameColumn() { return QStringLiteral("Name"); }
    bool locateRegistration(const QVariant &formNumber);

    // ---- the subject option (class XI) ------------------------------------
    // The group's subjects and optional subject of the registration on
    // screen ("Physics, Chemistry, Mathematics (optional: Computer)"); empty
    // when its code is not among the groups.
    QString subjectOptionText() const;

    // ---- transfer and age check ------------------------------------------
    // The final registration number of the registration on screen as the
    // number the transfer routine takes; false with the conversion message
    // when it is empty or not a whole number.
    static bool finalNumber(const QString &text, int *number, QString *error);
    // Makes the applicant with this final registration number a student
    // (sp_transfer / sp_transferxi); the routine's own message on failure.
    bool transfer(const QString &finalRegistration, QString *error);
    // General register: marks the registrations that fail the age rule of
    // their class on the cut-off date, then reads the register again.
    bool ageCheck(const QDate &cutOff, QString *error);
    static QString ageCheckDoneMessage() { return QStringLiteral("Data processed for age computation"); }

private:
    std::unique_ptr<Dataset> table(const QString &name, const QString &order);
    void installRules();
    // A column of the registration with this form number, from the rows read.
    QVariant registeredValue(const QVariant &formNumber, const QString &field) const;

    QSqlDatabase m_db;
    RegisterKind m_kind;
    QString m_settingsPath;
    int m_lastClass = 0;     // class of the last registration saved in this run
    int m_pendingNumber = 0; // form number given to the row being inserted
    bool m_inserting = false; // the post under way writes a new registration
    mutable QHash<qint64, int> m_rowByForm; // STUDID -> row of the register, built when first asked

    std::unique_ptr<Dataset> m_registrations;
    std::unique_ptr<Dataset> m_categories;
    std::unique_ptr<Dataset> m_feeProfiles;
    std::unique_ptr<Dataset> m_classes;
    std::unique_ptr<Dataset> m_docTypes;
    std::unique_ptr<Dataset> m_documents;
    std::unique_ptr<Dataset> m_companies;
    std::unique_ptr<Dataset> m_relations;
    std::unique_ptr<Dataset> m_handicaps;
    std::unique_ptr<Dataset> m_locations;
    std::unique_ptr<Dataset> m_subjects;
    std::unique_ptr<Dataset> m_selected;
};

} // namespace edvora
