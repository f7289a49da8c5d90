/*
 * Maps a SQL column to a typing rule and back. kindOf sorts a column into whole, decimal or none,
 * and forColumn builds a C-locale integer or double validator bounded by the column's size.
 * storedValue turns the finished text into a null, a number or the raw text. Phone columns are
 * recognised by name and get their own pattern validator.
 */
#include "ColumnValidators.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QtMath>

namespace edvora::ColumnValidators {

namespace {

enum class NumberKind { None, Whole, Decimal };

NumberKind kindOf(const QSqlField &column)
{
    if (!column.isValid())
        return NumberKind::None;
    switch (column.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return NumberKind::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        // DECIMAL(n,0) holds whole numbers only.
        return column.precision() == 0 && column.length() > 0 ? NumberKind::Whole : NumberKind::Decimal;
    default:
        return NumberKind::None;
    }
}

int wholeLimit(const QSqlField &column)
{
    switch (column.metaType().id()) {
    case QMetaType::Short:
        return 32767;
    case QMetaType::UShort:
        return 65535;
    default:
        // Every other whole type, 64-bit included, is bounded by the 32-bit int range that
        // QIntValidator takes.
        return 2147483647;
    }
}

} // namespace

QValidator *forColumn(const QSqlField &column, QObject *parent)
{
    switch (kindOf(column)) {
    case NumberKind::Whole: {
        auto *validator = new QIntValidator(-wholeLimit(column), wholeLimit(column), parent);
        validator->setLocale(QLocale::c());
        return validator;
    }
    case NumberKind::Decimal: {
        const int decimals = column.precision() > 0 ? column.precision() : 2;
        // Example: length 10, precision 2 gives 8 integer digits and a limit of 99999999. An
        // unknown length allows 12 digits, and the cap at 15 keeps the limit exact in a double.
        const int digits = column.length() > decimals ? column.length() - decimals : 12;
        const double limit = std::pow(10.0, qMin(digits, 15)) - 1;
        auto *validator = new QDoubleValidator(-limit, limit, decimals, parent);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        return validator;
    }
    case NumberKind::None:
        break;
    }
    return nullptr;
}

bool isPhoneColumn(const QString &name)
{
    const QString upper = name.toUpper();
    return upper.contains(QLatin1String("PHONE")) || upper.startsWith(QLatin1String("TEL_NO"))
           || upper.startsWith(QLatin1String("MOBILE"));
}

QValidator *forPhone(QObject *parent)
{
    // An optional leading plus, then digits and spaces; empty text matches as well.
    static const QRegularExpression phone(QStringLiteral(R"(\+?[0-9 ]*)"));
    return new QRegularExpressionValidator(phone, parent);
}

QVariant storedValue(const QSqlField &column, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    switch (kindOf(column)) {
    case NumberKind::Whole: {
        const qlonglong number = trimmed.toLongLong(&ok);
        // Text that does not parse is returned as typed rather than dropped.
        return ok ? QVariant(number) : QVariant(text);
    }
    case NumberKind::Decimal: {
        const double number = trimmed.toDouble(&ok);
        return ok ? QVariant(number) : QVariant(text);
    }
    case NumberKind::None:
        break;
    }
    return text;
}

} // namespace edvora::ColumnValidators
