/*
 * Runs the database work for marks-entry sheets through the connection m_db. It finds or creates
 * the sheet row for an exam, class, section and subject, then fills the sheet's sheetdet lines
 * from the class's students in one transaction. It also checks or changes the sheet's lock flag
 * and password. create() or find() gives the SHEETID the other methods take. Failures give the
 * driver's error text through an optional pointer, and passwords are kept as PasswordHash hashes,
 * or NULL when empty.
 */
#include "exams/logic/MarkSheets.h"

#include "security/PasswordHash.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

void setError(QString *error, const QSqlQuery &query)
{
    if (error)
        *error = query.lastError().text();
}

} // namespace

std::optional<int> MarkSheets::find(const SheetChoice &choice, QString *error) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "SELECT SHEETID FROM sheet WHERE EXMID = ? AND CLCODE = ? AND SECTION = ? AND SUBID = ?"));
    query.addBindValue(choice.examId);
    query.addBindValue(choice.classCode);
    query.addBindValue(choice.section);
    query.addBindValue(choice.subjectId);
    if (!query.exec()) {
        setError(error, query);
        return std::nullopt;
    }
    // Success with no matching row clears error, so the caller can tell "no sheet" from a failed
    // query.
    if (error)
        error->clear();
    if (!query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

std::optional<int> MarkSheets::create(const SheetChoice &choice, QString *error) const
{
    QSqlQuery query(m_db);
    // The unique key on the four makes a sheet created meanwhile by another
    // computer win; we then take that one.
    query.prepare(QStringLiteral("INSERT IGNORE INTO sheet (CLCODE, EXMID, SUBID, SECTION, locked, passwd)"
                                 " VALUES (?, ?, ?, ?, 0, NULL)"));
    query.addBindValue(choice.classCode);
    query.addBindValue(choice.examId);
    query.addBindValue(choice.subjectId);
    query.addBindValue(choice.section);
    if (!query.exec()) {
        setError(error, query);
        return std::nullopt;
    }
    // The id is read back by the four values rather than from the insert, so it is found whether
    // this call or an earlier one made the row.
    return find(choice, error);
}

MarkSheets::PopulateResult MarkSheets::populate(int sheetId, int classCode, const QString &section, int *lines,
                                                QString *error) const
{
    if (lines)
        *lines = 0;
    QSqlQuery query(m_db);
    if (!m_db.transaction()) {
        if (error)
            *error = m_db.lastError().text();
        return PopulateResult::Failed;
    }
    // Only a query failure sets error. AlreadyPopulated and InvalidSection roll back without a
    // message, and the result tells the caller what happened.
    const auto fail = [&](PopulateResult result) {
        if (result == PopulateResult::Failed)
            setError(error, query);
        m_db.rollback();
        return result;
    };
    // The sheet row is locked while it is filled, so two computers cannot
    // fill it at the same time.
    query.prepare(QStringLiteral("SELECT SHEETID FROM sheet WHERE SHEETID = ? FOR UPDATE"));
    query.addBindValue(sheetId);
    if (!query.exec())
        return fail(PopulateResult::Failed);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM sheetdet WHERE SHEETID = ?"));
    query.addBindValue(sheetId);
    if (!query.exec() || !query.next())
        return fail(PopulateResult::Failed);
    // A sheet that already has lines is left as it is.
    if (query.value(0).toInt() > 0)
        return fail(PopulateResult::AlreadyPopulated);

    // Students whose CATCODE is 0 are left out. The section is compared in upper case on both
    // sides, so "a" and "A" match.
    query.prepare(QStringLiteral("INSERT INTO sheetdet (SHEETID, STUDID, MARKS, ADMNO, RLNO)"
                                 " SELECT ?, STUDID, NULL, ADMNO, ROLLNO FROM studmast"
                                 " WHERE CLCODE = ? AND UPPER(SECTION) = ? AND CATCODE <> 0"
                                 " ORDER BY CLCODE, SECTION, ROLLNO"));
    query.addBindValue(sheetId);
    query.addBindValue(classCode);
    query.addBindValue(section.toUpper());
    if (!query.exec())
        return fail(PopulateResult::Failed);
    const int added = query.numRowsAffected();
    // No students inserted means the class and section have no such students; the rollback leaves
    // the sheet empty.
    if (added <= 0)
        return fail(PopulateResult::InvalidSection);
    if (!m_db.commit()) {
        if (error)
            *error = m_db.lastError().text();
        m_db.rollback();
        return PopulateResult::Failed;
    }
    if (lines)
        *lines = added;
    return PopulateResult::Populated;
}

MarkSheets::EntryResult MarkSheets::checkEntry(int sheetId, const QString &password, QString *error) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT locked, passwd FROM sheet WHERE SHEETID = ?"));
    query.addBindValue(sheetId);
    if (!query.exec()) {
        setError(error, query);
        return EntryResult::Failed;
    }
    if (!query.next())
        return EntryResult::NoSheet;
    // A locked sheet is reported as Locked before the password is looked at.
    if (query.value(0).toLongLong() != 0)
        return EntryResult::Locked;
    return passwordMatches(password, query.value(1)) ? EntryResult::Unlocked : EntryResult::WrongPassword;
}

QString MarkSheets::message(EntryResult result)
{
    switch (result) {
    case EntryResult::Unlocked:
    // Failed gets no text here; its message comes through the error pointer.
    case EntryResult::Failed:
        return {};
    case EntryResult::Locked:
        return QString::fromLatin1(LockedMessage);
    case EntryResult::WrongPassword:
        return QString::fromLatin1(WrongPasswordMessage);
    case EntryResult::NoSheet:
        return QString::fromLatin1(InvalidSheetMessage);
    }
    return {};
}

bool MarkSheets::setPassword(int sheetId, const QString &password, QString *error) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE sheet SET passwd = ? WHERE SHEETID = ?"));
    query.addBindValue(storedPassword(password));
    query.addBindValue(sheetId);
    if (!query.exec()) {
        setError(error, query);
        return false;
    }
    return true;
}

bool MarkSheets::setLocked(int sheetId, bool locked, QString *error) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE sheet SET locked = ? WHERE SHEETID = ?"));
    query.addBindValue(locked ? 1 : 0);
    query.addBindValue(sheetId);
    if (!query.exec()) {
        setError(error, query);
        return false;
    }
    return true;
}

QVariant MarkSheets::storedPassword(const QString &typed)
{
    // An empty password is stored as NULL, which passwordMatches() accepts only with an empty
    // entry.
    if (typed.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    // Text already in hash form is stored unchanged rather than hashed again.
    if (PasswordHash::isHash(typed))
        return typed;
    return PasswordHash::hash(typed);
}

bool MarkSheets::passwordMatches(const QString &typed, const QVariant &stored)
{
    const QString storedText = stored.toString();
    // NULL and an empty stored value both mean no password, so only an empty entry matches.
    if (storedText.isEmpty())
        return typed.isEmpty();
    return PasswordHash::verify(typed, storedText);
}

} // namespace edvora
