/*
 * Holds the one program-wide FeeSession and ends the cheque carry-over only when the given cheque
 * and bank match the carried ones.
 */
#include "fees/logic/FeeSession.h"

namespace edvora {

FeeSession &FeeSession::shared()
{
    static FeeSession session;
    return session;
}

void FeeSession::dropCheque(const QString &chequeNo, int bank)
{
    if (lastchqno.trimmed() != chequeNo.trimmed() || lastbank != bank)
        return;
    lastchqno.clear();
    lastchqamt = 0;
    lastbank = 0;
    lastbranch = 0;
    bal_fee = 0;
}

} // namespace edvora
