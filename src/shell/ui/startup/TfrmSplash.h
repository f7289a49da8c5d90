#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace edvora {

// The window shown while the program starts: a borderless panel on top of
// everything, centred on the desktop, with the banner across the top and a
// "Loading" label whose dots grow every 100 ms.
class TfrmSplash : public QWidget {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    QString loadingText() const;
    // Shows the window and paints it at once, before the start-up work
    // blocks the event loop.
    void showNow();

public Q_SLOTS:
    // One timer tick: " ." more; every sixth tick starts again from "Loading".
    void tick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_loading;
    QTimer m_timer;
    int m_ticks = 0;
};

} // namespace edvora
