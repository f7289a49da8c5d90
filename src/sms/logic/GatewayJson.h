#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace edvora {

// A reply of the gateway: a JSON object whose members are read by dotted
// paths ("balance.sms" is the member "sms" of the member "balance").
// A missing member and a member of the wrong kind stop the reading with
// the two fixed messages the screen shows.
class GatewayJson {
public:
    static constexpr char NotFoundMessage[] = "Value '%1' not found";
    static constexpr char ConversionMessage[] = "Conversion from %1 to %2 is not supported";

    // Nothing, with error set, when the reply is not a JSON object.
    static std::optional<GatewayJson> parse(const QByteArray &reply, QString *error);

    // A string; numbers and true/false are given as their text.
    bool text(const QString &path, QString *value, QString *error) const;
    // A whole number, or a string holding one.
    bool integer(const QString &path, qint64 *value, QString *error) const;

private:
    explicit GatewayJson(QJsonObject root) : m_root(std::move(root)) {}
    bool find(const QString &path, QJsonValue *value, QString *error) const;

    QJsonObject m_root;
};

} // namespace edvora
