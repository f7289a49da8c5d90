/*
 * Table-driven QtTest cases for the text helpers: repeated, padded and centred characters, amounts
 * and ordinals spelled out in words, class captions turned into words, day and month names, and
 * TMyDate's range over the month before a day. Each *_data slot adds named rows, and its partner
 * fetches the current row and compares the result of one call. monthRangeOfToday instead creates a
 * ScopedClock with a fixed day for the whole test. It expects the default-constructed TMyDate to
 * take its range from that day.
 */
#include "core/Clock.h"
#include "format/TMyDate.h"
#include "format/TextFormat.h"

#include <QStringList>
#include <QTest>

#include <limits>

using namespace edvora;

class TestTextFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void repeatChar_data();
    void repeatChar();
    void centreText_data();
    void centreText();
    void padText_data();
    void padText();
    void amountInWords_data();
    void amountInWords();
    void ordinalInWords_data();
    void ordinalInWords();
    void classInWords_data();
    void classInWords();
    void dayAndMonthNames();
    void monthRange_data();
    void monthRange();
    void monthRangeOfToday();
};

void TestTextFormat::repeatChar_data()
{
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    QTest::newRow("positive") << QChar('-') << 3 << "---";
    QTest::newRow("zero") << QChar('-') << 0 << "";
    // A negative count repeats by its absolute value, so -4 gives four stars rather than an empty
    // string.
    QTest::newRow("negative counts by absolute value") << QChar('*') << -4 << "****";
}

void TestTextFormat::repeatChar()
{
    QFETCH(QChar, ch);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(RepeatChar(ch, count), expected);
}

void TestTextFormat::centreText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // Centring adds fill on the left only, half of width minus length, and nothing after the text:
    // (32 - 7) / 2 = 12 stars, and (7 - 2) / 2 = 2 stars for ab.
    QTest::newRow("7 in 32") << "RECEIPT" << 32 << QString(12, '*') + "RECEIPT";
    QTest::newRow("odd difference drops the half") << "ab" << 7 << "**ab";
    // Near the width the integer division leaves no fill: (4 - 3) / 2 = 0, and one character too
    // long also gives 0.
    QTest::newRow("one shorter") << "abc" << 4 << "abc";
    QTest::newRow("exact width") << "abcd" << 4 << "abcd";
    QTest::newRow("one longer") << "abcde" << 4 << "abcde";
    // A text longer than the width is still prefixed, by half the excess: 10 - 4 = 6, so three
    // stars. Empty text in 6 likewise gets three.
    QTest::newRow("10 in 4 gets half the excess") << "0123456789" << 4 << "***0123456789";
    QTest::newRow("empty text") << "" << 6 << "***";
}

void TestTextFormat::centreText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // Every centring row uses '*' as the fill so that the added characters are visible in the
    // expected strings.
    QCOMPARE(CentreText(text, width, '*'), expected);
}

void TestTextFormat::padText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<QString>("expected");

    QTest::newRow("left") << "ab" << 5 << QChar('.') << "ab...";
    // A negative width pads on the left up to its absolute value and then appends one space: ab in
    // 5 gives three spaces, ab, and a space.
    QTest::newRow("right adds a space after") << "ab" << -5 << QChar(' ') << "   ab ";
    // The trailing character stays a space even when the fill is '0': 12.50 in 8 gets three zeros
    // in front.
    QTest::newRow("right with other fill") << "12.50" << -8 << QChar('0') << "00012.50 ";
    // Text at or beyond the width comes back whole. It is never cut and, for negative widths, gets
    // no trailing space.
    QTest::newRow("longer than width is not cut") << "abcdef" << 4 << QChar(' ') << "abcdef";
    QTest::newRow("right, longer, unchanged") << "abcdef" << -4 << QChar(' ') << "abcdef";
    QTest::newRow("right, exact, unchanged") << "abcd" << -4 << QChar(' ') << "abcd";
    // Width 0 yields an empty string whatever the text, unlike the longer-than-width rows, which
    // keep the text.
    QTest::newRow("width 0") << "anything" << 0 << QChar(' ') << "";
}

void TestTextFormat::padText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QChar, fill);
    QFETCH(QString, expected);
    QCOMPARE(PadText(text, width, fill), expected);
}

