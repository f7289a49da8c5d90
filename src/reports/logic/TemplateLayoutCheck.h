#pragma once

#include "PageReportTemplate.h"

#include <QStringList>

namespace edvora {

// Finds what would spoil a printed page before anything is printed: two
// text objects of one band drawn over each other, a fixed caption wider
// than its box (it would be cut, "Sex" printing as "Se"), an object reaching
// past the printable width of the paper. Each problem is one line naming
// the file, the template line and the objects. Texts that hold {{fields}}
// are checked for place only, since their width depends on the data.
class TemplateLayoutCheck {
public:
    static QStringList problems(const PageReportTemplate &reportTemplate);
};

} // namespace edvora
