/*
 * Carries out ReportWork::run. The work goes to a worker thread with its own named connection,
 * while the caller's thread waits in a local event loop behind a busy dialog. When the worker
 * could not connect, the work is run afterwards on the caller's thread with the screen's
 * connection.
 */
#include "fees/ui/reports/ReportWork.h"

#include <QApplication>
#include <QAtomicInt>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

namespace edvora {

void ReportWork::run(QWidget *screen, const QString &what, const std::function<void(QSqlDatabase)> &work)
{
    static QAtomicInt serial;
    // Qt keys connections by name, so each run takes its own: edvora_report_0, then
    // edvora_report_1, and so on.
    const QString name = QStringLiteral("edvora_report_%1").arg(serial.fetchAndAddRelaxed(1));
    bool connected = false;

    // Capturing by reference holds only because run does not return until the thread has been
    // waited for and deleted.
    QThread *thread = QThread::create([&] {
        QString error;
        {
            QSqlDatabase db = openConnection(m_params, name, &error);
            connected = db.isOpen();
            if (connected) {
                work(db);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    });

    // A range of 0 to 0 turns the bar into an indefinite busy indicator. With no cancel button,
    // the work cannot be interrupted.
    QProgressDialog busy(what, QString(), 0, 0, screen);
    busy.setWindowTitle(QStringLiteral("Please wait"));
    busy.setWindowModality(Qt::WindowModal);
    busy.setMinimumDuration(400);
    busy.setCancelButton(nullptr);

    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    thread->start();
    // Painting and timers keep running, but clicks and key presses are held back until the thread
    // finishes.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
    QApplication::restoreOverrideCursor();

    if (!connected)
        work(m_fallback);
}

} // namespace edvora
