#pragma once

#include "widgets/Named.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace edvora {

class ReportPane;

// Small pieces the timetable screens share.
namespace ttui {

using edvora::named;

// A button that Enter in an edit field does not press.
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {});

// The raised title strip at the top of a screen.
QLabel *banner(QWidget *parent, const QString &text);

// Shows an error message over the screen when the text is not empty.
void showError(QWidget *screen, const QString &message);

// "&Print" of the timetable and attendance panes: the pane's lines alone go
// to the text printer; a failure is reported as "Printer not Responding".
bool printPane(QWidget *screen, const ReportPane *pane);

inline constexpr char PrinterNotRespondingMessage[] = "Printer not Responding";

} // namespace ttui
} // namespace edvora
