/*
 * Fills a receipt's fee lines in one database transaction, working through ReceiptTables. The
 * current receipt row gives the student, receipt number, terms and date. The lines are rewritten
 * in fee_detail with SQL, then FEE_AMT, and for a new receipt CHQ_AMT, are set on the receipt row.
 * run needs a current receipt with a student and a temporary MR_NO, and posts any line being
 * edited before it starts. On failure the transaction is rolled back and the receipt's amounts are
 * restored or its edit cancelled. On success a new receipt's ad-hoc charges are kept in the
 * session, and the lines dataset is reloaded either way.
 */
#include "fees/logic/FeeAutoFill.h"

#include "fees/logic/FeeSql.h"
#include "fees/logic/ReceiptTables.h"

#include <QDate>
#include <QSqlQuery>

#include <optional>

namespace edvora {

using feesql::money;
using feesql::whole;

bool FeeAutoFill::deductsDeposits(int classCode)
{
    // A fixed set of class codes; the 0 that an unknown student gets is not among them.
    return classCode == 14 || classCode == 15 || classCode == 18;
}

namespace {

// One ac_master row chosen for charging; mode "T" marks a per-term head.
struct Head {
    int acNo = 0;
    QString name;
    QString mode;
};

} // namespace

bool FeeAutoFill::run(QString *error)
{
    ReceiptTable &fee = m_tables.tbfee();
    if (!fee.isActive() || fee.currentRow() < 0) {
        *error = QStringLiteral("Student ID not selected");
        return false;
    }
    const QVariant studId = fee.value(QStringLiteral("STUDID"));
    if (studId.isNull() || studId.toString().trimmed().isEmpty()) {
        *error = QStringLiteral("Student ID not selected");
        return false;
    }
    // Without its temporary number (the database could not give one) the
    // lines would belong to no receipt.
    if (fee.value(QStringLiteral("MR_NO")).toString().trimmed().isEmpty()) {
        *error = QStringLiteral("The receipt has no number; cancel it and start a new one");
        return false;
    }
    Dataset &lines = m_tables.tbfeeDetail();
    // Posting first leaves no pending edit in the lines dataset while its rows are replaced in the
    // database and reloaded at the end.
    if (lines.isEditing() && !lines.post()) {
        *error = lines.lastError();
        return false;
    }

    QSqlDatabase db = m_tables.database();
    FeeSession &session = m_tables.session();
    const QString number = fee.value(QStringLiteral("MR_NO")).toString();
    const int noterm = whole(fee.value(QStringLiteral("NOTERM")));
    const QDate date = fee.value(QStringLiteral("MR_DATE")).toDate();
    // These values are taken before any change. inserting and stored pick the queries and the post
    // below, and the two amounts are restored if the fill fails on a receipt being edited.
    const bool inserting = fee.isNew();
    const bool stored = !fee.isEditing();
    const QVariant feeAmtBefore = fee.value(QStringLiteral("FEE_AMT"));
    const QVariant chqAmtBefore = fee.value(QStringLiteral("CHQ_AMT"));

    feesql::Transaction transaction(db);
    QVector<TFeedata> charges;
    auto fill = [&]() -> bool {
        if (!transaction.begin(error))
            return false;
        // The statements of a fill run for every receipt: they stay
        // prepared on the connection.

        // 1. The student and the heads to charge.
        CachedStatement student(
            db, QStringLiteral("SELECT NOTERMS, FEE_PROF_CODE, CLCODE, DOA, BYBUS FROM studmast WHERE STUDID = ?"));
        if (!student.exec({studId}, error))
            return false;
        const bool found = student.query().next();
        // -1 marks an unknown student, which the head filter treats the same as a counter of -1:
        // every compulsory head.
        const int counter = found ? student.query().value(0).toInt() : -1;
        const QVariant profile = found ? student.query().value(1) : QVariant();
        const int classCode = found ? whole(student.query().value(2)) : 0;
        const QDate admitted = found ? student.query().value(3).toDate() : QDate();
        const bool byBus = found && student.query().value(4).toBool();

        QString heads = QStringLiteral("select ac_no, ac_name, ac_mode from ac_master where  ac_mandatory = true");
        // Example: a counter of 2 keeps only the per-term heads; 0 keeps all but the admission
        // heads.
        if (counter > 0)
            heads += QStringLiteral(" and AC_MODE='T'");
        else if (counter != -1)
            heads += QStringLiteral(" and AC_MODE<>'I'");
        heads += QStringLiteral(" order by ac_no");
        CachedStatement headRows(db, heads);
        if (!headRows.exec({}, error))
            return false;
        QVector<Head> chosen;
        while (headRows.query().next())
            chosen.append({headRows.query().value(0).toInt(), headRows.query().value(1).toString(),
                           headRows.query().value(2).toString()});

        // 2. Deposits already collected from the student's admission year.
        double admissionDeposit = 0;
        double cautionDeposit = 0;
        if (deductsDeposits(classCode) && admitted.isValid()) {
            CachedStatement deposits(db, QStringLiteral("SELECT adep, cdep FROM qorra_fee WHERE yr = ?"));
            if (!deposits.exec({admitted.year()}, error))
                return false;
            if (deposits.query().next()) {
                admissionDeposit = money(deposits.query().value(0));
                cautionDeposit = money(deposits.query().value(1));
            }
        }

        // 3. The lines.
        if (!CachedStatement(db, QStringLiteral("DELETE FROM fee_detail WHERE MR_NO = ?")).exec({number}, error))
            return false;
        // The head's amount for the student's profile; a head without one is
        // not charged (the amount stays empty).
        auto matrixAmount = [&](int head, std::optional<double> *amount) {
            CachedStatement lookup(db, QStringLiteral("SELECT FEE FROM fee_matrix WHERE AC_NO = ? AND FEE_PROF_CODE = ?"));
            if (!lookup.exec({head, profile}, error))
                return false;
            *amount = lookup.query().next() ? std::optional<double>(money(lookup.query().value(0))) : std::nullopt;
            return true;
        };
        auto addLine = [&](int head, double amount) {
            // Amounts are rounded before the insert, and the charged and paid columns get the same
            // value.
            amount = feesql::roundMoney(amount);
            return CachedStatement(db, QStringLiteral("INSERT INTO fee_detail (MR_NO, AC_NO, AC_AMT, AC_AMTPAID) "
                                                      "VALUES (?, ?, ?, ?)"))
                .exec({number, head, amount, amount}, error);
        };
        std::optional<double> amount;
        for (const Head &head : std::as_const(chosen)) {
            if (!matrixAmount(head.acNo, &amount))
                return false;
            if (!amount)
                continue;
            // Example: a matrix amount of 500 on a "T" head with NOTERM 3 charges 1500. A head
            // whose name contains both words has both deposits taken off, and the result is stored
            // even when it is below zero.
            double charge = head.mode == QLatin1String("T") ? *amount * noterm : *amount;
            const QString name = head.name.toLower();
            if (name.contains(QLatin1String("admission")))
                charge -= admissionDeposit;
            if (name.contains(QLatin1String("caution")))
                charge -= cautionDeposit;
            if (!addLine(head.acNo, charge))
                return false;
        }

        // 4. Bus and late fee.
        if (byBus) {
            // No matrix amount for the bus head means no bus line, and that is not an error.
            if (!matrixAmount(BusHead, &amount) || (amount && !addLine(BusHead, *amount * noterm)))
                return false;
        }
        // Example: with LastFeeDay 25, a receipt dated on the 26th gets the late line and one
        // dated on the 25th does not.
        if (date.isValid() && date.day() > LastFeeDay) {
            if (!matrixAmount(LateHead, &amount) || (amount && !addLine(LateHead, *amount * noterm)))
                return false;
        }

        // 5. The fine.
        const auto fine = feesql::scalar(db, QStringLiteral("SELECT get_fine(?, ?)"), {studId, noterm}, error);
        // An empty optional means the query failed; a fine of zero or less adds no line.
        if (!fine)
            return false;
        if (money(*fine) > 0 && !addLine(m_tables.lateFeeCode(), money(*fine)))
            return false;

        // 6. The cheque amount of a new receipt (a cash receipt has no cheque).
        if (inserting && session.bal_fee <= 0 && feesql::whole(fee.value(QStringLiteral("CASH"))) == 0) {
            double sum = 0;
            if (!m_tables.linesTotal(&sum, error))
                return false;
            fee.setValue(QStringLiteral("CHQ_AMT"),
                         feesql::roundMoney(sum + money(fee.value(QStringLiteral("LATE_FEE")))));
        }

        // 7. Ad-hoc charges.
        CachedStatement waiting(db, inserting ? QStringLiteral("select slno, ac_no, amount from adhocfee "
                                                               "where studid = ? and paid = 0 order by slno")
                                              : QStringLiteral("select slno, ac_no, amount from adhocfee "
                                                               "where mr_no = ? and paid = 1 order by slno"));
        if (!waiting.exec({inserting ? studId : QVariant(number)}, error))
            return false;
        while (waiting.query().next())
            charges.append({waiting.query().value(1).toInt(), money(waiting.query().value(2)),
                            waiting.query().value(0).toInt()});
        for (const TFeedata &charge : std::as_const(charges)) {
            if (!addLine(charge.ac_no, charge.amt))
                return false;
        }

        // The receipt's amount; a stored receipt is stored with it at once.
        double total = 0;
        // The total includes every line inserted above, the ad-hoc ones among them.
        if (!m_tables.linesTotal(&total, error))
            return false;
        if (!fee.setValue(QStringLiteral("FEE_AMT"), total)) {
            *error = fee.lastError();
            return false;
        }
        // A receipt in edit is not posted here; its new FEE_AMT waits for the user's own save.
        if (stored && !fee.post()) {
            *error = fee.lastError();
            return false;
        }
        return transaction.commit(error);
    };

    const bool ok = fill();
    if (!ok) {
        transaction.rollback();
        // A stored receipt discards its changed amounts by cancelling. A receipt being edited gets
        // only its two amounts back, so its other typed values are kept.
        if (stored) {
            fee.cancel();
        } else {
            fee.setValue(QStringLiteral("FEE_AMT"), feeAmtBefore);
            fee.setValue(QStringLiteral("CHQ_AMT"), chqAmtBefore);
        }
    } else if (inserting) {
        // Only a new receipt's charges are handed to the session for the save to mark.
        session.adhocfee_arr = charges;
    }
    // The reload runs on success and on failure alike, so the lines shown match what the database
    // holds.
    m_tables.reloadLines();
    return ok;
}

} // namespace edvora
