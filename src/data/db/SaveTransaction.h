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
};

} // namespace edvora
