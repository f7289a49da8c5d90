#pragma once

#include "dataset/Dataset.h"

#include <QFrame>
#include <QImage>
#include <QPointer>

class QAction;

namespace edvora {


// A picture stored in a field of the current row (a student's photograph, a
// scanned document), shown scaled to the box. The picture can be loaded
// from a file (its bytes are stored exactly as they are in the file),
// pasted from the clipboard (stored as PNG), cleared, and opened full size
// in the picture viewer (double-click). The commands are in the box's
// context menu and available as actions for a screen's own buttons.
// Storing puts the row into edit like any other field; the user posts it.
class PictureBox : public QFrame {
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setField(Dataset *dataset, const QString &field);
    Dataset *dataset() const { return m_dataset; }
    QString field() const { return m_field; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The stored bytes and the picture they hold (null when none).
    QByteArray pictureData() const { return m_data; }
    QImage image() const { return m_image; }

    QAction *loadAction() const { return m_load; }
    QAction *pasteAction() const { return m_paste; }
    QAction *clearAction() const { return m_clear; }
    QAction *viewAction() const { return m_view; }

    QSize sizeHint() const override;

    // Visible buttons for loading and clearing the picture, to put beside
    // or under the box ("<objectName>Load", "<objectName>Clear").
    QWidget *makeButtons(QWidget *parent);

public Q_SLOTS:
    // Asks for a picture file (through the Prompter) and stores it.
    bool loadFromFile();
    // Stores the file's bytes unchanged; reports a file that cannot be read
    // or is no picture.
    bool loadFile(const QString &path);
    bool paste();
    bool clear();
    // Opens the picture in the viewer window (modal).
    void view();

Q_SIGNALS:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool store(const QByteArray &data);
    void showValue();
    void updateActions();

    QPointer<Dataset> m_dataset;
    QString m_field;
    QList<QMetaObject::Connection> m_connections;
    QByteArray m_data;
    QImage m_image;
    bool m_readOnly = false;
    QAction *m_load;
    QAction *m_paste;
    QAction *m_clear;
    QAction *m_view;
};

} // namespace edvora
