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
// being entered on any computer are left alone. On a cluster of servers the
// lock is backed by a row naming the server it was taken on (see
// removeAbandonedOnCluster).
class ReceiptCleanup {
public:
    // The lock's name as an SQL expression of the temporary number written
    // in `number` (a placeholder or a column). Named locks are shared by all
    // databases of a server, and every school database counts its temporary
    // numbers from 1, so the name carries the database too (as a short hash,
    // to stay within the server's 64 characters).
    static QString lockNameSql(const QString &number);

    // Marks the temporary number as in use by this connection.
    static bool holdTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber, QString *error = nullptr);
    // The receipt was saved or cancelled.
    static void releaseTemporaryNumber(QSqlDatabase db, const QString &temporaryNumber);

    // Deletes every line stored under a temporary number that no running
    // program holds; *removed gets the number of lines deleted.
    static bool removeAbandonedLines(QSqlDatabase db, int *removed, QString *error);

private:
    // On a cluster the named lock is seen only on the server it was taken
    // on; the holds recorded in edvora_receipt_hold tell the other servers
    // who works on which number.
    static bool removeAbandonedOnCluster(QSqlDatabase db, const QString &node, int *removed, QString *error);
};

} // namespace edvora
