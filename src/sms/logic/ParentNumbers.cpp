/*
 * Runs the two class queries behind messages to parents. batches reads a class's trimmed parent
 * numbers in one ordered query and packs them into comma-joined lines. classCode looks a class
 * code up by its caption. Both report failures through fail, using the server's own text when it
 * has any.
 */
#include "ParentNumbers.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString serverText(const QSqlQuery &query)
{
    const QString text = query.lastError().databaseText().trimmed();
    // Falls back to Qt's combined error text when the driver gives no database text.
    return text.isEmpty() ? query.lastError().text().trimmed() : text;
}

} // namespace

bool ParentNumbers::batches(QSqlDatabase db, const QVariant &classCode, QStringList *lines, QString *error)
{
    lines->clear();
    // A code that is only spaces is treated like no code.
    if (classCode.isNull() || classCode.toString().trimmed().isEmpty())
        return fail(error, QString::fromLatin1(NoClassMessage));

    // One ordered read cut into batches here: batches read one by one with
    // LIMIT but no order may repeat a number and skip another. A blank
    // number is no number.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT TRIM(M_PHONE) FROM studmast "
                                      "WHERE CATCODE <> 0 AND M_PHONE IS NOT NULL AND TRIM(M_PHONE) <> '' "
                                      "AND CLCODE = ? ORDER BY STUDID")))
        return fail(error, serverText(query));
    query.addBindValue(classCode);
    if (!query.exec())
        return fail(error, serverText(query));

    QStringList batch;
    while (query.next()) {
        batch << query.value(0).toString();
        // With BatchSize 80, 170 numbers give lines of 80, 80 and 10 numbers.
        if (batch.size() == BatchSize) {
            *lines << batch.join(QLatin1Char(','));
            batch.clear();
        }
    }
    // The last, partial batch is flushed here. With exactly 160 numbers nothing is left, so no
    // empty line is added.
    if (!batch.isEmpty())
        *lines << batch.join(QLatin1Char(','));
    return true;
}

bool ParentNumbers::classCode(QSqlDatabase db, const QString &caption, QVariant *code, QString *error)
{
    QSqlQuery query(db);
    // Several classes with the same caption resolve to the lowest code, because of the ORDER BY.
    query.prepare(QStringLiteral("SELECT CLCODE FROM clmast WHERE CLCAPTION = ? ORDER BY CLCODE"));
    query.addBindValue(caption.trimmed());
    if (!query.exec())
        return fail(error, serverText(query));
    // The caption is trimmed the same way in the query and in the not-found message.
    if (!query.next())
        return fail(error, QStringLiteral("There is no class \"%1\".").arg(caption.trimmed()));
    *code = query.value(0);
    return true;
}

} // namespace edvora
