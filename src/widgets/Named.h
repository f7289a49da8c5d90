#pragma once

#include <QString>

namespace edvora {

// Gives a control the objectName by which tests (and the reader) find it,
// while it is being created: layout->addWidget(named(new QLineEdit, "edtLogin")).
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace edvora