void TestTextFormat::amountInWords_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("only");
    QTest::addColumn<QString>("expected");

    // Hundreds and the grouping of thousands, lakhs and crores.
    QTest::newRow("1") << 1.0 << true << "One Only";
    // Without the flag the words end in a trailing space instead of Only.
    QTest::newRow("7, no flag") << 7.0 << false << "Seven ";
    QTest::newRow("20, no flag") << 20.0 << false << "Twenty ";
    QTest::newRow("45, no flag") << 45.0 << false << "Forty Five ";
    QTest::newRow("110, no flag") << 110.0 << false << "One Hundred Ten ";
    QTest::newRow("999, no flag") << 999.0 << false << "Nine Hundred Ninety Nine ";
    // Empty groups add no words: 1000 has no hundreds and 1001 no hundreds word. 110 gets no "and"
    // between Hundred and Ten.
    QTest::newRow("1000") << 1000.0 << true << "One Thousand Only";
    QTest::newRow("1001") << 1001.0 << true << "One Thousand One Only";
    QTest::newRow("1500") << 1500.0 << true << "One Thousand Five Hundred Only";
    // Groups follow Indian numbering. After thousands come lakhs of 100000, written Lacs, then
    // crores of 10000000, so 105000 is one lakh and five thousand.
    QTest::newRow("100000") << 100000.0 << true << "One Lacs Only";
    QTest::newRow("105000") << 105000.0 << true << "One Lacs Five Thousand Only";
    QTest::newRow("200000") << 200000.0 << true << "Two Lacs Only";
    QTest::newRow("10000000") << 10000000.0 << true << "One Crore Only";
    QTest::newRow("12345678") << 12345678.0 << true
                              << "One Crore Twenty Three Lacs Forty Five Thousand Six Hundred "
                                 "Seventy Eight Only";
    // 999999999 is the top of the range: 99 crore, 99 lakh, 99 thousand and 999. The 1e9 row
    // further down gives an empty string.
    QTest::newRow("largest supported") << 999999999.0 << true
                                       << "Ninety Nine Crore Ninety Nine Lacs Ninety Nine "
                                          "Thousand Nine Hundred Ninety Nine Only";

    // Paise: cut, never rounded up, and not lost to binary fractions.
    QTest::newRow("21.5") << 21.5 << true << "Twenty One and Fifty Paise Only";
    QTest::newRow("21.5, no flag") << 21.5 << false << "Twenty One and Fifty Paise ";
    // With no rupees, the words start straight with "and" and the paise.
    QTest::newRow("0.75") << 0.75 << true << "and Seventy Five Paise Only";
    QTest::newRow("1.1") << 1.1 << true << "One and Ten Paise Only";
    // Two decimals are read as a whole number of paise, so both 1.1 and 10.10 give Ten Paise.
    QTest::newRow("10.10") << 10.10 << true << "Ten and Ten Paise Only";
    QTest::newRow("0.29") << 0.29 << true << "and Twenty Nine Paise Only";
    QTest::newRow("1234.56") << 1234.56 << true
                             << "One Thousand Two Hundred Thirty Four and Fifty Six Paise Only";
    // In binary, 0.1 + 0.2 lands slightly above 0.3 and 0.3 - 0.1 slightly below 0.2. Expecting 30
    // and 20 paise shows that such a shortfall is not cut down to 29 or 19.
    QTest::newRow("sum 0.1 + 0.2") << 0.1 + 0.2 << true << "and Thirty Paise Only";
    QTest::newRow("difference 0.3 - 0.1") << 0.3 - 0.1 << true << "and Twenty Paise Only";
    // Extra digits are cut, not rounded: 21.559 gives 55 paise, and 99.999 gives 99 paise rather
    // than 100 rupees.
    QTest::newRow("21.559 is cut") << 21.559 << true << "Twenty One and Fifty Five Paise Only";
    QTest::newRow("99.999 is cut") << 99.999 << true << "Ninety Nine and Ninety Nine Paise Only";
    // 5.004 carries less than a paisa, which is cut to zero, so no paise words appear at all.
    QTest::newRow("fraction below a paisa") << 5.004 << true << "Five Only";

    // Nothing to say: empty, even with the flag.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negatives, amounts under one paisa, NaN, infinities and anything reaching 1e9 all give
    // an empty string, and the flag adds no Only.
    QTest::newRow("0") << 0.0 << true << "";
    QTest::newRow("negative") << -250.0 << true << "";
    QTest::newRow("negative fraction") << -0.5 << true << "";
    QTest::newRow("below one paisa") << 0.004 << true << "";
    QTest::newRow("NaN") << nan << true << "";
    QTest::newRow("infinity") << inf << true << "";
    QTest::newRow("minus infinity") << -inf << true << "";
    QTest::newRow("1e9") << 1e9 << true << "";
    // As the row name says, this value rounds up to 1e9 and so falls out of range, rather than
    // being cut to 999999999 and 99 paise.
    QTest::newRow("just below 1e9 rounding up to it") << 999999999.9999999 << true << "";
    QTest::newRow("huge") << 1e300 << true << "";
}

void TestTextFormat::amountInWords()
{
    QFETCH(double, amount);
    QFETCH(bool, only);
    QFETCH(QString, expected);
    QCOMPARE(AmountInWords(amount, only), expected);
}

