/*
 * Holds the init and seed-demo commands and the helper that prepares the working folder for the
 * demo. Init opens the database, creating it when missing, reads the installed schema version,
 * runs the installer and reports whether the version changed. Seed-demo needs the current schema
 * and refuses a database that already holds students. It loads the demo scripts and writes the
 * working-folder settings inside one transaction, and rolls back when either part fails.
 */
#include "AdminCommand.h"
#include "Commands.h"
#include "DemoPreferences.h"
#include "core/Clock.h"

#include "db/SchemaInstaller.h"
#include "settings/AppSettings.h"

#include <QFile>
#include <QFileInfo>

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

class InitCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("init"); }
    QString usage() const override { return {}; }
    QString summary() const override
    {
        return QStringLiteral("create the school's database if missing and install or upgrade its schema");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        if (!args.isEmpty())
            return context.usageError(QStringLiteral("init takes no arguments"));
        // Missing::Create lets init make a database that does not exist yet; the other commands
        // here open it without this.
        QSqlDatabase db = context.openSchoolDatabase(AdminContext::Missing::Create);
        if (!db.isOpen())
            return 1;
        const SchemaInstaller installer(db);
        QString error;
        // A negative version means failure, with the error set. The value is kept so the final
        // message can tell a current database from an upgraded one.
        const int before = installer.installedVersion(&error);
        if (before < 0)
            return context.fail(error);
        if (!installer.install(&error, [&](const QString &m) { context.progress(m); }))
            return context.fail(error);
        // before equal to shippedVersion means the schema was already current before install ran.
        context.progress(before == installer.shippedVersion()
                             ? QStringLiteral("The database is up to date (schema version %1)").arg(before)
                             : QStringLiteral("The database now has schema version %1").arg(installer.shippedVersion()));
        return 0;
    }
};

// This computer's counters must start past the demo's numbers, the
// timetable settings must match its teachers and classes, and the house list
// must name its houses; a school's own house list is never replaced.
bool prepareWorkingFolder(QSqlDatabase db, AdminContext &context, QString *error)
{
    // Returns the first column of the first row as an int, or 0 when the query fails or returns no
    // row.
    auto scalar = [&](const char *sql) {
        QSqlQuery query(db);
        return query.exec(QString::fromLatin1(sql)) && query.next() ? query.value(0).toInt() : 0;
    };
    const AppSettings &settings = context.settings();
    using namespace SettingKeys;
    // The id counters start one past the highest id, so 120 students give 121 and an empty table
    // gives 1 through COALESCE. The && chain stops at the first setting that cannot be written.
    const bool ok = settings.setInteger(LastStudentId, scalar("SELECT COALESCE(MAX(STUDID), 0) + 1 FROM studmast"))
                    && settings.setInteger(LastSubjectId, scalar("SELECT COALESCE(MAX(SID), 0) + 1 FROM submast"))
                    && settings.setInteger(TimetableTeachers, scalar("SELECT COUNT(*) FROM teacher"))
                    && settings.setInteger(TimetableClasses, scalar("SELECT COUNT(*) FROM clmast WHERE CLCODE < 90"));
    if (!ok) {
        // settings.check() may explain the failure; when it gives nothing, a generic message names
        // the settings path.
        const QString problem = settings.check();
        *error = problem.isEmpty() ? QStringLiteral("cannot write the settings file %1").arg(settings.path()) : problem;
        return false;
    }
    if (!writeDemoPreferences(QFileInfo(settings.path()).absolutePath(), Clock::current().today(), error))
        return false;
    // house.txt is a relative path, so it lives in the current directory, and it is written only
    // when it does not exist.
    QFile houses(QStringLiteral("house.txt"));
    if (!houses.exists()) {
        QSqlQuery query(db);
        QStringList names;
        if (query.exec(QStringLiteral("SELECT DISTINCT HOUSE FROM studmast WHERE HOUSE <> '' ORDER BY HOUSE")))
            while (query.next())
                names << query.value(0).toString();
        // The names are joined with CRLF and end with one. No houses, or a failed query, gives a
        // file holding only a CRLF.
        if (!houses.open(QIODevice::WriteOnly) || houses.write((names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) < 0) {
            *error = QStringLiteral("cannot write house.txt: %1").arg(houses.errorString());
            return false;
        }
    }
    return true;
}

class SeedDemoCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("seed-demo"); }
    QString usage() const override { return QStringLiteral("[--if-empty]"); }
    QString summary() const override
    {
        return QStringLiteral("load the demo school into an empty database "
                              "(--if-empty: quietly do nothing when it holds students)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {}, {QStringLiteral("if-empty")});
        if (!options.ok())
            return context.usageError(options.error());
        if (!options.positional().isEmpty())
            return context.usageError(QStringLiteral("seed-demo takes no other arguments"));
        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        const SchemaInstaller installer(db);
        QString error;
        const int version = installer.installedVersion(&error);
        if (version < 0)
            return context.fail(error);
        if (version != installer.shippedVersion())
            return context.fail(QStringLiteral("the database schema is not installed or not current; run edvora-admin init first"));
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM studmast")) || !query.next())
            return context.fail(query.lastError().text().trimmed());
        // With students present, --if-empty turns the run into a quiet success; without it, the
        // run fails.
        if (query.value(0).toInt() > 0 && options.has(QStringLiteral("if-empty")))
            return 0;
        if (query.value(0).toInt() > 0)
            return context.fail(QStringLiteral("the database already holds students; the demo school is only loaded into an empty database"));
        // One transaction: a load that fails half-way leaves no half a school.
        if (!db.transaction())
            return context.fail(db.lastError().text().trimmed());
        // Each message from loading the demo folder is prefixed with Loading.
        if (!installer.runFolder(QStringLiteral("demo"), &error,
                                 [&](const QString &m) { context.progress(QStringLiteral("Loading ") + m); })) {
            db.rollback();
            return context.fail(error);
        }
        // The working folder's counters before the commit: a folder that
        // cannot take them (read-only) leaves the database empty, so the
        // command can simply be run again once the folder is writable.
        if (!prepareWorkingFolder(db, context, &error)) {
            db.rollback();
            return context.fail(error + QStringLiteral("; the demo school was not loaded"));
        }
        if (!db.commit())
            return context.fail(db.lastError().text().trimmed());
        context.progress(QStringLiteral("The demo school is loaded"));
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeInitCommand()
{
    return std::make_unique<InitCommand>();
}

std::unique_ptr<AdminCommand> makeSeedDemoCommand()
{
    return std::make_unique<SeedDemoCommand>();
}

} // namespace edvora
