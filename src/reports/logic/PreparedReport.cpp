/*
 * Draws a laid-out report, whose items are placed in millimetres, on any paint device by scaling
 * every position by that device's logical dots per millimetre. paintPage is the one drawing
 * routine, and the other methods only prepare a device for it. pageImage renders one page into a
 * white image for the preview. print sends a range of pages to a paged device laid out with zero
 * margins and turns its 1-based page numbers into paintPage's 0-based indices. writePdf runs print
 * through a PDF writer and then checks the file it produced.
 */
#include "PreparedReport.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace edvora {

namespace {

// Draws only the edges whose FrameEdge bits are set, using the painter's current pen; for example,
// frame 5 (EdgeLeft | EdgeRight) draws just the two vertical sides.
void drawFrame(QPainter &painter, const QRectF &r, int frame)
{
    if (frame & EdgeTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame & EdgeBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (frame & EdgeLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame & EdgeRight)
        painter.drawLine(r.topRight(), r.bottomRight());
}

// Returns the largest rectangle with the picture's aspect ratio that fits inside box, centred on
// both axes; for example, a 200x100 picture in a 50x50 box becomes 50x25, moved down by 12.5.
QRectF fitted(const QRectF &box, const QSizeF &picture)
{
    QSizeF size = picture;
    size.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                  size.width(), size.height());
}

} // namespace

QPageLayout PreparedReport::pageLayout() const
{
    // Zero margins put the device origin at the paper corner, which is where item positions are
    // measured from.
    return QPageLayout(page.size, page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PreparedReport::paintPage(QPainter &painter, int index) const
{
    if (index < 0 || index >= pages.size())
        return;
    // The X resolution is used for both axes. At 96 dpi, k is about 3.78, so an item 10 mm wide is
    // drawn about 37.8 pixels wide.
    const double dpi = painter.device()->logicalDpiX();
    const double k = dpi / 25.4; // device pixels per millimetre
    auto px = [k](const QRectF &r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem &item : pages.at(index)) {
        // The pen is never thinner than 0.5 device pixels, so hairlines stay visible at low
        // resolution; for example, 0.2 mm at 50 dpi would be 0.39 px and is raised to 0.5.
        QPen pen(item.color, qMax(item.pen * k, 0.5));
        pen.setCapStyle(Qt::FlatCap);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            const QRectF r = px(item.rect);
            if (!item.text.isEmpty()) {
                // Text is drawn with a plain pen in its colour; the widened pen is kept for
                // frames.
                painter.setPen(item.color);
                painter.setFont(item.font);
                // The padding narrows the text area on the left and right only.
                painter.drawText(r.adjusted(item.pad * k, 0, -item.pad * k, 0), item.flags, item.text);
            }
            if (item.frame) {
                painter.setPen(pen);
                drawFrame(painter, r, item.frame);
            }
            break;
        }
        case PageItem::Kind::Html: {
            const QRectF r = px(item.rect);
            QTextDocument doc;
            // Laying the document out against the painter's device makes its font metrics match
            // the resolution it is drawn at.
            doc.documentLayout()->setPaintDevice(painter.device());
            doc.setDefaultFont(item.font);
            doc.setDocumentMargin(0);
            // Only horizontal alignment goes to the document; vertical alignment is applied by
            // hand below through the top offset.
            QTextOption option(Qt::Alignment(item.flags & Qt::AlignHorizontal_Mask));
            option.setWrapMode(QTextOption::WordWrap);
            doc.setDefaultTextOption(option);
            doc.setHtml(item.text);
            const double inner = r.width() - 2 * item.pad * k;
            // The width is kept at 1 or more, because a padding wider than half the rectangle
            // would make it zero or negative.
            doc.setTextWidth(qMax(inner, 1.0));
            double top = r.y();
            const double height = doc.size().height();
            // Example: a 20 px high rectangle with a 12 px document centred starts 4 px lower. A
            // document taller than the rectangle gets a negative offset and rises above the top
            // edge.
            if (item.flags & Qt::AlignVCenter)
                top += (r.height() - height) / 2;
            else if (item.flags & Qt::AlignBottom)
                top += r.height() - height;
            painter.save();
            painter.translate(r.x() + item.pad * k, top);
            // The clip rectangle is at least as tall as the document, so text that overflows its
            // rectangle is still drawn rather than cut off.
            doc.drawContents(&painter, QRectF(0, 0, inner, qMax(height, r.height())));
            painter.restore();
            if (item.frame) {
                painter.setPen(pen);
                drawFrame(painter, r, item.frame);
            }
            break;
        }
        case PageItem::Kind::Line:
            painter.setPen(pen);
            // Line endpoints are stored in millimetres and scaled directly, without going through
            // px.
            painter.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
            break;
        case PageItem::Kind::Box: {
            const QRectF r = px(item.rect);
            // The fill is painted first so that the frame lines lie on top of it.
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (item.frame)
                drawFrame(painter, r, item.frame);
            break;
        }
        case PageItem::Kind::Picture: {
            const QRectF r = px(item.rect);
            if (!item.image.isNull()) {
                // With keepAspect the picture is letterboxed inside the rectangle; without it, it
                // is stretched to fill the rectangle.
                const QRectF target = item.keepAspect ? fitted(r, item.image.size()) : r;
                painter.drawImage(target, item.image);
            }
            if (item.frame) {
                painter.setPen(pen);
                drawFrame(painter, r, item.frame);
            }
            break;
        }
        }
    }
    painter.restore();
}

