#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;

namespace edvora {

// A window showing one picture at its full size (a photograph, a scanned
// form or document), with scroll bars when it is larger than the window and
// zoom in / out / actual size / fit (also Ctrl+wheel, Ctrl++, Ctrl+-,
// Ctrl+0). It opens sized to the picture, within the screen, centred.
class PictureViewer : public QDialog {
    Q_OBJECT

public:
    explicit PictureViewer(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    // False when the bytes are not a picture.
    bool setImageData(const QByteArray &data);
    // False (with the reason) when the file cannot be read or is no picture.
    bool loadFile(const QString &path, QString *error);
    QImage image() const { return m_image; }

    double zoom() const { return m_zoom; }

    // Shows the picture file modally; a file that cannot be read is reported
    // through the Prompter and no window opens. False in that case.
    static bool showFile(QWidget *parent, const QString &path);
    // Shows picture bytes modally; false (nothing shown) when they are none.
    static bool showData(QWidget *parent, const QByteArray &data);

public Q_SLOTS:
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void actualSize();
    void fitToWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitWindowToPicture();
    void render();

    QImage m_image;
    double m_zoom = 1.0;
    QScrollArea *m_area;
    QLabel *m_picture;
};

} // namespace edvora
