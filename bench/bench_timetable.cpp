// Times the timetable on a large school: the wizard replacing the whole
// timetable of 50 classes x 6 days x 8 periods, the validation of that
// timetable and the class timetables of all 50 classes, each next to the
// same work done with bare statements in the same run.
//
//   bench_timetable [classes]
//
// Starts a throw-away database server in a temporary folder, installs the
// schema and adds the classes, 60 teachers and 40 subjects. Prints one line
// per figure (medians of several runs).

#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"
#include "settings/AppSettings.h"
#include "timetable/logic/TimetableChecks.h"
#include "timetable/logic/TimetableGrid.h"
#include "timetable/logic/TimetableWizard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchSupport.h"

using namespace edvora;
using namespace benchsupport;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int classes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    const int days = 6, periods = 8, teachers = 60, subjects = 40;
    const int runs = 9;

    QTemporaryDir folder; // the settings file
    BenchServer server;
    QString error;
    if (!server.start(QStringLiteral("bench_timetable"), &error)) {
        say(error);
        return 1;
    }
    const ConnectionParams params = server.params();
    QSqlDatabase db = openConnection(params, QStringLiteral("bench"), &error);
    if (!db.isOpen() || !SchemaInstaller(db).install(&error)) {
        say(error);
        return 1;
    }
    const QStringList school{
        QStringLiteral("SET SESSION max_recursive_iterations = 100000"),
        QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) WITH RECURSIVE n (i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT i, CONCAT('CL ', i), CONCAT('Class ', i) FROM n").arg(classes),
        QStringLiteral("INSERT INTO teacher (TID, DESCR, ABNAME, ABS) WITH RECURSIVE n (i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT i, CONCAT('Teacher ', i), CONCAT('T', i), 'P' FROM n").arg(teachers),
        QStringLiteral("INSERT INTO submast (SID, CID, DESCR) WITH RECURSIVE n (i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT 100 + i, 1, CONCAT('Subject ', i) FROM n").arg(subjects)};
    for (const QString &sql : school)
        if (!run(db, sql, &error)) {
            say(error);
            return 1;
        }
    const int rows = classes * days * periods;
    say(QStringLiteral("school: %1 classes, %2 teachers, %3 subjects; %4 timetable rows")
            .arg(classes).arg(teachers).arg(subjects).arg(rows));

    // The wizard: answers, teacher and subject lists, rotation, settings and
    // the replace in one transaction.
    const AppSettings settings(folder.filePath(QStringLiteral("edvora.ini")));
    const double wizard = median(runs, [&] {
        TimetableWizard steps(settings);
        for (int answer : {days, teachers, periods, classes})
            steps.next(QString::number(answer), &error);
        TimetableWizard::Outcome outcome;
        if (!steps.generate(db, RotationGenerator(), [](int) { return true; }, &outcome, &error))
            say(error);
    });
    // Bare: the same rows as one statement of literal values, and as one
    // insert per row (the way a table dataset posts), each in a transaction.
    QString values;
    for (int c = 1, k = 0; c <= classes; ++c)
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p, ++k)
                values += QStringLiteral("%1(%2,%3,%4,%5,%6)")
                              .arg(k ? QStringLiteral(",") : QString())
                              .arg(d).arg(p).arg(c).arg(1 + k % teachers).arg(101 + k % subjects);
    const double bare = median(runs, [&] {
        db.transaction();
        run(db, QStringLiteral("DELETE FROM ttable"), &error);
        run(db, QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES ") + values, &error);
        db.commit();
    });
    const double rowByRow = median(3, [&] {
        db.transaction();
        run(db, QStringLiteral("DELETE FROM ttable"), &error);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES (?, ?, ?, ?, ?)"));
        for (int k = 0; k < rows; ++k) {
            for (int value : {1 + (k / periods) % days, 1 + k % periods, 1 + k / (days * periods), 1 + k % teachers,
                              101 + k % subjects})
                insert.addBindValue(value);
            insert.exec();
        }
        db.commit();
    });
    report(QStringLiteral("timetable: wizard (replace all rows)"), wizard, bare);
    say(QStringLiteral("  one insert per row for comparison: %1 ms").arg(rowByRow, 0, 'f', 2));

    // Put the wizard's timetable back for the checks and grids.
    {
        TimetableWizard steps(settings);
        for (int answer : {days, teachers, periods, classes})
            steps.next(QString::number(answer), &error);
        TimetableWizard::Outcome outcome;
        steps.generate(db, RotationGenerator(), {}, &outcome, &error);
    }

    QStringList lines;
    const double validate = median(runs, [&] {
        lines.clear();
        TimetableChecks(db).duplicates(days, periods, teachers, &lines, &error);
    });
    const double validateBare = median(runs, [&] {
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT TEACHER, DAY, PERIOD, COUNT(*) FROM ttable GROUP BY TEACHER, DAY, PERIOD "
                                  "HAVING COUNT(*) >= 2"));
        while (query.next()) {
        }
    });
    report(QStringLiteral("timetable: validation"), validate, validateBare);
    say(QStringLiteral("  %1 clashes listed").arg(lines.size()));

    const double grids = median(runs, [&] {
        for (int c = 1; c <= classes; ++c) {
            TimetableGrid::Week week;
            TimetableGrid::forClass(db, c, QStringLiteral("Class %1").arg(c), days, periods, &week, &error);
        }
    });
    const double gridsBare = median(runs, [&] {
        for (int c = 1; c <= classes; ++c) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT DAY, PERIOD, TEACHER, SID FROM ttable WHERE CCODE = %1").arg(c));
            while (query.next()) {
            }
        }
    });
    report(QStringLiteral("timetable: all class grids"), grids, gridsBare);
    say(QStringLiteral("  %1 ms a class").arg(grids / classes, 0, 'f', 2));
    return 0;
}
