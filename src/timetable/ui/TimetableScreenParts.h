#pragma once

#include "widgets/ScreenParts.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace edvora {

class ReportPane;

// Small pieces the timetable screens share.
namespace ttui {

using edvora::named;

using edvora::banner;
using edvora::pushButton;
using edvora::showError;

// "&Print" of the timetable and attendance panes: the pane's lines alone go
// to the text printer; a failure is reported as "Printer not Responding".
bool printPane(QWidget *screen, const ReportPane *pane);

inline constexpr char PrinterNotRespondingMessage[] = "Printer not Responding";

} // namespace ttui
} // namespace edvora
