/*
 * Lays a banded report template out onto pages. PageReport gathers the template, named data, text
 * overrides, variables and band visibility; prepare() hands them to a ReportLayout, which plans
 * every band and then prints the title, each top-level list with its headings, groups, detail
 * lists and footers, and the summary, starting pages as the body fills. Page headers and footers
 * are stamped on afterwards, once the page count is known. Texts are filled from a stack of frames
 * naming the rows being printed, searched innermost first; positions are in millimetres.
 */
#include "PageReport.h"

#include "ReportText.h"
#include "TemplateFiles.h"

#include "core/Clock.h"
#include "settings/AppSettings.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>
#include <numeric>
#include <optional>

namespace edvora {

// ---------------------------------------------------------------------------
// PageReport: what the program sets
// ---------------------------------------------------------------------------

PageReport::PageReport() = default;
PageReport::~PageReport() = default;

void PageReport::setWorkingFolder(const QString &folder)
{
    m_folder = folder;
}

QString PageReport::workingFolder() const
{
    // An unset folder means the process's current directory.
    return m_folder.isEmpty() ? QDir::currentPath() : m_folder;
}

bool PageReport::fail(const QString &message)
{
    // Only the first failure is kept, so a later one cannot hide the cause; it returns false so
    // callers can return it directly.
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

bool PageReport::load(const QString &name)
{
    QString error;
    auto loaded = loadTemplate(name, workingFolder(), &error);
    // On failure the template loaded before stays in place.
    if (!loaded)
        return fail(error);
    setTemplate(std::move(loaded));
    return true;
}

bool PageReport::loadBuiltin(const QString &name)
{
    QString error;
    auto loaded = builtinTemplate(name, &error);
    if (!loaded)
        return fail(error);
    setTemplate(std::move(loaded));
    return true;
}

void PageReport::setTemplate(std::shared_ptr<const PageReportTemplate> reportTemplate)
{
    // Text overrides and band visibility are keyed by the old template's object names and band
    // indexes, so they are dropped; data and variables stay.
    m_template = std::move(reportTemplate);
    m_texts.clear();
    m_bandVisible.clear();
}

void PageReport::setData(const QString &name, std::shared_ptr<ReportData> data)
{
    // Names are kept lower case; setting the same name again replaces the earlier data.
    m_data.insert(name.toLower(), std::move(data));
}

void PageReport::setData(const QString &name, Dataset *dataset)
{
    setData(name, std::make_shared<DatasetReportData>(dataset));
}

void PageReport::setData(const QString &name, RowListData rows)
{
    setData(name, std::make_shared<RowListData>(std::move(rows)));
}

bool PageReport::setText(const QString &objectName, const QString &text)
{
    // Without a template, the error already recorded, such as a failed load, is the one reported.
    if (!m_template)
        return fail(m_error.isEmpty() ? QStringLiteral("No report template is loaded.") : m_error);
    const auto [band, object] = m_template->objectIndex(objectName);
    // Only an existing text object can be overridden; pictures, lines and boxes are refused.
    if (band < 0 || m_template->bands().at(band).objects.at(object).kind != ReportObject::Kind::Text)
        return fail(QStringLiteral("The report template \"%1\" has no text object named \"%2\".")
                        .arg(m_template->fileName(), objectName));
    m_texts.insert(objectName.toLower(), text);
    return true;
}

void PageReport::setVariable(const QString &name, const QVariant &value)
{
    m_variables.insert(name.toLower(), value);
}

bool PageReport::setBandVisible(const QString &bandName, bool visible)
{
    if (!m_template)
        return fail(m_error.isEmpty() ? QStringLiteral("No report template is loaded.") : m_error);
    const int band = m_template->bandIndex(bandName);
    if (band < 0)
        return fail(QStringLiteral("The report template \"%1\" has no band named \"%2\".")
                        .arg(m_template->fileName(), bandName));
    // Kept by band index, overriding the band's own visibility when planned.
    m_bandVisible.insert(band, visible);
    return true;
}

// ---------------------------------------------------------------------------
// ReportLayout: fills the bands and puts them on pages
// ---------------------------------------------------------------------------

namespace {

using Kind = ReportBand::Kind;

// Tolerance in millimetres, so a band ending exactly at the body's bottom is not pushed on by
// rounding.
constexpr double kEpsilon = 0.001;
// Text is measured at this fixed resolution, the same for preview and print.
constexpr double kMeasureDpi = 1200;

// Where the names of a text are looked up: the rows being printed, from the
// innermost (a detail row) to the outermost (its masters).
struct Frame {
    const ReportData *data = nullptr;
    // -1 when there is no row: its fields then read as null.
    int row = -1;
    const QVector<int> *scope = nullptr; // the rows {{count}} and {{#sum}} stand for
    // 0 means the frame gives no {{line}}, and outer frames are searched instead.
    int line = 0;                        // position of the row in its list, from 1
};

// The columns of a cross table while one of its bands is filled.
struct Columns {
    double width = 0;
    // A column with no rows in a cell gets -1, so its fields print empty.
    QVector<int> rows;                  // row of each column, -1 for none
    QVector<const QVector<int> *> scopes; // rows each column stands for, or nullptr
};

struct Rendered {
    QVector<PageItem> items; // relative to the band's top-left corner
    double height = 0;
};

// What rows are grouped, sorted or arranged by: a field, or a text with
// {{...}} fields filled from the row.
struct Key {
    // A field index; unused when text is set.
    int field = -1;
    std::shared_ptr<ReportText::Compiled> text;
};

struct Plan {
    // The band's visibility after setBandVisible() overrides.
    bool visible = true;
    ReportData *data = nullptr;
    QString dataName;
    QVector<int> children;  // detail data bands
    QVector<int> headers;   // data headers
    QVector<int> footers;   // data footers
    QVector<int> groups;    // group headers, outermost first
    QVector<QVector<int>> groupFooters;
    QVector<QVector<Key>> groupKeys;   // per group
    QVector<Key> sortKeys;
    // Resolved at planning: the detail's field index and the master field name, looked up among
    // the enclosing rows at print time.
    QVector<QPair<int, QString>> link; // detail field index, master field (lower case)
    // Detail rows by joined link key, built on first use.
    QHash<QString, QVector<int>> linkIndex;
    bool linkIndexBuilt = false;
    Key linesKey;
    Key columnsKey;
    // One entry per band object, null for objects other than texts, so render() can index by
    // object number; fonts likewise.
    QVector<std::shared_ptr<ReportText::Compiled>> texts;
    QVector<QFont> fonts;
};

struct PageState {
    QVector<PageItem> items;
    // A copy of the frames when the page began, for stamping its header and footer afterwards.
    QVector<Frame> frames; // what the page header and footer see
};

// A list being printed, so a new page can repeat its headings with the current row.
struct ActiveRun {
    int band = -1;
    const QVector<int> *rows = nullptr;
    int row = -1;
    const Columns *columns = nullptr;
};

const QPaintDevice &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 1200 dpi is 1200 / 0.0254 = 47244 dots per metre after rounding.
        const int dotsPerMetre = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

QFont makeFont(const ReportFont &spec)
{
    QFont font(spec.family);
    const QString family = spec.family.toLower();
    // The style hint guides the fallback when the family is not installed: "Courier New" gives
    // Monospace, a family containing "serif" but not "sans" gives Serif, and "Liberation Sans" or
    // "Sans Serif" gives SansSerif.
    if (family.contains(QLatin1String("mono")) || family.contains(QLatin1String("courier")))
        font.setStyleHint(QFont::Monospace);
    else if (family.contains(QLatin1String("serif")) && !family.contains(QLatin1String("sans")))
        font.setStyleHint(QFont::Serif);
    else
        font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // Unhinted glyphs measure the same at every resolution, so the preview
    // and the printed page break their lines alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Any letter spacing turns ligatures off, so "fi" and "ff" stay two
    // letters: text copied or searched in a saved PDF reads as written.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return font;
}

QString keyText(const QVariant &value)
{
    // Trimmed and lower case, so " Ten " and "ten" make the same key.
    return reportDisplayText(value).trimmed().toLower();
}

// Orders keys as a reader expects: numbers by value, dates by date, texts
// alphabetically without regard to case; empty keys first.
int compareKeys(const QVariant &a, const QVariant &b)
{
    // An empty key sorts before any other, and two empty keys are equal.
    const bool aEmpty = reportDisplayText(a).trimmed().isEmpty();
    const bool bEmpty = reportDisplayText(b).trimmed().isEmpty();
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : (aEmpty ? -1 : 1);
    const bool aDate = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
    const bool bDate = b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime;
    if (aDate && bDate) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    bool aNumber = false, bNumber = false;
    // Numbers compare by value, so "9" comes before "10"; when only one side is a number, both
    // compare as text.
    const double x = a.toString().trimmed().toDouble(&aNumber);
    const double y = b.toString().trimmed().toDouble(&bNumber);
    if (aNumber && bNumber)
        return x < y ? -1 : (y < x ? 1 : 0);
    // Texts compare without case, so "apple" comes before "Banana".
    return QString::compare(a.toString().trimmed(), b.toString().trimmed(), Qt::CaseInsensitive);
}

} // namespace

class ReportLayout {
public:
    // Holds a reference to the loaded template, so it needs one and must not outlive the report.
    explicit ReportLayout(PageReport &report) : m_report(report), m_template(*report.m_template) {}

    std::shared_ptr<PreparedReport> run()
    {
        // A planning failure has already been recorded through fail().
        if (!plan())
            return nullptr;
        // The expander resolves names and sums through this layout; m_text points at this local
        // and is valid only inside run().
        ReportText text([this](const QString &name) { return lookup(name); },
                        [this](const QString &field) { return sum(field); });
        m_text = &text;

        const ReportPage &page = m_template.page();
        const QSizeF paper = page.paperMm();
        m_left = page.margins.left();
        // Only visible page headers and footers take space. Paper 297 mm high, margins 10, header
        // 15 and footer 12 give a body from 25 to 275.
        double headerHeight = 0, footerHeight = 0;
        for (int b = 0; b < m_plans.size(); ++b) {
            if (!m_plans.at(b).visible)
                continue;
            if (m_template.bands().at(b).kind == Kind::PageHeader)
                headerHeight += m_template.bands().at(b).height;
            else if (m_template.bands().at(b).kind == Kind::PageFooter)
                footerHeight += m_template.bands().at(b).height;
        }
        m_bodyTop = page.margins.top() + headerHeight;
        m_bodyBottom = paper.height() - page.margins.bottom() - footerHeight;

        // The whole report sees the first list's rows: the title its first
        // row, the summary its last, {{count}} their number.
        int firstList = -1;
        for (int b = 0; b < m_plans.size(); ++b) {
            const ReportBand &band = m_template.bands().at(b);
            if (band.kind == Kind::Data && band.master.isEmpty()) {
                firstList = b;
                break;
            }
        }
        if (firstList >= 0) {
            ReportData *data = m_plans.at(firstList).data;
            for (int r = 0; r < data->rowCount(); ++r)
                m_allRows.append(r);
            m_frames.append(Frame{data, m_allRows.isEmpty() ? -1 : 0, &m_allRows, 0});
        } else {
            m_frames.append(Frame{});
        }

        // Page one exists before the title is printed.
        newPage();
        printAll(Kind::Title);
        for (int b = 0; b < m_plans.size(); ++b) {
            const ReportBand &band = m_template.bands().at(b);
            // Only top-level lists run here; detail lists are run by their master, once per master
            // row.
            if (band.kind != Kind::Data || !band.master.isEmpty())
                continue;
            QVector<int> rows;
            const int count = m_plans.at(b).data->rowCount();
            rows.reserve(count);
            for (int r = 0; r < count; ++r)
                rows.append(r);
            runData(b, rows);
        }
        // The summary sees the list's last row instead of its first.
        if (firstList >= 0)
            m_frames.first().row = m_allRows.isEmpty() ? -1 : int(m_allRows.size()) - 1;
        printAll(Kind::Summary);
        finishPages();

        // Every provided data is told the report is done, whether or not a band read it.
        for (const auto &data : std::as_const(m_report.m_data)) {
            if (data)
                data->reportFinished();
        }

        auto prepared = std::make_shared<PreparedReport>();
        prepared->title = QFileInfo(m_template.fileName()).completeBaseName();
        prepared->page = page;
        prepared->pages.reserve(m_pages.size());
        // The items are moved out; the per-page frames are no longer needed.
        for (PageState &state : m_pages)
            prepared->pages.append(std::move(state.items));
        return prepared;
    }

private:
    bool fail(const QString &message)
    {
        m_report.fail(message);
        return false;
    }

    QString file() const { return m_template.fileName(); }

    // Resolves data, texts and fonts of every band, and checks the fields
    // the layout itself needs (links, groups, cross tables).
    bool plan()
    {
        const QVector<ReportBand> &bands = m_template.bands();
        m_plans.resize(bands.size());
        for (int b = 0; b < bands.size(); ++b) {
            const ReportBand &band = bands.at(b);
            Plan &plan = m_plans[b];
            // Hidden bands are still planned, so their texts must compile and their data must be
            // given.
            plan.visible = m_report.m_bandVisible.value(b, band.visible);
            for (const ReportObject &object : band.objects) {
                plan.fonts.append(makeFont(object.font));
                if (object.kind != ReportObject::Kind::Text) {
                    plan.texts.append(nullptr);
                    continue;
                }
                const QString key = object.name.toLower();
                if (!object.name.isEmpty() && m_report.m_texts.contains(key)) {
                    QString literal = m_report.m_texts.value(key);
                    // An override is plain text: in an HTML object it is escaped and its line
                    // breaks kept, so "A & B\nC" becomes "A &amp; B<br>C".
                    if (object.html)
                        literal = literal.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
                    plan.texts.append(ReportText::literal(literal));
                } else {
                    QString error;
                    // A compile error names the template line of the object.
                    plan.texts.append(ReportText::compile(object.text, object.html, &error));
                    if (!plan.texts.last())
                        return fail(QStringLiteral("The report template \"%1\" cannot be read: line %2: %3")
                                        .arg(file())
                                        .arg(object.sourceLine)
                                        .arg(error));
                }
            }
            if (band.kind == Kind::Data) {
                // The names are alternatives: the first one provided wins, and none provided fails
                // the report.
                for (const QString &name : band.dataNames) {
                    const auto found = m_report.m_data.constFind(name.toLower());
                    if (found != m_report.m_data.constEnd() && found.value()) {
                        plan.data = found.value().get();
                        plan.dataName = name;
                        break;
                    }
                }
                if (!plan.data)
                    return fail(QStringLiteral("The report template \"%1\" reads the data \"%2\", which this "
                                               "report does not provide.")
                                    .arg(file(), band.dataNames.join(QStringLiteral("\" or \""))));
                m_dataByName.insert(plan.dataName.toLower(), plan.data);
                // Each linked detail field must exist; its master side is checked only when rows
                // are looked up.
                for (const auto &[detail, master] : band.link) {
                    const int field = plan.data->fieldIndex(detail);
                    if (field < 0)
                        return missingField(detail, plan.dataName);
                    plan.link.append({field, master.toLower()});
                }
                for (const QString &key : band.sortBy) {
                    plan.sortKeys.append(Key());
                    if (!makeKey(key, plan, &plan.sortKeys.last()))
                        return false;
                }
                // A cross table needs both a lines key and a columns key.
                if (!band.lines.isEmpty()) {
                    if (!makeKey(band.lines, plan, &plan.linesKey) || !makeKey(band.columns, plan, &plan.columnsKey))
                        return false;
                }
            }
        }
        // Every provided data is reachable as {{name.field}}, also when no
        // band lists it.
        for (auto it = m_report.m_data.constBegin(); it != m_report.m_data.constEnd(); ++it) {
            // Unlisted data is reachable under the name it was provided with.
            if (it.value() && !m_dataByName.contains(it.key()))
                m_dataByName.insert(it.key(), it.value().get());
        }
        for (int b = 0; b < bands.size(); ++b) {
            const ReportBand &band = bands.at(b);
            // A data band hangs under its master; every other band under the band named in
            // forBand. A band naming neither gives -1, which makes a data band top-level.
            const int target = band.forBand.isEmpty() && band.master.isEmpty()
                                   ? -1
                                   : m_template.bandIndex(band.kind == Kind::Data ? band.master : band.forBand);
            switch (band.kind) {
            case Kind::Data:
                if (target >= 0)
                    m_plans[target].children.append(b);
                break;
            case Kind::DataHeader:
                m_plans[target].headers.append(b);
                break;
            case Kind::DataFooter:
                m_plans[target].footers.append(b);
                break;
            case Kind::GroupHeader: {
                Plan &owner = m_plans[target];
                owner.groups.append(b);
                owner.groupFooters.append(QVector<int>());
                QVector<Key> keys;
                for (const QString &name : band.groupBy) {
                    keys.append(Key());
                    if (!makeKey(name, owner, &keys.last()))
                        return false;
                }
                owner.groupKeys.append(keys);
                break;
            }
            default:
                break;
            }
        }
        // Group footers are placed only after every group header has its level.
        for (int b = 0; b < bands.size(); ++b) {
            const ReportBand &band = bands.at(b);
            if (band.kind != Kind::GroupFooter)
                continue;
            const int header = m_template.bandIndex(band.forBand);
            // A footer names its group header, and that header names the list it belongs to; its
            // level is the header's position in that list's groups.
            Plan &owner = m_plans[m_template.bandIndex(bands.at(header).forBand)];
            const int level = int(owner.groups.indexOf(header));
            owner.groupFooters[level].append(b);
        }
        return true;
    }

    bool makeKey(const QString &spec, const Plan &plan, Key *key)
    {
        // A spec with {{ is a text filled from the row, such as "{{surname}}, {{name}}"; otherwise
        // it must be a field of the band's data.
        if (spec.contains(QLatin1String("{{"))) {
            QString error;
            key->text = ReportText::compile(spec, false, &error);
            if (!key->text)
                return fail(QStringLiteral("The report template \"%1\" cannot be read: %2").arg(file(), error));
            return true;
        }
        key->field = plan.data->fieldIndex(spec);
        return key->field >= 0 || missingField(spec, plan.dataName);
    }

    // The key's value for a row: the field's own value, or the filled-in text.
    QVariant keyValue(const ReportData *data, int row, const Key &key)
    {
        if (!key.text)
            return data->value(row, key.field);
        // A frame for the row is pushed so the text's names resolve to that row first.
        pushFrame(data, row, nullptr);
        const QString text = m_text->expand(*key.text);
        popFrame();
        return text;
    }

    QString keyString(const ReportData *data, int row, const Key &key) { return keyText(keyValue(data, row, key)); }

    bool missingField(const QString &field, const QString &dataName)
    {
        return fail(QStringLiteral("The report template \"%1\" uses the field \"%2\", which the data \"%3\" does "
                                   "not have.")
                        .arg(file(), field, dataName));
    }

    // ---- names --------------------------------------------------------------

    std::optional<QVariant> lookup(const QString &name) const
    {
        // The built-in names page, pages, count, line, today and time come before any field of the
        // same name.
        if (name == QLatin1String("page"))
            return QVariant(m_pageNumber);
        // Null until finishPages() sets the total, so only page headers and footers can show the
        // page count.
        if (name == QLatin1String("pages"))
            return m_pageTotal > 0 ? QVariant(m_pageTotal) : QVariant();
        // The row count of the innermost frame that has a scope.
        if (name == QLatin1String("count")) {
            for (int i = int(m_frames.size()) - 1; i >= 0; --i) {
                if (m_frames.at(i).scope)
                    return QVariant(int(m_frames.at(i).scope->size()));
            }
            return QVariant(0);
        }
        // The innermost frame that gives a position.
        if (name == QLatin1String("line")) {
            for (int i = int(m_frames.size()) - 1; i >= 0; --i) {
                if (m_frames.at(i).line > 0)
                    return QVariant(m_frames.at(i).line);
            }
            return QVariant();
        }
        if (name == QLatin1String("today"))
            return QVariant(Clock::current().today());
        if (name == QLatin1String("time"))
            return QVariant(Clock::current().timeOfDay());

        // A qualified name such as "pupils.name" reads that data directly; an unknown data name
        // falls through to the other lookups.
        const int dot = int(name.indexOf(QLatin1Char('.')));
        if (dot > 0) {
            const auto found = m_dataByName.constFind(name.left(dot));
            if (found != m_dataByName.constEnd()) {
                const ReportData *data = found.value();
                const int field = data->fieldIndex(name.mid(dot + 1));
                if (field < 0)
                    return std::nullopt;
                // The data's row in the innermost frame that prints it; otherwise its first row,
                // or null when it has no rows.
                int row = data->rowCount() > 0 ? 0 : -1;
                for (int i = int(m_frames.size()) - 1; i >= 0; --i) {
                    if (m_frames.at(i).data == data) {
                        row = m_frames.at(i).row;
                        break;
                    }
                }
                return row < 0 ? QVariant() : data->value(row, field);
            }
        }
        // An unqualified field comes from the innermost frame whose data has it; that frame with
        // no row gives null, not an outer row's value.
        for (int i = int(m_frames.size()) - 1; i >= 0; --i) {
            const Frame &frame = m_frames.at(i);
            if (!frame.data)
                continue;
            const int field = frame.data->fieldIndex(name);
            if (field >= 0)
                return frame.row < 0 ? QVariant() : frame.data->value(frame.row, field);
        }
        // Variables, then the school values, are searched only after every frame.
        const auto variable = m_report.m_variables.constFind(name);
        if (variable != m_report.m_variables.constEnd())
            return variable.value();
        const auto school = m_school.constFind(name);
        if (school != m_school.constEnd())
            return QVariant(school.value());
        return std::nullopt;
    }

    double sum(const QString &field) const
    {
        // Only the innermost frame with a scope is summed: a field missing from its data gives 0
        // without looking further out. Values that are no number add 0.
        for (int i = int(m_frames.size()) - 1; i >= 0; --i) {
            const Frame &frame = m_frames.at(i);
            if (!frame.scope || !frame.data)
                continue;
            const int index = frame.data->fieldIndex(field);
            if (index < 0)
                return 0;
            double total = 0;
            for (int row : *frame.scope)
                total += frame.data->value(row, index).toDouble();
            return total;
        }
        return 0;
    }

    // Every push must be matched by popFrame() before the caller returns.
    void pushFrame(const ReportData *data, int row, const QVector<int> *scope, int line = 0)
    {
        m_frames.append(Frame{data, row, scope, line});
    }
    void popFrame() { m_frames.removeLast(); }

    // ---- bands --------------------------------------------------------------

    QImage picture(const ReportObject &object)
    {
        // Picture files are cached by lower-case name, a failed load as a null image too, so each
        // file is tried once per run.
        if (!object.file.isEmpty()) {
            const auto cached = m_files.constFind(object.file.toLower());
            if (cached != m_files.constEnd())
                return cached.value();
            QImage image;
            QString ignored;
            const QString path = templatePath(object.file, m_report.workingFolder(), &ignored);
            if (!path.isEmpty())
                image.load(path);
            m_files.insert(object.file.toLower(), image);
            return image;
        }
        const std::optional<QVariant> value = lookup(object.field.toLower());
        if (!value || value->isNull())
            return {};
        const QByteArray bytes = value->toByteArray();
        if (bytes.isEmpty())
            return {};
        // Blob images are cached by content hash and size, so the same image on many rows is
        // decoded once.
        const QString key = QString::number(qHash(bytes)) + QLatin1Char(':') + QString::number(bytes.size());
        const auto cached = m_blobs.constFind(key);
        if (cached != m_blobs.constEnd())
            return cached.value();
        const QImage image = QImage::fromData(bytes);
        m_blobs.insert(key, image);
        return image;
    }

    double textHeight(const PageItem &item) const
    {
        // Millimetres to measuring pixels: 1200 / 25.4, about 47.24 per millimetre.
        const double k = kMeasureDpi / 25.4;
        // The width inside the padding, at least one pixel: a 50 mm rect with 1 mm pad measures 48
        // mm, about 2268 pixels.
        const double width = qMax((item.rect.width() - 2 * item.pad) * k, 1.0);
        if (item.kind == PageItem::Kind::Html) {
            QTextDocument doc;
            doc.documentLayout()->setPaintDevice(const_cast<QPaintDevice *>(&measureDevice()));
            doc.setDefaultFont(item.font);
            doc.setDocumentMargin(0);
            doc.setHtml(item.text);
            doc.setTextWidth(width);
            return doc.size().height() / k;
        }
        const QFontMetricsF metrics(item.font, &measureDevice());
        // A tall rect leaves the height free, so the bounds give the height the wrapped text
        // needs.
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e7), item.flags, item.text);
        return bounds.height() / k;
    }

