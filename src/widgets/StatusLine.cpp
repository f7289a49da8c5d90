/*
 * One shared line object: show() records the message, then emits it to listeners.
 */
#include "StatusLine.h"

namespace edvora {

StatusLine &StatusLine::shared()
{
    static StatusLine line;
    return line;
}

void StatusLine::show(const QString &message)
{
    m_last = message;
    Q_EMIT messageShown(message);
}

} // namespace edvora
