/*
 * Turns field values into page text and fills Mustache templates from a lookup that the report
 * engine supplies. compile() parses a text once into a Compiled, literal() wraps text that needs
 * no filling, and expand() renders either one through the single Context that each ReportText
 * owns. The Context answers names in a fixed order: the current section item, the formatter and
 * sum sections, values already found for this text, and then the lookup. Its cache is emptied at
 * the start of every expand(), so one ReportText can fill the same Compiled for row after row.
 */
#include "ReportText.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "format/TextFormat.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <kainjow/mustache.hpp>
#include <unordered_map>

namespace edvora {

namespace mu = kainjow::mustache;

QString reportDisplayText(const QVariant &value)
{
    // A null value of any type prints as nothing, before its type is looked at.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return LocaleFormats::formatDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        // A DATE column read through some drivers arrives as midnight.
        if (at.time() == QTime(0, 0))
            return LocaleFormats::formatDate(at.date());
        return LocaleFormats::formatDate(at.date()) + QLatin1Char(' ') + LocaleFormats::formatTime(at.time());
    }
    case QMetaType::QTime:
        return LocaleFormats::formatTime(value.toTime());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Whole numbers below 1e15 in size lose their decimals, so the cast to qint64 stays in
        // range. For example, 12.0 prints "12", while 12.5 falls through to 15 significant digits
        // and prints "12.5".
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    // Pictures come as byte arrays and print as nothing.
    case QMetaType::QByteArray:
        return {};
    default:
        return value.toString();
    }
}

QDate reportDateValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        break;
    }
    // Any other type is read as text.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    // Only the first ten characters are tried as ISO, so a value with a time after the date still
    // gives its date; failing that, the short date format is tried.
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        date = LocaleFormats::parseDate(text);
    return date;
}

class ReportText::Compiled {
public:
    // Without html the escape function returns its input unchanged, so a value such as "A & B" is
    // written as it is instead of as an HTML entity.
    explicit Compiled(const QString &text, bool html) : m_template(text.toStdString()), m_literal(false)
    {
        if (!html)
            m_template.set_custom_escape([](const std::string &s) { return s; });
    }
    // A literal keeps an empty template, and expand() returns m_text without rendering it.
    explicit Compiled(const QString &text) : m_template(std::string()), m_literal(true), m_text(text) {}

    mu::mustache m_template;
    bool m_literal;
    QString m_text;
};

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// Resolves the names of a text while it is filled in. Values are cached for
// the one text being filled, so the same name asked twice costs one lookup.
class ReportText::Context final : public mu::basic_context<std::string> {
public:
    Context(Lookup lookup, Sum sum) : m_lookup(std::move(lookup)), m_sum(std::move(sum))
    {
        // "money" writes two decimals, so 1500 becomes "1500.00"; text that is not a number comes
        // back unchanged.
        addFormatter("money", [](const QVariant &v, const QString &text) {
            bool ok = false;
            const double number = v.isValid() ? v.toDouble(&ok) : text.toDouble(&ok);
            return ok ? QString::number(number, 'f', 2) : text;
        });
        // "whole" rounds to no decimals, so 12.6 becomes "13".
        addFormatter("whole", [](const QVariant &v, const QString &text) {
            bool ok = false;
            const double number = v.isValid() ? v.toDouble(&ok) : text.toDouble(&ok);
            return ok ? QString::number(number, 'f', 0) : text;
        });
        // Text that is not a number gives an empty result here, not the text itself.
        addFormatter("words", [](const QVariant &v, const QString &text) {
            bool ok = false;
            const double number = v.isValid() ? v.toDouble(&ok) : text.toDouble(&ok);
            return ok ? AmountInWords(number, true) : QString();
        });
        addFormatter("date", [](const QVariant &v, const QString &text) {
            const QDate date = reportDateValue(v.isValid() ? v : QVariant(text));
            return date.isValid() ? LocaleFormats::formatDate(date) : text;
        });
        addFormatter("longdate", [](const QVariant &v, const QString &text) {
            const QDate date = reportDateValue(v.isValid() ? v : QVariant(text));
            return date.isValid() ? QLocale::c().toString(date, QStringLiteral("dd MMMM yyyy")) : text;
        });
        addFormatter("age", [](const QVariant &v, const QString &text) {
            const QDate born = reportDateValue(v.isValid() ? v : QVariant(text));
            const QDate today = Clock::current().today();
            // A missing date or a birth date after today gives nothing. The year difference drops
            // by one until the birthday is reached: someone born on the 20th of May is, on the
            // 19th of May, one year younger than the difference of the years.
            if (!born.isValid() || born > today)
                return QString();
            int years = today.year() - born.year();
            if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
                --years;
            return QString::number(years);
        });
        // A list joined with line breaks and commas ("12 Asha\n,13 Ravi\n")
        // as one clean line per entry.
        addFormatter("lines", [](const QVariant &, const QString &text) {
            QStringList lines;
            // Commas that start a line are stripped one by one along with the spaces after them,
            // and lines left empty are dropped.
            for (QString line : text.split(QLatin1Char('\n'))) {
                line = line.trimmed();
                while (line.startsWith(QLatin1Char(',')))
                    line = line.mid(1).trimmed();
                if (!line.isEmpty())
                    lines.append(line);
            }
            return lines.join(QLatin1Char('\n'));
        });
        addFormatter("upper", [](const QVariant &, const QString &text) { return text.toUpper(); });
        addFormatter("lower", [](const QVariant &, const QString &text) { return text.toLower(); });
        addFormatter("trim", [](const QVariant &, const QString &text) { return text.trimmed(); });
        // {{#sum}}FEE_AMT{{/sum}} passes the trimmed inner text to the Sum callback as a field
        // name. The total prints like any number, so 1500.0 shows as "1500".
        m_fixed.emplace("sum", mu::data(mu::lambda2([this](const std::string &inner, const mu::renderer &) {
            const double total = m_sum(QString::fromStdString(inner).trimmed());
            return utf8(reportDisplayText(total));
        })));
    }

