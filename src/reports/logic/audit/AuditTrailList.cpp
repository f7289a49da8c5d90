/*
 * Reads the audit trail for the list screen and the admin command. It builds a WHERE clause from
 * only the filter parts that are set and binds their values in the same order. It returns the
 * eight columns of fields() oldest first, with the time turned into fixed-format text.
 */
#include "reports/logic/audit/AuditTrailList.h"

#include "audit/AuditTrail.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {
namespace audittrail {

QStringList fields()
{
    return {QStringLiteral("When"),    QStringLiteral("Login"),  QStringLiteral("Computer"),
            QStringLiteral("Kind"),    QStringLiteral("Subject"), QStringLiteral("Before"),
            QStringLiteral("After"),   QStringLiteral("Note")};
}

QStringList kinds()
{
    using namespace auditkind;
    return {QString::fromLatin1(ReceiptDelete), QString::fromLatin1(ChequeBounce), QString::fromLatin1(ReceiptCounter),
            QString::fromLatin1(FeeMatrix),     QString::fromLatin1(StudentTerms), QString::fromLatin1(UserCreate),
            QString::fromLatin1(UserChange),    QString::fromLatin1(UserDelete),   QString::fromLatin1(PasswordChange),
            QString::fromLatin1(TcCheckout),    QString::fromLatin1(Upgradation)};
}

bool load(QSqlDatabase db, const AuditFilter &filter, RowListData *rows, QString *error)
{
    // Only the conditions asked for are added; every value is bound.
    QStringList where;
    QVariantList values;
    if (filter.from.isValid()) {
        where << QStringLiteral("at_time >= ?");
        // The start is inclusive from midnight of the first day.
        values << filter.from.startOfDay();
    }
    if (filter.to.isValid()) {
        where << QStringLiteral("at_time < ?");
        // The end day is made inclusive by using an exclusive bound at the start of the following
        // day. A `to` of day D gives at_time < midnight of D+1, so every time on D is included.
        values << filter.to.addDays(1).startOfDay();
    }
    // A login made only of spaces counts as no login filter.
    if (!filter.loginId.trimmed().isEmpty()) {
        where << QStringLiteral("login_id = ?");
        values << filter.loginId.trimmed();
    }
    if (!filter.kind.isEmpty()) {
        where << QStringLiteral("kind = ?");
        values << filter.kind;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Only fixed column names go into the text. With no conditions no WHERE is added, and the `?`
    // placeholders are bound in the order they were appended.
    const QString sql = QStringLiteral("SELECT at_time, login_id, computer, kind, subject, before_value, after_value, "
                                       "note FROM edvora_audit%1 ORDER BY id")
                            .arg(where.isEmpty() ? QString()
                                                 : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
    bool ok = query.prepare(sql);
    for (const QVariant &value : std::as_const(values))
        query.addBindValue(value);
    ok = ok && query.exec();
    if (!ok) {
        // The driver's own message is preferred, and the full error text is used when the driver
        // gives none.
        if (error)
            *error = query.lastError().databaseText().trimmed().isEmpty() ? query.lastError().text()
                                                                          : query.lastError().databaseText();
        return false;
    }
    RowListData list(fields(), {});
    while (query.next()) {
        QVariantList row;
        // The 8 must match the count of fields(). Column 0 becomes "yyyy-MM-dd HH:mm:ss" text, so
        // the grid and the sheet get a string rather than a date.
        for (int i = 0; i < 8; ++i)
            row << (i == 0 ? QVariant(query.value(0).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                           : query.value(i));
        list.appendRow(row);
    }
    *rows = std::move(list);
    return true;
}

} // namespace audittrail
} // namespace edvora
