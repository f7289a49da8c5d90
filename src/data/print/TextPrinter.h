#pragma once

#include "settings/AppSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace edvora {

namespace SettingKeys {
// Where plain-text reports go. Empty: the system's default printer through the
// print spooler in raw mode. A value starting with "/" or "file:" is a file
// (or a device such as /dev/usb/lp0) that every print job is appended to.
// Anything else names a printer queue of the spooler.
inline constexpr Text TextPrinterTarget{"PgSetUp", "Printer", ""};
// The printer's single-byte character table for characters beyond ASCII.
// "IBM437" (also when empty) is the table dot-matrix printers start up with;
// any other single-byte table the platform knows ("IBM850", "windows-1252")
// works as well.
inline constexpr Text TextPrinterCodePage{"PgSetUp", "CodePage", "IBM437"};
} // namespace SettingKeys

inline constexpr char NothingToPrintMessage[] = "Nothing to print";
inline constexpr char PrinterNotRespondingMessage[] = "Printer not responding";

// Receives the bytes of one print job as they go to the printer.
class TextPrinterDevice {
public:
    virtual ~TextPrinterDevice() = default;
    // False with a description in `error` when the job could not be delivered.
    virtual bool write(const QByteArray &bytes, QString *error) = 0;
};

// Appends each job to a file; a printer device file works the same way.
class FilePrinterDevice final : public TextPrinterDevice {
public:
    explicit FilePrinterDevice(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }
    bool write(const QByteArray &bytes, QString *error) override;

private:
    QString m_path;
};

// Hands each job to the print spooler's "lp" in raw mode, so the printer gets
// our bytes (control codes included) untouched. The program is started
// directly with its arguments, never through a shell.
class SpoolerPrinterDevice final : public TextPrinterDevice {
public:
    // An empty queue is the system's default printer. `program` is for tests.
    explicit SpoolerPrinterDevice(QString queue, QString program = QStringLiteral("lp"));
    const QString &queue() const { return m_queue; }
    bool write(const QByteArray &bytes, QString *error) override;

    // Spooler queue names are plain words; anything with blanks, control
    // characters, "/" or "#", or that would read as an option, is refused.
    static bool isValidQueueName(const QString &queue);

private:
    QString m_queue;
    QString m_program;
};

// The device the "Printer" setting names.
std::unique_ptr<TextPrinterDevice> textPrinterDevice(const QString &target);

// The lines of a text as a text area holds them: "\n" or "\r\n" separate
// them, and a line break at the very end does not start another line.
QStringList textLines(const QString &text);

// The bytes the printer receives for these lines: each line followed by CR LF;
// ASCII (control codes such as 14 for double width included) passes
// unchanged, other characters through the code page, '?' when it has none.
// False when the code page is unknown or not a single-byte table.
bool encodeForPrinter(const QStringList &lines, const QString &codePage, QByteArray *bytes,
                      QString *error = nullptr);

// Sends plain text to the text printer.
class TextPrinter {
public:
    enum class Result { Printed, NothingToPrint, Failed };

    TextPrinter(TextPrinterDevice &device, QString codePage);

    // What the preview's "&Print" does: the whole text, as one job.
    Result printText(const QString &text);
    // What the "&Print" of a report screen does: a job of one line holding a
    // single space (which wakes and aligns the printer), then the report.
    Result printReport(const QString &text);

    // A description of the last failure, for the developer.
    const QString &lastError() const { return m_error; }

    // The message to show for a result; empty once printed.
    static QString message(Result result);

private:
    Result send(const QStringList &lines);

    TextPrinterDevice &m_device;
    QString m_codePage;
    QString m_error;
};

// Prints through the device and code page of the settings file.
TextPrinter::Result printTextWithSettings(const AppSettings &settings, const QString &text,
                                          bool asReport, QString *error = nullptr);

} // namespace edvora
