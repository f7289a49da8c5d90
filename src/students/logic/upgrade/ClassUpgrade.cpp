/*
 * Moves the current students of a range of classes to each class's UPCLASS, adding a remark entry
 * and an audit row for every student moved. run() first makes sure the year mark is a number and
 * that no admission number belongs to two current students. Before any change it reads the
 * classes, the detained admission numbers and the first current student for each number, and then
 * plans one move per candidate, handing them to moveBatch fifty at a time. moveBatch locks and
 * re-checks the rows and updates them in one statement with their trail, each batch in its own
 * transaction. The year mark written to UPGRDYR makes a second run skip every student already
 * moved.
 */
#include "ClassUpgrade.h"

#include "audit/AuditTrail.h"
#include "core/LocaleFormats.h"
#include "db/SaveTransaction.h"
#include "db/StatementCache.h"

#include <QHash>
#include <QJsonObject>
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
    // Only trailing blanks are dropped, and leading ones stay: "Ab12  " and "AB12" both give
    // "ab12".
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key.toCaseFolded();
}

struct ClassRow {
    QString description;
    // NULL when the class has no next class.
    QVariant upClass; // may be NULL
};

struct Candidate {
    QString admissionNumber;
    QVariant classCode;
};

// "?, ?, ?" for n values.
QString placeholders(qsizetype n)
{
    QString text;
    text.reserve(n * 3);
    // Callers only ask for n of at least 1: moveBatch returns before when it has no ids and builds
    // the update only when there are moves.
    for (qsizetype i = 0; i < n; ++i)
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return text;
}

} // namespace

