/*
 * Keeps report text in a plain-text editor while showing printer control codes as visible symbols.
 * Text going in passes through shown(), which, when markers are on, maps each C0 code other than
 * tab, newline and carriage return to the control picture at 0x2400 plus that code. reportText()
 * maps every control picture back, so printing gets the codes as they were. A highlighter attached
 * to the document greys those pictures in every block it formats.
 */
#include "widgets/ReportPane.h"

#include "widgets/PrintText.h"

#include <QFontDatabase>
#include <QSyntaxHighlighter>

namespace edvora {

namespace {

// Unicode's control pictures stand for the C0 control codes one to one.
constexpr char16_t ControlPictures = 0x2400;

// Tab, newline and carriage return lay out the text, so they are kept; every other code below 0x20
// counts as a printer code, e.g. 0x01 is shown as 0x2400 + 0x01 = 0x2401.
bool isPrinterCode(QChar c)
{
    return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r');
}

// The same 32 pictures that shown() can produce, 0x2400 through 0x241F.
bool isMarker(QChar c)
{
    return c.unicode() >= ControlPictures && c.unicode() < ControlPictures + 0x20;
}

// Draws the markers faintly, so the report itself stands out.
class MarkerHighlighter final : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat faint;
        faint.setForeground(QColor(Qt::lightGray));
        for (int i = 0; i < text.size(); ++i) {
            if (isMarker(text.at(i)))
                setFormat(i, 1, faint);
        }
    }
};

} // namespace

ReportPane::ReportPane(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(reportFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Parented to the document, so the highlighter lives as long as the pane's text and reformats
    // each block as it changes.
    new MarkerHighlighter(document());
}

void ReportPane::setLines(const QStringList &lines)
{
    setReportText(lines.join(QLatin1Char('\n')));
}

void ReportPane::setReportText(const QString &text)
{
    setPlainText(shown(text));
}

QString ReportPane::reportText() const
{
    QString text = toPlainText();
    for (QChar &c : text) {
        if (isMarker(c))
            c = QChar(c.unicode() - ControlPictures);
    }
    return text;
}

void ReportPane::appendLine(const QString &line)
{
    appendPlainText(shown(line));
}

QString ReportPane::shown(QString text) const
{
    // With markers off the text is shown as given, codes included.
    if (m_markers) {
        for (QChar &c : text) {
            if (isPrinterCode(c))
                c = QChar(ControlPictures + c.unicode());
        }
    }
    return text;
}

bool ReportPane::print(bool asReport)
{
    return printPlainText(this, reportText(), asReport);
}

QFont ReportPane::reportFont()
{
    // The printer's own lines are drawn best in a terminal-style font; any
    // fixed-pitch font keeps the columns under one another.
    QFont font(QStringLiteral("Terminal"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo reports the font actually matched; when the terminal-style family does not resolve
    // to a fixed-pitch font, the system's fixed font is used so the columns still line up.
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

} // namespace edvora