void TestTextFormat::ordinalInWords_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("only");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1") << 1.0 << false << "First ";
    QTest::newRow("2") << 2.0 << false << "Second ";
    QTest::newRow("12") << 12.0 << false << "Twelfth ";
    QTest::newRow("20") << 20.0 << false << "Twentieth ";
    // In compound numbers only the last word becomes an ordinal (21 is Twenty First), while round
    // tens change the tens word itself (30 is Thirtieth).
    QTest::newRow("21") << 21.0 << false << "Twenty First ";
    QTest::newRow("29") << 29.0 << false << "Twenty Ninth ";
    QTest::newRow("30") << 30.0 << false << "Thirtieth ";
    QTest::newRow("31") << 31.0 << false << "Thirty First ";
    // With the flag, Only follows the words and the trailing space is kept after it.
    QTest::newRow("31, flag adds Only and a space") << 31.0 << true << "Thirty First Only ";
    QTest::newRow("30, flag") << 30.0 << true << "Thirtieth Only ";
    // Zero and negatives give Zero with the flag ignored. NaN and 1e9 give an empty string.
    QTest::newRow("0") << 0.0 << false << "Zero ";
    QTest::newRow("0, flag ignored") << 0.0 << true << "Zero ";
    QTest::newRow("negative") << -3.0 << false << "Zero ";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << true << "";
    QTest::newRow("1e9") << 1e9 << true << "";
}

void TestTextFormat::ordinalInWords()
{
    QFETCH(double, number);
    QFETCH(bool, only);
    QFETCH(QString, expected);
    QCOMPARE(OrdinalInWords(number, only), expected);
}

void TestTextFormat::classInWords_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");

    // Each pair is an exact caption and the word it must map to, and each row is named after its
    // caption. Punctuation, spacing and stream suffixes vary between captions of the same class.
    const char *table[][2] = {
        {"NUR", "Nursery"},       {"LKG", "LKG"},           {"UKG", "UKG"},
        {"STD. I", "One"},        {"STD.II", "Two"},        {"STD.III", "Three"},
        {"STD.IV", "Four"},       {"STD.V", "Five"},        {"STD. VI", "Six"},
        {"STD. VII", "Seven"},    {"STD. VIII", "Eight"},   {"STD.IX(Sc)", "Nine"},
        {"STD-X", "Ten"},         {"STD.XI(SC)", "Eleven"}, {"STD.XI ART", "Eleven"},
        {"STD.XII SC", "Twelve"}, {"STD.XII AR", "Twelve"}, {"STD. XI CO", "Eleven"},
        {"STD XII CO", "Twelve"}, {"Std-IX COM", "Nine"},   {"STD IX", "Nine"},
        {"STD -X(Sc)", "Ten"},    {"VIII", "Eight"},
    };
    for (const auto &row : table)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);

    // Surrounding spaces are ignored, but case and inner spacing must match a caption in the table
    // exactly. STD.I without the space is not there, although STD.II is.
    QTest::newRow("spaces around") << "  STD-X  " << "Ten";
    QTest::newRow("lower case") << "std-x" << "";
    QTest::newRow("inner spacing differs") << "STD.I" << "";
    QTest::newRow("unknown") << "STD. XIII" << "";
    QTest::newRow("empty") << "" << "";
}

void TestTextFormat::classInWords()
{
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(ClassInWords(caption), expected);
}

void TestTextFormat::dayAndMonthNames()
{
    // Days run from 1 for Monday to 7 for Sunday and months from 1 for January. The joined lists
    // are compared word for word as the helpers return them.
    QStringList days;
    for (int d = 1; d <= 7; ++d)
        days << DayNames(d);
    QCOMPARE(days.join(','),
             QStringLiteral("Monday,Tuesday,Wednesday,Thrusday,Friday,Saturday,Sunday"));

    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << MonthNames(m);
    QCOMPARE(months.join(','),
             QStringLiteral("January,February,March,April,May,June,July,August,Septemeber,"
                            "October,November,December"));

    // Numbers outside 1..7 for days and 1..12 for months give empty strings.
    for (int outside : {0, -1, 8})
        QVERIFY2(DayNames(outside).isEmpty(), qPrintable(QString::number(outside)));
    for (int outside : {0, -1, 13})
        QVERIFY2(MonthNames(outside).isEmpty(), qPrintable(QString::number(outside)));
}

void TestTextFormat::monthRange_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");

    // TMyDate covers the whole month before the given day, so 15 March 2019 gives 1 to 28
    // February.
    QTest::newRow("March 2019") << QDate(2019, 3, 15) << QDate(2019, 2, 1) << QDate(2019, 2, 28);
    QTest::newRow("leap March") << QDate(2020, 3, 31) << QDate(2020, 2, 1) << QDate(2020, 2, 29);
    // The month before January is December of the previous year.
    QTest::newRow("January crosses the year")
        << QDate(2020, 1, 1) << QDate(2019, 12, 1) << QDate(2019, 12, 31);
    QTest::newRow("30-day month before") << QDate(2021, 7, 31) << QDate(2021, 6, 1)
                                         << QDate(2021, 6, 30);
    // An invalid day gives invalid start and end dates.
    QTest::newRow("invalid date") << QDate() << QDate() << QDate();
}

void TestTextFormat::monthRange()
{
    QFETCH(QDate, day);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const TMyDate range(day);
    QCOMPARE(range.sdate, start);
    QCOMPARE(range.edate, end);
}

void TestTextFormat::monthRangeOfToday()
{
    const ScopedClock clock(QDate(2019, 3, 1));
    const TMyDate range;
    QCOMPARE(range.sdate, QDate(2019, 2, 1));
    QCOMPARE(range.edate, QDate(2019, 2, 28));
}

QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_textformat.moc"
