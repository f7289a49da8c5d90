#pragma once

#include "widgets/Named.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace edvora {

class Dataset;

// Small pieces the fee screens share.
namespace feeui {

using edvora::named;

// A button that Enter in an edit field does not press.
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption);

// The raised title strip at the top of a screen.
QLabel *banner(QWidget *parent, const QString &text);

// Failures of the dataset (refused values, failed posts and deletes) are
// shown over the screen with the database's message.
void showErrorsOver(Dataset &dataset, QWidget *screen);

// Shows an error message over the screen when the text is not empty.
void showError(QWidget *screen, const QString &message);

} // namespace feeui
} // namespace edvora
