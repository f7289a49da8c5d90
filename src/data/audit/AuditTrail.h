#pragma once

#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace edvora {

// The kinds of change the audit trail records (the `kind` column).
namespace auditkind {
inline constexpr auto ReceiptDelete = "receipt-delete";
inline constexpr auto ChequeBounce = "cheque-bounce";
inline constexpr auto ReceiptCounter = "receipt-counter";
inline constexpr auto FeeMatrix = "fee-matrix";
inline constexpr auto StudentTerms = "student-terms";
inline constexpr auto UserCreate = "user-create";
inline constexpr auto UserDelete = "user-delete";
inline constexpr auto UserChange = "user-change";
inline constexpr auto PasswordChange = "password-change";
inline constexpr auto TcCheckout = "tc-checkout";
inline constexpr auto Upgradation = "upgradation";
} // namespace auditkind

// One change as the trail records it: what kind, on what (a receipt number,
// a student number, a login id), and the values before and after.
struct AuditEntry {
    QString kind;
    QString subject;
    QJsonObject before;
    QJsonObject after;
    QString note;
};

// Writes the audit trail (edvora_audit). record() inserts one row, with
// bound values, on the caller's connection: called inside the caller's
// transaction it lands or vanishes with the change it records.
//
// Who: the login id of the person logged in to this program (set by the
// login window) and the computer's host name. Work done outside a login (the
// admin tool) is recorded under the database account's name.
class AuditTrail {
public:
    static void setLoginId(const QString &uid);
    static QString loginId();

    static bool record(QSqlDatabase db, const AuditEntry &entry, QString *error);
    // Several rows in one statement (the changes of one batch).
    static bool recordAll(QSqlDatabase db, const QList<AuditEntry> &entries, QString *error);

    // Names who is working on this connection for the database's own
    // triggers (fee matrix, users, receipt counters), again after every
    // reconnect. Screens whose rows those triggers watch call it on opening.
    static bool identify(QSqlDatabase db, QString *error = nullptr);

    // The columns of the first row a bound query returns, as a JSON object
    // (an empty object when there is no row): the "before" of a change.
    static QJsonObject rowAsJson(QSqlDatabase db, const QString &sql, const QVariantList &values, QString *error,
                                 bool *ok = nullptr);
};

} // namespace edvora
