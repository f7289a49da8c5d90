/*
 * Converts marks between the numbers stored on a marks sheet and the text shown or typed.
 * gradeText() maps a grade code's absolute value to its name, text() renders a stored value, and
 * parse() turns typed text into a stored value.
 */
#include "exams/logic/MarkCode.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace edvora::MarkCode {

QString gradeText(int index)
{
    static const std::array<const char *, 15> grades{"Absent", "A+", "A", "B+", "B", "C+", "C", "D+",
                                                     "D",      "E+", "E", "F+", "F", "G", "H"};
    if (index < 0 || index >= int(grades.size()))
        return {};
    return QString::fromLatin1(grades[size_t(index)]);
}

QString text(const QVariant &stored)
{
    if (stored.isNull())
        return gradeText(0);
    const double value = stored.toDouble();
    // Non-negative values print with up to 15 significant digits, so 45.0 shows "45" and 45.5
    // shows "45.5".
    if (value >= 0)
        return QString::number(value, 'g', 15);
    // A grade code is a whole number; anything in between has no grade.
    return value == std::trunc(value) ? gradeText(int(-value)) : QString();
}

bool parse(const QString &typed, QVariant *stored, QString *error)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        *stored = QVariant(QMetaType::fromType<double>());
        return true;
    }
    bool ok = false;
    double value = text.toDouble(&ok);
    // The C-locale form is tried first, so "45.5" parses anywhere; "45,5" parses only where the
    // current locale uses a decimal comma.
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        *error = QStringLiteral("'%1' is not a valid mark").arg(text);
        return false;
    }
    if (value < Lowest || value > Highest) {
        *error = QStringLiteral("%1 is not a valid mark: the value must be between %2 and %3")
                     .arg(text)
                     .arg(Lowest)
                     .arg(Highest);
        return false;
    }
    *stored = value;
    return true;
}

} // namespace edvora::MarkCode
