#pragma once

#include <QString>

class QDateEdit;
class QWidget;

namespace edvora {

class ReportPane;
struct TextReport;

// Pieces the fee report screens share.
namespace reportui {

// A date picker in the computer's short date format, with a calendar.
QDateEdit *dateEdit(QWidget *parent, const char *name);

// Puts a register into the pane; when it stopped half-way the lines so far
// stay and the reason is shown.
void showReport(QWidget *screen, ReportPane *pane, const TextReport &report);

// The pane's context menu of the statements screen: select all, copy,
// clear, zoom in and out.
void addPaneMenu(ReportPane *pane);

} // namespace reportui
} // namespace edvora