    // Fills a band's objects with the rows of the current frames.
    Rendered render(int b, const Columns *columns = nullptr)
    {
        const ReportBand &band = m_template.bands().at(b);
        Plan &plan = m_plans[b];
        Rendered out;
        out.height = band.height;
        QVector<int> stretched;
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject &object = band.objects.at(o);
            // An object marked eachColumn prints once per cross-table column, moved right by the
            // column width each time.
            const int copies = object.eachColumn && columns ? int(columns->rows.size()) : 1;
            for (int c = 0; c < copies; ++c) {
                const double shift = object.eachColumn && columns ? c * columns->width : 0;
                Frame saved;
                // The innermost frame takes the column's row and, when it has one, its scope, and
                // is put back once the copy is made.
                if (object.eachColumn && columns) {
                    saved = m_frames.last();
                    m_frames.last().row = columns->rows.at(c);
                    if (columns->scopes.at(c))
                        m_frames.last().scope = columns->scopes.at(c);
                }
                PageItem item;
                item.rect = QRectF(object.x + shift, object.y, object.w, object.h);
                item.color = object.color;
                item.pen = object.pen;
                item.frame = object.frame;
                switch (object.kind) {
                case ReportObject::Kind::Text: {
                    item.kind = object.html ? PageItem::Kind::Html : PageItem::Kind::Text;
                    item.text = m_text->expand(*plan.texts.at(o));
                    item.font = plan.fonts.at(o);
                    item.flags = object.align | (object.wrap ? Qt::TextWordWrap : 0);
                    // The object's own padding when set; otherwise 0.6 mm inside a frame and none
                    // without.
                    item.pad = object.pad >= 0 ? object.pad : (object.frame ? 0.6 : 0);
                    // A growing text gets the height its text needs, and the band grows to its
                    // bottom; an empty text never grows.
                    if (object.grow && !item.text.isEmpty()) {
                        const double needed = textHeight(item);
                        if (needed > item.rect.height())
                            item.rect.setHeight(needed);
                        out.height = qMax(out.height, item.rect.bottom());
                    }
                    break;
                }
                case ReportObject::Kind::Picture:
                    item.kind = PageItem::Kind::Picture;
                    item.image = picture(object);
                    item.keepAspect = object.keepAspect;
                    break;
                case ReportObject::Kind::Line:
                    item.kind = PageItem::Kind::Line;
                    item.line = QLineF(object.x + shift, object.y, object.x2 + shift, object.y2);
                    break;
                case ReportObject::Kind::Box:
                    item.kind = PageItem::Kind::Box;
                    // A box is framed on all edges when its pen is positive, else not at all.
                    item.frame = object.pen > 0 ? EdgeAll : 0;
                    item.fill = object.fill;
                    break;
                }
                if (object.eachColumn && columns)
                    m_frames.last() = saved;
                if (object.stretch)
                    stretched.append(int(out.items.size()));
                out.items.append(item);
            }
        }
        // Stretched items reach the band's final height, known only once every growing text is
        // measured.
        for (int index : stretched) {
            PageItem &item = out.items[index];
            if (item.kind == PageItem::Kind::Line)
                item.line.setP2(QPointF(item.line.x2(), out.height));
            else
                item.rect.setBottom(out.height);
        }
        return out;
    }

    void place(Rendered &rendered, double top, int pageIndex = -1)
    {
        // -1 adds to the newest page; finishPages() passes an earlier page.
        PageState &page = pageIndex < 0 ? m_pages.last() : m_pages[pageIndex];
        const QPointF offset(m_left, top);
        for (PageItem &item : rendered.items) {
            if (item.kind == PageItem::Kind::Line)
                item.line.translate(offset);
            else
                item.rect.translate(offset);
            page.items.append(std::move(item));
        }
    }

    // Prints a band at the current position, on a new page when it does not
    // fit on this one.
    void print(int b, const Columns *columns = nullptr)
    {
        if (!m_plans.at(b).visible)
            return;
        Rendered rendered = render(b, columns);
        // A band first on its page is placed even when it overruns, so a band taller than the body
        // cannot start page after page.
        if (m_bodyStarted && m_y + rendered.height > m_bodyBottom + kEpsilon) {
            newPage();
            // Rendered again so {{page}} and repeated headings belong to the new page.
            rendered = render(b, columns); // {{page}} is now this page
        }
        place(rendered, m_y);
        m_y += rendered.height;
        m_bodyStarted = true;
    }

    void printAll(Kind kind)
    {
        for (int b = 0; b < m_plans.size(); ++b) {
            if (m_template.bands().at(b).kind == kind)
                print(b);
        }
    }

    // Design heights of the visible bands; growth is not counted.
    double nominalHeight(const QVector<int> &bands) const
    {
        double height = 0;
        for (int b : bands) {
            if (m_plans.at(b).visible)
                height += m_template.bands().at(b).height;
        }
        return height;
    }

    void newPage()
    {
        PageState page;
        page.frames = m_frames;
        // So {{count}} and {{#sum}} in page headers and footers give 0.
        for (Frame &frame : page.frames)
            frame.scope = nullptr; // the rows a scope points at are gone when the page is finished
        m_pages.append(page);
        m_pageNumber = int(m_pages.size());
        m_y = m_bodyTop;
        m_bodyStarted = false;
        // Column headings marked repeat=yes start every page of their list.
        for (const ActiveRun &run : std::as_const(m_runs)) {
            // Runs nest from the outermost list inward, so outer headings come first; each repeat
            // shows its list's current row.
            const Plan &plan = m_plans.at(run.band);
            for (int header : plan.headers) {
                if (!m_template.bands().at(header).repeat || !m_plans.at(header).visible)
                    continue;
                pushFrame(plan.data, run.row, run.rows);
                Rendered rendered = render(header, run.columns);
                place(rendered, m_y);
                // m_bodyStarted stays false, so the next band is still placed on this page after
                // the repeated headings.
                m_y += rendered.height;
                popFrame();
            }
        }
    }

    void finishPages()
    {
        // The total is set first, so {{pages}} fills in on every header and footer.
        m_pageTotal = int(m_pages.size());
        const ReportPage &page = m_template.page();
        const QVector<Frame> saved = m_frames;
        for (int p = 0; p < m_pages.size(); ++p) {
            // Each page's own frames, so its header and footer show the rows current when it
            // began.
            m_frames = m_pages.at(p).frames;
            m_pageNumber = p + 1;
            double top = page.margins.top();
            // Footers stack downward from the body's bottom; headers from the top margin.
            double footerTop = m_bodyBottom;
            for (int b = 0; b < m_plans.size(); ++b) {
                const ReportBand &band = m_template.bands().at(b);
                if (!m_plans.at(b).visible)
                    continue;
                if (band.kind == Kind::PageHeader) {
                    Rendered rendered = render(b);
                    place(rendered, top, p);
                    top += band.height;
                } else if (band.kind == Kind::PageFooter) {
                    Rendered rendered = render(b);
                    place(rendered, footerTop, p);
                    footerTop += band.height;
                }
            }
        }
        m_frames = saved;
    }

    // ---- lists --------------------------------------------------------------

    // The detail rows that belong to the current master row.
    QVector<int> rowsFor(int b)
    {
        Plan &plan = m_plans[b];
        const int count = plan.data->rowCount();
        QVector<int> rows;
        // A list without a link takes every row of its data.
        if (plan.link.isEmpty()) {
            rows.reserve(count);
            for (int r = 0; r < count; ++r)
                rows.append(r);
            return rows;
        }
        QStringList wanted;
        for (const auto &[field, master] : std::as_const(plan.link)) {
            Q_UNUSED(field);
            const std::optional<QVariant> value = lookupMaster(master, plan.data);
            wanted.append(value ? keyText(*value) : QString());
        }
        // The master values are joined with a separator so a link of several fields matches part
        // by part: a master class id of 5 picks the rows whose linked field reads "5".
        const QString key = wanted.join(QChar(0x1f));
        auto rowKey = [&plan](int r) {
            QStringList parts;
            for (const auto &[field, master] : std::as_const(plan.link)) {
                Q_UNUSED(master);
                parts.append(keyText(plan.data->value(r, field)));
            }
            return parts.join(QChar(0x1f));
        };
        // Data that followsMaster() is scanned on every call; other data is indexed once by link
        // key and the index reused for each later master row.
        if (plan.data->followsMaster()) {
            for (int r = 0; r < count; ++r) {
                if (rowKey(r) == key)
                    rows.append(r);
            }
            return rows;
        }
        if (!plan.linkIndexBuilt) {
            for (int r = 0; r < count; ++r)
                plan.linkIndex[rowKey(r)].append(r);
            plan.linkIndexBuilt = true;
        }
        return plan.linkIndex.value(key);
    }

    // A master field for a link: the nearest enclosing row that has it.
    std::optional<QVariant> lookupMaster(const QString &name, const ReportData *detail) const
    {
        for (int i = int(m_frames.size()) - 1; i >= 0; --i) {
            const Frame &frame = m_frames.at(i);
            // Frames of the detail's own data and frames with no row are skipped.
            if (!frame.data || frame.data == detail || frame.row < 0)
                continue;
            const int field = frame.data->fieldIndex(name);
            if (field >= 0)
                return frame.data->value(frame.row, field);
        }
        // With no enclosing row having the field, variables and the other names are tried.
        return lookup(name);
    }

    void runData(int b, QVector<int> rows)
    {
        // A hidden or empty list prints nothing, not even its headings or footers.
        if (!m_plans.at(b).visible || rows.isEmpty())
            return;
        sortRows(b, &rows);
        if (m_template.bands().at(b).columns.isEmpty())
            runList(b, rows);
        else
            runCrossTable(b, rows);
    }

    void sortRows(int b, QVector<int> *rows)
    {
        const Plan &plan = m_plans.at(b);
        if (plan.sortKeys.isEmpty())
            return;
        // Keys are worked out once per row beforehand, as a text key is expanded each time it is
        // read.
        QHash<int, QVariantList> values;
        for (int row : std::as_const(*rows)) {
            QVariantList keys;
            for (const Key &key : plan.sortKeys)
                keys.append(keyValue(plan.data, row, key));
            values.insert(row, keys);
        }
        // Stable, so rows with equal keys keep their data order.
        std::stable_sort(rows->begin(), rows->end(), [&values](int a, int b) {
            const QVariantList &x = values[a];
            const QVariantList &y = values[b];
            for (int i = 0; i < x.size(); ++i) {
                const int order = compareKeys(x.at(i), y.at(i));
                if (order != 0)
                    return order < 0;
            }
            return false;
        });
    }

    void keepTogether(double height)
    {
        // Starts a new page only when something is already on this one.
        if (m_bodyStarted && m_y + height > m_bodyBottom + kEpsilon)
            newPage();
    }

    void runList(int b, const QVector<int> &rows)
    {
        const ReportBand &band = m_template.bands().at(b);
        Plan &plan = m_plans[b];
        ReportData *data = plan.data;
        const int n = int(rows.size());

        // A heading is not left alone at the foot of a page.
        keepTogether(nominalHeight(plan.headers) + band.height);
        // Headings see the first row, with all rows as scope.
        pushFrame(data, rows.first(), &rows);
        for (int header : std::as_const(plan.headers))
            print(header);
        popFrame();

        const int levels = int(plan.groups.size());
        // A group's key for each row, several keys joined by a separator.
        QVector<QVector<QString>> keys(levels, QVector<QString>(n));
        for (int g = 0; g < levels; ++g) {
            for (int i = 0; i < n; ++i) {
                QStringList parts;
                for (const Key &key : plan.groupKeys.at(g))
                    parts.append(keyString(data, rows.at(i), key));
                keys[g][i] = parts.join(QChar(0x1f));
            }
        }
        // Rows share a group at level g only when every outer level matches too, so an inner group
        // ends whenever an outer one does.
        auto sameGroup = [&](int g, int i, int j) {
            for (int l = 0; l <= g; ++l) {
                if (keys.at(l).at(i) != keys.at(l).at(j))
                    return false;
            }
            return true;
        };
        QVector<QVector<int>> groupRows(levels);
        // 0 before a list; the first group of each level becomes 1.
        QVector<int> groupNumber(levels, 0); // {{line}} of a group: its place within the outer group

        m_runs.append(ActiveRun{b, &rows, rows.first(), nullptr});
        double acrossTop = 0, acrossHeight = 0;
        for (int i = 0; i < n; ++i) {
            const int row = rows.at(i);
            m_runs.last().row = row;
            // The first level whose key differs from the previous row; with none, no group bands
            // print for this row.
            int changed = levels;
            if (i == 0) {
                changed = 0;
            } else {
                for (int g = 0; g < levels; ++g) {
                    if (keys.at(g).at(i) != keys.at(g).at(i - 1)) {
                        changed = g;
                        break;
                    }
                }
                // Footers close innermost first. With two levels and keys (A,x), (A,y), (B,y), row
                // two closes x and row three closes y and then A.
                for (int g = levels - 1; g >= changed; --g)
                    closeGroup(plan, g, rows.at(i - 1), groupRows.at(g), groupNumber.at(g));
                // After the previous row's group footers, so they stay on its page.
                if (band.pageBreakAfter)
                    newPage();
            }
            // Every level from the changed one inward opens a group over the run of following rows
            // that share its keys.
            for (int g = changed; g < levels; ++g) {
                groupRows[g].clear();
                for (int j = i; j < n && sameGroup(g, i, j); ++j)
                    groupRows[g].append(rows.at(j));
                // The changed level counts on; inner levels start again at 1. Outer group A with
                // inner x and y numbers them 1 and 2, and B's first inner group is 1 again.
                groupNumber[g] = g == changed ? groupNumber.at(g) + 1 : 1;
                const int header = plan.groups.at(g);
                // A group marked keepTogether moves whole to a new page when it does not fit;
                // otherwise its header stays with one row.
                if (m_template.bands().at(header).keepTogether)
                    keepTogether(groupHeight(plan, g, band, int(groupRows.at(g).size())));
                else
                    keepTogether(m_template.bands().at(header).height + band.height);
                pushFrame(data, row, &groupRows.at(g), groupNumber.at(g));
                print(header);
                popFrame();
            }
            // {{line}} is the row's place in the whole sorted list, not within its group; the
            // scope is the innermost group.
            pushFrame(data, row, levels > 0 ? &groupRows.at(levels - 1) : &rows, i + 1);
            // Rows as cards, across per line: with across 3 and 7 rows, the lines hold rows 1-3,
            // 4-6 and 7, and the body moves down by each line's tallest card.
            if (band.across > 1) {
                const int column = i % band.across;
                if (column == 0) {
                    acrossTop = m_y;
                    acrossHeight = 0;
                }
                printAcross(b, column, &acrossTop, &acrossHeight);
                if (column == band.across - 1 || i == n - 1)
                    m_y = acrossTop + acrossHeight;
            } else {
                print(b);
            }
            if (!plan.children.isEmpty()) {
                // The data moves to the row before its details are looked up, and the details
                // print inside the row's frame so master fields resolve.
                data->moveTo(row);
                for (int child : std::as_const(plan.children)) {
                    const QVector<int> childRows = rowsFor(child);
                    runData(child, childRows);
                }
            }
            popFrame();
        }
        // The open groups close against the last row, innermost first.
        for (int g = levels - 1; g >= 0; --g)
            closeGroup(plan, g, rows.last(), groupRows.at(g), groupNumber.at(g));
        // The run ends before the footers, so a page break among them does not repeat this list's
        // headings.
        m_runs.removeLast();

        pushFrame(data, rows.last(), &rows);
        for (int footer : std::as_const(plan.footers))
            print(footer);
        popFrame();
    }

    // A group as printed: its headers and footers, inner group bands once,
    // and its rows (at their nominal heights).
    double groupHeight(const Plan &plan, int level, const ReportBand &band, int rowCount) const
    {
        // 4 rows of 6 mm under a 8 mm header and 5 mm footer, with one inner level of 4 and 3,
        // give 24 + 8 + 5 + 4 + 3 = 44 mm.
        double height = rowCount * band.height;
        for (int g = level; g < plan.groups.size(); ++g)
            height += nominalHeight({plan.groups.at(g)}) + nominalHeight(plan.groupFooters.at(g));
        return height;
    }

    // One row of cards: rows side by side, each across-width further right.
    void printAcross(int b, int column, double *top, double *height)
    {
        const ReportBand &band = m_template.bands().at(b);
        Rendered rendered = render(b);
        // Only the first card of a line can start a page; the others take its top.
        if (column == 0 && m_bodyStarted && m_y + rendered.height > m_bodyBottom + kEpsilon) {
            newPage();
            *top = m_y;
            rendered = render(b);
        }
        // Each card moves right by its column times acrossWidth.
        for (PageItem &item : rendered.items) {
            if (item.kind == PageItem::Kind::Line)
                item.line.translate(column * band.acrossWidth, 0);
            else
                item.rect.translate(column * band.acrossWidth, 0);
        }
        place(rendered, *top);
        *height = qMax(*height, rendered.height);
        m_bodyStarted = true;
    }

    void closeGroup(const Plan &plan, int level, int lastRow, const QVector<int> &rows, int number)
    {
        pushFrame(plan.data, lastRow, &rows, number);
        for (int footer : plan.groupFooters.at(level))
            print(footer);
        popFrame();
    }

    // One printed line per value of the lines field, one column per value
    // of the columns field (in the order they first appear).
    void runCrossTable(int b, const QVector<int> &rows)
    {
        const ReportBand &band = m_template.bands().at(b);
        Plan &plan = m_plans[b];
        ReportData *data = plan.data;

        QStringList columnKeys;
        QVector<QVector<int>> columnRows;
        QStringList lineKeys;
        QVector<QVector<int>> lineRows;
        // Columns and lines are taken in the order their keys first appear: terms T2, T1, T2 give
        // columns t2 and t1.
        for (int row : rows) {
            const QString column = keyString(data, row, plan.columnsKey);
            int c = int(columnKeys.indexOf(column));
            if (c < 0) {
                columnKeys.append(column);
                columnRows.append(QVector<int>());
                c = int(columnKeys.size()) - 1;
            }
            columnRows[c].append(row);
            const QString line = keyString(data, row, plan.linesKey);
            int l = int(lineKeys.indexOf(line));
            if (l < 0) {
                lineKeys.append(line);
                lineRows.append(QVector<int>());
                l = int(lineKeys.size()) - 1;
            }
            lineRows[l].append(row);
        }
        // When asked, columns are ordered by compareKeys() on their lower-cased keys, each keeping
        // its rows.
        if (band.sortColumns) {
            QVector<int> order(columnKeys.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&columnKeys](int a, int b) {
                return compareKeys(columnKeys.at(a), columnKeys.at(b)) < 0;
            });
            QStringList sortedKeys;
            QVector<QVector<int>> sortedRows;
            for (int index : order) {
                sortedKeys.append(columnKeys.at(index));
                sortedRows.append(columnRows.at(index));
            }
            columnKeys = sortedKeys;
            columnRows = sortedRows;
        }
        const int columnCount = int(columnKeys.size());

        Columns headings;
        headings.width = band.columnWidth;
        for (int c = 0; c < columnCount; ++c) {
            // A heading cell stands for the whole column: its first row and all its rows, so
            // {{count}} there counts the column.
            headings.rows.append(columnRows.at(c).first());
            headings.scopes.append(&columnRows.at(c));
        }
        keepTogether(nominalHeight(plan.headers) + band.height);
        pushFrame(data, rows.first(), &rows);
        for (int header : std::as_const(plan.headers))
            print(header, &headings);
        popFrame();

        m_runs.append(ActiveRun{b, &rows, rows.first(), &headings});
        for (int l = 0; l < lineKeys.size(); ++l) {
            const QVector<int> &line = lineRows.at(l);
            // Each cell stands for the rows of its line and column.
            QVector<QVector<int>> cellRows(columnCount);
            // The column key was recorded above for every row, so indexOf always finds it.
            for (int row : line) {
                const int c = int(columnKeys.indexOf(keyString(data, row, plan.columnsKey)));
                cellRows[c].append(row);
            }
            Columns cells;
            cells.width = band.columnWidth;
            for (int c = 0; c < columnCount; ++c) {
                // An empty cell has row -1 and an empty scope: its fields print empty, and
                // {{count}} and {{#sum}} give 0.
                cells.rows.append(cellRows.at(c).isEmpty() ? -1 : cellRows.at(c).first());
                cells.scopes.append(&cellRows.at(c));
            }
            m_runs.last().row = line.first();
            pushFrame(data, line.first(), &line, l + 1);
            print(b, &cells);
            popFrame();
            // A break comes between lines only, never after the last.
            if (band.pageBreakAfter && l < lineKeys.size() - 1)
                newPage();
        }
        m_runs.removeLast();

        // Total cells see each column's last row and all its rows.
        Columns totals;
        totals.width = band.columnWidth;
        for (int c = 0; c < columnCount; ++c) {
            totals.rows.append(columnRows.at(c).last());
            totals.scopes.append(&columnRows.at(c));
        }
        pushFrame(data, rows.last(), &rows);
        for (int footer : std::as_const(plan.footers))
            print(footer, &totals);
        popFrame();
    }

