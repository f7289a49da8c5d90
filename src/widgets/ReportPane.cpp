#include "widgets/ReportPane.h"

#include "widgets/PrintText.h"

#include <QFontDatabase>

namespace edvora {

ReportPane::ReportPane(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(reportFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ReportPane::setLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void ReportPane::appendLine(const QString &line)
{
    appendPlainText(line);
}

bool ReportPane::print(bool asReport)
{
    return printPlainText(this, toPlainText(), asReport);
}

QFont ReportPane::reportFont()
{
    // The printer's own lines are drawn best in a terminal-style font; any
    // fixed-pitch font keeps the columns under one another.
    QFont font(QStringLiteral("Terminal"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

} // namespace edvora
