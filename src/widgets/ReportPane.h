#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace edvora {

// The text area every plain-text report is shown in, on a report screen or in
// the preview window: fixed-pitch font, no word wrap, both scroll bars, so the
// columns stand exactly as the printer will put them. What it holds (edits
// included) is what "&Print" sends to the text printer.
class ReportPane : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ReportPane(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    void setReportText(const QString &text);
    void appendLine(const QString &line);
    // The text as the printer gets it: control codes included, even while
    // they are shown as markers.
    QString reportText() const;

    // Printer control codes (double width, condensed, ...) are invisible on
    // paper but draw as empty boxes on screen. With markers on, each shows as
    // a faint control picture instead (the default), and reportText() still
    // gives the code.
    void setControlCodeMarkers(bool on) { m_markers = on; }

    // Sends the pane to the text printer and tells the user when nothing went
    // out ("Nothing to print", "Printer not responding"). asReport: a report
    // screen's print, which first wakes the printer with a one-blank line;
    // false: the preview's print, the text alone. True when printed.
    bool print(bool asReport = true);

    // The font of text reports on screen.
    static QFont reportFont();

private:
    QString shown(QString text) const;

    bool m_markers = true;
};

} // namespace edvora
