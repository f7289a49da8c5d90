#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace edvora {

// What a marks-entry sheet is for: one examination, class, section and
// subject. There is never a second sheet for the same four.
struct SheetChoice {
    int examId = 0;
    int classCode = 0;
    QString section; // upper case
    int subjectId = 0;
};

// The office's work on marks-entry sheets: finding or creating the sheet of
// a choice, filling it with the roll of a class and section, and the lock
// and password that decide whether a teacher may type marks on it.
//
// Sheet passwords are kept as salted slow hashes (PasswordHash); the text a
// teacher types is only ever compared with the stored hash.
class MarkSheets {
public:
    explicit MarkSheets(QSqlDatabase db) : m_db(std::move(db)) {}

    static constexpr char AlreadyPopulated[] = "Already populated ";
    static constexpr char InvalidSection[] = "Invalid Section";
    static constexpr char Populated[] = "Successfully populated";
    static constexpr char LockedMessage[] = "This sheet locked by administrator";
    static constexpr char WrongPasswordMessage[] = "Incorrect passowrd for marks entry";
    static constexpr char InvalidSheetMessage[] = "Invalid sheet id";

    // The sheet of a choice, if it exists; nothing (and *error) on failure.
    std::optional<int> find(const SheetChoice &choice, QString *error = nullptr) const;
    // Creates the sheet of a choice, open and without a password, and returns
    // its number; when another computer created it meanwhile, that one.
    std::optional<int> create(const SheetChoice &choice, QString *error = nullptr) const;

    enum class PopulateResult { Populated, AlreadyPopulated, InvalidSection, Failed };
    // Adds a line for each student on the roll of the class and section (in
    // roll order, students whose category is 0 left out), copying admission
    // and roll numbers; marks stay empty. All lines or none.
    PopulateResult populate(int sheetId, int classCode, const QString &section, int *lines = nullptr,
                            QString *error = nullptr) const;

    enum class EntryResult { Unlocked, Locked, WrongPassword, NoSheet, Failed };
    // May marks be typed on the sheet with this password? A locked sheet
    // never opens; a sheet without a password opens with an empty one.
    EntryResult checkEntry(int sheetId, const QString &password, QString *error = nullptr) const;
    static QString message(EntryResult result);

    // Stores a new password for the sheet (empty: no password).
    bool setPassword(int sheetId, const QString &password, QString *error = nullptr) const;
    bool setLocked(int sheetId, bool locked, QString *error = nullptr) const;

    // The stored form of a password typed for a sheet: its hash, or null for
    // an empty one. A value that already is a stored form is kept.
    static QVariant storedPassword(const QString &typed);
    // Compares a typed password with a stored form.
    static bool passwordMatches(const QString &typed, const QVariant &stored);

private:
    mutable QSqlDatabase m_db;
};

} // namespace edvora
