#pragma once

#include <QSqlField>
#include <QString>
#include <QVariant>

class QObject;
class QValidator;

namespace edvora {

// What may be typed into a field, from the column it is stored in: whole
// numbers for integer columns (within the column's range), numbers with the
// column's decimals for decimal and floating columns, digits, spaces and a
// leading + for phone numbers. Both the field binder and the grid use these,
// so a field accepts the same keys on every screen.
namespace ColumnValidators {

// A validator for typing into the column; null for text and other columns.
QValidator *forColumn(const QSqlField &column, QObject *parent);

// Phone and mobile columns (PHONE, M_PHONE, M_PHONE1, TEL_NO_1, ...).
bool isPhoneColumn(const QString &name);
QValidator *forPhone(QObject *parent);

// The value to store for text typed into the column: null for empty text,
// a number for numeric columns, the text otherwise.
QVariant storedValue(const QSqlField &column, const QString &text);

} // namespace ColumnValidators
} // namespace edvora
