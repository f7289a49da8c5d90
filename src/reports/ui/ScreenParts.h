#pragma once

#include "widgets/ScreenParts.h"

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

using edvora::banner;
using edvora::pushButton;
using edvora::showError;

// A titled group of radio buttons, one per caption (objectNames name +
// index), the first checked; the group's ids are the indexes.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title, const QStringList &captions,
                      QButtonGroup **buttons, bool vertical = false);

// The message when a certificate has nothing to print.
inline QString nothingToPrint() { return QStringLiteral("Nothing to print"); }

} // namespace reportsui
} // namespace edvora
