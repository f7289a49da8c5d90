#pragma once

#include "widgets/Named.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace edvora {

class Dataset;

// Small pieces the examination screens share.
namespace examui {

using edvora::named;

// A button that Enter in an edit field does not press.
QPushButton *button(QWidget *parent, const char *name, const QString &caption);

// The raised heading strip at the top of a screen.
QLabel *heading(QWidget *parent, const QString &text);

// Refused values and failed posts of the dataset are shown over the screen.
void showErrorsOver(Dataset &dataset, QWidget *screen);

// An error message over the screen, when there is one.
void showError(QWidget *screen, const QString &message);
void showInformation(QWidget *screen, const QString &message);

} // namespace examui
} // namespace edvora
