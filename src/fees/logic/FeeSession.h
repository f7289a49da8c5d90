#pragma once

#include <QString>
#include <QVector>

namespace edvora {

// An ad-hoc charge that the automatic fill put on the receipt being entered:
// the head and the amount, and the charge's own serial number so that saving
// marks exactly the charges on the receipt as collected.
struct TFeedata {
    int ac_no = 0;
    double amt = 0;
    int slno = 0;
};

// What the fee collection remembers for the whole run of the program, across
// receipts: the cheque whose balance is carried to the next receipt (one
// cheque often pays for several children of a family) and the ad-hoc charges
// of the receipt being entered. Never stored; every running program has its
// own.
class FeeSession {
public:
    // The cheque whose unspent part is carried over.
    QString lastchqno;
    double lastchqamt = 0;
    int lastbank = 0;
    int lastbranch = 0;
    // Part of that cheque not yet used by receipts; a balance is carried
    // while it is greater than 0.
    double bal_fee = 0;

    QVector<TFeedata> adhocfee_arr;

    bool carriesCheque() const { return bal_fee > 0; }

    // A bounced cheque pays for nothing more: when it is the carried one,
    // the carry-over ends.
    void dropCheque(const QString &chequeNo, int bank);

    // The program's one session (the fee screen's); tests make their own.
    static FeeSession &shared();
};

} // namespace edvora
