#pragma once

#include "widgets/Named.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace edvora {

class Dataset;

// Small pieces every task screen is built from.

// A button that Enter in an edit field does not press; the hint, when given,
// shows as its tool tip (for example the key that does the same).
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {});

// The raised title strip at the top of a screen.
QLabel *banner(QWidget *parent, const QString &text, const char *name = "lblBanner");

// Failures of the dataset (refused values, failed posts and deletes) are
// shown over the screen.
void showErrorsOver(Dataset &dataset, QWidget *screen);

// A message over the screen; nothing when the text is empty.
void showError(QWidget *screen, const QString &message);
void showInformation(QWidget *screen, const QString &message);

} // namespace edvora
