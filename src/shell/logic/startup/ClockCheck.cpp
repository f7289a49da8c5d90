/*
 * Asks the database server for its UTC time, measures how far this computer's clock differs from
 * it, and turns a difference beyond the tolerance into a warning.
 */
#include "ClockCheck.h"

#include "core/Clock.h"

#include <QSqlQuery>

namespace edvora::ClockCheck {

std::optional<qint64> computerAheadBy(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT UTC_TIMESTAMP()")) || !query.next())
        return std::nullopt;
    QDateTime server = query.value(0).toDateTime();
    // The value is marked UTC so secsTo compares it with the computer's clock in UTC, not as local
    // time.
    server.setTimeSpec(Qt::UTC);
    if (!server.isValid())
        return std::nullopt;
    return server.secsTo(Clock::current().now().toUTC());
}

QString warning(QSqlDatabase db)
{
    const std::optional<qint64> ahead = computerAheadBy(db);
    if (!ahead || qAbs(*ahead) <= ToleranceSeconds)
        return {};
    const qint64 minutes = qAbs(*ahead) / 60;
    // Example: 150 minutes gives "2 hours" by integer division, 119 stays "119 minutes"; leftover
    // seconds are dropped.
    const QString amount = minutes >= 120 ? QStringLiteral("%1 hours").arg(minutes / 60)
                                          : QStringLiteral("%1 minutes").arg(minutes);
    return QStringLiteral("This computer's clock is %1 %2 the database server's. Receipts and other records "
                          "are dated by this computer: set its date and time right before you go on.")
        .arg(amount, *ahead > 0 ? QStringLiteral("ahead of") : QStringLiteral("behind"));
}

} // namespace edvora::ClockCheck
