#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

namespace edvora {

class Dataset;

// One line of a receipt as it is printed.
struct ReceiptLine {
    int acNo = 0;
    QString acName;
    double acAmt = 0;
    double acAmtPaid = 0;
};

// Everything a printed receipt shows: the receipt row, the values looked up
// for it (student, class, bank, branch) and its lines in head order. Read
// either for a stored receipt or for the receipt on the fee screen (which
// may still be being entered: its lines are then under its temporary
// number).
struct ReceiptDocument {
    QString mrNo;
    QDate mrDate;
    QVariant studId;
    QVariant noterm;
    QVariant term;
    double feeAmt = 0;
    double lateFee = 0;
    bool cash = false;
    QString chqNo;
    QVariant chqAmt;
    QVariant drawnOn;
    QVariant branch;
    QVariant billNo;
    int adhoc = 0;

    QString studName;
    QString section;
    QVariant classCode;
    QString classDescr;
    QString admNo;
    QVariant termsPaid;  // the student's NOTERMS now
    QVariant feeProfile;
    QString bankName;
    QString branchName;

    QVector<ReceiptLine> lines;

    double total() const { return feeAmt + lateFee; }
    // The months the receipt pays ("APR", "APR-JUN"); see FeeText::monthText.
    QString monthText() const;

    // A stored receipt; false with "Receipt %1 not found" or the server's
    // message.
    static bool load(QSqlDatabase db, const QString &mrNo, ReceiptDocument *document, QString *error);
    // The current row of the receipt table as it stands on screen.
    static bool fromRow(QSqlDatabase db, const Dataset &receipt, ReceiptDocument *document, QString *error);

private:
    bool readDetails(QSqlDatabase db, QString *error);
};

} // namespace edvora
