#pragma once

#include "widgets/ScreenParts.h"

namespace edvora {

// The pieces the examination screens are built from: the shared ones of
// every screen, under the names these screens use.
namespace examui {

using edvora::named;
using edvora::showError;
using edvora::showErrorsOver;
using edvora::showInformation;

// A button that Enter in an edit field does not press.
inline QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    return pushButton(parent, name, caption);
}

// The raised heading strip at the top of a screen.
inline QLabel *heading(QWidget *parent, const QString &text)
{
    return banner(parent, text, "lblHeading");
}

} // namespace examui
} // namespace edvora
