#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace edvora {

class Dataset;

// The record of messages the gateway accepted (table smslog); the server
// numbers each row and stamps the moment it was written.
class SmsHistory {
public:
    struct Entry {
        QString message;    // the text as the gateway reported it back
        QString recipients; // the numbers exactly as sent
        qint64 cost = 0;    // in message credits, as the gateway reported it
    };

    static bool record(QSqlDatabase db, const Entry &entry, QString *error);

    // Every row, newest first (id, dtime, message, reclist, numsms and the
    // calculated "sent", dtime as the office reads it); not open.
    static std::unique_ptr<Dataset> dataset(QSqlDatabase db);
};

} // namespace edvora
