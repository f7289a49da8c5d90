/*
 * Answers the fee screen's read-only lookups: a cheque's total for the status line, the receipts
 * paid with one cheque, a student's receipt history and class details, and the find panel's
 * statement and columns. Each method binds the caller's values to placeholders through
 * feesql::scalar, feesql::exec or a CachedStatement. On failure it returns false with the server's
 * message in error. The listing methods build fixed-width lines with FeeText::field and amount, a
 * header and a dashed rule first, and assign them to lines only after the query has run.
 */
#include "fees/logic/FeeInquiries.h"

#include "core/LocaleFormats.h"
#include "fees/logic/FeeSql.h"
#include "fees/logic/FeeText.h"
#include "format/TextFormat.h"

#include <QSqlQuery>

namespace edvora {

using FeeText::amount;
using FeeText::field;

namespace {

// A bank code counts as missing when it is null or is only whitespace as text.
bool noBank(const QVariant &bankCode)
{
    return bankCode.isNull() || bankCode.toString().trimmed().isEmpty();
}

} // namespace

bool FeeInquiries::chequeTotal(QSqlDatabase db, const QString &chequeNo, const QVariant &bankCode,
                               const QString &bankName, QString *status, QString *error)
{
    // The sum is taken per cheque and bank, so without a bank the call fails with a message and
    // leaves status untouched.
    if (noBank(bankCode)) {
        *error = QStringLiteral("Choose the bank of the cheque first");
        return false;
    }
    // ifnull makes a cheque with no receipts total 0.0 instead of null. For example, receipts of
    // 1500 and 750.5 on the cheque print as "Total amount : 2250.50".
    const auto sum = feesql::scalar(db, QStringLiteral("select ifnull(sum(fee_amt),0.0) from fee where chq_no = ? and drawn_on = ?"),
                                    {chequeNo, bankCode}, error);
    // scalar has already put the server's message into error.
    if (!sum)
        return false;
    *status = QStringLiteral("Chq no.: %1 Bank : %2 Total amount : %3")
                  .arg(chequeNo, bankName, QString::number(feesql::money(*sum), 'f', 2));
    return true;
}

bool FeeInquiries::chequeDetails(QSqlDatabase db, const QString &chequeNo, const QVariant &bankCode,
                                 QStringList *lines, QString *error)
{
    // The left joins keep a receipt whose bank or branch code has no master row; the inner join on
    // studmast leaves out a receipt whose student is not found.
    QSqlQuery query(db);
    if (!feesql::exec(query,
                      QStringLiteral("select admno,name,fee_amt,chq_amt,chq_no,bmast.descr bank,brmast.descr branch "
                                     "from fee left join bmast on fee.DRAWN_ON=bmast.BCODE "
                                     "left join brmast on fee.BRANCH=brmast.BCODE "
                                     "inner join studmast on fee.STUDID=studmast.STUDID "
                                     "where chq_no = ? and fee.DRAWN_ON = ? order by fee.MR_DATE, fee.MR_NO"),
                      {chequeNo, bankCode}, error))
        return false;
    // The same dashed rule is drawn under the header and above the total.
    const QString rule = RepeatChar(QLatin1Char('-'), 52);
    QStringList out;
    out << field(QStringLiteral("AdmNo"), 10) + QLatin1Char(' ') + field(QStringLiteral("Name"), 30) + QLatin1Char(' ')
               + field(QStringLiteral("Fee"), 12) + QLatin1Char(' ') + field(QStringLiteral("Chq.Amt"), 12);
    out << rule;
    // Each fee is added as read, with null taken as 0, and the sum is rounded only once at the
    // end, so fees of 0.1 and 0.2 print as 0.30.
    double total = 0;
    while (query.next()) {
        const double fee = feesql::money(query.value(2));
        total += fee;
        out << field(query.value(0).toString(), 10) + QLatin1Char(' ') + field(query.value(1).toString(), 30)
                   + QLatin1Char(' ') + amount(fee, 12) + QLatin1Char(' ')
                   + amount(feesql::money(query.value(3)), 12);
    }
    out << rule;
    out << QStringLiteral("Total amount: ") + amount(feesql::roundMoney(total), 15);
    *lines = out;
    return true;
}

bool FeeInquiries::paymentHistory(QSqlDatabase db, const QVariant &studId, QStringList *lines, QString *error)
{
    // Cash receipts have no bank: the bank is joined so that they are listed
    // with an empty one. Asked for student after student: kept prepared.
    CachedStatement history(db,
                      QStringLiteral("SELECT MR_NO, NOTERM,TERM,MR_DATE, (IFNULL(FEE_AMT,0)+IFNULL(LATE_FEE,0)) Tamt,"
                                     "CHQ_NO,bmast.DESCR bank,brmast.DESCR branch,if(adhoc=2,'C','') canc "
                                     "FROM fee left join bmast on fee.DRAWN_ON=bmast.BCODE "
                                     "left join brmast on fee.BRANCH=brmast.BCODE "
                                     "Where studid = ? ORDER BY MR_DATE, MR_NO"));
    // On failure, lines keeps whatever it held before.
    if (!history.exec({studId}, error))
        return false;
    QSqlQuery &query = history.query();
    QStringList out;
    out << field(QStringLiteral("Month"), 7) + QLatin1Char(' ') + field(QStringLiteral("RecNo"), 12) + QLatin1Char(' ')
               + field(QStringLiteral("Date"), 13) + QLatin1Char(' ') + field(QStringLiteral("Amount"), 10)
               + QLatin1Char(' ') + field(QStringLiteral("Chq No"), 10) + QLatin1Char(' ')
               + field(QStringLiteral("Bank"), 25) + QLatin1Char(' ') + field(QStringLiteral("Branch"), 20)
               + QLatin1Char(' ') + field(QStringLiteral("Canc"), 4);
    out << RepeatChar(QLatin1Char('-'), 52);
    while (query.next()) {
        // TERM is the last term and NOTERM the count: TERM 3 with NOTERM 3 gives "APR-JUN", and a
        // receipt without TERM leaves the Month column blank.
        out << field(FeeText::monthText(query.value(2), query.value(1)), 7) + QLatin1Char(' ')
                   + field(query.value(0).toString(), 12) + QLatin1Char(' ')
                   + field(LocaleFormats::formatDate(query.value(3).toDate()), 13) + QLatin1Char(' ')
                   + amount(feesql::money(query.value(4)), 10) + QLatin1Char(' ')
                   + field(query.value(5).toString(), 10) + QLatin1Char(' ') + field(query.value(6).toString(), 25)
                   + QLatin1Char(' ') + field(query.value(7).toString(), 20) + QLatin1Char(' ')
                   + field(query.value(8).toString(), 4);
    }
    *lines = out;
    return true;
}

bool FeeInquiries::studentInfo(QSqlDatabase db, const QVariant &studId, StudentInfo *info, QString *error)
{
    *info = StudentInfo();
    // A blank id is not an error: the result is an empty info with found false.
    if (studId.isNull() || studId.toString().trimmed().isEmpty())
        return true;
    CachedStatement student(db, QStringLiteral("SELECT c.DESCR, s.SECTION, s.NOTERMS, s.M_PHONE FROM studmast s "
                                               "LEFT JOIN clmast c ON c.CLCODE = s.CLCODE WHERE s.STUDID = ?"));
    if (!student.exec({studId}, error))
        return false;
    QSqlQuery &query = student.query();
    // Only the first row is read. With no row, found stays false and the fields stay empty; a
    // class code missing from clmast leaves classDescr empty.
    if (query.next()) {
        info->found = true;
        info->classDescr = query.value(0).toString();
        info->section = query.value(1).toString();
        // Kept as a QVariant, so a null count stays apart from 0.
        info->termsPaid = query.value(2);
        info->mobile = query.value(3).toString();
    }
    return true;
}

// The caller puts a column from findChoices in place of {column}. CAST to CHAR lets a numeric
// column such as MR_NO be matched with LIKE against the text bound to :find.
QString FeeInquiries::findStatement()
{
    return QStringLiteral("SELECT MR_NO,fee.studid,studmast.name FROM fee INNER JOIN studmast "
                          "ON(studmast.studid=fee.studid) WHERE  UPPER(CAST({column} AS CHAR(40))) LIKE :find");
}

QList<QPair<QString, QString>> FeeInquiries::findChoices()
{
    // The second item of each pair replaces {column}; the first is the label the panel shows.
    return {{QStringLiteral("Recpt. No."), QStringLiteral("MR_NO")},
            {QStringLiteral("Admn. No."), QStringLiteral("AdmNo")},
            {QStringLiteral("Name"), QStringLiteral("Name")}};
}

} // namespace edvora
