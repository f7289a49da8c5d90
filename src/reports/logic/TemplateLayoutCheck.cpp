/*
 * Checks a parsed template's layout band by band and returns one readable line for each problem.
 * For each text object it tests whether a fixed caption fits its box, whether the box goes past
 * the band's usable width, and whether it overlaps a later text object of the same band. Objects
 * that are not text are never examined.
 */
#include "TemplateLayoutCheck.h"

#include "PageReport.h"

#include <QRectF>

namespace edvora {

namespace {

// Boxes that share a hair's breadth (touching frames) do not collide.
constexpr double Tolerance = 0.05;

QString place(const PageReportTemplate &t, const ReportObject &o)
{
    // An object without a name is shown by the first 30 characters of its text, in quotes.
    const QString what = o.name.isEmpty() ? QStringLiteral("\"%1\"").arg(o.text.left(30)) : o.name;
    return QStringLiteral("%1 line %2 (%3)").arg(t.fileName()).arg(o.sourceLine).arg(what);
}

bool isText(const ReportObject &o)
{
    return o.kind == ReportObject::Kind::Text;
}

QRectF box(const ReportObject &o)
{
    return QRectF(o.x, o.y, o.w, o.h);
}

// A caption that never changes must fit its box on one line unless it may wrap.
bool captionTooWide(const ReportObject &o, double *needed)
{
    if (o.wrap || o.grow || o.html || o.text.contains(QLatin1String("{{")) || o.text.contains(QLatin1Char('\n')))
        return false;
    // A negative pad means none was set, and a framed box then gets 0.6 mm on each side. For
    // example, a 10.0 mm caption in a framed box needs 11.2 mm, which fits an 11.2 mm box.
    const double pad = o.pad >= 0 ? o.pad : (o.frame ? 0.6 : 0);
    *needed = reportTextWidthMm(o.font, o.text) + 2 * pad;
    return *needed > o.w + Tolerance;
}

} // namespace

QStringList TemplateLayoutCheck::problems(const PageReportTemplate &t)
{
    QStringList out;
    const QSizeF paper = t.page().paperMm();
    const QMarginsF margins = t.page().margins;
    const double printable = paper.width() - margins.left() - margins.right();
    for (const ReportBand &band : t.bands()) {
        // Bands printed in several columns are measured against one column's width; all other
        // bands use the paper width less the left and right margins.
        const double width = band.across > 1 ? band.acrossWidth : printable;
        for (int i = 0; i < band.objects.size(); ++i) {
            const ReportObject &a = band.objects.at(i);
            if (!isText(a))
                continue;
            double needed = 0;
            if (captionTooWide(a, &needed))
                out << QStringLiteral("%1: the text needs %2 mm but its box is %3 mm wide")
                           .arg(place(t, a))
                           .arg(needed, 0, 'f', 1)
                           .arg(a.w, 0, 'f', 1);
            // Objects repeated in each column skip this test, and a width of zero or less turns it
            // off.
            if (!a.eachColumn && width > 0 && a.x + a.w > width + Tolerance)
                out << QStringLiteral("%1: reaches %2 mm, past the printable width of %3 mm")
                           .arg(place(t, a))
                           .arg(a.x + a.w, 0, 'f', 1)
                           .arg(width, 0, 'f', 1);
            // Starting j after i checks each pair once. Two objects are compared only when both
            // are, or both are not, repeated in each column.
            for (int j = i + 1; j < band.objects.size(); ++j) {
                const ReportObject &b = band.objects.at(j);
                if (!isText(b) || a.eachColumn != b.eachColumn)
                    continue;
                const QRectF common = box(a).intersected(box(b));
                // Both sides of the intersection must pass the tolerance, so boxes that share only
                // an edge are not reported.
                if (common.width() > Tolerance && common.height() > Tolerance)
                    out << QStringLiteral("%1 overlaps line %2 (%3)")
                               .arg(place(t, a))
                               .arg(b.sourceLine)
                               .arg(b.name.isEmpty() ? QStringLiteral("\"%1\"").arg(b.text.left(30)) : b.name);
            }
        }
    }
    return out;
}

} // namespace edvora
