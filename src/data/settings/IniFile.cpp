#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

// The system's SimpleIni library is built with the ICU converter; match it.
#define SI_CONVERT_ICU
#include <SimpleIni.h>

namespace edvora {

namespace {

// Loads the file into a fresh parser. Returns false only when the file exists
// but cannot be read or parsed; a missing file is an empty configuration.
bool load(const QString &path, CSimpleIniA &ini, QString *error)
{
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (ini.LoadData(bytes.constData(), size_t(bytes.size())) < 0) {
        if (error)
            *error = QStringLiteral("cannot parse %1").arg(path);
        return false;
    }
    return true;
}

bool save(const QString &path, const CSimpleIniA &ini, QString *error)
{
    std::string data;
    if (ini.Save(data) < 0) {
        if (error)
            *error = QStringLiteral("cannot format %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(data.data(), qint64(data.size())) != qint64(data.size())
        || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    CSimpleIniA ini;
    if (!load(m_path, ini, nullptr))
        return std::nullopt;
    const char *raw = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    if (!raw)
        return std::nullopt;
    return QString::fromUtf8(raw);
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
    const int number = raw->trimmed().toInt(&ok);
    return ok ? number : fallback;
}

bool IniFile::write(const QString &section, const QString &key, const QString &value,
                    QString *error) const
{
    CSimpleIniA ini;
    if (!load(m_path, ini, error))
        return false;
    if (ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                     value.toUtf8().constData()) < 0) {
        if (error)
            *error = QStringLiteral("cannot set %1/%2").arg(section, key);
        return false;
    }
    return save(m_path, ini, error);
}

bool IniFile::remove(const QString &section, const QString &key, QString *error) const
{
    CSimpleIniA ini;
    if (!load(m_path, ini, error))
        return false;
    if (!ini.Delete(section.toUtf8().constData(), key.toUtf8().constData()))
        return true;
    return save(m_path, ini, error);
}

bool WriteIniKey(const QString &fileName, const QString &section, const QString &key,
                 const QString &value)
{
    return IniFile(fileName).write(section, key, value);
}

} // namespace edvora
