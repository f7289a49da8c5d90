#pragma once

#include <QSqlDatabase>
#include <QString>

namespace edvora {

// Lines of a receipt being entered are stored under its temporary number
// ("TMP..."), which no receipt row ever carries once committed: the save
// moves the lines to the final number in the same transaction that stores
// the receipt. So such lines never reach a report, which always goes
// through the receipt row; but a program that crashes, loses its
// connection or is killed while a receipt is on screen leaves them behind.
//
// While a program works on a temporary number it holds a named lock of the
// server for it. The server drops a connection's locks when the connection
// ends, however it ends; so lines under a temporary number whose lock
// nobody holds are abandoned and can go, while those of a receipt still
// being entered on any computer are left alone.
class ReceiptCleanup {
public:
    static QString lockName(const QString &temporaryNumber);

    // Marks the temporary number as in use by this connection.
    static bool holdTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber, QString *error = nullptr);
    // The receipt was saved or cancelled.
    static void releaseTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber);

    // Deletes every line stored under a temporary number that no running
    // program holds; *removed gets the number of lines deleted.
    static bool removeAbandonedLines(QSqlDatabase db, int *removed, QString *error);
};

} // namespace edvora
