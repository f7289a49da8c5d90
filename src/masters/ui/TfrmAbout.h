#pragma once

#include "widgets/ScreenDialog.h"

namespace edvora {

// The about box: the program's version and copyright, and "OK".
class TfrmAbout : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *parent = nullptr);
};

} // namespace edvora
