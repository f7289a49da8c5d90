#pragma once

#include "widgets/ScreenParts.h"

namespace edvora {

// The pieces the fee screens are built from: the shared ones of every screen.
namespace feeui {

using edvora::banner;
using edvora::named;
using edvora::pushButton;
using edvora::showError;
using edvora::showErrorsOver;

} // namespace feeui
} // namespace edvora
