/*
 * Implements AdminContext, the shared services of the subcommands, and AdminOptions, their
 * argument splitter. fail and usageError write one line to stderr and return the exit codes 1 and
 * 2. openSchoolDatabase checks the database name from the settings, creates the database only when
 * asked to, and opens the connection named edvora-admin. AdminOptions walks the arguments once and
 * stops at the first unknown option or missing value.
 */
#include "AdminCommand.h"

#include "db/ConnectionParams.h"
#include "settings/AppSettings.h"

#include <cstdio>

namespace edvora {

AdminContext::AdminContext(const AppSettings &settings)
    : m_settings(settings), m_out(stdout), m_err(stderr)
{
}

int AdminContext::fail(const QString &message)
{
    // Standard output is flushed first, so progress lines already written appear before the error
    // when both streams go to one terminal.
    m_out.flush();
    m_err << "edvora-admin: " << message << Qt::endl;
    return 1;
}

int AdminContext::usageError(const QString &message)
{
    m_out.flush();
    m_err << "edvora-admin: " << message << " (see edvora-admin help)" << Qt::endl;
    // Exit code 2 marks wrong use, while fail returns 1 for a failed run.
    return 2;
}

void AdminContext::progress(const QString &message)
{
    m_out << message << Qt::endl;
}

QSqlDatabase AdminContext::openSchoolDatabase(Missing missing)
{
    const ConnectionParams params = connectionFromSettings(m_settings);
    QString error;
    // The name is checked before any connection is made, so an invalid name in the settings file
    // never reaches the server.
    if (!isValidDatabaseName(params.database)) {
        fail(QStringLiteral("\"%1\" is not a valid database name (letters, digits and _ only)").arg(params.database));
        return {};
    }
    // Only Missing::Create calls ensureDatabase; the default, Refuse, goes straight to opening.
    if (missing == Missing::Create && !ensureDatabase(params, &error)) {
        fail(QStringLiteral("cannot reach the database server (%1): %2").arg(params.describe(), error));
        return {};
    }
    QSqlDatabase db = openConnection(params, QStringLiteral("edvora-admin"), &error);
    if (db.isOpen())
        return db;
    // A mistyped name must not quietly become a new, empty school.
    if (error.contains(QLatin1String("Unknown database"), Qt::CaseInsensitive))
        fail(QStringLiteral("there is no database \"%1\" (%2); check Connection/Database in %3, "
                            "or run edvora-admin init to create it")
                 .arg(params.database, params.describe(), m_settings.path()));
    else
        fail(QStringLiteral("cannot open the database (%1): %2").arg(params.describe(), error));
    return {};
}

AdminOptions::AdminOptions(const QStringList &args, const QStringList &knownValueOptions,
                           const QStringList &knownFlags)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            m_positional << arg;
            continue;
        }
        // Names are matched exactly after the two dashes, and there is no "--name=value" form:
        // "--xlsx=out" is reported as the unknown option "--xlsx=out".
        const QString name = arg.mid(2);
        if (knownFlags.contains(name)) {
            m_names << name;
            m_values << QString();
        } else if (knownValueOptions.contains(name)) {
            // On a missing value the loop stops; the pairs gathered so far remain, but ok() is
            // false.
            if (i + 1 >= args.size()) {
                m_error = QStringLiteral("the option %1 needs a value").arg(arg);
                return;
            }
            m_names << name;
            m_values << args[++i];
        } else {
            m_error = QStringLiteral("unknown option %1").arg(arg);
            return;
        }
    }
}

// has is true for flags and value options alike.
bool AdminOptions::has(const QString &name) const
{
    return m_names.contains(name);
}

// lastIndexOf makes the last repeat win: "--host a --host b" gives "b". A flag stores an empty
// value, so value() on a given flag returns "" rather than the fallback.
QString AdminOptions::value(const QString &name, const QString &fallback) const
{
    const qsizetype index = m_names.lastIndexOf(name);
    return index < 0 ? fallback : m_values[index];
}

} // namespace edvora
