#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace edvora {

// A page-report layout as read from a template file. The file format is
// described in templates/README.md; this is its parsed form. All lengths are
// millimetres, positions are measured from the band's top-left corner
// inside the page margins.

struct ReportFont {
    QString family = QStringLiteral("Sans");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum FrameEdge { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8, EdgeAll = 15 };

struct ReportObject {
    enum class Kind { Text, Picture, Line, Box };
    Kind kind = Kind::Text;
    QString name;
    int sourceLine = 0;
    double x = 0, y = 0, w = 0, h = 0; // a line runs from (x, y) to (x2, y2)
    double x2 = 0, y2 = 0;
    ReportFont font;
    int align = 0;          // Qt::Alignment flags
    int frame = 0;          // FrameEdge flags
    double pen = 0.2;       // line and frame width
    double pad = -1;        // inner left/right space of a text; -1: automatic
    QColor color = Qt::black;
    QColor fill;            // invalid: none
    bool wrap = false;
    bool grow = false;      // the band grows to show all of the text
    bool stretch = false;   // the object reaches down to the band's bottom
    bool html = false;      // the text is rich text (HTML tags)
    bool eachColumn = false; // repeated for every column of a cross table
    bool keepAspect = true;  // pictures
    QString text;           // text objects: the text with its {{...}} fields
    QString field;          // pictures: a field holding the picture
    QString file;           // pictures: a picture file in the working folder
};

struct ReportBand {
    enum class Kind { PageHeader, PageFooter, Title, Summary, Data, DataHeader, DataFooter, GroupHeader, GroupFooter };
    Kind kind = Kind::Data;
    QString name;
    int sourceLine = 0;
    double height = 0;
    bool visible = true;
    // data bands
    QStringList dataNames;  // the first of these that the program provides
    QString master;         // name of the master data band
    QVector<QPair<QString, QString>> link; // detail field = master field
    bool pageBreakAfter = false;
    int across = 1;         // rows side by side (cards), each across-width apart
    double acrossWidth = 0;
    QStringList sortBy;     // rows printed in the order of these keys
    QString lines;          // cross table: one printed line per value of this key
    QString columns;        // cross table: one column per value of this key
    double columnWidth = 0;
    bool sortColumns = false; // cross table columns in key order, not as first met
    // headers, footers and groups
    QString forBand;        // data band (data and group headers/footers), group header (group footers)
    QStringList groupBy;    // keys: a field name, or a text with {{...}} fields
    bool repeat = false;    // data headers: again at the top of every page
    bool keepTogether = false; // group headers: the group starts a new page rather than split
    QVector<ReportObject> objects;
};

struct ReportPage {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10); // left, top, right, bottom
    // Paper width and height in mm after the orientation is applied.
    QSizeF paperMm() const;
};

class PageReportTemplate {
public:
    // Reads a template from its text. `fileName` names it in messages.
    // Returns nullptr and sets *error (naming the file and line) when the
    // text is not a valid template.
    static std::shared_ptr<const PageReportTemplate> parse(const QString &text, const QString &fileName,
                                                           QString *error);

    const QString &fileName() const { return m_fileName; }
    const ReportPage &page() const { return m_page; }
    const QVector<ReportBand> &bands() const { return m_bands; }

    int bandIndex(const QString &name) const;            // -1 when none; case-insensitive
    // {band, object} of the named object, {-1, -1} when none; case-insensitive
    QPair<int, int> objectIndex(const QString &name) const;

private:
    QString m_fileName;
    ReportPage m_page;
    QVector<ReportBand> m_bands;

    friend class TemplateParser;
};

} // namespace edvora
