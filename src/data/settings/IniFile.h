#pragma once

#include <QString>
#include <optional>

namespace edvora {

// One INI settings file, read and written through on every call.
//
// Several screens (and the preferences dialog) hold handles on the same file
// and must see each other's writes at once, so nothing is cached: every read
// loads the file and every write loads, changes one key and saves.
//
// The file belongs to the school's IT person as much as to the program: a
// write replaces (or adds, or removes) exactly one "key=value" line and
// keeps every other byte as it was -- comments, blank lines, lines without
// "=", keys and sections the program does not know, duplicate keys, the
// file's line endings. Sections and keys are matched without regard to
// case; of a key written twice in a section, the last one counts (and is the
// one a write changes).
//
// A file that cannot be parsed (text that is not UTF-8, a NUL byte or other
// control characters, a "[section" without its "]") is never guessed at:
// check() names the file and the line, reads of it give nothing and writes
// to it are refused, so a damaged file can never send the program to another
// database or be overwritten with defaults. A missing file reads as empty
// and is created by the first write. Saving goes through a temporary file so
// that a crash never leaves half a settings file.
//
// The file may hold the database password, so it is kept readable by its
// owner only: its mode is narrowed whenever it is read or written.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // Empty when the file is missing or parses; otherwise
    // "<path> line N: <what is wrong>" (or why it cannot be read).
    QString check() const;

    // The value as written in the file, or nothing when the key is absent
    // (or the file is damaged).
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString text(const QString &section, const QString &key, const QString &fallback) const;
    // An absent key, or one whose text is not a whole number, gives the fallback.
    int integer(const QString &section, const QString &key, int fallback) const;

    // Values are single lines: a NUL, CR or LF in a value is refused.
    bool write(const QString &section, const QString &key, const QString &value,
               QString *error = nullptr) const;
    bool remove(const QString &section, const QString &key, QString *error = nullptr) const;

private:
    QString m_path;
};

// Writes one key into the named settings file at once; the file is created
// when missing. Used where a screen writes a single preference.
bool WriteIniKey(const QString &fileName, const QString &section, const QString &key,
                 const QString &value);

} // namespace edvora
