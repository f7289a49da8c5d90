/*
 * Tests text printing to raw printer devices: encodeForPrinter turning lines into code-page bytes,
 * printTextWithSettings writing to a file target taken from settings, TextPrinter's report layout
 * and empty-input handling, and SpoolerPrinterDevice handing jobs to an lp program. The spooler is
 * replaced by a shell script written into a temporary folder. The script saves its arguments and
 * standard input to files there, prints an error line and exits with a chosen code. The tests then
 * read those files back to see exactly what reached it.
 */
#include "print/TextPrinter.h"
#include "settings/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stands in for the spooler's "lp": records its arguments and the job.
QString writeFakeSpooler(const QString &folder, int exitCode)
{
    const QString path = folder + QStringLiteral("/lp");
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // %1 is the folder, which holds both output files, and %2 is the exit code. The error line is
    // printed whatever the code, but the tests see it reported only when the exit is nonzero.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/args'\ncat > '%1/job'\n"
                                "echo 'no such printer' >&2\nexit %2\n")
                     .arg(folder)
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A centred double-width title (code 14), a line with characters beyond ASCII.
const QString sample = QStringLiteral("\x0e  RECEIPT\r\nCaf\u00e9 \u00bd \u20b9 5\n");

} // namespace

class TestTextPrinter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bytesForTheCodePage_data();
    void bytesForTheCodePage();
    void fileTargets_data();
    void fileTargets();
    void reportLeadsWithASpaceLine();
    void nothingToPrint();
    void failuresAreReported();
    void spoolerGetsRawJob();
};

void TestTextPrinter::bytesForTheCodePage_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QByteArray>("expected");

    // The rupee sign is in neither table: it prints as "Rs.".
    QTest::newRow("printer default") << "IBM437" << QByteArray("\x0e  RECEIPT\r\nCaf\x82 \xab Rs. 5\r\n");
    QTest::newRow("empty setting is the printer default") << "" << QByteArray("\x0e  RECEIPT\r\nCaf\x82 \xab Rs. 5\r\n");
    QTest::newRow("western windows") << "windows-1252" << QByteArray("\x0e  RECEIPT\r\nCaf\xe9 \xbd Rs. 5\r\n");
}

void TestTextPrinter::bytesForTheCodePage()
{
    QFETCH(QString, codePage);
    QFETCH(QByteArray, expected);
    QByteArray bytes;
    QVERIFY(encodeForPrinter(textLines(sample), codePage, &bytes));
    QCOMPARE(bytes, expected);
}

void TestTextPrinter::fileTargets_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("path") << "";
    QTest::newRow("file:") << "file:";
    QTest::newRow("file URL") << "file://";
}

void TestTextPrinter::fileTargets()
{
    QFETCH(QString, prefix);
    QTemporaryDir dir;
    const QString out = dir.filePath("printer.prn");
    AppSettings settings(dir.filePath("edvora.ini"));
    QVERIFY(settings.setText(SettingKeys::TextPrinterTarget, prefix + out));

    QCOMPARE(printTextWithSettings(settings, sample, false), TextPrinter::Result::Printed);
    QCOMPARE(readAll(out), QByteArray("\x0e  RECEIPT\r\nCaf\x82 \xab Rs. 5\r\n"));
    // Like paper in a printer, the next job comes after the last one.
    QCOMPARE(printTextWithSettings(settings, "ab", false), TextPrinter::Result::Printed);
    QCOMPARE(readAll(out), QByteArray("\x0e  RECEIPT\r\nCaf\x82 \xab Rs. 5\r\nab\r\n"));
}

void TestTextPrinter::reportLeadsWithASpaceLine()
{
    QTemporaryDir dir;
    FilePrinterDevice device(dir.filePath("out.prn"));
    TextPrinter printer(device, "IBM437");
    QCOMPARE(printer.printReport("line 1\nline 2"), TextPrinter::Result::Printed);
    // printReport puts a line holding one space before the text, and every line ends in \r\n.
    QCOMPARE(readAll(device.path()), QByteArray(" \r\nline 1\r\nline 2\r\n"));
}

