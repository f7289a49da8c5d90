/*
 * Reads the audit trail back from the edvora_audit table as AuditRow values in id order, either
 * all rows or only one kind, so tests can check who changed what and the JSON before and after.
 */
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVector>

// The rows of the audit trail a test looks at, oldest first.
struct AuditRow {
    QString loginId;
    QString computer;
    QString kind;
    QString subject;
    QJsonObject before;
    QJsonObject after;
    QString note;
};

// An empty kind leaves the %1 slot blank and returns every row. Otherwise the kind is bound to the
// placeholder, not written into the SQL text. A failed exec only logs a warning, and the vector
// stays empty.
inline QVector<AuditRow> auditRows(QSqlDatabase db, const QString &kind = {})
{
    QVector<AuditRow> rows;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT login_id, computer, kind, subject, before_value, after_value, note "
                                 "FROM edvora_audit %1 ORDER BY id")
                      .arg(kind.isEmpty() ? QString() : QStringLiteral("WHERE kind = ?")));
    if (!kind.isEmpty())
        query.addBindValue(kind);
    if (!query.exec())
        qWarning("audit rows: %s", qPrintable(query.lastError().text()));
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                     query.value(3).toString(), QJsonDocument::fromJson(query.value(4).toByteArray()).object(),
                     QJsonDocument::fromJson(query.value(5).toByteArray()).object(), query.value(6).toString()});
    return rows;
}
