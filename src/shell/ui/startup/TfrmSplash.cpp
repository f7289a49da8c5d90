/*
 * Builds and paints the start-up window. The constructor fixes its size, centres it on the primary
 * screen and starts a 100 ms timer whose ticks grow the loading label. paintEvent draws the
 * banner, title and border over the palette background. showNow is meant to be called before long
 * start-up work: it forces a paint and runs pending non-input events, so the window appears even
 * if the event loop then stalls.
 */
#include "TfrmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace edvora {

namespace {
const QString Loading = QStringLiteral("Loading");
constexpr int BannerHeight = 104;
} // namespace

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(422, 154);
    m_loading = new QLabel(Loading, this);
    m_loading->setObjectName(QStringLiteral("lblLoading"));
    m_loading->setGeometry(16, 120, 390, 22);

    // With no primary screen the window stays where Qt places it. Example: a screen centre of
    // (960,540) minus the widget's centre (210,76) puts the top-left at (750,464).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TfrmSplash::tick);
    m_timer.start();
}

QString TfrmSplash::loadingText() const { return m_loading->text(); }

void TfrmSplash::showNow()
{
    show();
    raise();
    repaint();
    // Paint and layout events run now, while clicks and keys wait until start-up returns to the
    // event loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmSplash::tick()
{
    ++m_ticks;
    // The label starts as "Loading", so ticks 1 to 5 show one to five dots. Tick 6 resets to one
    // dot, and ticks 7 to 11 then grow it to six dots, so later rounds run one to six.
    QString text = m_ticks % 6 == 0 ? Loading : m_loading->text();
    m_loading->setText(text + QStringLiteral(" ."));
}

void TfrmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());

    // The banner: a deep blue band with the program's name and a book.
    const QRect banner(0, 0, width(), BannerHeight);
    QLinearGradient band(banner.topLeft(), banner.bottomRight());
    band.setColorAt(0, QColor(16, 52, 110));
    band.setColorAt(1, QColor(40, 110, 170));
    painter.fillRect(banner, band);

    const QRectF book(24, 26, 56, 48);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(255, 255, 255, 40));
    // The book is two rectangles side by side, each half of the 56-wide frame (x 24 to 52 and 52
    // to 80), both 48 high.
    painter.drawRect(QRectF(book.left(), book.top(), book.width() / 2, book.height()));
    painter.drawRect(QRectF(book.center().x(), book.top(), book.width() / 2, book.height()));

    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(100, 14, width() - 110, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Edvora"));
    QFont subtitle = font();
    subtitle.setPointSize(10);
    painter.setFont(subtitle);
    painter.drawText(QRect(102, 62, width() - 112, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("School office"));

    painter.setPen(QColor(16, 52, 110));
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one pixel on the right and bottom keeps the outline inside the 422×154 area,
    // where those two edges would otherwise be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace edvora
