/*
 * Shows one QImage in a scaled QLabel inside a scroll area. Zooming only resizes that label, which
 * stretches its pixmap. m_zoom is the one piece of state the zoom slots change. setZoom clamps it
 * and render applies it. setImage resets the zoom to 1 and sizes the window to the picture. The
 * static showFile and showData build a dialog on the stack, load it and run it modally. Ctrl+wheel
 * on the viewport is caught by the event filter.
 */
#include "PictureViewer.h"

#include "Prompter.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace edvora {

namespace {
constexpr double minimumZoom = 0.05;
constexpr double maximumZoom = 16.0;
constexpr double zoomStep = 1.25;
} // namespace

PictureViewer::PictureViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPictureViewer"));
    setWindowTitle(QStringLiteral("Picture"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *tools = new QToolBar(this);
    // Each tool becomes a tool-bar action whose tooltip pairs its text with the shortcut in
    // platform notation. The action is also added to the dialog itself.
    auto addTool = [this, tools](const QString &text, const QKeySequence &keys, void (PictureViewer::*slot)()) {
        QAction *action = tools->addAction(text);
        action->setShortcut(keys);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText)));
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    addTool(QStringLiteral("Zoom in"), QKeySequence::ZoomIn, &PictureViewer::zoomIn);
    addTool(QStringLiteral("Zoom out"), QKeySequence::ZoomOut, &PictureViewer::zoomOut);
    addTool(QStringLiteral("Actual size"), QKeySequence(Qt::CTRL | Qt::Key_0), &PictureViewer::actualSize);
    addTool(QStringLiteral("Fit"), QKeySequence(Qt::CTRL | Qt::Key_F), &PictureViewer::fitToWindow);
    layout->addWidget(tools);

    m_area = new QScrollArea(this);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("imgPicture"));
    // Scaled contents make the label stretch its pixmap to whatever size render gives it; that is
    // how the zoom takes effect.
    m_picture->setScaledContents(true);
    m_area->setWidget(m_picture);
    // The filter sits on the viewport because the viewport receives wheel events; the scroll area
    // would otherwise scroll with them.
    m_area->viewport()->installEventFilter(this);
    layout->addWidget(m_area, 1);
}

void PictureViewer::setImage(const QImage &image)
{
    m_image = image;
    // A new picture opens at actual size before the window is fitted to it.
    m_zoom = 1.0;
    render();
    fitWindowToPicture();
}

bool PictureViewer::setImageData(const QByteArray &data)
{
    QImage image;
    // Empty or undecodable bytes give false and leave the current picture as it was.
    if (data.isEmpty() || !image.loadFromData(data))
        return false;
    setImage(image);
    return true;
}

bool PictureViewer::loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    if (!setImageData(file.readAll())) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a picture.").arg(path);
        return false;
    }
    // The title becomes the path only after a successful load.
    setWindowTitle(path);
    return true;
}

bool PictureViewer::showFile(QWidget *parent, const QString &path)
{
    // The viewer lives on the stack for the duration of the modal exec. On failure the error is
    // shown against the parent and no window opens.
    PictureViewer viewer(parent);
    QString error;
    if (!viewer.loadFile(path, &error)) {
        Prompter::current().error(parent, error);
        return false;
    }
    viewer.exec();
    return true;
}

bool PictureViewer::showData(QWidget *parent, const QByteArray &data)
{
    PictureViewer viewer(parent);
    if (!viewer.setImageData(data))
        return false;
    viewer.exec();
    return true;
}

void PictureViewer::setZoom(double zoom)
{
    // Out-of-range values are clamped. Zoom in at 16 stays at 16, and fitting a huge picture
    // cannot go below 0.05.
    m_zoom = qBound(minimumZoom, zoom, maximumZoom);
    render();
}

void PictureViewer::zoomIn()
{
    setZoom(m_zoom * zoomStep);
}

void PictureViewer::zoomOut()
{
    setZoom(m_zoom / zoomStep);
}

void PictureViewer::actualSize()
{
    setZoom(1.0);
}

void PictureViewer::fitToWindow()
{
    if (m_image.isNull())
        return;
    const QSize room = m_area->viewport()->size();
    // The smaller ratio keeps the whole picture visible. With an 800x600 viewport and a 1600x900
    // picture, the ratios are 0.5 and 0.667, so the zoom becomes 0.5.
    setZoom(qMin(double(room.width()) / m_image.width(), double(room.height()) / m_image.height()));
}

void PictureViewer::render()
{
    if (m_image.isNull()) {
        m_picture->clear();
        // Without a picture the label shrinks to nothing.
        m_picture->resize(0, 0);
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(m_image));
    // A 640x480 picture at zoom 1.25 gives an 800x600 label.
    m_picture->resize(m_image.size() * m_zoom);
}

void PictureViewer::fitWindowToPicture()
{
    if (m_image.isNull())
        return;
    // The window takes the picture's size plus its frame and tool bar, as
    // far as the screen allows, and opens in the middle of the screen.
    const int frame = 2 * m_area->frameWidth() + 8;
    // Item 0 of the layout is the tool bar, so its height is added. The frame term covers the
    // scroll area's frame on both sides plus 8 spare pixels.
    QSize wanted = m_image.size() + QSize(frame, frame + layout()->itemAt(0)->sizeHint().height());
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // The window takes at most 90% of the screen's available area on each side; on a 1920x1040
        // area that is 1728x936. It is then centred. Without a parent the primary screen is used,
        // and with no screen at all the window is only resized.
        wanted = wanted.boundedTo(room.size() * 0.9);
        resize(wanted);
        // rect() is read after the resize, so it is the new size that gets centred.
        move(room.center() - rect().center());
    } else {
        resize(wanted);
    }
}

bool PictureViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Only Ctrl+wheel zooms: upward zooms in, downward zooms out. A purely horizontal turn is
        // still swallowed. Without Ctrl the event passes on, so the area scrolls.
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace edvora
