#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QDialog;
class QWidget;

namespace edvora {

class TMyData;

// Every master screen and the about box, made once for the whole run, each
// with the objectName of the main-menu item that opens it.
QList<QPair<QString, QDialog *>> createMasterScreens(TMyData &data, QWidget *parent);

} // namespace edvora
