/*
 * Turns plain text into printer bytes and delivers them either to a file or to the print spooler.
 * textLines splits the text into lines. encodeForPrinter maps every line through a CodePage, which
 * is either the built-in PC table or a platform single-byte converter, and ends each line with CR
 * LF. A TextPrinterDevice chosen by textPrinterDevice then receives the whole job in one write.
 * TextPrinter ties these steps together and keeps the last error text, and printReport sends a
 * one-space job ahead of the report. printTextWithSettings builds a device and a printer from the
 * settings for a single call and copies the error out.
 */
#include "print/TextPrinter.h"

#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>

#include <array>

namespace edvora {

namespace {

// The upper half (0x80 to 0xFF) of the PC character table the printers start
// up with. Kept here rather than taken from the platform: the platform's
// version of this table swaps the codes 0x1A, 0x1C and 0x7F, which would
// change the control codes our reports send.
constexpr std::array<char16_t, 128> ibm437UpperHalf{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// An empty name is the printers' start-up table as well.
bool isIbm437(const QString &name)
{
    // Spellings such as " ibm-437", "Cp_437" and "437" compare equal: the name is trimmed,
    // upper-cased, and stripped of hyphens and underscores.
    const QString n = name.trimmed().toUpper().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    return n.isEmpty() || n == QLatin1String("IBM437") || n == QLatin1String("CP437") || n == QLatin1String("437");
}

// One character beyond ASCII to its byte, or 0 when the table has none.
// Currency signs that many printer tables lack, printed as the text a clerk
// would write instead of a '?' on a receipt's total.
const char *textFormOf(char32_t codePoint)
{
    // Called only after the code page has no byte for the character; a null return makes the
    // caller print '?'.
    switch (codePoint) {
    case 0x20B9: return "Rs.";  // Indian rupee
    case 0x20A8: return "Rs";   // rupee
    case 0x20AC: return "EUR";
    case 0x00A3: return "GBP";
    case 0x00A5: return "JPY";
    case 0x09F3: return "Tk";   // taka
    case 0x20A6: return "NGN";
    case 0x20B1: return "PHP";
    case 0x0E3F: return "THB";
    case 0x20A9: return "KRW";
    case 0x20BD: return "RUB";
    default: return nullptr;
    }
}

// Maps one non-ASCII character to a single byte of the chosen table. It is built from the setting
// name on each encode call, and for the start-up table it uses the constant upper half above and
// creates no converters.
class CodePage {
public:
    explicit CodePage(const QString &name)
    {
        // Every spelling isIbm437 accepts, the empty name included, selects the built-in table and
        // never asks the platform for a converter.
        if (isIbm437(name)) {
            m_builtIn = true;
            return;
        }
        const QByteArray id = name.trimmed().toLatin1();
        // Stateless converters carry nothing from one call to the next, so each byteFor call
        // encodes one character on its own; an unknown name leaves them invalid, which isValid
        // reports.
        m_encoder = QStringEncoder(id.constData(), QStringConverter::Flag::Stateless);
        m_decoder = QStringDecoder(id.constData(), QStringConverter::Flag::Stateless);
    }

    // A platform table needs both directions, because byteFor reads every byte back to check it.
    bool isValid() const { return m_builtIn || (m_encoder.isValid() && m_decoder.isValid()); }

    char byteFor(char32_t codePoint)
    {
        if (m_builtIn) {
            // Linear search of the 128 entries; the index plus 0x80 is the byte, so index 2 gives
            // 0x82.
            for (std::size_t i = 0; i < ibm437UpperHalf.size(); ++i) {
                if (ibm437UpperHalf[i] == codePoint)
                    return char(0x80 + i);
            }
            // Found bytes are always 0x80 or more, so 0 is free to mean "none" to the caller.
            return 0;
        }
        // Take the platform's answer only when it is one byte that reads back
        // as the same character: a missing character comes back as the
        // table's substitute byte, which must not reach the printer.
        const QString text = QString::fromUcs4(&codePoint, 1);
        const QByteArray encoded = m_encoder.encode(text);
        // Only a single byte of 0x80 or more is accepted: a multi-byte result is not usable on a
        // single-byte printer, and a low byte would be indistinguishable from the ASCII that
        // encodeForPrinter passes through unchanged.
        if (encoded.size() != 1 || static_cast<unsigned char>(encoded.at(0)) < 0x80)
            return 0;
        const QString back = m_decoder.decode(encoded);
        return back == text ? encoded.at(0) : char(0);
    }

private:
    bool m_builtIn = false;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

// The spooler gets 10 seconds to start and 60 seconds to take the job; once either runs out, the
// write fails.
constexpr int spoolerStartTimeoutMs = 10'000;
constexpr int spoolerFinishTimeoutMs = 60'000;

} // namespace

// ---------------------------------------------------------------------------
// Devices

bool FilePrinterDevice::write(const QByteArray &bytes, QString *error)
{
    // The file is opened afresh in append mode for each job, so every job follows the previous
    // one, and it is closed again before returning.
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A short write or a failed flush fails the job with the file's error text.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Closing flushes once more, and an error set there is reported rather than ignored.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

SpoolerPrinterDevice::SpoolerPrinterDevice(QString queue, QString program)
    : m_queue(std::move(queue)), m_program(std::move(program))
{
}

bool SpoolerPrinterDevice::isValidQueueName(const QString &queue)
{
    // Refuses empty names, names over 127 characters and a leading '-' that would read as an
    // option; the loop then refuses any blank, control character, '/', '#' or backslash.
    if (queue.isEmpty() || queue.size() > 127 || queue.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar ch : queue) {
        if (ch.isSpace() || ch.category() == QChar::Other_Control || ch == QLatin1Char('/')
            || ch == QLatin1Char('#') || ch == QLatin1Char('\\'))
            return false;
    }
    return true;
}

bool SpoolerPrinterDevice::write(const QByteArray &bytes, QString *error)
{
    QStringList arguments;
    // "-d queue" is added only when a queue is set, so that otherwise the spooler's default
    // printer is used.
    if (!m_queue.isEmpty()) {
        // The name is checked at every write, so a bad setting fails each job with a message and
        // never reaches the spooler.
        if (!isValidQueueName(m_queue)) {
            if (error)
                *error = QStringLiteral("\"%1\" is not a printer queue name").arg(m_queue);
            return false;
        }
        arguments << QStringLiteral("-d") << m_queue;
    }
    // "-o raw" is always passed, so the printer gets the bytes, control codes included, without
    // filtering.
    arguments << QStringLiteral("-o") << QStringLiteral("raw");

    QProcess spooler;
    // Standard error is kept apart from standard output so that its text can become the error
    // message below.
    spooler.setProcessChannelMode(QProcess::SeparateChannels);
    spooler.start(m_program, arguments);
    if (!spooler.waitForStarted(spoolerStartTimeoutMs)) {
        if (error)
            *error = spooler.errorString();
        return false;
    }
    spooler.write(bytes);
    // Closing standard input ends the job's data; without this, the spooler would keep waiting for
    // more bytes until the finish timeout.
    spooler.closeWriteChannel();
    if (!spooler.waitForFinished(spoolerFinishTimeoutMs)) {
        if (error)
            *error = spooler.errorString();
        // A spooler still running after the timeout is killed and given one second to exit.
        spooler.kill();
        spooler.waitForFinished(1000);
        return false;
    }
    // A crash or a non-zero exit fails the job. The spooler's standard error becomes the message,
    // or, when it wrote none, the program name and code, e.g. "lp ended with code 1".
    if (spooler.exitStatus() != QProcess::NormalExit || spooler.exitCode() != 0) {
        if (error) {
            *error = QString::fromLocal8Bit(spooler.readAllStandardError()).trimmed();
            if (error->isEmpty())
                *error = QStringLiteral("%1 ended with code %2").arg(m_program).arg(spooler.exitCode());
        }
        return false;
    }
    return true;
}

std::unique_ptr<TextPrinterDevice> textPrinterDevice(const QString &target)
{
    const QString value = target.trimmed();
    if (value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString path = value.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)
                                 ? QUrl(value).toLocalFile()
                                 : value.mid(5);
        return std::make_unique<FilePrinterDevice>(path);
    }
    if (value.startsWith(QLatin1Char('/')))
        return std::make_unique<FilePrinterDevice>(value);
    return std::make_unique<SpoolerPrinterDevice>(value);
}

// ---------------------------------------------------------------------------
// Text to bytes

QStringList textLines(const QString &text)
{
    // Empty text gives no lines at all, not one empty line.
    if (text.isEmpty())
        return {};
    QString normal = text;
    // CR LF becomes LF first so that split sees a single separator; a lone CR stays inside its
    // line.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // "a\nb\n" splits into a, b and an empty string; that last string is dropped so the trailing
    // break adds no line.
    if (normal.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

bool encodeForPrinter(const QStringList &lines, const QString &codePage, QByteArray *bytes,
                      QString *error)
{
    // An unknown or non-single-byte name fails before any byte is made, and *bytes is left
    // untouched.
    CodePage table(codePage);
    if (!table.isValid()) {
        if (error)
            *error = QStringLiteral("unknown code page \"%1\"").arg(codePage);
        return false;
    }
    QByteArray out;
    for (const QString &line : lines) {
        // Room is reserved for the line plus CR LF; characters that expand to text forms may still
        // make the buffer grow.
        out.reserve(out.size() + line.size() + 2);
        // toUcs4 joins surrogate pairs, so a character outside the basic plane is looked up as one
        // code point.
        for (const char32_t codePoint : line.toUcs4()) {
            if (codePoint < 0x80) {
                out.append(char(codePoint));
                continue;
            }
            // The order is the table's byte, then a text form, then '?'; a rupee sign the table
            // lacks prints as "Rs.", so one character becomes three bytes.
            if (const char byte = table.byteFor(codePoint)) {
                out.append(byte);
            } else if (const char *text = textFormOf(codePoint)) {
                out.append(text);
            } else {
                out.append('?');
            }
        }
        // Every line, the last one included, ends in CR LF.
        out.append("\r\n");
    }
    *bytes = out;
    return true;
}

// ---------------------------------------------------------------------------
// Printing

TextPrinter::TextPrinter(TextPrinterDevice &device, QString codePage)
    : m_device(device), m_codePage(std::move(codePage))
{
}

TextPrinter::Result TextPrinter::send(const QStringList &lines)
{
    QByteArray bytes;
    // An encoding failure and a delivery failure both give Failed, with the reason left in
    // m_error.
    if (!encodeForPrinter(lines, m_codePage, &bytes, &m_error))
        return Result::Failed;
    return m_device.write(bytes, &m_error) ? Result::Printed : Result::Failed;
}

TextPrinter::Result TextPrinter::printText(const QString &text)
{
    // The previous error is cleared so that lastError only ever describes this call.
    m_error.clear();
    // A text shorter than two characters counts as nothing to print, so an empty text or a single
    // character sends no job.
    if (text.size() < 2)
        return Result::NothingToPrint;
    return send(textLines(text));
}

TextPrinter::Result TextPrinter::printReport(const QString &text)
{
    m_error.clear();
    if (text.size() < 2)
        return Result::NothingToPrint;
    // The one-space line goes out as a separate job; if it does not print, the report is not sent
    // and that result is returned.
    const Result lead = send({QStringLiteral(" ")});
    if (lead != Result::Printed)
        return lead;
    return send(textLines(text));
}

QString TextPrinter::message(Result result)
{
    switch (result) {
    case Result::Printed:
        // Printed maps to empty text, so callers show a message only when it is non-empty.
        return {};
    case Result::NothingToPrint:
        return QString::fromLatin1(NothingToPrintMessage);
    case Result::Failed:
        return QString::fromLatin1(PrinterNotRespondingMessage);
    }
    // Reached only for a value outside the enumeration.
    return {};
}

TextPrinter::Result printTextWithSettings(const AppSettings &settings, const QString &text, bool asReport,
                                          QString *error)
{
    // The device lives only for this call and the printer holds a reference to it, so it must be
    // declared before the printer.
    const std::unique_ptr<TextPrinterDevice> device =
        textPrinterDevice(settings.text(SettingKeys::TextPrinterTarget));
    TextPrinter printer(*device, settings.text(SettingKeys::TextPrinterCodePage));
    const TextPrinter::Result result = asReport ? printer.printReport(text) : printer.printText(text);
    if (error)
        *error = printer.lastError();
    return result;
}

} // namespace edvora