void TestTextPrinter::nothingToPrint()
{
    QTemporaryDir dir;
    FilePrinterDevice device(dir.filePath("out.prn"));
    TextPrinter printer(device, "IBM437");
    // An empty string and a single character both count as nothing to print, for printText and
    // printReport alike, and no output file is created.
    for (const QString &text : {QString(), QStringLiteral("x")}) {
        QCOMPARE(printer.printText(text), TextPrinter::Result::NothingToPrint);
        QCOMPARE(printer.printReport(text), TextPrinter::Result::NothingToPrint);
    }
    QVERIFY(!QFile::exists(device.path()));
    QCOMPARE(TextPrinter::message(TextPrinter::Result::NothingToPrint), QStringLiteral("Nothing to print"));
}

void TestTextPrinter::failuresAreReported()
{
    QTemporaryDir dir;
    // A path under folders that do not exist makes printing fail and leaves a nonempty lastError.
    FilePrinterDevice missingFolder(dir.filePath("no/such/folder/out.prn"));
    TextPrinter printer(missingFolder, "IBM437");
    QCOMPARE(printer.printReport("two lines\nof text"), TextPrinter::Result::Failed);
    QVERIFY(!printer.lastError().isEmpty());
    QCOMPARE(TextPrinter::message(TextPrinter::Result::Failed), QStringLiteral("Printer not responding"));

    FilePrinterDevice good(dir.filePath("out.prn"));
    // An unknown code page fails before anything is written, so the output file never appears.
    TextPrinter unknownTable(good, "no-such-code-page");
    QCOMPARE(unknownTable.printText("text"), TextPrinter::Result::Failed);
    QVERIFY(!QFile::exists(good.path()));
}

void TestTextPrinter::spoolerGetsRawJob()
{
    QTemporaryDir dir;
    const QString lp = writeFakeSpooler(dir.path(), 0);
    QString error;

    SpoolerPrinterDevice named("Office_Printer-2", lp);
    QVERIFY2(named.write("\x0ejob\r\n", &error), qPrintable(error));
    // A named queue is passed as -d and its name, followed by -o raw. The job bytes arrive on
    // standard input unchanged.
    QCOMPARE(readAll(dir.filePath("args")), QByteArray("-d\nOffice_Printer-2\n-o\nraw\n"));
    QCOMPARE(readAll(dir.filePath("job")), QByteArray("\x0ejob\r\n"));

    SpoolerPrinterDevice systemDefault("", lp);
    QVERIFY(systemDefault.write("x", &error));
    // An empty name leaves out -d entirely, passing only -o raw.
    QCOMPARE(readAll(dir.filePath("args")), QByteArray("-o\nraw\n"));

    // A name that would read as an option or hide a second word never reaches the spooler.
    QFile::remove(dir.filePath("args"));
    for (const QString &queue : {QStringLiteral("-h"), QStringLiteral("a b"), QStringLiteral("a;b/c")}) {
        SpoolerPrinterDevice odd(queue, lp);
        QVERIFY2(!odd.write("x", &error), qPrintable(queue));
    }
    QVERIFY(!QFile::exists(dir.filePath("args")));

    const QString failingLp = writeFakeSpooler(dir.path(), 1);
    SpoolerPrinterDevice failing("Office", failingLp);
    QVERIFY(!failing.write("x", &error));
    // When the spooler exits nonzero, its standard error text, without the newline, becomes the
    // error.
    QCOMPARE(error, QStringLiteral("no such printer"));

    SpoolerPrinterDevice absent("Office", dir.filePath("not-installed"));
    // A spooler program that does not exist also makes write return false.
    QVERIFY(!absent.write("x", &error));
}

QTEST_GUILESS_MAIN(TestTextPrinter)
#include "tst_textprinter.moc"
