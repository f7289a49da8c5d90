#pragma once

// Helpers of the page-report suites: write templates into a scratch
// working folder, and read back what landed on the pages of a PDF file
// with poppler's command-line tools.

#include "reports/logic/PageReport.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace reporttest {

inline void writeFile(const QString &folder, const QString &name, const QByteArray &content)
{
    QFile file(QDir(folder).filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    file.write(content);
}

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page, laid out as on paper.
inline QStringList pdfPages(const QString &pdf)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Runs of blanks as one, so a test does not depend on the exact column
// pdftotext puts a word in.
inline QString squeezed(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    QString result = text;
    return result.replace(blanks, QStringLiteral(" "));
}

// Number of pictures drawn in the PDF.
inline int pdfImageCount(const QString &pdf)
{
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return qMax(0, int(lines.size()) - 2); // two heading lines
}

// Everything written on a prepared report's pages, page by page.
inline QStringList itemTexts(const edvora::PreparedReport &report, int page)
{
    QStringList texts;
    for (const edvora::PageItem &item : report.pages.at(page)) {
        if (item.kind == edvora::PageItem::Kind::Text || item.kind == edvora::PageItem::Kind::Html)
            texts.append(item.text);
    }
    return texts;
}

// A small PNG picture (a photograph stand-in).
inline QByteArray pngBytes(const QColor &colour = Qt::darkGreen)
{
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace reporttest
