#pragma once

#include <QString>

namespace edvora::masters {

// The program's own version and copyright, as the about box shows them: the
// version the application declares at start, else the one it was built as.
QString programVersion();
QString copyrightNotice();

} // namespace edvora::masters
