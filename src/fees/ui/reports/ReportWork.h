#pragma once

#include "db/ConnectionParams.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QWidget;

namespace edvora {

// Runs a report's reading of the database on a worker thread with a
// connection of its own, while the screen shows a busy indicator (after a
// moment, so quick reports do not flash it) and keeps painting. A year of
// receipts takes a while on a school's server; the office must see that the
// program is working, not frozen.
//
// When no second connection can be opened the work runs on `fallback`, the
// screen's own connection, as before.
class ReportWork {
public:
    ReportWork(ConnectionParams params, QSqlDatabase fallback) : m_params(std::move(params)), m_fallback(fallback) {}

    void run(QWidget *screen, const QString &what, const std::function<void(QSqlDatabase)> &work);

private:
    ConnectionParams m_params;
    QSqlDatabase m_fallback;
};

} // namespace edvora
