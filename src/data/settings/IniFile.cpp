/*
 * Reads an INI file into a list of lines that keep their raw bytes and endings, changes at most
 * one entry, and writes the lines back. load() opens the file and narrows its mode, then parse()
 * splits it into lines, classifies each as a section header, an entry or other text, and rejects
 * damaged text. Document::find() and insertionPoint() locate keys by case-insensitive section and
 * key names, and save() writes the joined bytes through QSaveFile. Every IniFile method loads a
 * fresh Document, so no state lives between calls; a write is always load, change one line, save.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <vector>

namespace edvora {

namespace {

// Read and write for the owner only; save() sets this on every file it writes, and keepOwnerOnly()
// narrows a file it reads to it.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file as lines, each kept with its own bytes and line ending so that a
// save writes back exactly what it read, apart from the one line it changes.
struct Line {
    enum Kind { Other, Section, Entry };
    QByteArray text;   // without the line ending
    QByteArray ending; // "\n", "\r\n" or nothing (last line)
    Kind kind = Other;
    QString name;      // the section's name, or the entry's key
    QString value;     // the entry's value
    // Section lines themselves, and lines above the first header, hold -1, so find() and
    // insertionPoint() never match them to a section.
    int section = -1;  // index of the section line this line belongs to
};

// newline starts as LF and becomes CRLF once any line ends in CRLF; lines added by a write use it,
// so a CRLF file stays CRLF.
struct Document {
    std::vector<Line> lines;
    QByteArray newline = "\n";

    // Index of the last entry of the key in the section, or -1.
    int find(const QString &section, const QString &key) const
    {
        // Scanning from the end makes the last of duplicate keys win: with "k=1" and "k=2" under
        // [s], find("s", "k") gives the second line.
        for (int i = int(lines.size()) - 1; i >= 0; --i) {
            const Line &line = lines[size_t(i)];
            if (line.kind == Line::Entry && line.section >= 0
                && line.name.compare(key, Qt::CaseInsensitive) == 0
                && lines[size_t(line.section)].name.compare(section, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // Where a new key of the section goes: after its last line that is not
    // blank or a comment (-1 when the file has no such section).
    int insertionPoint(const QString &section) const
    {
        int point = -1;
        for (int i = 0; i < int(lines.size()); ++i) {
            const Line &line = lines[size_t(i)];
            // A header belongs to itself, so an empty section still yields the point just after
            // its header.
            const int owner = line.kind == Line::Section ? i : line.section;
            if (owner < 0 || lines[size_t(owner)].name.compare(section, Qt::CaseInsensitive) != 0)
                continue;
            const QByteArray trimmed = line.text.trimmed();
            // Blank and comment lines move the point only if a later entry follows them. For
            // "[db]", "host=x", "", "; note" the point is 2, and a new key lands before the blank
            // line.
            if (line.kind != Line::Other || (!trimmed.isEmpty() && !trimmed.startsWith(';') && !trimmed.startsWith('#')))
                point = i + 1;
        }
        return point;
    }

    QByteArray bytes() const
    {
        QByteArray out;
        // Joining each line's text and ending gives back the bytes read, including a leading BOM,
        // which parse strips only from its copy.
        for (const Line &line : lines)
            out += line.text + line.ending;
        return out;
    }
};

QString lineError(const QString &path, int number, const QString &what)
{
    return QStringLiteral("%1 line %2: %3").arg(path).arg(number).arg(what);
}

bool parse(const QString &path, const QByteArray &bytes, Document *doc, QString *error)
{
    int start = 0;
    int number = 0;
    int currentSection = -1;
    while (start < bytes.size()) {
        ++number;
        // Lines are numbered from 1. A file ending in "\n" yields no empty last line, because the
        // loop stops once start reaches the size; an empty file yields no lines.
        int end = bytes.indexOf('\n', start);
        Line line;
        if (end < 0) {
            line.text = bytes.mid(start);
            end = int(bytes.size());
        } else {
            line.text = bytes.mid(start, end - start);
            line.ending = "\n";
            // Only a CR just before the LF is part of the ending; a CR elsewhere stays in the
            // text, which the check below allows.
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.ending = "\r\n";
                doc->newline = "\r\n";
            }
        }
        start = end + 1;

        QByteArray content = line.text;
        if (number == 1 && content.startsWith("\xEF\xBB\xBF"))
            content.remove(0, 3);
        for (const char c : std::as_const(content)) {
            if (c == '\0') {
                *error = lineError(path, number, QStringLiteral("a NUL byte; the file is damaged"));
                return false;
            }
            if (uchar(c) < 0x20 && c != '\t' && c != '\r') {
                *error = lineError(path, number, QStringLiteral("a control character; the file is damaged"));
                return false;
            }
        }
        // Each line gets its own decoder, so a bad sequence is reported at its own line.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(content);
        if (decoder.hasError()) {
            *error = lineError(path, number, QStringLiteral("text that is not UTF-8; the file is damaged"));
            return false;
        }
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // The name is the text between "[" and the first "]"; anything after the "]" is
            // ignored.
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close < 0) {
                *error = lineError(path, number, QStringLiteral("the section name \"%1\" has no closing \"]\"").arg(trimmed));
                return false;
            }
            line.kind = Line::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
            currentSection = int(doc->lines.size());
        } else if (!trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#'))
                   && trimmed.contains(QLatin1Char('='))) {
            line.kind = Line::Entry;
            // The key is the text before the first "=" and the value is all after it, so "a = b=c"
            // gives key "a" and value "b=c".
            line.name = trimmed.section(QLatin1Char('='), 0, 0).trimmed();
            line.value = trimmed.section(QLatin1Char('='), 1).trimmed();
        }
        line.section = line.kind == Line::Section ? -1 : currentSection;
        doc->lines.push_back(std::move(line));
    }
    return true;
}

void keepOwnerOnly(const QString &path)
{
    // Best effort on reading (the file may belong to someone else); a write
    // checks the mode of what it saved.
    const QFileDevice::Permissions allowed = OwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser;
    // Any bit outside owner read and write, such as group or other read or any execute bit,
    // narrows the mode to exactly owner read and write. A failed narrowing is ignored.
    if (QFile::permissions(path) & ~allowed)
        QFile::setPermissions(path, OwnerOnly);
}

// A missing file is an empty document.
bool load(const QString &path, Document *doc, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // The mode is narrowed only after the file opened for reading.
    keepOwnerOnly(path);
    return parse(path, file.readAll(), doc, error);
}

bool save(const QString &path, const Document &doc, QString *error)
{
    const QByteArray data = doc.bytes();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit(). If any step fails, commit()
    // is not reached and the file at path keeps its old contents. The mode is set before the data
    // goes in.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(OwnerOnly)
        || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// error may be null; the result is always false, so callers can return it directly.
bool setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::check() const
{
    Document doc;
    QString error;
    // The whole file is parsed on each call; a missing file gives an empty string.
    return load(m_path, &doc, &error) ? QString() : error;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    Document doc;
    QString error;
    // A damaged or unreadable file reads the same as an absent key.
    if (!load(m_path, &doc, &error))
        return std::nullopt;
    const int index = doc.find(section, key);
    if (index < 0)
        return std::nullopt;
    return doc.lines[size_t(index)].value;
}

QString IniFile::text(const QString &section, const QString &key, const QString &fallback) const
{
    return value(section, key).value_or(fallback);
}

int IniFile::integer(const QString &section, const QString &key, int fallback) const
{
    const std::optional<QString> raw = value(section, key);
    if (!raw)
        return fallback;
    bool ok = false;
    // Leading and trailing spaces are allowed, but "12abc", "" or a number beyond the int range
    // give the fallback.
    const int number = raw->trimmed().toInt(&ok);
    return ok ? number : fallback;
}

bool IniFile::write(const QString &section, const QString &key, const QString &value,
                    QString *error) const
{
    // The value is checked before the file is read. The key and section are not checked.
    for (const QChar c : value) {
        if (c == QChar(0) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return setError(error, QStringLiteral("the value for %1/%2 holds a line break or NUL character, "
                                                  "which a settings file cannot keep").arg(section, key));
    }
    Document doc;
    QString loadError;
    if (!load(m_path, &doc, &loadError))
        return setError(error, loadError);

    // Used only for a new entry; an existing line is rebuilt from the key as the file spells it.
    const QByteArray text = (key + QLatin1Char('=') + value).toUtf8();
    const int existing = doc.find(section, key);
    if (existing >= 0) {
        Line &line = doc.lines[size_t(existing)];
        // An unchanged value returns without saving, so the file is not rewritten.
        if (line.value == value)
            return true;
        // The key keeps the spelling the file had.
        line.text = (line.name + QLatin1Char('=') + value).toUtf8();
        line.value = value;
    } else {
        Line entry;
        entry.text = text;
        entry.ending = doc.newline;
        entry.kind = Line::Entry;
        entry.name = key;
        entry.value = value;
        const int point = doc.insertionPoint(section);
        // A section the file lacks is added at the end, as a header followed by the entry.
        if (point < 0) {
            Line header;
            header.text = (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8();
            header.ending = doc.newline;
            header.kind = Line::Section;
            header.name = section;
            doc.lines.push_back(header);
            doc.lines.push_back(entry);
        } else {
            doc.lines.insert(doc.lines.begin() + point, entry);
        }
        // Only the last line may go without an ending.
        for (size_t i = 0; i + 1 < doc.lines.size(); ++i) {
            if (doc.lines[i].ending.isEmpty())
                doc.lines[i].ending = doc.newline;
        }
    }
    QString saveError;
    if (!save(m_path, doc, &saveError))
        return setError(error, saveError);
    return true;
}

bool IniFile::remove(const QString &section, const QString &key, QString *error) const
{
    Document doc;
    QString loadError;
    if (!load(m_path, &doc, &loadError))
        return setError(error, loadError);
    const int existing = doc.find(section, key);
    // An absent key leaves the file untouched and counts as success.
    if (existing < 0)
        return true;
    // Only the last duplicate goes, so an earlier "k=" in the same section then becomes the one
    // that counts.
    doc.lines.erase(doc.lines.begin() + existing);
    QString saveError;
    if (!save(m_path, doc, &saveError))
        return setError(error, saveError);
    return true;
}

bool WriteIniKey(const QString &fileName, const QString &section, const QString &key,
                 const QString &value)
{
    // The error text is dropped; the caller sees only true or false.
    return IniFile(fileName).write(section, key, value);
}

} // namespace edvora
