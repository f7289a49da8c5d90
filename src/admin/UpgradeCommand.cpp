/*
 * Registers the admin command "upgrade", which turns two class captions into class codes and hands
 * that range to ClassUpgrade. run() checks the options in a fixed order before it opens the
 * database: they must parse, --from and --to must both be given, and --yes must confirm. A usage
 * mistake therefore never reaches the data. classCode() then resolves each end of the range, and
 * ClassUpgrade's progress lines are streamed to the context's output as they arrive.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "core/Clock.h"
#include "students/logic/upgrade/ClassUpgrade.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// The year-end class upgradation from a script: the same run as the Class
// Upgradation screen, with the students listed as detained there, printing
// the screen's log lines and its end message.
class UpgradeCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("upgrade"); }
    QString usage() const override { return QStringLiteral("--from CAPTION --to CAPTION --yes"); }
    QString summary() const override
    {
        return QStringLiteral("move every current student of the classes FROM through TO to the next class, "
                              "as the Class Upgradation screen does (irreversible; --yes confirms)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("from"), QStringLiteral("to")}, {QStringLiteral("yes")});
        if (!options.ok())
            return context.usageError(options.error());
        // Stray positional words are refused as well as a missing option, so a loose argument is
        // never taken for a caption.
        if (!options.positional().isEmpty() || !options.has(QStringLiteral("from")) || !options.has(QStringLiteral("to")))
            return context.usageError(QStringLiteral("upgrade needs --from CAPTION and --to CAPTION"));
        if (!options.has(QStringLiteral("yes")))
            return context.usageError(ClassUpgrade::confirmQuestion() + QStringLiteral("? Add --yes to go ahead."));

        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        ClassUpgrade::Range range;
        QString error;
        // Both ends must resolve to exactly one class. The first failure's message is reported and
        // the second lookup is skipped.
        if (!classCode(db, options.value(QStringLiteral("from")), &range.from, &range.fromCaption, &error)
            || !classCode(db, options.value(QStringLiteral("to")), &range.to, &range.toCaption, &error))
            return context.fail(error);

        QTextStream &out = context.out();
        const ClassUpgrade::Result result =
            ClassUpgrade(db).run(range, Clock::current().today(), [&out](const QString &line, int, int) {
                out << line << '\n';
            });
        // Flushed before the result is checked, so the lines logged up to a failure appear ahead
        // of the error.
        out.flush();
        if (!result.ok)
            return context.fail(result.error);
        out << result.message << '\n';
        out.flush();
        return 0;
    }

private:
    // The class whose caption is `caption` (as the screen's lists show it).
    static bool classCode(QSqlDatabase db, const QString &caption, int *code, QString *shown, QString *error)
    {
        QSqlQuery query(db);
        // Both sides are trimmed, so captions with spaces around them still match. Ordering by
        // CLCODE makes the code reported the lowest one.
        query.prepare(QStringLiteral("SELECT CLCODE, CLCAPTION FROM clmast WHERE TRIM(CLCAPTION) = TRIM(?) "
                                     "ORDER BY CLCODE"));
        query.addBindValue(caption);
        if (!query.exec()) {
            *error = query.lastError().text();
            return false;
        }
        if (!query.next()) {
            *error = QStringLiteral("No class has the caption \"%1\"").arg(caption);
            return false;
        }
        *code = query.value(0).toInt();
        *shown = query.value(1).toString();
        // A second matching row makes the caption ambiguous, and the lookup fails even though code
        // and shown were already filled.
        if (query.next()) {
            *error = QStringLiteral("More than one class has the caption \"%1\"").arg(caption);
            return false;
        }
        return true;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeUpgradeCommand()
{
    return std::make_unique<UpgradeCommand>();
}

} // namespace edvora
