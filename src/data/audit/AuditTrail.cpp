/*
 * Records who changed what into the edvora_audit table and hands the same identity to the database
 * session for its triggers. The login id is one process-wide static shared by setLoginId(),
 * recordAll() and identify(), so it must be set before changes are recorded if they are to be
 * credited to a login. record() is recordAll() with one entry, and rowAsJson() reads a row to
 * serve as an entry's before value.
 */
#include "audit/AuditTrail.h"

#include "db/SessionKeeper.h"
#include "db/StatementCache.h"

#include <QSysInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

namespace {

QString &currentLogin()
{
    static QString uid;
    return uid;
}

QString serverText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    // The server's own text is preferred; the driver's combined text is the fallback when the
    // server gave none.
    return text.isEmpty() ? error.text().trimmed() : text;
}

QVariant jsonText(const QJsonObject &values)
{
    // An empty object binds as a null string, so the column holds NULL rather than {}.
    if (values.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

} // namespace

void AuditTrail::setLoginId(const QString &uid) { currentLogin() = uid.trimmed(); }

QString AuditTrail::loginId() { return currentLogin(); }

bool AuditTrail::record(QSqlDatabase db, const AuditEntry &entry, QString *error)
{
    return recordAll(db, {entry}, error);
}

bool AuditTrail::recordAll(QSqlDatabase db, const QList<AuditEntry> &entries, QString *error)
{
    if (entries.isEmpty())
        return true;
    // Without a login, the database account stands for who made the change.
    const QString row = QStringLiteral("(NOW(), COALESCE(NULLIF(?, ''), SUBSTRING_INDEX(USER(), '@', 1)), ?, ?, ?, ?, ?, ?)");
    QStringList rows;
    rows.reserve(entries.size());
    QVariantList values;
    values.reserve(entries.size() * 7);
    const QString computer = QSysInfo::machineHostName().left(64);
    for (const AuditEntry &entry : entries) {
        rows << row;
        // Values are appended in placeholder order, so three entries bind 21 values to three row
        // groups. Subject, computer and note are cut to 60, 64 and 255 characters, and an empty
        // note binds as NULL.
        values << currentLogin() << computer << entry.kind << entry.subject.left(60) << jsonText(entry.before)
               << jsonText(entry.after)
               << (entry.note.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(entry.note.left(255)));
    }
    CachedStatement insert(db, QStringLiteral("INSERT INTO edvora_audit (at_time, login_id, computer, kind, subject, "
                                              "before_value, after_value, note) VALUES ")
                                   + rows.join(QStringLiteral(", ")));
    return insert.exec(values, error);
}

bool AuditTrail::identify(QSqlDatabase db, QString *error)
{
    const auto setVariables = [](QSqlDatabase connection, QString *stepError) {
        QSqlQuery query(connection);
        const QString uid = currentLogin();
        const bool ok = query.prepare(QStringLiteral("SET @edvora_audit_login = ?, @edvora_audit_computer = ?"));
        query.addBindValue(uid.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(uid));
        query.addBindValue(QSysInfo::machineHostName().left(64));
        if (!ok || !query.exec()) {
            if (stepError)
                *stepError = serverText(query.lastError());
            return false;
        }
        return true;
    };
    // The step is registered before the first run and with no error pointer, so it is set up for
    // later reconnects even when this immediate attempt fails.
    SessionKeeper::setSessionStep(db.connectionName(), QStringLiteral("audit-identity"),
                                  [setVariables](QSqlDatabase connection) { return setVariables(connection, nullptr); });
    return setVariables(db, error);
}

QJsonObject AuditTrail::rowAsJson(QSqlDatabase db, const QString &sql, const QVariantList &values, QString *error,
                                  bool *ok)
{
    QJsonObject row;
    CachedStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    const bool done = statement.exec(values, error);
    // Only the first row is read. A failed query and a query with no row both give an empty
    // object; *ok tells them apart.
    if (done && query.next()) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), QJsonValue::fromVariant(query.value(i)));
    }
    if (ok)
        *ok = done;
    return row;
}

} // namespace edvora
