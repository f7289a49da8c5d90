/*
 * Turns typed text into an int, ignoring surrounding whitespace, or yields nothing and, when
 * asked, a refusal message quoting the text as typed.
 */
#include "timetable/logic/NumberInput.h"

namespace edvora::NumberInput {

QString notANumberMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

std::optional<int> parse(const QString &text, QString *error)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    if (error)
        *error = notANumberMessage(text);
    return std::nullopt;
}

} // namespace edvora::NumberInput
