/*
 * Shows plain text, such as a receipt's printer lines, in a fixed-pitch editor that does not wrap,
 * with Print and Close buttons. One window is shared by all callers. shared() creates it on first
 * use, and creates it again after it has been destroyed. showLines() fills it and runs it modally.
 * print() sends whatever text the box holds at that moment, including any edits typed into it, to
 * printPlainText.
 */
#include "fees/ui/TfrmPreview.h"

#include "fees/ui/PrintText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

namespace {

// The printer's own lines are drawn best in a terminal-style font; any
// fixed-pitch font keeps the columns under one another.
QFont previewFont()
{
    // Asks for a font named Terminal. QFontInfo then reports the font that was really matched, and
    // when that one is not fixed pitch the system's fixed font is used instead.
    QFont font(QStringLiteral("Terminal"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

} // namespace

TfrmPreview::TfrmPreview(QWidget *parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this)), m_print(new QPushButton(tr("&Print"), this)),
      m_close(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));

    m_text->setObjectName(QStringLiteral("mmPreview"));
    // With no wrapping and both scroll bars always shown, each printer line stays on one screen
    // line and is scrolled sideways when it is wider than the window.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(previewFont());
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_print->setObjectName(QStringLiteral("btnPrint"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    // Neither button acts as an auto-default button, so pressing Enter does not trigger Print or
    // Close.
    m_print->setAutoDefault(false);
    m_close->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    connect(m_print, &QPushButton::clicked, this, &TfrmPreview::print);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // Wide enough for a 136-column register line in most fonts.
    resize(900, 600);
}

TfrmPreview &TfrmPreview::shared()
{
    // QPointer becomes null when the window is deleted, so the next call builds a new window
    // instead of using a dead pointer.
    static QPointer<TfrmPreview> window;
    if (!window) {
        window = new TfrmPreview;
        // Gone with the event loop, while the application still exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return *window;
}

void TfrmPreview::setLines(const QStringList &lines)
{
    // The lines are joined with newlines, so an empty list leaves the box empty.
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmPreview::setText(const QString &text)
{
    m_text->setPlainText(text);
}

QString TfrmPreview::text() const
{
    return m_text->toPlainText();
}

void TfrmPreview::showLines(const QStringList &lines)
{
    TfrmPreview &window = shared();
    window.setLines(lines);
    // Runs the window modally and returns only when it is closed.
    window.exec();
}

void TfrmPreview::print()
{
    printPlainText(this, text(), false);
}

} // namespace edvora
