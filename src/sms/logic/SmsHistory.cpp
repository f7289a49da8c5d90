/*
 * Writes and reads the smslog table. record inserts one accepted message with its recipients and
 * cost. dataset builds a newest-first query over every row and adds a calculated "sent" column in
 * local formats.
 */
#include "SmsHistory.h"

#include "core/LocaleFormats.h"
#include "dataset/Dataset.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

bool SmsHistory::record(QSqlDatabase db, const Entry &entry, QString *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO smslog (message, reclist, numsms) VALUES (?, ?, ?)"));
    query.addBindValue(entry.message);
    query.addBindValue(entry.recipients);
    query.addBindValue(entry.cost);
    if (query.exec())
        return true;
    // On failure the server's own wording is preferred, and the driver's general error text is
    // used only when the server gave none.
    if (error) {
        const QString text = query.lastError().databaseText().trimmed();
        *error = text.isEmpty() ? query.lastError().text().trimmed() : text;
    }
    return false;
}

std::unique_ptr<Dataset> SmsHistory::dataset(QSqlDatabase db)
{
    auto history = std::make_unique<Dataset>(db);
    history->setQuery(QStringLiteral("SELECT id, dtime, message, reclist, numsms FROM smslog ORDER BY id DESC"));
    // The moment of sending in the computer's own date and time formats.
    history->addCalculatedField(QStringLiteral("sent"), [](const Dataset &row) -> QVariant {
        const QDateTime when = row.value(QStringLiteral("dtime")).toDateTime();
        // A null or unreadable dtime gives an empty cell rather than a made-up date.
        if (!when.isValid())
            return {};
        return LocaleFormats::formatDate(when.date()) + QLatin1Char(' ') + LocaleFormats::formatTime(when.time());
    });
    return history;
}

} // namespace edvora
