#pragma once

#include "settings/AppSettings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

namespace edvora {

namespace SettingKeys {
// The currency sign printed before amounts in text receipts and reports. A
// setting of the school rather than the computer's locale, so every office
// computer prints the same; a sign the text printer lacks prints as text.
inline constexpr Text CurrencySymbol{"General", "currency", "Rs."};
} // namespace SettingKeys

// The school-wide preferences kept on this computer: the school's name, the
// page header and footer lines, session start month, months per term,
// printer line counts, the last day for paying fees and the age cut-off date.
struct PreferenceValues {
    QString schoolName;
    QStringList headerLines;
    QStringList footerLines;
    QString monthsPerTerm;      // whole number as typed; may be empty
    QString linesPerPage = QStringLiteral("70");
    QString linesToSkip = QStringLiteral("3");
    QString sessionStart;       // month 1 to 12 as typed; may be empty
    int feeLastDay = 25;        // 1 to 31
    QDate ageCutOff = QDate(2015, 4, 30);
    QString currencySymbol = QStringLiteral("Rs.");

    bool operator==(const PreferenceValues &) const = default;
};

// Reads and stores the preferences: the settings file edvora.ini and the two
// text files edvoraHeader.txt and edvoraFooter.txt, all in one folder (the
// working folder unless another is given). Every read goes to the files, so
// a value stored by the preferences screen is seen by the next reader at
// once.
//
// Every subsystem reads them (headings, terms, the currency of printed
// amounts); the preferences screen of the shell stores them.
class Preferences {
public:
    static QString headerFileName() { return QStringLiteral("edvoraHeader.txt"); }
    static QString footerFileName() { return QStringLiteral("edvoraFooter.txt"); }

    // An empty folder means the working folder at the time of each read.
    explicit Preferences(QString folder = {}) : m_folder(std::move(folder)) {}

    QString filePath(const QString &name) const
    {
        return m_folder.isEmpty() ? name : QDir(m_folder).filePath(name);
    }
    AppSettings settings() const { return AppSettings(filePath(AppSettings::defaultFileName())); }

    QString schoolName() const { return settings().text(SettingKeys::SchoolName); }

    // A missing file has no lines. Reading an unreadable file also gives no
    // lines; values() reports it.
    QStringList headerLines() const { return readLines(filePath(headerFileName()), nullptr); }
    QStringList footerLines() const { return readLines(filePath(footerFileName()), nullptr); }
    // The header or footer as one text, lines joined by "\n" (no break after
    // the last line), for readers that centre or print it as a whole.
    QString pageHeader() const { return headerLines().join(QLatin1Char('\n')); }
    QString pageFooter() const { return footerLines().join(QLatin1Char('\n')); }

    // The numbers as typed; the converting readers below give nothing when
    // the text is not a whole number, and each reader decides what that means.
    QString monthsPerTermText() const { return settings().text(SettingKeys::MonthsPerTerm); }
    QString sessionStartText() const { return settings().text(SettingKeys::SessionStartMonth); }
    QString linesPerPageText() const { return settings().text(SettingKeys::PageLines); }
    QString linesToSkipText() const { return settings().text(SettingKeys::PageSkipLines); }

    std::optional<int> monthsPerTerm() const { return toInt(monthsPerTermText()); }
    std::optional<int> sessionStartMonth() const { return toInt(sessionStartText()); }
    std::optional<int> linesPerPage() const { return toInt(linesPerPageText()); }
    std::optional<int> linesToSkip() const { return toInt(linesToSkipText()); }

    int feeLastDay() const { return settings().integer(SettingKeys::FeeLastDay, 25); }
    QDate ageCutOffDate() const { return settings().date(SettingKeys::AgeCutOffDate); }
    QString currencySymbol() const { return settings().text(SettingKeys::CurrencySymbol); }
    // An amount as printed text shows it: the currency sign, then the amount
    // with two decimals and the locale's digit grouping ("Rs.16,300.00").
    QString currencyText(double amount) const { return formatCurrency(currencySymbol(), amount); }
    static QString formatCurrency(const QString &symbol, double amount);

    // Everything at once, in the order the preferences screen loads it. A
    // header or footer file that exists but cannot be read is named in error;
    // its lines are then empty and the other values are still read.
    PreferenceValues values(QString *error = nullptr) const
    {
        PreferenceValues v;
        QStringList problems;
        QString problem;
        v.schoolName = schoolName();
        v.headerLines = readLines(filePath(headerFileName()), &problem);
        if (!problem.isEmpty())
            problems << problem;
        problem.clear();
        v.footerLines = readLines(filePath(footerFileName()), &problem);
        if (!problem.isEmpty())
            problems << problem;
        v.monthsPerTerm = monthsPerTermText();
        v.linesPerPage = linesPerPageText();
        v.linesToSkip = linesToSkipText();
        v.sessionStart = sessionStartText();
        v.feeLastDay = feeLastDay();
        v.ageCutOff = ageCutOffDate();
        v.currencySymbol = currencySymbol();
        if (error)
            *error = problems.join(QLatin1Char('\n'));
        return v;
    }

    // Writes every value, in the order: school name, header file, footer
    // file, months per term, lines per page, lines to skip, session start,
    // last fee day, age cut-off date, currency sign. Stops at the first failure with its
    // message in error; what was written before it stays written.
    bool store(const PreferenceValues &values, QString *error = nullptr) const;

    // Lines of a text file as a memo holds them: a break after the last line
    // does not add an empty line, CR LF and LF both end a line. A missing
    // file gives no lines and no error.
    static QStringList readLines(const QString &path, QString *error)
    {
        QFile file(path);
        if (!file.exists())
            return {};
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
            return {};
        }
        const QString text = QString::fromUtf8(file.readAll());
        if (text.isEmpty())
            return {};
        QStringList lines = text.split(QLatin1Char('\n'));
        if (lines.constLast().isEmpty())
            lines.removeLast();
        for (QString &line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
        return lines;
    }

    static bool writeLines(const QString &path, const QStringList &lines, QString *error);

private:
    static std::optional<int> toInt(const QString &text)
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }

    QString m_folder;
};

} // namespace edvora