    // The renderer pushes the item of each section it enters and pops it on leaving; "." reads the
    // innermost item.
    void push(const mu::data *data) override { m_pushed.push_back(data); }
    void pop() override { m_pushed.pop_back(); }

    // Formatter and sum names are checked first, so a field called "money" or "sum" cannot be
    // reached by that name. The cache is keyed by the name as written, while the lookup gets it in
    // lower case.
    const mu::data *get(const std::string &name) const override
    {
        if (name == ".")
            return m_pushed.empty() ? nullptr : m_pushed.back();
        if (const auto fixed = m_fixed.find(name); fixed != m_fixed.end())
            return &fixed->second;
        if (const auto cached = m_cache.find(name); cached != m_cache.end())
            return &cached->second;
        const std::optional<QVariant> value = m_lookup(fromUtf8(name).toLower());
        if (!value)
            return nullptr;
        const QString text = reportDisplayText(*value);
        // Empty values are "false", so {{#name}} hides its part for them.
        const bool empty = text.isEmpty() || (value->typeId() == QMetaType::Bool && !value->toBool());
        // Elements of an unordered_map keep their address when others are inserted, so the
        // pointers handed to the renderer stay valid for the whole render.
        auto inserted = m_cache.emplace(name, empty ? mu::data(false) : mu::data(utf8(text)));
        return &inserted.first->second;
    }

    // Partials are never resolved.
    const mu::data *get_partial(const std::string &) const override { return nullptr; }

    // expand() calls this before each render, so values from the previous row are not reused.
    void clear() { m_cache.clear(); }

private:
    using Format = std::function<QString(const QVariant &raw, const QString &text)>;

    // {{#money}}FEE_AMT{{/money}} formats the field's own value;
    // {{#money}}{{a}}{{/money}} formats the filled-in text.
    void addFormatter(const char *name, Format format)
    {
        m_fixed.emplace(name, mu::data(mu::lambda2([this, format](const std::string &inner, const mu::renderer &render) {
            const QString body = fromUtf8(inner).trimmed();
            // A body without "{{" is taken as a field name: {{#money}}FEE_AMT{{/money}} looks up
            // "fee_amt" and gives the formatter the raw value and its display text. When no name
            // matches, the body itself is the text, so {{#money}}12.5{{/money}} gives "12.50".
            if (!body.contains(QLatin1String("{{"))) {
                if (const std::optional<QVariant> value = m_lookup(body.toLower()))
                    return utf8(format(value->isNull() ? QVariant() : *value, reportDisplayText(*value)));
                return utf8(format(QVariant(), body));
            }
            // A body holding fields is rendered first and the trimmed result is formatted; the raw
            // value is then invalid.
            return utf8(format(QVariant(), fromUtf8(render(inner)).trimmed()));
        })));
    }

    Lookup m_lookup;
    Sum m_sum;
    std::unordered_map<std::string, mu::data> m_fixed;
    // This is mutable because get() is const yet fills it.
    mutable std::unordered_map<std::string, mu::data> m_cache;
    std::vector<const mu::data *> m_pushed;
};

ReportText::ReportText(Lookup lookup, Sum sum)
    : m_context(std::make_unique<Context>(std::move(lookup), std::move(sum)))
{
}

ReportText::~ReportText() = default;

std::shared_ptr<ReportText::Compiled> ReportText::compile(const QString &text, bool html, QString *error)
{
    // A parse error shows only through is_valid() after construction, so the template is built
    // first and checked afterwards.
    auto compiled = std::make_shared<Compiled>(text, html);
    if (!compiled->m_template.is_valid()) {
        if (error)
            *error = fromUtf8(compiled->m_template.error_message());
        return nullptr;
    }
    return compiled;
}

std::shared_ptr<ReportText::Compiled> ReportText::literal(const QString &text)
{
    return std::make_shared<Compiled>(text);
}

QString ReportText::expand(Compiled &text)
{
    if (text.m_literal)
        return text.m_text;
    m_context->clear();
    return fromUtf8(text.m_template.render(*m_context));
}

} // namespace edvora
