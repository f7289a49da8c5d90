#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace edvora {

// One database transaction for a save of several statements (a receipt, its
// deletion, a bounced cheque, a transfer certificate, an upgradation step),
// read-committed, rolled back when the object goes without commit(), so
// every early return undoes what was done.
//
// The in-doubt commit. When the connection drops while COMMIT is under way,
// the client cannot tell whether the server committed before the line went:
// reporting "failed" then makes the office enter the same receipt again
// (the student is charged twice). So commit() takes a check from the
// caller: after a lost connection it reopens the connection and asks the
// check whether the save is in the database. The caller knows something the
// save left behind that can only be there if it landed -- the final receipt
// number, a row gone, a status changed:
//
//     SaveTransaction transaction(db);
//     if (!transaction.begin(&error)) ...
//     ... the statements ...
//     const QString number = ...; // decided inside the transaction
//     if (!transaction.commit(&error, [number](QSqlDatabase db, QString *e) {
//             return rowExists(db, "SELECT 1 FROM fee WHERE MR_NO = ?", {number}, e);
//         }))
//         ... report error: the save is not in the database (or, when the
//             check could not be made, it may be; the message says so) ...
//
// commit() returns true when the COMMIT succeeded or the check says the
// save landed; false when it failed or the check says it did not (error has
// the server's message), and false with inDoubt() set when the connection
// could not be reopened to ask.
//
// begin() reopens a connection lost to a server restart or idle timeout
// (its first statement finds out, without a separate check), so a save never
// fails merely because the program sat open overnight.
//
// Conflicts. When the database is a cluster of several servers, each office
// computer may write through a different one; row locks (SELECT ... FOR
// UPDATE) and named locks hold only on the server that took them. Two saves
// touching the same row on two servers both run to their COMMIT, and the
// cluster then refuses the later one as a whole (error 1213, the same a
// deadlock gives on a single server; a save can also be cancelled by the
// cluster half-way, and its next statement fails with it). Nothing of a
// refused save is stored, so it can simply run again: retried() runs a
// whole save a few times while it is refused this way, and reports a clear
// message when it still is.
class SaveTransaction {
public:
    // Whether the save is in the database: true, false, or nothing with
    // error set when that could not be found out.
    using LandedCheck = std::function<std::optional<bool>(QSqlDatabase db, QString *error)>;

    explicit SaveTransaction(QSqlDatabase db) : m_db(std::move(db)) {}
    ~SaveTransaction() { rollback(); }
    SaveTransaction(const SaveTransaction &) = delete;
    SaveTransaction &operator=(const SaveTransaction &) = delete;

    bool begin(QString *error);
    // Without a check, a lost connection at COMMIT is reported as in doubt.
    bool commit(QString *error, const LandedCheck &landed = {});
    void rollback();
    bool isOpen() const { return m_open; }
    // The last commit() lost its connection and the outcome is unknown.
    bool inDoubt() const { return m_inDoubt; }
    // The server refused (and undid) the whole transaction because of a
    // concurrent one: a cluster's write conflict or a deadlock. Known after a
    // failed commit(), or after rollback() of a transaction that failed
    // half-way.
    bool refusedForConflict() const { return m_conflict; }

    static constexpr int MaxAttempts = 10;
    // Runs attempt (which begins and commits the SaveTransaction it is given)
    // up to MaxAttempts times while the server refuses it for a conflict,
    // waiting a little longer before each new try. error gets the last
    // attempt's message, or conflictMessage() when every try was refused.
    using Attempt = std::function<bool(SaveTransaction &transaction, QString *error)>;
    static bool retried(QSqlDatabase db, const Attempt &attempt, QString *error);
    // A short pause before the given new try (1 = first retry), spread at
    // random so that two computers refused together do not meet again.
    static void pauseBeforeRetry(int retry);
    static bool isConflict(const QSqlError &error);
    // How many transactions the server has refused for a conflict in this
    // process so far (for the benchmark and diagnostics).
    static int conflictsSeen();
    static QString conflictMessage(int attempts);

    // A check for the common case: the statement returns a row exactly when
    // the save landed.
    static std::optional<bool> rowExists(QSqlDatabase db, const QString &sql, const QVariantList &values,
                                         QString *error);

    static QString inDoubtMessage(const QString &detail);

private:
    void setOpen(bool open);

    QSqlDatabase m_db;
    bool m_open = false;
    bool m_inDoubt = false;
    bool m_conflict = false;
};

} // namespace edvora
