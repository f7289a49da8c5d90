/*
 * Formats fee text: term numbers as month abbreviations and values padded to fixed widths for
 * printed lines.
 */
#include "fees/logic/FeeText.h"

#include <QStringList>

namespace edvora::FeeText {

QString termMonth(int term)
{
    static const QStringList months{
        QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"),
        QStringLiteral("AUG"), QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"),
        QStringLiteral("DEC"), QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR")};
    if (term < 1)
        return {};
    // The modulo wraps the counter: term 13 gives index 0 ("APR") and term 12 gives index 11
    // ("MAR").
    return months.at((term - 1) % 12);
}

QString monthText(const QVariant &term, const QVariant &noterm)
{
    if (term.isNull())
        return {};
    const int last = term.toInt();
    // A null count is taken as one term. TERM 5 with NOTERM 3 starts at term 3 and gives
    // "JUN-AUG"; TERM 2 with NOTERM 3 starts at 0 and gives no text.
    const int count = noterm.isNull() ? 1 : noterm.toInt();
    if (count <= 1)
        return termMonth(last);
    const int first = last - count + 1;
    if (first < 1)
        return {};
    return termMonth(first) + QLatin1Char('-') + termMonth(last);
}

QString field(const QString &text, int width)
{
    // For example, "AB" with width 5 gives "   AB" and with width -5 gives "AB   ".
    return width < 0 ? text.leftJustified(-width, QLatin1Char(' ')) : text.rightJustified(width, QLatin1Char(' '));
}

QString field(qint64 number, int width)
{
    return field(QString::number(number), width);
}

QString amount(double value, int width)
{
    return field(QString::number(value, 'f', 2), width);
}

} // namespace edvora::FeeText
