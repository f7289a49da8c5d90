#pragma once

#include "PageReportTemplate.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

namespace edvora {

// One thing drawn on a finished page; positions in millimetres from the
// paper's top-left corner.
struct PageItem {
    enum class Kind { Text, Html, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text;
    QFont font;
    int flags = 0;      // Qt alignment and wrap flags
    int frame = 0;      // FrameEdge flags
    double pen = 0.2;
    double pad = 0;
    QColor color = Qt::black;
    QColor fill;
    QImage image;
    bool keepAspect = true;
};

// A report laid out on pages, ready to show, print or save. Pages are drawn
// on any paint device at that device's resolution: the preview's images, a
// printer, a PDF file.
class PreparedReport {
public:
    QString title;
    ReportPage page;
    QVector<QVector<PageItem>> pages;

    int pageCount() const { return int(pages.size()); }
    QSizeF paperMm() const { return page.paperMm(); }
    QPageLayout pageLayout() const;

    // Draws page `index` (from 0) with the painter's origin at the paper's corner.
    void paintPage(QPainter &painter, int index) const;
    // The page as a picture at `dpi` dots per inch (the preview).
    QImage pageImage(int index, double dpi) const;

    // Pages `from` to `to` (from 1; 0 for all) on a printer or other paged
    // device, which must print from the paper's corner (full page).
    bool print(QPagedPaintDevice &device, int from, int to, QString *error) const;
    // The whole report as a PDF file.
    bool writePdf(const QString &path, QString *error) const;
};

} // namespace edvora