QImage PreparedReport::pageImage(int index, double dpi) const
{
    const QSizeF paper = paperMm();
    // Pixel size from millimetres, with a minimum of 1; for example, A4 at 96 dpi is 210 / 25.4 *
    // 96 ≈ 793.7, which rounds to 794 pixels wide.
    const QSize size(qMax(1, qRound(paper.width() / 25.4 * dpi)), qMax(1, qRound(paper.height() / 25.4 * dpi)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Setting dots per metre makes the image's logical DPI equal dpi, which paintPage reads to get
    // k; 96 dpi gives 3780.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // Pages have no background of their own, so the image is filled white first.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, index);
    painter.end();
    return image;
}

bool PreparedReport::print(QPagedPaintDevice &device, int from, int to, QString *error) const
{
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("The report has no pages.");
        return false;
    }
    // 0 or less means from the first page or to the last page. Out-of-range values are clamped,
    // and to is raised to first; for example, with 5 pages, from 3 and to 2 prints only page 3.
    const int first = from <= 0 ? 1 : qMin(from, pageCount());
    const int last = to <= 0 ? pageCount() : qMin(qMax(to, first), pageCount());
    // The layout has to be set before begin() so that the first page already uses it.
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    for (int page = first; page <= last; ++page) {
        // begin() already provides the first page, so a new page is requested only between pages.
        if (page > first && !device.newPage()) {
            if (error)
                *error = QStringLiteral("The printer did not take page %1.").arg(page);
            painter.end();
            return false;
        }
        paintPage(painter, page - 1);
    }
    return painter.end();
}

bool PreparedReport::writePdf(const QString &path, QString *error) const
{
    {
        // Opening the path for writing first reports an unwritable path together with the system's
        // reason. Opening it this way also empties any existing file.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = QStringLiteral("The file %1 cannot be written: %2").arg(path, probe.errorString());
            return false;
        }
    }
    {
        // The writer lives in its own scope, so the PDF is finished and closed before its size is
        // checked.
        QPdfWriter writer(path);
        // At 1200 dpi, k is about 47.2 device units per millimetre.
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Edvora"));
        if (!print(writer, 0, 0, error))
            return false;
    }
    QFile written(path);
    // An empty or missing file after printing counts as a failure.
    if (!written.exists() || written.size() == 0) {
        if (error)
            *error = QStringLiteral("The file %1 could not be written.").arg(path);
        return false;
    }
    return true;
}

} // namespace edvora
