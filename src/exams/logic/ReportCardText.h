#pragma once

#include <QString>
#include <QStringList>

namespace edvora {

struct ReportCardRun;

// How the text cards are laid out and where they go.
struct ReportCardOptions {
    // For a dot-matrix printer: bold and condensed print by control codes,
    // a page of "Lines/Pg." lines at the chosen spacing, and a foot for rank,
    // remarks and signatures. Otherwise a screen card with the header values
    // and group headings in <b>...</b> and 50 lines a card.
    bool dotMatrix = false;
    int linesPerPage = 36;
    // Line spacing in 1/72 inch: 12 single, 18 one and a half, 24 double.
    int spacing = 12;

    static constexpr int Single = 12;
    static constexpr int OneAndHalf = 18;
    static constexpr int Double = 24;
};

// The text report cards: one block per student with a column of marks per
// selected examination, the subject averages and the exam totals, and a last
// column where the ranks are written in by hand. Lines end in CR LF, as the
// printer takes them.
namespace ReportCardText {

QString build(const ReportCardRun &run, const ReportCardOptions &options);

// The line that goes before the cards on a dot-matrix printer: page length
// in lines (ESC C n) and line spacing (ESC A n).
QString printerPrologue(const ReportCardOptions &options);

// Lines a card takes before it is filled up to the page length.
int linesPerCard(const ReportCardOptions &options);

// The markers of each mode.
struct Markers {
    QString boldOn, boldOff, emphasisOpen, emphasisClose, condensedOn, condensedOff;
    static Markers of(bool dotMatrix);
};

} // namespace ReportCardText

} // namespace edvora