bool ClassUpgrade::moveBatch(const QVector<PlannedMove> &batch, const QString &mark, BatchOutcome *outcome,
                             QString *error) const
{
    QVariantList ids;
    for (const PlannedMove &move : batch) {
        // Entries with a negative studId matched no student; they are still logged by run but are
        // never read or moved.
        if (move.studId >= 0)
            ids << move.studId;
    }
    if (ids.isEmpty())
        return true;

    SaveTransaction transaction(m_db);
    if (!transaction.begin(error))
        return false;

    // The rows as they are now, locked until the commit: a student another
    // computer upgraded or took off the roll meanwhile is left alone.
    struct Before {
        QJsonObject values;
        bool movable = false;
    };
    QHash<qint64, Before> before;
    {
        // The fifth column is 1 only for a current student not yet stamped with this mark; the
        // mark is bound before the ids. Students not returned at all get a default Before whose
        // movable is false.
        CachedStatement rows(m_db, QStringLiteral("SELECT STUDID, CLCODE, NOTERMS, UPGRDYR, "
                                                  "CATCODE <> 0 AND (UPGRDYR IS NULL OR UPGRDYR <> ?) "
                                                  "FROM studmast WHERE STUDID IN (%1) FOR UPDATE")
                                       .arg(placeholders(ids.size())));
        if (!rows.exec(QVariantList{mark} + ids, error))
            return false;
        QSqlQuery &query = rows.query();
        while (query.next()) {
            before.insert(query.value(0).toLongLong(),
                          {QJsonObject{{QStringLiteral("CLCODE"), QJsonValue::fromVariant(query.value(1))},
                                       {QStringLiteral("NOTERMS"), QJsonValue::fromVariant(query.value(2))},
                                       {QStringLiteral("UPGRDYR"), QJsonValue::fromVariant(query.value(3))}},
                           query.value(4).toInt() == 1});
        }
    }

    // The moves, one statement for the batch: each student's new class and
    // remark entry chosen by his number. (A single-table update by key: no
    // temporary table on the server, whose files live in a shared folder.)
    QString classes;
    QString entries;
    QVariantList classValues;
    QVariantList entryValues;
    QVariantList movedIds;
    QList<AuditEntry> trail;
    for (const PlannedMove &move : batch) {
        // Rows that changed since run read them, such as another computer's upgrade or a student
        // taken off the roll, are passed over here.
        if (move.studId < 0 || !before.value(move.studId).movable)
            continue;
        const QString entry = remarkEntry(mark, move.outcome, move.description);
        classes += QStringLiteral(" WHEN ? THEN ?");
        classValues << move.studId << move.newClass;
        entries += QStringLiteral(" WHEN ? THEN ?");
        entryValues << move.studId << entry;
        movedIds << move.studId;
        // What the update writes, without reading it back.
        const int terms = before.value(move.studId).values.value(QStringLiteral("NOTERMS")).toInt(-2) == -1 ? -1 : 0;
        const QJsonObject after{
            {QStringLiteral("CLCODE"), move.newClass.isNull() ? QJsonValue() : QJsonValue(move.newClass.toInt())},
            {QStringLiteral("NOTERMS"), terms},
            {QStringLiteral("UPGRDYR"), mark}};
        trail.append({auditkind::Upgradation, QString::number(move.studId), before.value(move.studId).values, after,
                      move.admissionNumber + move.outcome + move.description});
        // Lines are keyed by the candidate's position in the run; ".." is added when the student's
        // class was found in clmast. run logs the bare admission number for entries with no line
        // here.
        outcome->lines.insert(move.done, move.admissionNumber + QStringLiteral("--done")
                                             + (move.dots ? QStringLiteral("..") : QString()));
    }
    if (!trail.isEmpty()) {
        // The remark entry follows the remarks after a carriage return, or
        // starts them (CONCAT_WS passes over a NULL remark).
        CachedStatement update(m_db, QStringLiteral("UPDATE studmast SET CLCODE = CASE STUDID%1 END, "
                                                    "REMARK = CONCAT_WS(CHAR(13), REMARK, CASE STUDID%2 END), "
                                                    "UPGRDYR = ?, NOTERMS = IF(NOTERMS = -1, -1, 0) "
                                                    "WHERE STUDID IN (%3) AND CATCODE <> 0 "
                                                    "AND (UPGRDYR IS NULL OR UPGRDYR <> ?)")
                                         .arg(classes, entries, placeholders(movedIds.size())));
        // The bind order must follow the text: class pairs, entry pairs, the mark for UPGRDYR, the
        // ids, then the mark again for the WHERE.
        if (!update.exec(classValues + entryValues + QVariantList{mark} + movedIds + QVariantList{mark}, error))
            return false;
        // A count that differs from the planned moves fails the batch before any trail row is
        // written.
        if (update.query().numRowsAffected() != trail.size()) {
            *error = QStringLiteral("The upgradation moved %1 students where %2 were to move; nothing of this "
                                    "batch was kept. Run it again.")
                         .arg(update.query().numRowsAffected())
                         .arg(trail.size());
            return false;
        }
        if (!AuditTrail::recordAll(m_db, trail, error))
            return false;
    }
    if (!transaction.commit(error))
        return false;
    // moved is only set after a successful commit, so a failed batch counts nothing.
    outcome->moved = int(trail.size());
    return true;
}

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
    // The last two characters of the date as LocaleFormats writes it; run refuses a mark that is
    // not an integer.
    return LocaleFormats::formatDate(today).right(2);
}

QString ClassUpgrade::remarkEntry(const QString &yearMark, const QString &outcome, const QString &classDescription)
{
    // For example "24", " :- Promoted to " and "STD V" give "24 :- Promoted to STD V".
    return yearMark + outcome + classDescription;
}

