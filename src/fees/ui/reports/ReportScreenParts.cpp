/*
 * Helpers for the fee report screens: a date picker set up one way, a routine that shows a
 * register's lines even when it failed, and a context menu for the report pane.
 */
#include "fees/ui/reports/ReportScreenParts.h"

#include "core/LocaleFormats.h"
#include "fees/logic/reports/TextReport.h"
#include "widgets/Named.h"
#include "widgets/Prompter.h"
#include "widgets/ReportPane.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>

namespace edvora::reportui {

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = named(new QDateEdit(parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(LocaleFormats::shortDateFormat());
    return edit;
}

void showReport(QWidget *screen, ReportPane *pane, const TextReport &report)
{
    // The lines are set before ok() is checked, so a partial register stays visible under the
    // error message.
    pane->setLines(report.lines);
    if (!report.ok())
        Prompter::current().error(screen, report.error);
}

void addPaneMenu(ReportPane *pane)
{
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(pane, &QWidget::customContextMenuRequested, pane, [pane](const QPoint &at) {
        // The menu lives on the stack and is built anew for each request. exec blocks until an
        // action is chosen or the menu is dismissed.
        QMenu menu(pane);
        menu.addAction(QStringLiteral("Select all"), pane, &QPlainTextEdit::selectAll);
        menu.addAction(QStringLiteral("Copy"), pane, &QPlainTextEdit::copy);
        menu.addAction(QStringLiteral("Clear"), pane, &QPlainTextEdit::clear);
        menu.addSeparator();
        // Each zoom step changes the font size by one point.
        menu.addAction(QStringLiteral("Zoom in"), pane, [pane] { pane->zoomIn(1); });
        menu.addAction(QStringLiteral("Zoom out"), pane, [pane] { pane->zoomOut(1); });
        menu.exec(pane->mapToGlobal(at));
    });
}

} // namespace edvora::reportui
