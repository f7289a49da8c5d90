// Times the student profile on a large school: opening the screen's
// datasets and moving through 100 students, each with a photograph and a few
// scanned documents. For comparison it also times reading every student with
// his photograph, which is what the screen avoids.
//
//   bench_studmast [students] [photo KB] [scans per student] [scan KB]
//
// Defaults: 5000 students, 50 KB photographs, 3 scans of 50 KB each. The
// school is generated on a private throw-away database server in a
// temporary folder, which is stopped and removed at the end.

#include "BenchSupport.h"
#include "db/ConnectionParams.h"
#include "db/LocalServer.h"
#include "db/SchemaInstaller.h"
#include "module/TMyData.h"
#include "students/logic/studmast/StudentProfile.h"
#include "students/ui/studmast/TfrmStudMast.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace edvora;
using namespace benchsupport;

namespace {

constexpr int moves = 100;
constexpr int runs = 3;

// A JPEG of noise of about the wanted size: noise does not compress, so the
// server, the driver and the decoder handle as many bytes as a real photo.
QByteArray jpegOfAbout(int kilobytes)
{
    QRandomGenerator random(42);
    QByteArray data;
    for (int width = 120; data.size() < kilobytes * 1024 && width < 4000; width = width * 11 / 10) {
        QImage image(width, width * 5 / 4, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
        }
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 60);
    }
    return data;
}

bool run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    ok = ok && query.exec();
    if (!ok)
        std::fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return ok;
}

// The demo school's 200 students copied until there are `students`, with the
// same photograph for all and `scans` scanned documents each.
bool generateSchool(QSqlDatabase db, int students, const QByteArray &photo, int scans, const QByteArray &scan)
{
    if (!run(db, QStringLiteral("CREATE TEMPORARY TABLE seed AS SELECT * FROM studmast")))
        return false;
    for (int copied = 200; copied < students; copied += 200) {
        if (!run(db, QStringLiteral("UPDATE seed SET STUDID = STUDID + 200, ADMNO = CAST(STUDID + 1200 AS CHAR)"))
            || !run(db, QStringLiteral("INSERT INTO studmast SELECT * FROM seed WHERE STUDID <= ?"), {students}))
            return false;
    }
    return run(db, QStringLiteral("DROP TEMPORARY TABLE seed"))
           && run(db, QStringLiteral("UPDATE studmast SET PHOTO = ?"), {photo})
           && run(db, QStringLiteral("DELETE FROM stud_docs"))
           && run(db,
                  QStringLiteral("INSERT INTO stud_docs (studid, doc_code, scan_copy) "
                                 "SELECT s.STUDID, d.doc_code, ? FROM studmast s "
                                 "JOIN doc_type d ON d.doc_code <= ? ORDER BY s.STUDID, d.doc_code"),
                  {scan, scans});
}

struct Figures {
    QList<qint64> open;
    QList<qint64> move;
};