bool ClassUpgrade::duplicateAdmissionNumbers(int from, int to, QStringList *duplicates, QString *error) const
{
    duplicates->clear();
    QSqlQuery query(m_db);
    // The numbers come from current students in the range, but the count takes in every current
    // student, so a twin in another class is reported too. Each line reads like "A12: student no.
    // 7, 40".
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
    // This stops before anything is read, because the map built below keeps only one student per
    // admission number.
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
    // Keys are normalised the same way as the candidates' numbers, so a detained number matches
    // regardless of case or trailing blanks.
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
        // Students are read in STUDID order, so the lowest-numbered current student keeps the
        // number.
        if (!students.contains(key))
            students.insert(key, query.value(1).toLongLong());
    }

    // The INNER JOIN leaves out students whose class is missing from clmast; the :dte condition
    // leaves out those already stamped with this mark.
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
    // Releases the result set before moveBatch runs its statements on the same connection.
    query.finish();
    result.candidates = int(candidates.size());

    // Students are moved in batches, each batch one transaction of a few
    // set-wise statements: their rows read and locked, the moves, their
    // trail rows. A stopped run keeps every batch committed before it, and a
    // second run finishes the rest: the year mark tells the two apart. Log
    // lines of a batch are given out once it is committed, so the log never
    // shows a move that did not land.
    constexpr int BatchSize = 50;
    QVector<PlannedMove> batch;
    QSet<qint64> seen;
    // Progress is reported only after moveBatch returns, once per candidate with its position and
    // the total. A failure leaves result.error set, and run returns without ok.
    const auto writeBatch = [&]() -> bool {
        BatchOutcome outcome;
        if (!moveBatch(batch, mark, &outcome, &result.error))
            return false;
        result.upgraded += outcome.moved;
        for (const PlannedMove &move : std::as_const(batch)) {
            if (progress)
                progress(outcome.lines.value(move.done, move.admissionNumber), move.done, result.candidates);
        }
        batch.clear();
        return true;
    };

    int done = 0;
    for (const Candidate &candidate : std::as_const(candidates)) {
        ++done;
        PlannedMove move;
        move.admissionNumber = candidate.admissionNumber;
        move.done = done;
        const auto student = students.constFind(admissionKey(candidate.admissionNumber));
        // A second candidate that resolves to an already-planned student keeps an unset studId and
        // is only logged.
        if (student != students.constEnd() && !seen.contains(*student)) {
            seen.insert(*student);
            move.studId = *student;
            // The new class starts as the current one, so a detained student keeps the class and
            // gets its description after " :- Detained in ".
            QVariant newClass = candidate.classCode;
            if (detained.contains(admissionKey(candidate.admissionNumber))) {
                move.outcome = QStringLiteral(" :- Detained in ");
            } else {
                // A class missing from clmast leaves the outcome empty and the class unchanged.
                const auto current = classes.constFind(candidate.classCode.toInt());
                if (current != classes.constEnd()) {
                    move.dots = true;
                    newClass = current->upClass;
                    const bool named = !newClass.isNull() && classes.contains(newClass.toInt());
                    // An UPCLASS of 1 reads "Admitted to". A NULL UPCLASS, or one naming no class
                    // row, reads "Passed out.", and a non-NULL one is still written as the new
                    // class with an empty description.
                    if (named && newClass.toInt() == 1)
                        move.outcome = QStringLiteral(" :- Admitted to ");
                    else if (named)
                        move.outcome = QStringLiteral(" :- Promoted to ");
                    else
                        move.outcome = QStringLiteral(" :- Passed out. ");
                }
            }
            // NULL is kept as a typed integer NULL, so the update's CASE binds a NULL class.
            move.newClass = newClass.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(newClass.toInt());
            move.description = newClass.isNull() ? QString() : classes.value(newClass.toInt()).description;
        }
        batch.append(move);
        // Batches are written every 50 candidates; if one fails, the run stops and the batches
        // committed before it stay.
        if (batch.size() >= BatchSize && !writeBatch())
            return result;
    }
    if (!batch.isEmpty() && !writeBatch())
        return result;

    result.ok = true;
    // When nothing was moved, every candidate had already been handled, or none was movable, and
    // the range is reported as upgraded earlier.
    result.message = result.upgraded > 0 ? successMessage() : upgradedEarlierMessage(range);
    return result;
}

} // namespace edvora
