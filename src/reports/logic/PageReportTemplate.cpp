/*
 * Turns the text of a page template into a PageReportTemplate holding page setup, bands and their
 * objects, and adds name lookups and the paper size as printed. TemplateParser::run splits the
 * text into lines; parseLine skips blanks and "#" comments, appends "|" lines to the text object
 * just written, and otherwise tokenizes the line into a keyword, key=value attributes and an
 * optional inline text before handing it to parsePage, parseFont, parseBand or parseObject.
 * Objects go into the last band written above them and start from the font set by the latest font
 * line. Once every line has parsed, check() validates names and cross-references between bands and
 * compiles every text. The first failure stops everything: its message names the file and a line,
 * and no template is returned.
 */
#include "PageReportTemplate.h"

#include "ReportText.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace edvora {

// Gives the paper in millimetres as it lies on the page: the size is stored upright, so landscape
// swaps width and height (A4 210x297 becomes 297x210).
QSizeF ReportPage::paperMm() const
{
    const QSizeF portrait = size.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

// Case-insensitive lookup of a band by name, returning -1 when none matches; unnamed bands never
// match, even an empty name, and check() has already refused two bands with the same name.
int PageReportTemplate::bandIndex(const QString &name) const
{
    for (int i = 0; i < m_bands.size(); ++i) {
        if (!m_bands.at(i).name.isEmpty() && m_bands.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Searches every band for a named object and returns the band index with the object's index in
// that band's list, or {-1, -1}; like bandIndex it ignores case and unnamed objects.
QPair<int, int> PageReportTemplate::objectIndex(const QString &name) const
{
    for (int b = 0; b < m_bands.size(); ++b) {
        const auto &objects = m_bands.at(b).objects;
        for (int o = 0; o < objects.size(); ++o) {
            if (!objects.at(o).name.isEmpty() && objects.at(o).name.compare(name, Qt::CaseInsensitive) == 0)
                return {b, o};
        }
    }
    return {-1, -1};
}

namespace {

// One token after the keyword: tokenize lower-cases the key but keeps the value's case. hasValue
// tells a bare word such as "bold", which yesNo and frameAttribute read as yes or all, from
// "bold=" with an empty value.
struct Attribute {
    QString key;
    QString value;
    bool hasValue = false;
};

// A tokenized line: the leading bare keyword, the attributes in the order written, and the text
// after a standalone "|", with hasText telling an absent text from an empty one.
struct ParsedLine {
    QString keyword;
    QVector<Attribute> attributes;
    QString text;
    bool hasText = false;
};

} // namespace

// Reads the template text line by line. Every complaint names the file and
// the line, so a school's IT person can find the mistake in an editor.
class TemplateParser {
public:
    explicit TemplateParser(const QString &fileName) : m_fileName(fileName) {}

    std::shared_ptr<const PageReportTemplate> run(const QString &text, QString *error)
    {
        // The shared pointer owns the template; m_template is a plain pointer into it that every
        // parse step writes through, used only while this run lasts.
        auto result = std::make_shared<PageReportTemplate>();
        m_template = result.get();
        m_template->m_fileName = m_fileName;
        // Splitting on '\n' and chopping a trailing '\r' reads both Unix and Windows line endings;
        // m_line is 1-based so messages match the numbers an editor shows.
        const QStringList lines = text.split(QLatin1Char('\n'));
        bool ok = true;
        // Parsing stops at the first failing line, so m_error holds exactly one message, and
        // check() runs only when every line parsed.
        for (int i = 0; ok && i < lines.size(); ++i) {
            m_line = i + 1;
            QString line = lines.at(i);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            ok = parseLine(line);
        }
        if (ok)
            ok = check();
        // On failure the partly built template is dropped along with result; error may be null
        // when the caller only needs to know whether it worked.
        if (!ok) {
            if (error)
                *error = m_error;
            return nullptr;
        }
        return result;
    }

private:
    // Always returns false so callers can write "return fail(...)". The line defaults to the one
    // being parsed; check() passes the source line of the band or object it complains about,
    // because by then m_line is the last line read.
    bool fail(const QString &message, int line = -1)
    {
        m_error = QStringLiteral("The report template \"%1\" cannot be read: line %2: %3")
                      .arg(m_fileName)
                      .arg(line < 0 ? m_line : line)
                      .arg(message);
        return false;
    }

    bool parseLine(const QString &line)
    {
        const QString trimmed = line.trimmed();
        // Blank lines and "#" comments return before m_object is reset, so they may stand between
        // a text object and its "|" continuation lines.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            return true;
        if (trimmed.startsWith(QLatin1Char('|'))) {
            if (!m_object || m_object->kind != ReportObject::Kind::Text)
                return fail(QStringLiteral("a text line (starting with \"|\") must follow a text object"));
            // Only the first "|" is dropped, with one space after it; the rest, further leading
            // spaces included, is kept. A continuation after existing text is joined with a
            // newline, so "text ... | Dear" followed by "| Parent" gives "Dear\nParent".
            QString body = line.mid(line.indexOf(QLatin1Char('|')) + 1);
            if (body.startsWith(QLatin1Char(' ')))
                body.remove(0, 1);
            if (m_objectHasText)
                m_object->text += QLatin1Char('\n');
            m_object->text += body;
            m_objectHasText = true;
            return true;
        }
        ParsedLine parsed;
        if (!tokenize(line, &parsed))
            return false;
        // Any keyword line ends a run of continuation lines. Resetting m_object here, before
        // parseBand or parseObject append to the vectors, also keeps it from pointing into storage
        // an append may move.
        m_object = nullptr;
        const QString &keyword = parsed.keyword;
        if (keyword == QLatin1String("page"))
            return parsePage(parsed);
        if (keyword == QLatin1String("font"))
            return parseFont(parsed);
        if (keyword == QLatin1String("band"))
            return parseBand(parsed);
        if (keyword == QLatin1String("text") || keyword == QLatin1String("picture") || keyword == QLatin1String("line")
            || keyword == QLatin1String("box"))
            return parseObject(parsed);
        // keyword is already lower-case, so "Band" and "BAND" are accepted as well.
        return fail(QStringLiteral("unknown word \"%1\" (expected page, font, band, text, picture, line or box)")
                        .arg(keyword));
    }

    // Splits a line at whitespace. For "text name=Title x=10 | Hello" the keyword is "text", the
    // attributes are name=Title and x=10, and the text is "Hello".
    bool tokenize(const QString &line, ParsedLine *parsed)
    {
        int i = 0;
        const int n = int(line.size());
        bool first = true;
        while (i < n) {
            while (i < n && line.at(i).isSpace())
                ++i;
            if (i >= n)
                break;
            // A "|" starts the text only when it stands alone, followed by whitespace or the end
            // of the line; everything after it, quotes and "=" included, is taken literally, minus
            // one leading space.
            if (line.at(i) == QLatin1Char('|') && (i + 1 >= n || line.at(i + 1).isSpace())) {
                QString body = line.mid(i + 1);
                if (body.startsWith(QLatin1Char(' ')))
                    body.remove(0, 1);
                parsed->text = body;
                parsed->hasText = true;
                break;
            }
            Attribute attribute;
            // The key ends at whitespace or the first "="; an unquoted value then runs to the next
            // whitespace and may hold more "=" signs, which is how "link=id=fee_id" arrives as key
            // "link" with value "id=fee_id".
            while (i < n && !line.at(i).isSpace() && line.at(i) != QLatin1Char('='))
                attribute.key += line.at(i++);
            if (i < n && line.at(i) == QLatin1Char('=')) {
                ++i;
                attribute.hasValue = true;
                // A quoted value may hold spaces and ends at the next double quote; there is no
                // escape, so a value cannot contain a quote character.
                if (i < n && line.at(i) == QLatin1Char('"')) {
                    const int close = int(line.indexOf(QLatin1Char('"'), i + 1));
                    if (close < 0)
                        return fail(QStringLiteral("a quoted value of \"%1\" is not closed").arg(attribute.key));
                    attribute.value = line.mid(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    while (i < n && !line.at(i).isSpace())
                        attribute.value += line.at(i++);
                }
            }
            attribute.key = attribute.key.toLower();
            // The first token must be a bare word; "name=x" at the start of a line is refused
            // rather than read as a keyword.
            if (first) {
                if (attribute.hasValue)
                    return fail(QStringLiteral("a line must start with a word such as band or text"));
                parsed->keyword = attribute.key;
                first = false;
            } else {
                parsed->attributes.append(attribute);
            }
        }
        return true;
    }

    // Parses with the C locale so "12.5" means twelve and a half whatever the machine's regional
    // settings; negatives are refused unless allowNegative is set, and every call in this file
    // leaves it unset.
    bool number(const Attribute &a, double *out, bool allowNegative = false)
    {
        bool ok = false;
        const double value = QLocale::c().toDouble(a.value, &ok);
        if (!ok || (!allowNegative && value < 0))
            return fail(QStringLiteral("\"%1\" needs a number of millimetres, not \"%2\"").arg(a.key, a.value));
        *out = value;
        return true;
    }

    // A bare key means yes; otherwise the value must be yes or no in any case, so "bold" and
    // "bold=YES" both set true.
    bool yesNo(const Attribute &a, bool *out)
    {
        if (!a.hasValue || a.value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
            *out = true;
            return true;
        }
        if (a.value.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0) {
            *out = false;
            return true;
        }
        return fail(QStringLiteral("\"%1\" takes yes or no, not \"%2\"").arg(a.key, a.value));
    }

    bool unknown(const Attribute &a, const QString &where)
    {
        return fail(QStringLiteral("\"%1\" is not known for %2").arg(a.key, where));
    }

    // Applies a page line's attributes to the template's page; a later page line overrides only
    // the settings it names.
    bool parsePage(const ParsedLine &line)
    {
        for (const Attribute &a : line.attributes) {
            if (a.key == QLatin1String("size")) {
                static const QHash<QString, QPageSize::PageSizeId> sizes{
                    {QStringLiteral("a3"), QPageSize::A3},       {QStringLiteral("a4"), QPageSize::A4},
                    {QStringLiteral("a5"), QPageSize::A5},       {QStringLiteral("letter"), QPageSize::Letter},
                    {QStringLiteral("legal"), QPageSize::Legal},
                };
                const QString key = a.value.toLower();
                if (sizes.contains(key)) {
                    m_template->m_page.size = QPageSize(sizes.value(key));
                } else {
                    // Any other size is read as width x height in millimetres, each at least 20,
                    // e.g. "85x54" gives a custom 85 by 54 mm page; the value was lower-cased, so
                    // "85X54" works too. ExactMatch keeps the size from being snapped to a nearby
                    // standard one.
                    const QStringList parts = key.split(QLatin1Char('x'));
                    bool okW = false, okH = false;
                    const double w = parts.size() == 2 ? QLocale::c().toDouble(parts.at(0), &okW) : 0;
                    const double h = parts.size() == 2 ? QLocale::c().toDouble(parts.at(1), &okH) : 0;
                    if (!okW || !okH || w < 20 || h < 20)
                        return fail(QStringLiteral("page size \"%1\" is not A3, A4, A5, Letter, Legal or "
                                                   "width x height in millimetres (e.g. 85x54)")
                                        .arg(a.value));
                    m_template->m_page.size = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(),
                                                        QPageSize::ExactMatch);
                }
            } else if (a.key == QLatin1String("orientation")) {
                if (a.value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                    m_template->m_page.orientation = QPageLayout::Portrait;
                else if (a.value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                    m_template->m_page.orientation = QPageLayout::Landscape;
                else
                    return fail(QStringLiteral("orientation is portrait or landscape, not \"%1\"").arg(a.value));
            } else if (a.key == QLatin1String("margins")) {
                QVector<double> values;
                for (const QString &part : a.value.split(QLatin1Char(','))) {
                    bool ok = false;
                    const double v = QLocale::c().toDouble(part.trimmed(), &ok);
                    if (!ok || v < 0)
                        return fail(QStringLiteral("margins are one, two or four numbers of millimetres "
                                                   "separated by commas, not \"%1\"")
                                        .arg(a.value));
                    values.append(v);
                }
                // QMarginsF takes left, top, right, bottom: one value sets all four, two are
                // left/right then top/bottom ("10,15" gives 10 mm sides and 15 mm top and bottom),
                // four go in that order; three values are refused.
                QMarginsF &m = m_template->m_page.margins;
                if (values.size() == 1)
                    m = QMarginsF(values[0], values[0], values[0], values[0]);
                else if (values.size() == 2)
                    m = QMarginsF(values[0], values[1], values[0], values[1]);
                else if (values.size() == 4)
                    m = QMarginsF(values[0], values[1], values[2], values[3]);
                else
                    return fail(QStringLiteral("margins take one, two or four numbers, not \"%1\"").arg(a.value));
            } else {
                return unknown(a, QStringLiteral("page"));
            }
        }
        // Checked after all attributes, so their order on the line does not matter. At least 10 mm
        // must remain each way: on A4 portrait, 210 mm wide, left plus right must stay below 200.
        // This runs even for a page line with no attributes.
        const QSizeF paper = m_template->m_page.paperMm();
        const QMarginsF &m = m_template->m_page.margins;
        if (m.left() + m.right() >= paper.width() - 10 || m.top() + m.bottom() >= paper.height() - 10)
            return fail(QStringLiteral("the margins leave no room on the page"));
        return true;
    }

    // Shared by font lines and text objects. handled tells whether the key was a font key at all;
    // the return value is false only when a font key had a bad value, and then m_error is set.
    bool fontAttribute(const Attribute &a, ReportFont *font, bool *handled)
    {
        *handled = true;
        if (a.key == QLatin1String("font") || a.key == QLatin1String("family")) {
            if (a.value.trimmed().isEmpty())
                return fail(QStringLiteral("\"%1\" needs a font family").arg(a.key));
            font->family = a.value.trimmed();
        } else if (a.key == QLatin1String("size")) {
            bool ok = false;
            const double points = QLocale::c().toDouble(a.value, &ok);
            // Font sizes are points, unlike the template's other numbers, and must lie from 3 to
            // 200.
            if (!ok || points < 3 || points > 200)
                return fail(QStringLiteral("font size is a number of points from 3 to 200, not \"%1\"").arg(a.value));
            font->points = points;
        } else if (a.key == QLatin1String("bold")) {
            return yesNo(a, &font->bold);
        } else if (a.key == QLatin1String("italic")) {
            return yesNo(a, &font->italic);
        } else if (a.key == QLatin1String("underline")) {
            return yesNo(a, &font->underline);
        } else {
            *handled = false;
        }
        return true;
    }

    // A font line changes the default font copied into each object created after it; objects
    // written above keep the font they already had.
    bool parseFont(const ParsedLine &line)
    {
        for (const Attribute &a : line.attributes) {
            bool handled = false;
            if (!fontAttribute(a, &m_defaultFont, &handled))
                return false;
            if (!handled)
                return unknown(a, QStringLiteral("font"));
        }
        return true;
    }

    // The kind is the first attribute and must be a bare word, as in "band data name=Lines
    // dataset=fee"; tokenize has already lower-cased it.
    bool parseBand(const ParsedLine &line)
    {
        if (line.attributes.isEmpty() || line.attributes.first().hasValue)
            return fail(QStringLiteral("band needs its kind: page-header, page-footer, title, summary, data, "
                                       "data-header, data-footer, group-header or group-footer"));
        static const QHash<QString, ReportBand::Kind> kinds{
            {QStringLiteral("page-header"), ReportBand::Kind::PageHeader},
            {QStringLiteral("page-footer"), ReportBand::Kind::PageFooter},
            {QStringLiteral("title"), ReportBand::Kind::Title},
            {QStringLiteral("summary"), ReportBand::Kind::Summary},
            {QStringLiteral("data"), ReportBand::Kind::Data},
            {QStringLiteral("data-header"), ReportBand::Kind::DataHeader},
            {QStringLiteral("data-footer"), ReportBand::Kind::DataFooter},
            {QStringLiteral("group-header"), ReportBand::Kind::GroupHeader},
            {QStringLiteral("group-footer"), ReportBand::Kind::GroupFooter},
        };
        const QString kindWord = line.attributes.first().key;
        if (!kinds.contains(kindWord))
            return fail(QStringLiteral("\"%1\" is not a kind of band").arg(kindWord));
        ReportBand band;
        band.kind = kinds.value(kindWord);
        band.sourceLine = m_line;
        const QString where = QStringLiteral("a %1 band").arg(kindWord);
        const bool isData = band.kind == ReportBand::Kind::Data;
        // Allowed keys depend on the kind: data bands take the dataset, master, link, across, sort
        // and cross-table keys; other bands take for=; group headers also by= and keep-together;
        // data headers also repeat=. Any other key fails, naming the kind.
        for (int i = 1; i < line.attributes.size(); ++i) {
            const Attribute &a = line.attributes.at(i);
            if (a.key == QLatin1String("name")) {
                band.name = a.value.trimmed();
            } else if (a.key == QLatin1String("height")) {
                if (!number(a, &band.height))
                    return false;
            } else if (a.key == QLatin1String("visible")) {
                if (!yesNo(a, &band.visible))
                    return false;
            } else if (isData && a.key == QLatin1String("dataset")) {
                // Empty entries are skipped, so "a,,b" gives two names; check() only requires at
                // least one.
                for (const QString &name : a.value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    band.dataNames.append(name.trimmed());
            } else if (isData && a.key == QLatin1String("master")) {
                band.master = a.value.trimmed();
            } else if (isData && a.key == QLatin1String("link")) {
                // Each pair is detail-field=master-field, so "id=fee_id,year=year" gives two
                // pairs; a pair with an empty side or a second "=" is refused.
                for (const QString &pair : a.value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    const QStringList sides = pair.split(QLatin1Char('='));
                    if (sides.size() != 2 || sides.at(0).trimmed().isEmpty() || sides.at(1).trimmed().isEmpty())
                        return fail(QStringLiteral("link is written detail-field=master-field[,...], not \"%1\"")
                                        .arg(a.value));
                    band.link.append({sides.at(0).trimmed(), sides.at(1).trimmed()});
                }
            } else if (isData && a.key == QLatin1String("page-break")) {
                // page-break has the single value after, in any case.
                if (a.value.compare(QLatin1String("after"), Qt::CaseInsensitive) != 0)
                    return fail(QStringLiteral("page-break takes the value after"));
                band.pageBreakAfter = true;
            } else if (isData && a.key == QLatin1String("across")) {
                // across is the count of rows printed side by side, 1 to 20; check() requires
                // across-width when it is more than 1.
                bool ok = false;
                band.across = a.value.toInt(&ok);
                if (!ok || band.across < 1 || band.across > 20)
                    return fail(QStringLiteral("across is a number of rows side by side, not \"%1\"").arg(a.value));
            } else if (isData && a.key == QLatin1String("across-width")) {
                if (!number(a, &band.acrossWidth))
                    return false;
            } else if (isData && a.key == QLatin1String("sort")) {
                for (const QString &key : a.value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    band.sortBy.append(key.trimmed());
            } else if (isData && a.key == QLatin1String("sort-columns")) {
                if (!yesNo(a, &band.sortColumns))
                    return false;
            } else if (isData && a.key == QLatin1String("lines")) {
                band.lines = a.value.trimmed();
            } else if (isData && a.key == QLatin1String("columns")) {
                band.columns = a.value.trimmed();
            } else if (isData && a.key == QLatin1String("column-width")) {
                if (!number(a, &band.columnWidth))
                    return false;
            } else if (!isData && a.key == QLatin1String("for")) {
                band.forBand = a.value.trimmed();
            } else if (band.kind == ReportBand::Kind::GroupHeader && a.key == QLatin1String("by")) {
                for (const QString &name : a.value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    band.groupBy.append(name.trimmed());
            } else if (band.kind == ReportBand::Kind::GroupHeader && a.key == QLatin1String("keep-together")) {
                if (!yesNo(a, &band.keepTogether))
                    return false;
            } else if (band.kind == ReportBand::Kind::DataHeader && a.key == QLatin1String("repeat")) {
                if (!yesNo(a, &band.repeat))
                    return false;
            } else {
                return unknown(a, where);
            }
        }
        // The band is appended only once every attribute is valid; objects on the following lines
        // go into it as the last band.
        m_template->m_bands.append(band);
        return true;
    }

    // Reads a frame as edge bits: a bare key, "all" or "yes" gives EdgeAll; otherwise the
    // comma-separated edge names are OR-ed, so "top,bottom" gives EdgeTop | EdgeBottom, and
    // "none", "no" or an empty value give 0. The "all"/"yes" test is case-sensitive, the edge
    // names are not.
    bool frameAttribute(const Attribute &a, int *frame)
    {
        if (!a.hasValue || a.value == QLatin1String("all") || a.value == QLatin1String("yes")) {
            *frame = EdgeAll;
            return true;
        }
        *frame = 0;
        static const QHash<QString, int> edges{
            {QStringLiteral("left"), EdgeLeft},   {QStringLiteral("top"), EdgeTop},    {QStringLiteral("right"), EdgeRight},
            {QStringLiteral("bottom"), EdgeBottom}, {QStringLiteral("none"), 0},      {QStringLiteral("no"), 0},
        };
        for (const QString &part : a.value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString key = part.trimmed().toLower();
            if (!edges.contains(key))
                return fail(QStringLiteral("frame takes all, none or edges such as top,bottom; not \"%1\"").arg(a.value));
            *frame |= edges.value(key);
        }
        return true;
    }

    // Builds one text, picture, line or box object and adds it to the last band written above it.
    bool parseObject(const ParsedLine &line)
    {
        if (m_template->m_bands.isEmpty())
            return fail(QStringLiteral("%1 must belong to a band: write a band line above it").arg(line.keyword));
        ReportObject object;
        object.sourceLine = m_line;
        // Starts from the latest font line's font; font attributes on a text object then override
        // parts of it.
        object.font = m_defaultFont;
        if (line.keyword == QLatin1String("text"))
            object.kind = ReportObject::Kind::Text;
        else if (line.keyword == QLatin1String("picture"))
            object.kind = ReportObject::Kind::Picture;
        else if (line.keyword == QLatin1String("line"))
            object.kind = ReportObject::Kind::Line;
        else
            object.kind = ReportObject::Kind::Box;
        const bool isText = object.kind == ReportObject::Kind::Text;
        const bool isLine = object.kind == ReportObject::Kind::Line;
        const bool isPicture = object.kind == ReportObject::Kind::Picture;
        // For a line these record whether x2 and y2 were given; for the other kinds, whether w and
        // h were.
        bool haveW = false, haveH = false;
        for (const Attribute &a : line.attributes) {
            const QString &k = a.key;
            bool handled = false;
            // Only text objects try the font keys, so size= or bold= on a picture, line or box
            // falls through to unknown().
            if (isText && !fontAttribute(a, &object.font, &handled))
                return false;
            if (handled)
                continue;
            if (k == QLatin1String("name")) {
                object.name = a.value.trimmed();
            } else if (k == QLatin1String("x") || k == QLatin1String("x1")) {
                if (!number(a, &object.x))
                    return false;
            } else if (k == QLatin1String("y") || k == QLatin1String("y1")) {
                if (!number(a, &object.y))
                    return false;
            } else if (!isLine && k == QLatin1String("w")) {
                if (!number(a, &object.w))
                    return false;
                haveW = true;
            } else if (!isLine && k == QLatin1String("h")) {
                if (!number(a, &object.h))
                    return false;
                haveH = true;
            } else if (isLine && k == QLatin1String("x2")) {
                if (!number(a, &object.x2))
                    return false;
                haveW = true;
            } else if (isLine && k == QLatin1String("y2")) {
                if (!number(a, &object.y2))
                    return false;
                haveH = true;
            } else if (k == QLatin1String("pen")) {
                if (!number(a, &object.pen))
                    return false;
            } else if (k == QLatin1String("color") || k == QLatin1String("colour")) {
                // Accepts whatever QColor can read, such as a colour name or #rrggbb; anything it
                // cannot read is refused.
                object.color = QColor(a.value);
                if (!object.color.isValid())
                    return fail(QStringLiteral("\"%1\" is not a colour (use a name or #rrggbb)").arg(a.value));
            } else if (!isLine && k == QLatin1String("frame")) {
                if (!frameAttribute(a, &object.frame))
                    return false;
            } else if (!isLine && k == QLatin1String("stretch")) {
                if (!yesNo(a, &object.stretch))
                    return false;
            } else if (isLine && k == QLatin1String("stretch")) {
                if (!yesNo(a, &object.stretch))
                    return false;
            } else if (k == QLatin1String("each-column")) {
                if (!yesNo(a, &object.eachColumn))
                    return false;
            } else if (object.kind == ReportObject::Kind::Box && k == QLatin1String("fill")) {
                object.fill = QColor(a.value);
                if (!object.fill.isValid())
                    return fail(QStringLiteral("\"%1\" is not a colour (use a name or #rrggbb)").arg(a.value));
            } else if (isText && k == QLatin1String("align")) {
                static const QHash<QString, int> aligns{{QStringLiteral("left"), Qt::AlignLeft},
                                                        {QStringLiteral("center"), Qt::AlignHCenter},
                                                        {QStringLiteral("centre"), Qt::AlignHCenter},
                                                        {QStringLiteral("right"), Qt::AlignRight},
                                                        {QStringLiteral("justify"), Qt::AlignJustify}};
                if (!aligns.contains(a.value.toLower()))
                    return fail(QStringLiteral("align is left, center, right or justify, not \"%1\"").arg(a.value));
                // align and valign each replace only their own axis, so they may be written in
                // either order.
                object.align = (object.align & Qt::AlignVertical_Mask) | aligns.value(a.value.toLower());
            } else if (isText && k == QLatin1String("valign")) {
                static const QHash<QString, int> aligns{{QStringLiteral("top"), Qt::AlignTop},
                                                        {QStringLiteral("middle"), Qt::AlignVCenter},
                                                        {QStringLiteral("bottom"), Qt::AlignBottom}};
                if (!aligns.contains(a.value.toLower()))
                    return fail(QStringLiteral("valign is top, middle or bottom, not \"%1\"").arg(a.value));
                object.align = (object.align & Qt::AlignHorizontal_Mask) | aligns.value(a.value.toLower());
            } else if (isText && k == QLatin1String("wrap")) {
                if (!yesNo(a, &object.wrap))
                    return false;
            } else if (isText && k == QLatin1String("grow")) {
                if (!yesNo(a, &object.grow))
                    return false;
            } else if (isText && k == QLatin1String("html")) {
                if (!yesNo(a, &object.html))
                    return false;
            } else if (isText && k == QLatin1String("pad")) {
                if (!number(a, &object.pad))
                    return false;
            } else if (isPicture && k == QLatin1String("field")) {
                object.field = a.value.trimmed();
            } else if (isPicture && k == QLatin1String("file")) {
                object.file = a.value.trimmed();
            } else if (isPicture && k == QLatin1String("keep-aspect")) {
                if (!yesNo(a, &object.keepAspect))
                    return false;
            } else {
                return unknown(a, QStringLiteral("a %1").arg(line.keyword));
            }
        }
        if (line.hasText && !isText)
            return fail(QStringLiteral("only text objects take a text after \"|\""));
        // A line needs at least one end coordinate; the missing one is copied from the start, so
        // "line x=10 y=20 x2=100" runs across at y 20 and "line x=10 y=20 y2=80" runs down at x
        // 10.
        if (isLine && !haveW && !haveH)
            return fail(QStringLiteral("a line needs its end point x2 and y2"));
        if (isLine) {
            if (!haveW)
                object.x2 = object.x;
            if (!haveH)
                object.y2 = object.y;
        }
        if (!isLine && (!haveW || !haveH))
            return fail(QStringLiteral("a %1 needs its width w and height h").arg(line.keyword));
        // A picture needs exactly one source: both field= and file=, or neither, is refused.
        if (isPicture && object.field.isEmpty() == object.file.isEmpty())
            return fail(QStringLiteral("a picture takes either field= (a picture column) or file= (a picture file)"));
        // An axis left unset defaults to left or top.
        if ((object.align & Qt::AlignHorizontal_Mask) == 0)
            object.align |= Qt::AlignLeft;
        if ((object.align & Qt::AlignVertical_Mask) == 0)
            object.align |= Qt::AlignTop;
        // The text after "|" on this line; continuation lines below are appended to it through
        // m_object.
        object.text = line.text;
        m_template->m_bands.last().objects.append(object);
        // Points into the band's object list; the next keyword line resets it before anything else
        // is appended.
        m_object = &m_template->m_bands.last().objects.last();
        m_objectHasText = line.hasText;
        return true;
    }

    // Everything that needs the whole file: names, references, texts.
    bool check()
    {
        // First pass: band names, and object names across all bands, must each be unique in the
        // whole template, ignoring case; a duplicate is reported on the line of the later one.
        auto &bands = m_template->m_bands;
        QHash<QString, int> bandNames;
        QHash<QString, int> objectNames;
        for (int i = 0; i < bands.size(); ++i) {
            const ReportBand &band = bands.at(i);
            if (!band.name.isEmpty()) {
                const QString key = band.name.toLower();
                if (bandNames.contains(key))
                    return fail(QStringLiteral("a second band is named \"%1\"").arg(band.name), band.sourceLine);
                bandNames.insert(key, i);
            }
            for (const ReportObject &object : band.objects) {
                if (object.name.isEmpty())
                    continue;
                const QString key = object.name.toLower();
                if (objectNames.contains(key))
                    return fail(QStringLiteral("a second object is named \"%1\"").arg(object.name), object.sourceLine);
                objectNames.insert(key, i);
            }
        }
        // Gives a band index by name, or -1; an empty name also gives -1, since empty names are
        // never inserted.
        auto find = [&](const QString &name) { return bandNames.value(name.toLower(), -1); };
        for (int i = 0; i < bands.size(); ++i) {
            ReportBand &band = bands[i];
            using K = ReportBand::Kind;
            if (band.kind == K::Data) {
                if (band.dataNames.isEmpty())
                    return fail(QStringLiteral("a data band needs dataset= with the name of its data"), band.sourceLine);
                if (!band.master.isEmpty()) {
                    const int master = find(band.master);
                    // A master must be a data band written above this one (a lower index), so a
                    // band cannot be its own master and masters cannot form a loop; for= targets,
                    // by contrast, may be anywhere in the file.
                    if (master < 0 || master >= i || bands.at(master).kind != K::Data)
                        return fail(QStringLiteral("master \"%1\" must name a data band written above this one")
                                        .arg(band.master),
                                    band.sourceLine);
                    if (!bands.at(master).columns.isEmpty())
                        return fail(QStringLiteral("a cross table cannot be a master"), band.sourceLine);
                    if (bands.at(master).across > 1)
                        return fail(QStringLiteral("rows printed across cannot be a master"), band.sourceLine);
                }
                if (!band.link.isEmpty() && band.master.isEmpty())
                    return fail(QStringLiteral("link needs master="), band.sourceLine);
                // A cross table needs lines=, columns= and a column-width above zero together;
                // either of lines or columns alone is refused.
                if (band.columns.isEmpty() != band.lines.isEmpty() || (!band.columns.isEmpty() && band.columnWidth <= 0))
                    return fail(QStringLiteral("a cross table needs lines=, columns= and column-width= together"),
                                band.sourceLine);
                if (band.across > 1 && band.acrossWidth <= 0)
                    return fail(QStringLiteral("across= needs across-width= (the distance between the rows side by side)"),
                                band.sourceLine);
                if (band.across > 1 && !band.columns.isEmpty())
                    return fail(QStringLiteral("a cross table cannot print across"), band.sourceLine);
            } else if (band.kind == K::DataHeader || band.kind == K::DataFooter || band.kind == K::GroupHeader) {
                // Data headers, data footers and group headers name a data band with for=; group
                // footers instead name a group header, which is why a group header must have a
                // name.
                const int target = find(band.forBand);
                if (band.forBand.isEmpty() || target < 0 || bands.at(target).kind != K::Data)
                    return fail(QStringLiteral("for= must name the data band this band belongs to"), band.sourceLine);
                if (band.kind == K::GroupHeader) {
                    if (band.groupBy.isEmpty())
                        return fail(QStringLiteral("a group header needs by= with the field(s) that form a group"),
                                    band.sourceLine);
                    if (band.name.isEmpty())
                        return fail(QStringLiteral("a group header needs a name= for its group footer"), band.sourceLine);
                    if (!bands.at(target).columns.isEmpty())
                        return fail(QStringLiteral("a cross table has no groups"), band.sourceLine);
                    if (bands.at(target).across > 1)
                        return fail(QStringLiteral("rows printed across have no groups"), band.sourceLine);
                }
            } else if (band.kind == K::GroupFooter) {
                const int target = find(band.forBand);
                if (band.forBand.isEmpty() || target < 0 || bands.at(target).kind != K::GroupHeader)
                    return fail(QStringLiteral("for= must name the group header this footer closes"), band.sourceLine);
            }
            // Keys that contain "{{" are compiled as plain text (html off) so a mistake shows now;
            // keys without "{{" are taken as names and not checked here.
            QStringList keys = band.groupBy + band.sortBy;
            keys << band.lines << band.columns;
            for (const QString &key : std::as_const(keys)) {
                QString error;
                if (key.contains(QLatin1String("{{")) && !ReportText::compile(key, false, &error))
                    return fail(QStringLiteral("the key \"%1\" cannot be used: %2").arg(key, error), band.sourceLine);
            }
            // Every text object's text, inline and continuation lines together, is compiled with
            // its html setting, so a broken {{...}} is reported on the object's own line before
            // any report is prepared.
            for (const ReportObject &object : band.objects) {
                if (object.kind != ReportObject::Kind::Text)
                    continue;
                QString error;
                if (!ReportText::compile(object.text, object.html, &error))
                    return fail(QStringLiteral("the text cannot be used: %1").arg(error), object.sourceLine);
            }
        }
        return true;
    }

    // Used in messages and copied into the template.
    QString m_fileName;
    // Non-owning pointer to the template that run() builds and returns.
    PageReportTemplate *m_template = nullptr;
    // The object last written, target of "|" continuation lines when it is a text object; nullptr
    // after any keyword line.
    ReportObject *m_object = nullptr;
    // Whether the current object already has text, so the next continuation line is joined with a
    // newline.
    bool m_objectHasText = false;
    // The font set by font lines so far, starting from ReportFont's defaults.
    ReportFont m_defaultFont;
    // 1-based number of the line being parsed; after the loop it holds the last line read.
    int m_line = 0;
    QString m_error;
};

// Each call uses a new parser, so the default font, the current object and the error never carry
// over from one template to the next.
std::shared_ptr<const PageReportTemplate> PageReportTemplate::parse(const QString &text, const QString &fileName,
                                                                    QString *error)
{
    return TemplateParser(fileName).run(text, error);
}

} // namespace edvora
