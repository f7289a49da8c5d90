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
    void appendLine(const QString &line);

    // Sends the pane to the text printer and tells the user when nothing went
    // out ("Nothing to print", "Printer not responding"). asReport: a report
    // screen's print, which first wakes the printer with a one-blank line;
    // false: the preview's print, the text alone. True when printed.
    bool print(bool asReport = true);

    // The font of text reports on screen.
    static QFont reportFont();
};

} // namespace edvora
