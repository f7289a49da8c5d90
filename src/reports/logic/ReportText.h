#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace edvora {

// How a value of a field or variable is written on a page: dates in the
// computer's short date format, whole numbers without decimals, other
// numbers as they are, flags as "Yes"/"No", pictures and empty values as
// nothing.
QString reportDisplayText(const QVariant &value);

// Reads a date from a field value: a date, a date and time, or a text in
// ISO (yyyy-mm-dd) or the short date format. Invalid when it is none of them.
QDate reportDateValue(const QVariant &value);

// The texts of a template are Mustache texts: {{name}} puts in a field or a
// variable, {{#name}}...{{/name}} shows its part only when the value is not
// empty, and the formatting sections ({{#money}}FEE_AMT{{/money}} ...) are
// described in templates/README.md. This class fills them in; the report
// engine tells it where names come from.
class ReportText {
public:
    // Finds a name (already in lower case): a field of the rows being printed,
    // a variable, a page number. Nothing when the name is unknown.
    using Lookup = std::function<std::optional<QVariant>(const QString &lowerName)>;
    // The sum of a field over the rows the band stands for (a group, a list).
    using Sum = std::function<double(const QString &field)>;

    class Compiled;

    ReportText(Lookup lookup, Sum sum);
    ~ReportText();
    ReportText(const ReportText &) = delete;
    ReportText &operator=(const ReportText &) = delete;

    // Checks and prepares a text. `html`: values are escaped for rich text.
    // Returns nullptr and sets *error when the text is not well formed
    // (an unclosed section, say).
    static std::shared_ptr<Compiled> compile(const QString &text, bool html, QString *error);
    // A text put in as it is, without {{...}} fields (texts set by the program).
    static std::shared_ptr<Compiled> literal(const QString &text);

    QString expand(Compiled &text);

private:
    class Context;
    std::unique_ptr<Context> m_context;
};

} // namespace edvora
