#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace edvora {

class ReportPane;

// The text preview every plain-text report is shown in: the lines in a
// fixed-pitch font, editable, with "&Print" sending what the area holds
// (edits included) to the text printer, and Close. One window serves all
// screens; they fill it and show it modally.
class TfrmPreview : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPreview(QWidget *parent = nullptr);

    // The window the screens share, created on first use.
    static TfrmPreview &shared();

    void setLines(const QStringList &lines);
    void setText(const QString &text);
    QString text() const;

    // Fills the shared window and shows it modally.
    static void showLines(const QStringList &lines);

public Q_SLOTS:
    // Prints the area's text; the window stays open whatever happens.
    void print();

private:
    ReportPane *m_text;
    QPushButton *m_print;
    QPushButton *m_close;
};

} // namespace edvora
