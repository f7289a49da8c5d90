#pragma once

#include "CertificateData.h"
#include "dataset/Dataset.h"
#include "reports/logic/common/SqlWork.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace edvora {

class PageReport;

// The register of transfer certificates (tcdata) behind the certificate
// screen and "edvora-admin certificate".
//
// A new record takes the next serial and certificate numbers (one above the
// highest stored). Saving is all or nothing: with " Checked out" ticked the
// student's enrolment is closed (a dated note in his remarks, category 0)
// in the same transaction that writes the certificate row; if either fails,
// neither is kept and the record stays in edit for correction. The numbers
// are checked under a lock of the register when the row is written: an
// untouched number that another office took meanwhile moves on to the next
// free one, a number typed that is already taken is refused with a message.
class TransferCertificates {
public:
    enum class Kind { Tc, Duration, Character };
    static QString templateFor(Kind kind);

    explicit TransferCertificates(QSqlDatabase db);
    ~TransferCertificates();

    Dataset &certificates() { return *m_certificates; } // tcdata, by SLNO
    Dataset &students() { return *m_students; }         // STUDID (as text, like ADMNO), NAME, by name

    bool open(QString *error);
    void close();

    // Called with the message of a refused or failed save (screens show it).
    std::function<void(const QString &)> onError;

    // ---- numbering ------------------------------------------------------
    // The numbers a new record takes: one above the highest stored.
    bool nextNumbers(int *slno, int *tcno, QString *error) const;

    // ---- checking out ----------------------------------------------------
    // The note appended to a student's remarks when his certificate is saved
    // checked out: "TC taken on <date>\rTC No. : <n>\r", after a carriage
    // return when there are remarks already.
    static QString closingNote(const QVariant &remark, const QDate &issued, const QVariant &tcno);

    // ---- batch ----------------------------------------------------------
    // Restricts the screen's rows to a range of serials; nullopt lifts it.
    bool setBatch(const std::optional<SerialRange> &range, QString *error);
    const std::optional<SerialRange> &batch() const { return m_batch; }

    // ---- printing ---------------------------------------------------------
    // The batch when one is set, else the current record as stored (an
    // unsaved record prints nothing: the data is read from the database).
    bool printData(RowListData *rows, QString *error) const;
    // Loads the template of the kind from the folder and gives it the rows.
    static bool setUpReport(PageReport &report, Kind kind, std::shared_ptr<RowListData> rows, QString *error);

    // Finding by the search strip; the key is tcdata.admno.
    static QString findStatement();
    bool locateStudent(const QVariant &admno);

private:
    bool beforePost(Dataset &ds, QString *error);
    bool checkNumber(Dataset &ds, const QString &field, const QString &label, bool renumber, QString *error);
    void finishPost();
    void failPost(const QString &message);

    QSqlDatabase m_db;
    std::unique_ptr<Dataset> m_certificates;
    std::unique_ptr<Dataset> m_students;
    std::unique_ptr<reportsql::Transaction> m_saving;
    std::optional<SerialRange> m_batch;
    int m_proposedSlno = 0;
    int m_proposedTcno = 0;
};

} // namespace edvora
