#pragma once

#include <QString>
#include <optional>

namespace edvora {

// One INI settings file, read and written through on every call.
//
// Several screens (and the preferences dialog) hold handles on the same file
// and must see each other's writes at once, so nothing is cached: every read
// loads the file and every write loads, changes one key and saves. Keys and
// sections this program does not know, and comments, are kept. A missing file
// reads as empty and is created by the first write. Saving goes through a
// temporary file so that a crash never leaves half a settings file.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // The value as written in the file, or nothing when the key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString text(const QString &section, const QString &key, const QString &fallback) const;
    // An absent key, or one whose text is not a whole number, gives the fallback.
    int integer(const QString &section, const QString &key, int fallback) const;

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
