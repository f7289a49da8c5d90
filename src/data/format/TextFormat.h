#pragma once

#include <QChar>
#include <QString>

namespace edvora {

// Text services shared by the screens, the plain-text printer and the page
// reports. All of them are stateless. The word tables are printed on receipts,
// certificates and timetables, so their wording (including "Lacs", "Thrusday"
// and "Septemeber") is part of what these functions promise.

// The character repeated |count| times (a negative count is not an error).
QString RepeatChar(QChar ch, int count);

// The text with (width - length) / 2 fill characters in front, the fraction
// dropped toward zero; nothing is added after the text. Because the fill is
// repeated by the absolute value, a text longer than the width by k characters
// also gets k / 2 fill characters in front.
QString CentreText(const QString &text, int width, QChar fill);

// Pads the text to |width|: a positive width aligns left (fill after the text),
// a negative one aligns right (fill before the text and one space after it, so
// the result is one character wider than |width|). A width of 0 gives the empty
// text; a text already as long as |width| comes back unchanged, never cut.
QString PadText(const QString &text, int width, QChar fill);

// The amount of money in English words, Indian numbering (Thousand, Lacs,
// Crore), rupees then "and ... Paise ". Paise are cut, never rounded up: 21.559
// is Twenty One and Fifty Five Paise. Every word ends with one space; with
// `only` the text ends in "Only" instead.
//
// The amount is first taken to a millionth of a rupee, so that the binary
// error of a double (10.10 is stored as 10.0999999...) does not cost a paisa;
// the paise are then cut from that value.
//
// Nothing to say gives the empty text (without "Only"): amounts of zero or
// less, amounts below one paisa, NaN, and amounts of 1,000,000,000 rupees or
// more (the scale words stop at "Crore ", and a fee that large is a typing
// error rather than something to print).
QString AmountInWords(double amount, bool only);

// The number as English ordinal words, for days of the month: 1 gives
// "First ", 21 "Twenty First ", 30 "Thirtieth ". Numbers of zero or less give
// "Zero " (without "Only"); with `only` the text ends in "Only " (with a
// space). Larger numbers are built like AmountInWords with ordinal words in
// every group. NaN and numbers from 1,000,000,000 give the empty text.
QString OrdinalInWords(double number, bool only);

// The class caption as a word ("STD-X" gives "Ten"), compared exactly and
// case-sensitively after trimming blanks at both ends; an unknown caption
// gives the empty text.
QString ClassInWords(const QString &caption);

// Day 1 (Monday) to 7 (Sunday) and month 1 (January) to 12 (December);
// any other number gives the empty text.
QString DayNames(int day);
QString MonthNames(int month);

} // namespace edvora
