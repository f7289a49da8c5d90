#pragma once

#include "fees/logic/FeeSession.h"

#include <QString>
#include <QVariant>

namespace edvora {

class ReceiptTables;
class SaveTransaction;

// Saving a new receipt. One database transaction holds all of it:
//  1. a regular receipt (ADHOC 0) moves the student's terms-paid counter on
//     by NOTERM (from -1 it becomes NOTERM) and takes the new counter as
//     its TERM; an additional collection leaves both alone;
//  2. the final number comes from setfinalmr_on, in the school year of the
//     receipt's date, which also moves the lines stored under the temporary
//     number over to it;
//  3. the lines must add up to the receipt's amount;
//  4. the ad-hoc charges the automatic fill put on the receipt are marked
//     collected by it;
//  5. the receipt row is stored.
// On any failure everything is rolled back, the receipt stays on screen as
// it was (temporary number, lines and all) and the error's message is
// reported through the receipt table. A commit that loses its connection is
// checked by the final number: a receipt that landed is reported saved. Only
// after the commit does the cheque
// carry-over move on and the temporary number's lock go.
//
// The save runs when a new receipt of ReceiptTables::tbfee() is posted;
// this class is its implementation.
class ReceiptSave {
public:
    explicit ReceiptSave(ReceiptTables &tables);

    // Posts the receipt being entered as described above.
    bool saveNew();

    // The steps inside the transaction, before the row is stored (called
    // from the receipt table's beforePost).
    bool prepare(QString *error);
    // Commits the save once the row is in (the table's beforeStored).
    bool commit(QString *error);

    // The cheque carry-over after a cheque receipt of `total` was saved.
    static void carryCheque(FeeSession &session, const QString &chequeNo, double chequeAmount, int bank, int branch,
                            double total);

private:
    void restore();

    ReceiptTables &m_tables;
    QString m_temporaryNumber;
    QVariant m_term;
    QString m_finalNumber;
    SaveTransaction *m_transaction = nullptr;
    bool m_commitFailed = false;
};

} // namespace edvora
