#pragma once

#include <QString>
#include <optional>

namespace edvora {

// Whole numbers typed into the timetable screens' edits (a teacher id, a
// class code, a period, a roll number). They are only ever bound as values;
// text that is not a whole number is refused with the message below before
// any statement runs.
namespace NumberInput {

// "'abc' is not a valid integer value"
QString notANumberMessage(const QString &text);

// The number, or nothing with *error set.
std::optional<int> parse(const QString &text, QString *error);

} // namespace NumberInput
} // namespace edvora
