#include "ClassUpgrade.h"

#include "audit/AuditTrail.h"
#include "core/LocaleFormats.h"
#include "db/SaveTransaction.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include <optional>

namespace edvora {

namespace {

QString serverMessage(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// Admission numbers as the database compares them: without regard to case
// or trailing blanks.
QString admissionKey(const QString &admissionNumber)
{
    QString key = admissionNumber;
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key.toCaseFolded();
}

struct ClassRow {
    QString description;
    QVariant upClass; // may be NULL
};

struct Candidate {
    QString admissionNumber;
    QVariant classCode;
};

} // namespace

ClassUpgrade::ClassUpgrade(QSqlDatabase db) : m_db(std::move(db)) {}

QString ClassUpgrade::upgradedEarlierMessage(const Range &range)
{
    if (range.from == range.to)
        return QStringLiteral("Class ") + range.fromCaption + QStringLiteral(" had been upgraded earlier.");
    return QStringLiteral("Classes ") + range.fromCaption + QStringLiteral(" to ") + range.toCaption
           + QStringLiteral(" had been upgraded earlier.");
}

QString ClassUpgrade::yearMark(const QDate &today)
{
    return LocaleFormats::formatDate(today).right(2);
}

QString ClassUpgrade::remarkEntry(const QString &yearMark, const QString &outcome, const QString &classDescription)
{
    return yearMark + outcome + classDescription;
}

bool ClassUpgrade::duplicateAdmissionNumbers(int from, int to, QStringList *duplicates, QString *error) const
{
    duplicates->clear();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "SELECT s.ADMNO, GROUP_CONCAT(s.STUDID ORDER BY s.STUDID SEPARATOR ', ') FROM studmast s "
        "WHERE s.CATCODE <> 0 AND s.ADMNO IN (SELECT r.ADMNO FROM studmast r "
        "WHERE r.CATCODE <> 0 AND r.CLCODE BETWEEN ? AND ?) "
        "GROUP BY s.ADMNO HAVING COUNT(*) > 1 ORDER BY s.ADMNO"));
    query.addBindValue(from);
    query.addBindValue(to);
    if (!query.exec()) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    while (query.next())
        duplicates->append(QStringLiteral("%1: student no. %2").arg(query.value(0).toString(),
                                                                    query.value(1).toString()));
    return true;
}

QString ClassUpgrade::duplicatesMessage(const QStringList &duplicates)
{
    return QStringLiteral("These admission numbers are given to more than one current student:\n%1\n"
                          "Correct them in the student profile before upgrading the classes.")
        .arg(duplicates.join(QLatin1Char('\n')));
}

