/*
 * Finds report template files and turns them into parsed PageReportTemplate objects. Templates of
 * the school are looked up in a working folder under a cleaned name. Built-in layouts are read
 * from the Qt resource folder ":/templates/builtin". installTemplates copies the shipped
 * ":/templates" files into a folder. Every reader decodes the file as UTF-8 and passes it to
 * PageReportTemplate::parse, along with the name to show in messages.
 */
#include "TemplateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace edvora {

namespace {

const QString kShippedFolder = QStringLiteral(":/templates");
const QString kBuiltinFolder = QStringLiteral(":/templates/builtin");
const QString kSuffix = QStringLiteral(".fr3");

// The name without the ".\" or "./" that the screens write before it; empty
// when what remains is not a plain file name.
QString plainName(const QString &name)
{
    QString rest = name.trimmed();
    // Repeated prefixes are all stripped, so "./.\frxTc.fr3" becomes "frxTc.fr3".
    while (rest.startsWith(QLatin1String(".\\")) || rest.startsWith(QLatin1String("./")))
        rest.remove(0, 2);
    // Refusing separators, "." and ".." keeps the result inside the folder; refusing a colon rules
    // out a drive or a Qt resource path.
    if (rest.isEmpty() || rest == QLatin1String(".") || rest == QLatin1String("..")
        || rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('\\')) || rest.contains(QLatin1Char(':'))
        || rest.contains(QChar(0)))
        return {};
    return rest;
}

QString readText(const QString &path, QString *error, const QString &shownName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The report template \"%1\" cannot be opened: %2").arg(shownName, file.errorString());
        return {};
    }
    // An empty file also returns empty text, so callers tell a failure apart by the error message.
    return QString::fromUtf8(file.readAll());
}

// The folder's entry with this name in any letter case, or empty.
QString entryIgnoringCase(const QDir &dir, const QString &fileName)
{
    // Hidden and system files are listed too, so such a file still counts as present.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString templatePath(const QString &name, const QString &folder, QString *error)
{
    const QString fileName = plainName(name);
    if (fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a report template name: templates are files directly in the "
                                    "working folder.")
                         .arg(name);
        return {};
    }
    const QDir dir(folder);
    // The exact name is tried first, and the whole folder is scanned only when that fails. For
    // "FRXTC.FR3" with "frxTc.fr3" on disk, the path returned uses the folder's spelling.
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QString other = entryIgnoringCase(dir, fileName);
    if (!other.isEmpty())
        return dir.filePath(other);
    if (error)
        *error = QStringLiteral("The report template \"%1\" was not found in the working folder %2.")
                     .arg(fileName, QDir::toNativeSeparators(dir.absolutePath()));
    return {};
}

std::shared_ptr<const PageReportTemplate> loadTemplate(const QString &name, const QString &folder, QString *error)
{
    const QString path = templatePath(name, folder, error);
    if (path.isEmpty())
        return nullptr;
    // Messages name the file as it was found on disk, not as it was asked for.
    const QString shown = QFileInfo(path).fileName();
    // A separate message is kept because an empty template file also reads as empty text.
    QString readError;
    const QString text = readText(path, &readError, shown);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return nullptr;
    }
    return PageReportTemplate::parse(text, shown, error);
}

std::shared_ptr<const PageReportTemplate> builtinTemplate(const QString &name, QString *error)
{
    // The name gets ".fr3" added, so "classlist-general" reads
    // ":/templates/builtin/classlist-general.fr3".
    const QString path = kBuiltinFolder + QLatin1Char('/') + name + kSuffix;
    if (!QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("The program has no built-in report \"%1\".").arg(name);
        return nullptr;
    }
    QString readError;
    const QString text = readText(path, &readError, name);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return nullptr;
    }
    return PageReportTemplate::parse(text, name + kSuffix, error);
}

QStringList shippedTemplateNames()
{
    // QDir::Files lists only files, so the builtin subfolder is left out; names are sorted without
    // regard to letter case.
    return QDir(kShippedFolder).entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool installTemplates(const QString &targetFolder, QStringList *installed, QString *error)
{
    QDir target(targetFolder);
    if (!target.exists()) {
        if (error)
            *error = QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(targetFolder));
        return false;
    }
    for (const QString &name : shippedTemplateNames()) {
        if (!entryIgnoringCase(target, name).isEmpty())
            continue;
        const QString destination = target.filePath(name);
        // The first failed copy ends the loop and returns false; names copied before it stay in
        // *installed.
        if (!QFile::copy(kShippedFolder + QLatin1Char('/') + name, destination)) {
            if (error)
                *error = QStringLiteral("The report template %1 cannot be written.")
                             .arg(QDir::toNativeSeparators(destination));
            return false;
        }
        // Copies out of the program are read-only; the school edits its own.
        QFile::setPermissions(destination, QFile::permissions(destination) | QFile::WriteOwner | QFile::ReadOwner);
        if (installed)
            installed->append(name);
    }
    return true;
}

} // namespace edvora
