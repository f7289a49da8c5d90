#pragma once

#include "widgets/Named.h"

#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace edvora {

class Dataset;

// Small pieces the certificate, list and export screens share.
namespace reportsui {

// A button that Enter in an edit field does not press.
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption);

// The raised title strip at the top of a screen.
QLabel *banner(QWidget *parent, const QString &text);

// A titled group of radio buttons, one per caption (objectNames name +
// index), the first checked; the group's ids are the indexes.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title, const QStringList &captions,
                      QButtonGroup **buttons, bool vertical = false);

// The message when a certificate has nothing to print.
inline QString nothingToPrint() { return QStringLiteral("Nothing to print"); }

// Shows an error message over the screen when the text is not empty.
void showError(QWidget *screen, const QString &message);

} // namespace reportsui
} // namespace edvora