ClassUpgrade::Result ClassUpgrade::run(const Range &range, const QDate &today, const Progress &progress)
{
    Result result;
    const QString mark = yearMark(today);
    bool isNumber = false;
    const int markNumber = mark.toInt(&isNumber);
    if (!isNumber) {
        result.error = QStringLiteral("'%1' is not a valid integer value").arg(mark);
        return result;
    }

    QStringList duplicates;
    if (!duplicateAdmissionNumbers(range.from, range.to, &duplicates, &result.error))
        return result;
    if (!duplicates.isEmpty()) {
        result.error = duplicatesMessage(duplicates);
        return result;
    }

    QSqlQuery query(m_db);
    query.setForwardOnly(true);

    // Everything the run decides by is read before the first change.
    QHash<int, ClassRow> classes;
    if (!query.exec(QStringLiteral("SELECT CLCODE, DESCR, UPCLASS FROM clmast"))) {
        result.error = serverMessage(query);
        return result;
    }
    while (query.next())
        classes.insert(query.value(0).toInt(), {query.value(1).toString(), query.value(2)});

    QSet<QString> detained;
    if (!query.exec(QStringLiteral("SELECT ADMNO FROM stud_det"))) {
        result.error = serverMessage(query);
        return result;
    }
    while (query.next())
        detained.insert(admissionKey(query.value(0).toString()));

    // The first current student with each admission number.
    QHash<QString, qint64> students;
    if (!query.exec(QStringLiteral("SELECT ADMNO, STUDID FROM studmast WHERE CATCODE <> 0 AND ADMNO IS NOT NULL "
                                   "ORDER BY STUDID"))) {
        result.error = serverMessage(query);
        return result;
    }
    while (query.next()) {
        const QString key = admissionKey(query.value(0).toString());
        if (!students.contains(key))
            students.insert(key, query.value(1).toLongLong());
    }

    query.prepare(QStringLiteral(
        "SELECT AdmNo,Remark,Descr,studmast.clcode,UpGrdYr  FROM studmast INNER JOIN clmast ON "
        "(studmast.clcode=clmast.clcode) WHERE catcode<>0 AND studmast.clcode BETWEEN :frm AND :to and "
        "(UpGrdYr <>:dte or UpGrdYr is NULL)"));
    query.bindValue(QStringLiteral(":frm"), range.from);
    query.bindValue(QStringLiteral(":to"), range.to);
    query.bindValue(QStringLiteral(":dte"), markNumber);
    if (!query.exec()) {
        result.error = serverMessage(query);
        return result;
    }
    QVector<Candidate> candidates;
    while (query.next())
        candidates.append({query.value(0).toString(), query.value(3)});
    query.finish();
    result.candidates = int(candidates.size());

    // One update per student. The year-mark condition keeps a student that
    // another computer upgraded meanwhile from being moved twice.
    QSqlQuery update(m_db);
    update.prepare(QStringLiteral(
        "UPDATE studmast SET CLCODE = ?, "
        "REMARK = IF(REMARK IS NULL, ?, CONCAT(REMARK, CHAR(13), ?)), "
        "UPGRDYR = ?, NOTERMS = IF(NOTERMS = -1, -1, 0) "
        "WHERE STUDID = ? AND CATCODE <> 0 AND (UPGRDYR IS NULL OR UPGRDYR <> ?)"));

    // Students are moved in batches, each batch one transaction with its
    // trail rows, so a run costs few round trips. A stopped run keeps every
    // batch committed before it, and a second run finishes the rest: the year
    // mark tells the two apart. Log lines of a batch are given out once it is
    // committed, so the log never shows a move that did not land.
    constexpr int BatchSize = 50;
    std::optional<SaveTransaction> transaction;
    QList<QPair<QString, int>> batchLines;
    int movedInBatch = 0;
    const auto commitBatch = [&]() -> bool {
        if (transaction && !transaction->commit(&result.error))
            return false;
        transaction.reset();
        result.upgraded += movedInBatch;
        movedInBatch = 0;
        for (const auto &[logLine, number] : std::as_const(batchLines)) {
            if (progress)
                progress(logLine, number, result.candidates);
        }
        batchLines.clear();
        return true;
    };

    int done = 0;
    for (const Candidate &candidate : std::as_const(candidates)) {
        ++done;
        QString line = candidate.admissionNumber;
        const auto student = students.constFind(admissionKey(candidate.admissionNumber));
        if (student == students.constEnd()) {
            batchLines.append({line, done});
            continue;
        }

        QString outcome;
        QVariant newClass = candidate.classCode;
        if (detained.contains(admissionKey(candidate.admissionNumber))) {
            outcome = QStringLiteral(" :- Detained in ");
        } else {
            const auto current = classes.constFind(candidate.classCode.toInt());
            if (current != classes.constEnd()) {
                line += QStringLiteral("..");
                newClass = current->upClass;
                const bool named = !newClass.isNull() && classes.contains(newClass.toInt());
                if (named && newClass.toInt() == 1)
                    outcome = QStringLiteral(" :- Admitted to ");
                else if (named)
                    outcome = QStringLiteral(" :- Promoted to ");
                else
                    outcome = QStringLiteral(" :- Passed out. ");
            }
        }
        const QString description =
            newClass.isNull() ? QString() : classes.value(newClass.toInt()).description;
        const QString entry = remarkEntry(mark, outcome, description);

        if (!transaction) {
            transaction.emplace(m_db);
            if (!transaction->begin(&result.error))
                return result;
        }
        bool read = false;
        const QJsonObject before = AuditTrail::rowAsJson(
            m_db, QStringLiteral("SELECT CLCODE, NOTERMS, UPGRDYR FROM studmast WHERE STUDID = ? FOR UPDATE"),
            {*student}, &result.error, &read);
        if (!read)
            return result;

        update.addBindValue(newClass.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(newClass.toInt()));
        update.addBindValue(entry);
        update.addBindValue(entry);
        update.addBindValue(mark);
        update.addBindValue(*student);
        update.addBindValue(mark);
        if (!update.exec()) {
            result.error = serverMessage(update);
            return result;
        }
        const bool moved = update.numRowsAffected() > 0;
        if (moved) {
            // What the update above wrote, without reading it back.
            const int terms = before.value(QStringLiteral("NOTERMS")).toInt(-2) == -1 ? -1 : 0;
            const QJsonObject after{
                {QStringLiteral("CLCODE"), newClass.isNull() ? QJsonValue() : QJsonValue(newClass.toInt())},
                {QStringLiteral("NOTERMS"), terms},
                {QStringLiteral("UPGRDYR"), mark}};
            const AuditEntry entry{auditkind::Upgradation, QString::number(*student), before, after,
                                   candidate.admissionNumber + outcome + description};
            if (!AuditTrail::record(m_db, entry, &result.error))
                return result;
        }
        if (moved) {
            line = candidate.admissionNumber + QStringLiteral("--done") + line.mid(candidate.admissionNumber.size());
            ++movedInBatch;
        } else {
            line = candidate.admissionNumber; // taken off the roll or upgraded elsewhere meanwhile
        }
        batchLines.append({line, done});
        if (batchLines.size() >= BatchSize && !commitBatch())
            return result;
    }
    if (!commitBatch())
        return result;

    result.ok = true;
    result.message = result.upgraded > 0 ? successMessage() : upgradedEarlierMessage(range);
    return result;
}

} // namespace edvora
