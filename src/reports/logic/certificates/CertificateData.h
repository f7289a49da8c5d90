#pragma once

#include "reports/logic/ReportData.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace edvora {

// A range of certificate serial numbers, as typed for a batch print ("1-10").
struct SerialRange {
    int from = 0;
    int to = 0;

    // "1-10", " 3 - 7 "; nullopt for anything else (letters, one number, a
    // negative or reversed range).
    static std::optional<SerialRange> parse(const QString &text);
    static QString defaultText() { return QStringLiteral("1-10"); }
    static QString invalidMessage()
    {
        return QStringLiteral("Enter the range of serial numbers as two numbers, e.g. 1-10");
    }
};

// The computed columns the certificate templates print beside the stored ones.
namespace certificatewords {
// "(Fifth  May Two  Thousand Five )": the day as ordinal words, the month,
// the year in words, in brackets; empty without a date.
QString dobInWords(const QDate &date);
// The year as words: 1998 "Nineteen Ninety Eight ", 2005 "Two  Thousand Five ".
QString yearInWords(int year);
// Fee concession from the fee profile's description: "FULL FREE" for a BPL
// profile, "TUITION FEE EXMPTION " for any other free one, else "NO".
QString feeConcession(const QString &feeProfile);
// The class in words when the text is exactly a class caption, else empty.
QString classWord(const QString &classText);
} // namespace certificatewords

// The certificate print data ("frxDBtcdata", "frxDBbirth"): each stored
// certificate joined with its student, his class and fee profile, under the
// names the templates read (sAdmno, SNAME, SDOB, sClass, TCNO, ...), plus the
// computed clword, c_feecat and dobinword. A certificate prints only when its
// student's class and fee profile exist; the class of admission may be missing.
class CertificateData {
public:
    static QString tcDataName() { return QStringLiteral("frxDBtcdata"); }
    static QString birthDataName() { return QStringLiteral("frxDBbirth"); }

    // The certificates with this serial number or in this range, by serial.
    static bool forSerial(QSqlDatabase db, int slno, RowListData *rows, QString *error);
    static bool forRange(QSqlDatabase db, const SerialRange &range, RowListData *rows, QString *error);

    // One row for a student who need not have a transfer certificate (the
    // date-of-birth confirmation): the student's columns under the same
    // names; the certificate's own columns are empty unless he has one (the
    // latest is taken). Empty when the student, his class or fee profile is
    // not there.
    static bool forStudent(QSqlDatabase db, int studentId, RowListData *rows, QString *error);

private:
    static bool read(QSqlDatabase db, const QString &from, const QString &condition, const QVariantList &values,
                     RowListData *rows, QString *error);
};

} // namespace edvora
