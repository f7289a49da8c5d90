#pragma once

#include "AdminCommand.h"

#include <QDate>
#include <QString>

namespace edvora::reportdates {

// A date given on the command line, always YYYY-MM-DD whatever the
// computer's own date format, so scripts work the same everywhere.
inline bool parse(const QString &text, QDate *date)
{
    *date = QDate::fromString(text, Qt::ISODate);
    return date->isValid() && text.size() == 10;
}

// --from and --to: --to defaults to --from. False (after telling the user)
// on a missing or badly written date, or a range that ends before it starts;
// *exitCode is then the code to return.
inline bool range(const AdminOptions &options, AdminContext &context, QDate *from, QDate *to, int *exitCode)
{
    const QString first = options.value(QStringLiteral("from"));
    const QString last = options.value(QStringLiteral("to"), first);
    if (first.isEmpty()) {
        *exitCode = context.usageError(QStringLiteral("--from DATE is needed (YYYY-MM-DD)"));
        return false;
    }
    if (!parse(first, from) || !parse(last, to)) {
        *exitCode = context.usageError(QStringLiteral("dates are written YYYY-MM-DD"));
        return false;
    }
    if (*to < *from) {
        *exitCode = context.usageError(QStringLiteral("--to is before --from"));
        return false;
    }
    return true;
}

} // namespace edvora::reportdates
