#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <vector>

namespace edvora {

class AppSettings;

// What every subcommand of edvora-admin gets: the settings file of the
// working folder, output streams and a way to reach the school's database.
class AdminContext {
public:
    explicit AdminContext(const AppSettings &settings);

    const AppSettings &settings() const { return m_settings; }
    QTextStream &out() { return m_out; }

    // One clear line on stderr; returns the exit code to hand back.
    int fail(const QString &message);
    int usageError(const QString &message);
    void progress(const QString &message);

    // Opens the database the settings file names; reports and returns an
    // invalid database on failure. Only init creates a missing database;
    // every other command refuses one it does not find.
    enum class Missing { Refuse, Create };
    QSqlDatabase openSchoolDatabase(Missing missing = Missing::Refuse);

private:
    const AppSettings &m_settings;
    QTextStream m_out;
    QTextStream m_err;
};

class AdminCommand {
public:
    virtual ~AdminCommand() = default;
    virtual QString name() const = 0;
    virtual QString usage() const = 0;   // arguments after the name, e.g. "start|stop|status [--dir DIR]"
    virtual QString summary() const = 0; // one line for the help text
    virtual int run(const QStringList &args, AdminContext &context) = 0;
};

// Every subcommand, in the order the help text lists them. New headless
// tasks (exports, reprints) add themselves here.
std::vector<std::unique_ptr<AdminCommand>> allAdminCommands();

// Small helper for "--name value" options of the subcommands.
class AdminOptions {
public:
    // Splits args into positional words and --name value pairs; knownValueOptions
    // are the options that take a value, knownFlags those that don't.
    AdminOptions(const QStringList &args, const QStringList &knownValueOptions,
                 const QStringList &knownFlags = {});
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    const QStringList &positional() const { return m_positional; }
    bool has(const QString &name) const;
    QString value(const QString &name, const QString &fallback = {}) const;

private:
    QStringList m_positional;
    QStringList m_names;
    QStringList m_values;
    QString m_error;
};

} // namespace edvora
