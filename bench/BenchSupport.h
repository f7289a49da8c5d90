#pragma once

// What every benchmark program shares: printing, running statements bare,
// timing, and the one line format bench/run collects into its table:
//
//   BENCH <tab> operation <tab> program ms <tab> bare statements ms ("-": none)
//
// "Bare" is the same statements sent straight to the server in the same run,
// so a ratio says how much the program adds, whatever the machine.

#include "db/ConnectionParams.h"
#include "db/LocalServer.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace benchsupport {

// A throw-away database server in a temporary folder with one empty
// database, stopped and removed when it goes.
class BenchServer {
public:
    BenchServer() = default;
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;
    ~BenchServer()
    {
        if (m_server)
            m_server->stop(nullptr);
    }

    // False with the reason when the server or the database cannot be had.
    bool start(const QString &database, QString *error)
    {
        auto server = std::make_unique<edvora::LocalServer>(m_folder.filePath(QStringLiteral("server")));
        edvora::LocalServer::Options options;
        options.port = 0;
        options.durable = false;
        if (!server->start(options, error)) {
            *error = QStringLiteral("cannot start a database server: ") + *error;
            return false;
        }
        m_server = std::move(server);
        m_params = m_server->connectionParams(database);
        return edvora::ensureDatabase(m_params, error);
    }

    const edvora::ConnectionParams &params() const { return m_params; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<edvora::LocalServer> m_server;
    edvora::ConnectionParams m_params;
};

inline void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

inline bool run(QSqlDatabase db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *error = query.lastError().text() + QStringLiteral("\n  in: ") + sql.left(200);
    return false;
}

inline QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// Runs a statement and reads every value of every row, as a screen does; -1
// when it failed. Without values the statement is run directly (a CALL
// returns its rows only then).
inline int fetchAll(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ran = false;
    if (values.isEmpty()) {
        ran = query.exec(sql);
    } else {
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        ran = query.exec();
    }
    if (!ran)
        return -1;
    int rows = 0;
    const int columns = query.record().count();
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            query.value(i).toString();
        ++rows;
    }
    return rows;
}

// The median time in milliseconds of `runs` runs of the work (given the run's
// index from 0).
inline double median(int runs, const std::function<void(int)> &work)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.isEmpty() ? 0 : times[times.size() / 2];
}

inline double median(int runs, const std::function<void()> &work)
{
    return median(runs, std::function<void(int)>([&work](int) { work(); }));
}

// One figure for bench/run's table (no bare statements: bareMs < 0).
inline void benchFigure(const QString &operation, double programMs, double bareMs = -1)
{
    if (bareMs >= 0)
        std::printf("BENCH\t%s\t%.2f\t%.2f\n", qPrintable(operation), programMs, bareMs);
    else
        std::printf("BENCH\t%s\t%.2f\t-\n", qPrintable(operation), programMs);
    std::fflush(stdout);
}

// A figure for the reader and for bench/run: "what  12.3 ms (bare statements
// 10.1 ms, ratio 1.22)" and its BENCH line.
inline void report(const QString &what, double program, double bare, const QString &note = {})
{
    say(QStringLiteral("%1 %2 ms  (bare statements %3 ms, ratio %4)%5")
            .arg(what, -34)
            .arg(program, 9, 'f', 1)
            .arg(bare, 8, 'f', 1)
            .arg(bare > 0 ? program / bare : 0, 0, 'f', 2)
            .arg(note.isEmpty() ? QString() : QStringLiteral("  ") + note));
    benchFigure(what, program, bare);
}

} // namespace benchsupport
