/*
 * Builds the shared preview dialog around a ReportPane with Print and Close buttons. Text is set
 * and read through the pane, so control codes round-trip while they are shown as markers. shared()
 * creates the one window on first use and deletes it when the application is about to quit.
 * showLines() fills that window and runs it modally.
 */
#include "widgets/TfrmPreview.h"

#include "widgets/ReportPane.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

TfrmPreview::TfrmPreview(QWidget *parent)
    : QDialog(parent), m_text(new ReportPane(this)), m_print(new QPushButton(tr("&Print"), this)),
      m_close(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));

    m_text->setObjectName(QStringLiteral("mmPreview"));
    m_text->setControlCodeMarkers(true);

    m_print->setObjectName(QStringLiteral("btnPrint"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    // Neither button becomes the dialog's default, so Enter does not print or close.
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
    // A QPointer, so a window deleted at quit leaves a null that the next call replaces with a new
    // window.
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
    m_text->setLines(lines);
}

void TfrmPreview::setText(const QString &text)
{
    m_text->setReportText(text);
}

QString TfrmPreview::text() const
{
    return m_text->reportText();
}

void TfrmPreview::showLines(const QStringList &lines)
{
    TfrmPreview &window = shared();
    window.setLines(lines);
    // Blocks until the dialog is closed; the window survives for the next call, which overwrites
    // its text.
    window.exec();
}

void TfrmPreview::print()
{
    m_text->print(false);
}

} // namespace edvora
