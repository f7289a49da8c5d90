#pragma once

#include <QDialog>

namespace edvora {

// Base of every task screen: a modal dialog created once at start-up and
// kept for the whole run. It reads fresh rows each time it is shown
// (activate) and closes its datasets when it is closed (deactivate), so a
// hidden screen holds nothing open.
class ScreenDialog : public QDialog {
    Q_OBJECT

public:
    explicit ScreenDialog(QWidget *parent = nullptr);

protected:
    // Open the screen's datasets, claim shared commands, fill lists.
    virtual void activate() {}
    // Release shared commands, close the datasets.
    virtual void deactivate() {}

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool m_active = false;
};

} // namespace edvora
