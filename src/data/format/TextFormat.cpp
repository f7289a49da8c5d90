#include "format/TextFormat.h"

#include <QtGlobal>

#include <array>
#include <cmath>
#include <cstdlib>

namespace edvora {

namespace {

// Index 0 of a units table stands for "nothing", so the tables can be indexed
// by the digit value directly.
constexpr std::array<const char *, 21> cardinalUnits{
    "", "One ", "Two ", "Three ", "Four ", "Five ", "Six ", "Seven ", "Eight ", "Nine ",
    "Ten ", "Eleven ", "Twelve ", "Thirteen ", "Fourteen ", "Fifteen ", "Sixteen ",
    "Seventeen ", "Eighteen ", "Nineteen ", "Twenty "};
constexpr std::array<const char *, 10> cardinalTens{
    "", "Ten ", "Twenty ", "Thirty ", "Forty ", "Fifty ", "Sixty ", "Seventy ", "Eighty ",
    "Ninety "};
constexpr std::array<const char *, 21> ordinalUnits{
    "", "First ", "Second ", "Third ", "Fourth ", "Fifth ", "Sixth ", "Seventh ", "Eighth ",
    "Ninth ", "Tenth ", "Eleventh ", "Twelfth ", "Thirteenth ", "Fourteenth ", "Fifteenth ",
    "Sixteenth ", "Seventeenth ", "Eighteenth ", "Nineteenth ", "Twentieth "};
// Only the tens of the day numbers up to 31 matter in practice; 30 itself is
// handled apart ("Thirtieth ").
constexpr std::array<const char *, 10> ordinalTens{
    "", "Tenth ", "Twenty ", "Thirty ", "Forty ", "Fifty ", "Sixty ", "Seventy ", "Eighty ",
    "Ninety "};
// scale[1] is the hundred inside a group; thousands, lakhs and crores follow.
constexpr std::array<const char *, 5> scale{"", "Hundred ", "Thousand ", "Lacs ", "Crore "};

constexpr std::array<const char *, 8> dayNames{
    "", "Monday", "Tuesday", "Wednesday", "Thrusday", "Friday", "Saturday", "Sunday"};
constexpr std::array<const char *, 13> monthNames{
    "", "January", "February", "March", "April", "May", "June", "July", "August",
    "Septemeber", "October", "November", "December"};

struct ClassWord {
    const char *caption;
    const char *word;
};
// The captions as the school keeps them in the class master, spelling and
// spacing included.
constexpr ClassWord classWords[] = {
    {"NUR", "Nursery"},       {"LKG", "LKG"},           {"UKG", "UKG"},
    {"STD. I", "One"},        {"STD.II", "Two"},        {"STD.III", "Three"},
    {"STD.IV", "Four"},       {"STD.V", "Five"},        {"STD. VI", "Six"},
    {"STD. VII", "Seven"},    {"STD. VIII", "Eight"},   {"STD.IX(Sc)", "Nine"},
    {"STD-X", "Ten"},         {"STD.XI(SC)", "Eleven"}, {"STD.XI ART", "Eleven"},
    {"STD.XII SC", "Twelve"}, {"STD.XII AR", "Twelve"}, {"STD. XI CO", "Eleven"},
    {"STD XII CO", "Twelve"}, {"Std-IX COM", "Nine"},   {"STD IX", "Nine"},
    {"STD -X(Sc)", "Ten"},    {"VIII", "Eight"},
};

struct WordTables {
    const std::array<const char *, 21> &units;
    const std::array<const char *, 10> &tens;
};
const WordTables cardinal{cardinalUnits, cardinalTens};
const WordTables ordinal{ordinalUnits, ordinalTens};

// Rupee amounts from here on cannot be named with the scale words above.
constexpr qint64 firstUnsupportedRupee = 1'000'000'000;

// 0 to 999 in words; 0 gives the empty text.
QString hundreds(int number, const WordTables &words)
{
    Q_ASSERT(number >= 0 && number < 1000);
    QString text;
    if (number >= 100) {
        text += QLatin1StringView(words.units[number / 100]);
        text += QLatin1StringView(scale[1]);
        number %= 100;
    }
    if (number <= 20) {
        text += QLatin1StringView(words.units[number]);
    } else {
        text += QLatin1StringView(words.tens[number / 10]);
        if (number % 10 != 0)
            text += QLatin1StringView(words.units[number % 10]);
    }
    return text;
}

// The value split into whole rupees and cut paise, or false when there is
// nothing in range to name (NaN, not above zero, below a paisa, too large).
//
// Taking the fraction of a double literally loses a paisa on ordinary amounts
// (10.10 - 10 is 0.0999999..., 0.29 * 100 is 28.999...). The amount is
// therefore first rounded to a millionth of a rupee, which swallows that
// binary error but is far below a paisa, and the paise are cut from there.
bool splitAmount(double amount, qint64 &rupees, int &paise)
{
    if (!(amount > 0) || !(amount < double(firstUnsupportedRupee)))
        return false;
    // Below 1e9 rupees the product stays under 1e15, exact enough in a double.
    const qint64 millionths = std::llround(amount * 1e6);
    const qint64 totalPaise = millionths / 10'000;
    rupees = totalPaise / 100;
    paise = int(totalPaise % 100);
    return totalPaise > 0 && rupees < firstUnsupportedRupee;
}

// Indian grouping: the last three digits, then groups of two digits for
// thousands, lakhs and crores; the crores group takes whatever is left (< 100
// within the supported range).
QString inWords(qint64 rupees, int paise, const WordTables &words)
{
    QString text;
    if (paise > 0)
        text = QLatin1StringView("and ") + hundreds(paise, words) + QLatin1StringView("Paise ");
    if (rupees < 1000)
        return hundreds(int(rupees), words) + text;

    text = hundreds(int(rupees % 1000), words) + text;
    qint64 rest = rupees / 1000;
    int i = 2;
    while (rest >= 100) {
        if (rest % 100 != 0)
            text = hundreds(int(rest % 100), words) + QLatin1StringView(scale[i]) + text;
        rest /= 100;
        ++i;
    }
    Q_ASSERT(i < int(scale.size()) && rest < 1000);
    return hundreds(int(rest), words) + QLatin1StringView(scale[i]) + text;
}

template <typename Table>
QString tableEntry(const Table &table, int index)
{
    if (index < 1 || index >= int(table.size()))
        return {};
    return QString::fromLatin1(table[index]);
}

} // namespace

QString RepeatChar(QChar ch, int count)
{
    // Widened first: the absolute value of the smallest int does not fit an int.
    return QString(qsizetype(std::llabs(qint64(count))), ch);
}

QString CentreText(const QString &text, int width, QChar fill)
{
    const qint64 excess = qint64(width) - text.size();
    return QString(qsizetype(std::llabs(excess / 2)), fill) + text;
}

QString PadText(const QString &text, int width, QChar fill)
{
    if (width == 0)
        return {};
    const qint64 w = std::llabs(qint64(width));
    const qint64 n = text.size();
    if (n >= w)
        return text;
    const QString padding(qsizetype(w - n), fill);
    if (width > 0)
        return text + padding;
    return padding + text + QLatin1Char(' ');
}

QString AmountInWords(double amount, bool only)
{
    qint64 rupees = 0;
    int paise = 0;
    if (!splitAmount(amount, rupees, paise))
        return {};
    QString text = inWords(rupees, paise, cardinal);
    if (only)
        text += QLatin1StringView("Only");
    return text;
}

QString OrdinalInWords(double number, bool only)
{
    if (number <= 0)
        return QStringLiteral("Zero ");
    qint64 whole = 0;
    int hundredths = 0;
    if (!splitAmount(number, whole, hundredths)) {
        // Positive but under a hundredth rounds to nothing, like zero.
        return number < 1 ? QStringLiteral("Zero ") : QString();
    }
    QString text = inWords(whole, hundredths, ordinal);
    // The ordinal tens table says "Thirty "; the thirtieth day needs its own word.
    if (number == 30)
        text = QStringLiteral("Thirtieth ");
    if (only)
        text += QLatin1StringView("Only ");
    return text;
}

QString ClassInWords(const QString &caption)
{
    const QString key = caption.trimmed();
    for (const ClassWord &entry : classWords) {
        if (key == QLatin1StringView(entry.caption))
            return QString::fromLatin1(entry.word);
    }
    return {};
}

QString DayNames(int day)
{
    return tableEntry(dayNames, day);
}

QString MonthNames(int month)
{
    return tableEntry(monthNames, month);
}

} // namespace edvora