public:
    void loadSchool()
    {
        // The settings file is read from the working folder; its values sit last in the name
        // lookup, after fields and variables.
        const QDir folder(m_report.workingFolder());
        const AppSettings settings(folder.filePath(AppSettings::defaultFileName()));
        m_school.insert(QStringLiteral("school_name"), settings.text(SettingKeys::SchoolName));
        auto readFile = [&folder](const QString &name) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return QString();
            QString text = QString::fromUtf8(file.readAll());
            // Windows line ends become plain ones and trailing blank lines go; a file that cannot
            // be opened gives an empty text.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            while (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            return text;
        };
        m_school.insert(QStringLiteral("page_header"), readFile(QStringLiteral("edvoraHeader.txt")));
        m_school.insert(QStringLiteral("page_footer"), readFile(QStringLiteral("edvoraFooter.txt")));
    }

private:
    PageReport &m_report;
    const PageReportTemplate &m_template;
    ReportText *m_text = nullptr;
    QVector<Plan> m_plans;
    QHash<QString, ReportData *> m_dataByName;
    QHash<QString, QString> m_school;
    QVector<Frame> m_frames;
    QVector<int> m_allRows;
    QVector<ActiveRun> m_runs;
    QVector<PageState> m_pages;
    QHash<QString, QImage> m_files;
    QHash<QString, QImage> m_blobs;
    double m_left = 0;
    double m_bodyTop = 0, m_bodyBottom = 0;
    double m_y = 0;
    bool m_bodyStarted = false;
    int m_pageNumber = 0;
    int m_pageTotal = 0;
};

std::shared_ptr<PreparedReport> PageReport::prepare()
{
    // An error recorded by an earlier call, such as a refused setText(), also stops preparation.
    if (!m_template && m_error.isEmpty())
        fail(QStringLiteral("No report template is loaded."));
    if (hasError())
        return nullptr;
    ReportLayout layout(*this);
    layout.loadSchool();
    return layout.run();
}

bool PageReport::exportPdf(const QString &path)
{
    const auto prepared = prepare();
    if (!prepared)
        return false;
    QString error;
    // A failed write is recorded, so errorText-style callers see the writer's message.
    if (!prepared->writePdf(path, &error))
        return fail(error);
    return true;
}

double reportTextWidthMm(const ReportFont &font, const QString &text)
{
    const QFontMetricsF metrics(makeFont(font), &measureDevice());
    // Uses the layout's own font and measuring device, so widths match what is laid out: 2400
    // pixels at 1200 dpi make 50.8 mm.
    return metrics.horizontalAdvance(text) / kMeasureDpi * 25.4;
}

} // namespace edvora
