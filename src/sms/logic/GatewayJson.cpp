/*
 * Reads values out of a gateway's JSON reply. parse accepts only a well-formed top-level object.
 * find walks a dotted path through nested objects, and text and integer convert what find returns.
 * Each method reports failure through an optional error string built from the two message
 * templates, so a null error pointer just gets false.
 */
#include "GatewayJson.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace edvora {

namespace {

QString kindName(const QJsonValue &value)
{
    // Names the JSON kind for the conversion message. For example, a member holding [1,2] asked
    // for as Integer gives "Conversion from Array to Integer is not supported".
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("Null");
    case QJsonValue::Bool:
        return QStringLiteral("Boolean");
    case QJsonValue::Double:
        return QStringLiteral("Number");
    case QJsonValue::String:
        return QStringLiteral("String");
    case QJsonValue::Array:
        return QStringLiteral("Array");
    case QJsonValue::Object:
        return QStringLiteral("Object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("Undefined");
}

bool conversionError(const QJsonValue &value, const char *target, QString *error)
{
    if (error)
        *error = QString::fromLatin1(GatewayJson::ConversionMessage).arg(kindName(value), QLatin1String(target));
    return false;
}

} // namespace

std::optional<GatewayJson> GatewayJson::parse(const QByteArray &reply, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &parseError);
    // Valid JSON that is not an object, such as a bare array or number, is refused too, with "not
    // an object" as the reason.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error) {
            const QString why = parseError.error != QJsonParseError::NoError
                                    ? parseError.errorString()
                                    : QStringLiteral("not an object");
            *error = QStringLiteral("The SMS gateway's reply is not understood (%1).").arg(why);
        }
        return std::nullopt;
    }
    return GatewayJson(document.object());
}

bool GatewayJson::find(const QString &path, QJsonValue *value, QString *error) const
{
    QJsonValue current(m_root);
    for (const QString &name : path.split(QLatin1Char('.'))) {
        // Stepping into anything that is not an object yields Undefined. So "balance.sms" on
        // {"balance": 5} fails as not found, and the message names the whole path.
        const QJsonValue member = current.isObject() ? current.toObject().value(name) : QJsonValue(QJsonValue::Undefined);
        // A member holding JSON null is found, because Null is not Undefined, and then fails in
        // the conversion instead.
        if (member.isUndefined()) {
            if (error)
                *error = QString::fromLatin1(NotFoundMessage).arg(path);
            return false;
        }
        current = member;
    }
    *value = current;
    return true;
}

bool GatewayJson::text(const QString &path, QString *value, QString *error) const
{
    QJsonValue found;
    if (!find(path, &found, error))
        return false;
    switch (found.type()) {
    case QJsonValue::String:
        *value = found.toString();
        return true;
    case QJsonValue::Double:
        *value = QJsonValue(found).toVariant().toString();
        return true;
    case QJsonValue::Bool:
        *value = found.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    default:
        return conversionError(found, "String", error);
    }
}

bool GatewayJson::integer(const QString &path, qint64 *value, QString *error) const
{
    QJsonValue found;
    if (!find(path, &found, error))
        return false;
    if (found.isDouble()) {
        const double number = found.toDouble();
        // Only whole numbers under 9e15 in size are taken. That limit is below 2^53, past which
        // doubles stop holding every integer exactly. So 3.0 gives 3, while 3.5 or 1e16 are
        // refused.
        if (std::trunc(number) == number && std::fabs(number) < 9e15) {
            *value = qint64(number);
            return true;
        }
    } else if (found.isString()) {
        bool ok = false;
        // Surrounding spaces are allowed, so " 42 " gives 42, while "4.2" or "" fail.
        const qint64 number = found.toString().trimmed().toLongLong(&ok);
        if (ok) {
            *value = number;
            return true;
        }
    }
    return conversionError(found, "Integer", error);
}

} // namespace edvora
