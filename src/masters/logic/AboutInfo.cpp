#include "AboutInfo.h"

#include <QCoreApplication>

#ifndef EDVORA_VERSION
#define EDVORA_VERSION "0.0.0"
#endif

namespace edvora::masters {

QString programVersion()
{
    const QString declared = QCoreApplication::applicationVersion();
    return declared.isEmpty() ? QStringLiteral(EDVORA_VERSION) : declared;
}

QString copyrightNotice()
{
    return QStringLiteral("\u00A9 2026 Edvora Developers");
}

} // namespace edvora::masters
