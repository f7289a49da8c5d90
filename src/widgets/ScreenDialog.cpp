#include "ScreenDialog.h"

namespace edvora {

ScreenDialog::ScreenDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
}

void ScreenDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_active) {
        m_active = true;
        activate();
    }
}

void ScreenDialog::done(int result)
{
    if (m_active) {
        m_active = false;
        deactivate();
    }
    QDialog::done(result);
}

} // namespace edvora
