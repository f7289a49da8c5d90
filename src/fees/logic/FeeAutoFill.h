#pragma once

#include <QString>

namespace edvora {

class ReceiptTables;

// "&Auto": fills the current receipt's lines for its student and number of
// terms, in one database transaction:
//  1. the compulsory heads (AC_MANDATORY) by the student's counter: -1 (or
//     an unknown student) all of them; 0 or less all but the admission
//     heads (mode "I"); above 0 the per-term heads (mode "T") only;
//  2. for students of the classes 14, 15 and 18, the deposits of their
//     admission year (qorra_fee) are taken off the heads whose names contain
//     "admission" and "caution";
//  3. the receipt's lines are replaced by one line per chosen head that has
//     an amount for the student's fee profile: per-term heads times the
//     terms paid, others once;
//  4. the bus fee (head 12) for bus students and, on a receipt dated after
//     the 25th, the late fee (head 13), both times the terms paid;
//  5. the fine of get_fine on the fine head (AC_CODE "LATE");
//  6. a new receipt without a carried cheque takes the total so far as its
//     cheque amount;
//  7. the student's waiting ad-hoc charges, each as a line of its own (also
//     for a head that is already on the receipt); the session remembers
//     them so that the save marks them. A stored receipt instead gets back
//     the charges it collected when it was saved.
// Then FEE_AMT is the sum of the lines. On an error nothing changes, and
// the error's message is handed back.
class FeeAutoFill {
public:
    static constexpr int BusHead = 12;
    static constexpr int LateHead = 13;
    // The late fee is charged from the day after this one; fixed, whatever
    // the "Last date for fees" preference says (that one is for the
    // defaulter lists).
    static constexpr int LastFeeDay = 25;

    // Classes whose students paid deposits that later receipts deduct.
    static bool deductsDeposits(int classCode);

    explicit FeeAutoFill(ReceiptTables &tables) : m_tables(tables) {}

    bool run(QString *error);

private:
    ReceiptTables &m_tables;
};

} // namespace edvora
