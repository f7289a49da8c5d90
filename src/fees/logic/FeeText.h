#pragma once

#include <QString>
#include <QVariant>

namespace edvora::FeeText {

// Terms: term 1 is April, term 12 March. A counter that runs past March
// (fees paid ahead into the next school year) names the months again from
// April: term 13 is "APR".
// The month abbreviation of a term; empty for a term below 1.
QString termMonth(int term);

// How a receipt names the months it pays: its last term's month for one
// term ("APR"), else the first and the last month joined by "-" ("APR-JUN").
// A receipt without a term (an additional collection) or whose first term
// would lie before April has no month text.
QString monthText(const QVariant &term, const QVariant &noterm);

// Fixed-width fields of the printed lines. The width is a minimum: a longer
// value is never cut, so the line just gets longer.
// Text right-aligned in width (a negative width aligns left).
QString field(const QString &text, int width);
// A whole number right-aligned in width.
QString field(qint64 number, int width);
// An amount with two decimals right-aligned in width.
QString amount(double value, int width);

} // namespace edvora::FeeText
