#pragma once

#include <QString>
#include <QVariant>

namespace edvora {

// How a mark is stored on a marks-entry sheet (sheetdet.MARKS) and written
// on the cards: 0 to 100 the mark obtained, NULL absent, -1 to -14 a grade
// ("A+" .. "H", by the absolute value). Anything from -26 to 100 may be
// typed; codes -15 to -26 have no text and print as nothing.
namespace MarkCode {

inline constexpr double Lowest = -26;
inline constexpr double Highest = 100;

// The grade table: index 0 is "Absent", 1 "A+" ... 14 "H"; "" outside it.
QString gradeText(int index);

// The text of a stored value: the number ("45", "45.5"), "Absent" for NULL,
// the grade text for a negative code.
QString text(const QVariant &stored);

// Checks a typed mark. Empty text is absent (a null value); otherwise a
// number from -26 to 100. False with a message the screen shows.
bool parse(const QString &typed, QVariant *stored, QString *error);

} // namespace MarkCode

} // namespace edvora
