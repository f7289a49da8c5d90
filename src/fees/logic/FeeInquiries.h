#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace edvora {

// What the fee screen looks up besides the receipt itself: the cheque total
// for its status line, the cheque details and the payment history for the
// text preview, and the statement of its find panel. Values typed by the
// user are always bound, never written into a statement.
class FeeInquiries {
public:
    // What the fee screen shows beside the receipt about its student, read
    // afresh (the counter moves with every saved receipt).
    struct StudentInfo {
        bool found = false;
        QString classDescr; // "STD"
        QString section;    // "SEC"
        QVariant termsPaid; // "No of Terms Already Paid"
        QString mobile;
    };
    static bool studentInfo(QSqlDatabase db, const QVariant &studId, StudentInfo *info, QString *error);

    // The status line on leaving the cheque number box: "Chq no.: %s Bank :
    // %s Total amount : %s" with the total of the receipts already paid with
    // that cheque at that bank. False with a message when no bank is chosen
    // or the database refuses.
    static bool chequeTotal(QSqlDatabase db, const QString &chequeNo, const QVariant &bankCode,
                            const QString &bankName, QString *status, QString *error);

    // Every receipt paid with the cheque at the bank: admission number,
    // name, fee and cheque amount, and the total of the fees.
    static bool chequeDetails(QSqlDatabase db, const QString &chequeNo, const QVariant &bankCode, QStringList *lines,
                              QString *error);

    // The student's receipts by date: months, number, date, total, cheque
    // number, bank, branch and "C" for a receipt cancelled because its
    // cheque bounced. Receipts paid in cash are listed too.
    static bool paymentHistory(QSqlDatabase db, const QVariant &studId, QStringList *lines, QString *error);

    // The find panel over receipts: "{column}" stands for the chosen column
    // and ":find" for the typed text; the matches' MR_NO is the key.
    static QString findStatement();
    static QString findKeyColumn() { return QStringLiteral("MR_NO"); }
    // (label, column) in the order shown; the first is chosen on opening.
    static QList<QPair<QString, QString>> findChoices();
};

} // namespace edvora