QString summary(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    QStringList texts;
    for (qint64 value : values)
        texts << QString::number(value);
    return QStringLiteral("best %1 ms (runs: %2)").arg(values.first()).arg(texts.join(QStringLiteral(", ")));
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto argument = [&](int index, int fallback) {
        return argc > index ? QString::fromLocal8Bit(argv[index]).toInt() : fallback;
    };
    const int students = qMax(200, argument(1, 5000));
    const int photoKb = argument(2, 50);
    const int scans = qBound(0, argument(3, 3), 8);
    const int scanKb = argument(4, 50);

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/edvora-bench-XXXXXX"));
    if (!scratch.isValid())
        return 1;
    QDir::setCurrent(scratch.path());

    QString error;
    LocalServer server(scratch.filePath(QStringLiteral("server")));
    LocalServer::Options options;
    options.port = 0;
    options.durable = false;
    std::printf("starting a private database server in %s\n", qPrintable(server.baseDir()));
    std::fflush(stdout);
    if (!server.start(options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    int status = 1;
    [&] {
        const ConnectionParams params = server.connectionParams(QStringLiteral("bench_studmast"));
        if (!ensureDatabase(params, &error))
            return;
        QSqlDatabase setup = openConnection(params, QStringLiteral("setup"), &error);
        if (!setup.isOpen() || !SchemaInstaller(setup).install(&error)
            || !SchemaInstaller(setup).runFolder(QStringLiteral("demo"), &error))
            return;

        const QByteArray photo = jpegOfAbout(photoKb);
        const QByteArray scan = jpegOfAbout(scanKb);
        std::printf("generating %d students with a %lld KB photograph and %d scans of %lld KB each...\n", students,
                    qint64(photo.size()) / 1024, scans, qint64(scan.size()) / 1024);
        std::fflush(stdout);
        QElapsedTimer timer;
        timer.start();
        if (!generateSchool(setup, students, photo, scans, scan))
            return;
        std::printf("  generated in %.1f s\n", timer.elapsed() / 1000.0);

        QFile houses(QStringLiteral("house.txt"));
        if (houses.open(QIODevice::WriteOnly))
            houses.write("Red House\r\nBlue House\r\nGreen House\r\nYellow House\r\n");
        houses.close();

        TMyData data(scratch.filePath(QStringLiteral("edvora.ini")));
        if (!data.connectTo(params, &error))
            return;
        ScriptedPrompter prompter; // any message would be a fault; none blocks the run

        // The datasets alone: what opening costs and what moving costs,
        // reading what the screen shows (photo, documents, the first scan).
        Figures datasets;
        {
            StudentProfile profile(data.myconn(), data.datasets().studmast());
            for (int i = 0; i < runs; ++i) {
                timer.start();
                if (!profile.open(&error))
                    return;
                datasets.open << timer.elapsed();
                timer.start();
                Dataset &students = profile.students();
                Dataset &documents = profile.documents();
                for (int step = 0; step < moves && students.next(); ++step) {
                    QImage().loadFromData(students.value(QStringLiteral("PHOTO")).toByteArray());
                    if (documents.recordCount() > 0)
                        QImage().loadFromData(documents.value(QStringLiteral("scan_copy")).toByteArray());
                }
                datasets.move << timer.elapsed();
                profile.close();
            }
        }

        // The screen itself: activation (datasets, lists, house file) and
        // the navigator's Next, with every field, list, the photograph and
        // the document list and scan following.
        Figures screen;
        {
            TfrmStudMast frm(data);
            QAbstractButton *next =
                frm.findChild<RecordNavigator *>(QStringLiteral("navStudents"))->button(RecordNavigator::Next);
            for (int i = 0; i < runs; ++i) {
                timer.start();
                frm.show();
                QCoreApplication::processEvents();
                screen.open << timer.elapsed();
                timer.start();
                for (int step = 0; step < moves; ++step) {
                    next->click();
                    QCoreApplication::processEvents();
                }
                screen.move << timer.elapsed();
                frm.reject();
            }
        }

        // For comparison: every student read with his photograph.
        QList<qint64> eager;
        for (int i = 0; i < runs; ++i) {
            timer.start();
            QSqlQuery query(data.myconn());
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("SELECT * FROM studmast")))
                return;
            qint64 bytes = 0;
            while (query.next())
                bytes += query.value(QStringLiteral("PHOTO")).toByteArray().size();
            eager << timer.elapsed();
        }

        if (!prompter.shown.isEmpty())
            std::printf("messages shown: %s\n", qPrintable(prompter.shown.join(QStringLiteral(" | "))));
        std::printf("\n%d students, %d documents each\n", students, scans);
        std::printf("datasets: open            %s\n", qPrintable(summary(datasets.open)));
        std::printf("datasets: %d moves       %s\n", moves, qPrintable(summary(datasets.move)));
        std::printf("screen:   open (activate) %s\n", qPrintable(summary(screen.open)));
        std::printf("screen:   %d x Next      %s\n", moves, qPrintable(summary(screen.move)));
        std::printf("compare:  all students with photographs read at once %s\n", qPrintable(summary(eager)));
        const auto best = [](QList<qint64> values) { return double(*std::min_element(values.begin(), values.end())); };
        benchFigure(QStringLiteral("student profile: datasets open"), best(datasets.open));
        benchFigure(QStringLiteral("student profile: datasets %1 x Next").arg(moves), best(datasets.move));
        benchFigure(QStringLiteral("student profile: screen open"), best(screen.open));
        benchFigure(QStringLiteral("student profile: screen %1 x Next").arg(moves), best(screen.move));
        status = 0;
    }();
    if (status != 0)
        std::fprintf(stderr, "%s\n", qPrintable(error));

    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    QString stopError;
    if (!server.stop(&stopError))
        std::fprintf(stderr, "stopping the server: %s\n", qPrintable(stopError));
    QDir::setCurrent(QDir::tempPath());
    return status;
}
