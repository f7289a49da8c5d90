/*
 * Shows the bytes of one dataset field as a picture and writes new bytes back into that field.
 * setField connects the dataset's row, reset, state and field-change signals to showValue, which
 * reads the current row into m_data and m_image and then recomputes which actions are enabled.
 * Loading, pasting and clearing all end in store, which sets the field and then calls showValue
 * again, so the box shows what the dataset holds rather than the bytes it was just given. The four
 * actions are shared by the context menu and by the buttons makeButtons builds.
 */
#include "PictureBox.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "DatasetErrors.h"
#include "PictureViewer.h"
#include "Prompter.h"
#include "dataset/Dataset.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QPainter>

namespace edvora {

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumSize(32, 32);

    m_load = new QAction(QStringLiteral("&Load picture..."), this);
    m_paste = new QAction(QStringLiteral("&Paste"), this);
    // WidgetShortcut makes Ctrl+V act only while the box itself has focus. addAction registers the
    // action on the widget so the shortcut works without the menu open, and StrongFocus lets the
    // box take that focus.
    m_paste->setShortcut(QKeySequence::Paste);
    m_paste->setShortcutContext(Qt::WidgetShortcut);
    m_clear = new QAction(QStringLiteral("&Clear"), this);
    m_view = new QAction(QStringLiteral("&View"), this);
    addAction(m_paste);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_load, &QAction::triggered, this, [this] { loadFromFile(); });
    connect(m_paste, &QAction::triggered, this, [this] { paste(); });
    connect(m_clear, &QAction::triggered, this, [this] { clear(); });
    connect(m_view, &QAction::triggered, this, &PictureBox::view);
    updateActions();
}

void PictureBox::setField(Dataset *dataset, const QString &field)
{
    // The previous dataset's connections are dropped first, so a box rebound to another dataset or
    // field stops reacting to the old one.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        auto follow = [this] { showValue(); };
        m_connections << connect(dataset, &Dataset::currentRowChanged, this, follow)
                      << connect(dataset, &QAbstractItemModel::modelReset, this, follow)
                      << connect(dataset, &Dataset::stateChanged, this, follow)
                      << connect(dataset, &Dataset::fieldChanged, this, [this](const QString &changed) {
                             // Field names are compared without case, so fieldChanged("PHOTO")
                             // refreshes a box bound to "Photo".
                             if (changed.compare(m_field, Qt::CaseInsensitive) == 0)
                                 showValue();
                         });
    }
    // Runs even with a null dataset, which empties the box.
    showValue();
}

void PictureBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateActions();
}

QWidget *PictureBox::makeButtons(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QAction *action : {m_load, m_clear}) {
        auto *button = new QToolButton(row);
        button->setDefaultAction(action);
        // The names come from the box's objectName at call time, so it must be set first: a box
        // named "imgPhoto" gives "imgPhotoLoad" and "imgPhotoClear".
        button->setObjectName(objectName() + (action == m_load ? QStringLiteral("Load") : QStringLiteral("Clear")));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(button);
    }
    layout->addStretch();
    return row;
}

QSize PictureBox::sizeHint() const
{
    return {120, 150};
}

void PictureBox::showValue()
{
    Dataset *ds = m_dataset;
    // With no dataset, an inactive one or no current row, the box treats the field as empty.
    const bool hasRow = ds && ds->isActive() && ds->currentRow() >= 0;
    const QByteArray data = hasRow ? ds->value(m_field).toByteArray() : QByteArray();
    // pictureChanged fires only when the bytes differ, or when the bytes are empty but an image is
    // still held. Repeated dataset signals for the same row therefore neither reload nor re-emit.
    if (data != m_data || (data.isEmpty() && !m_image.isNull())) {
        m_data = data;
        m_image = QImage();
        if (!data.isEmpty())
            m_image.loadFromData(data);
        update();
        Q_EMIT pictureChanged();
    }
    updateActions();
}

void PictureBox::updateActions()
{
    Dataset *ds = m_dataset;
    // Writing needs the box to be writable, an active dataset that allows changes, and a current
    // row. Clear also needs stored bytes. View needs only a decoded image.
    const bool writable = !m_readOnly && ds && ds->isActive() && ds->canModify() && ds->currentRow() >= 0;
    m_load->setEnabled(writable);
    m_paste->setEnabled(writable);
    m_clear->setEnabled(writable && !m_data.isEmpty());
    m_view->setEnabled(!m_image.isNull());
}

bool PictureBox::store(const QByteArray &data)
{
    Dataset *ds = m_dataset;
    if (!ds || m_readOnly)
        return false;
    // Empty bytes are written as a null value, so clearing stores NULL rather than an empty blob.
    const QVariant value = data.isEmpty() ? QVariant() : QVariant(data);
    // showValue runs whether or not the write succeeded, so the box then reflects what the field
    // actually holds.
    const bool ok = runReported(ds, this, [&] { return ds->setValue(m_field, value); });
    showValue();
    return ok;
}

bool PictureBox::loadFromFile()
{
    const QString path = Prompter::current().openFileName(
        this, QStringLiteral("Load picture"),
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff);;All files (*)"));
    if (path.isEmpty())
        return false;
    return loadFile(path);
}

bool PictureBox::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompter::current().error(this, QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray data = file.readAll();
    // The bytes are only test-decoded into a throwaway image. The stored bytes are the file's own,
    // so a JPEG stays a JPEG.
    if (QImage().loadFromData(data) == false) {
        Prompter::current().error(this, QStringLiteral("\"%1\" is not a picture.").arg(path));
        return false;
    }
    return store(data);
}

bool PictureBox::paste()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        Prompter::current().information(this, QStringLiteral("The clipboard holds no picture."));
        return false;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A clipboard image has no file bytes of its own, so it is encoded as PNG into an in-memory
    // buffer.
    image.save(&buffer, "PNG");
    return store(data);
}

bool PictureBox::clear()
{
    return store(QByteArray());
}

void PictureBox::view()
{
    // Nothing is shown when no bytes are stored.
    if (!m_data.isEmpty())
        PictureViewer::showData(this, m_data);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect room = contentsRect();
    QSize size = m_image.size();
    // Pictures are only ever scaled down. A 400x300 picture in a 100x150 contents rect becomes
    // 100x75 and is centred. A smaller picture keeps its own size.
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(room.center());
    painter.drawImage(target, m_image);
}

void PictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu reuses the shared actions, so the enabled states from updateActions carry into it.
    // exec blocks until the menu closes.
    QMenu menu(this);
    menu.addAction(m_load);
    menu.addAction(m_paste);
    menu.addAction(m_clear);
    menu.addSeparator();
    menu.addAction(m_view);
    menu.exec(event->globalPos());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click opens the viewer after the base class has handled the event.
    QFrame::mouseDoubleClickEvent(event);
    view();
}

} // namespace edvora
