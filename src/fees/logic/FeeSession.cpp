#include "fees/logic/FeeSession.h"

namespace edvora {

FeeSession &FeeSession::shared()
{
    static FeeSession session;
    return session;
}

} // namespace edvora
