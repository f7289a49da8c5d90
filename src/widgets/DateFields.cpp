/*
 * Gives each QDateEdit an event filter that turns typed digits into date parts, makes Tab leave
 * the field and opens the calendar of a blank date on today. prepare() sets a field up once,
 * marked by a dynamic property. It raises the minimum date to the earliest allowed and shows that
 * minimum blank through a one-space special value text. DateKeys keeps which section is being
 * filled and how many digits it has taken, and starts counting afresh when focus arrives or the
 * section changes. moveFocus walks the focus chain to the next widget that takes Tab.
 */
#include "DateFields.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace edvora::DateFields {

namespace {

const QDate earliest(1900, 1, 1);

// Hidden, disabled and click-only widgets are passed over, and so is a widget that hands its focus
// to a proxy.
bool takesTab(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus)
           && !widget->focusProxy();
}

class DateKeys final : public QObject {
public:
    explicit DateKeys(QDateEdit *edit) : QObject(edit), m_edit(edit) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses sent to the edit itself are handled; events from the calendar go on to
        // the Show branch.
        if (watched == m_edit && event->type() == QEvent::KeyPress)
            return keyPressed(static_cast<QKeyEvent *>(event));
        // Arriving focus forgets the section in progress, so the next digit begins a fresh count.
        if (watched == m_edit && event->type() == QEvent::FocusIn)
            m_section = -1;
        if (watched != m_edit && event->type() == QEvent::Show && isBlank(m_edit)) {
            // The calendar of an empty date starts on today's month.
            if (auto *calendar = qobject_cast<QCalendarWidget *>(watched)) {
                const QDate today = Clock::current().today();
                calendar->setCurrentPage(today.year(), today.month());
                calendar->setSelectedDate(today);
            }
        }
        return false;
    }

    // The filter goes onto the calendar once; a different calendar widget gets the filter again.
    void watchCalendar()
    {
        if (QCalendarWidget *calendar = m_edit->calendarWidget(); calendar && calendar != m_calendar) {
            m_calendar = calendar;
            calendar->installEventFilter(this);
        }
    }

private:
    bool keyPressed(QKeyEvent *key)
    {
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Ctrl+Tab and Alt+Tab stay with the edit, and Shift turns the move backwards.
        if (key->key() == Qt::Key_Tab && plain) {
            moveFocus(m_edit, !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Backtab) {
            moveFocus(m_edit, false);
            return true;
        }
        const bool digit = plain && key->text().size() == 1 && key->text().at(0).isDigit();
        // m_forwarding stops the key re-sent below from being handled a second time: sendEvent
        // passes it through this same filter.
        if (!digit || m_edit->isReadOnly() || m_forwarding)
            return false;
        if (isBlank(m_edit)) {
            // Start from a real date so the parts exist; the digits then
            // replace them one part after the other.
            m_edit->setDate(Clock::current().today());
            selectSection(0);
        }
        const int section = m_edit->currentSectionIndex();
        // A change of section since the last digit (after a click or a typed separator) restarts
        // the count for the new part.
        if (section != m_section) {
            m_section = section;
            m_typed = 0;
        }
        m_forwarding = true;
        QCoreApplication::sendEvent(m_edit, key);
        m_forwarding = false;
        // A part that has all its digits hands on to the next, so a date is
        // typed as digits alone ("15032010") or with separators.
        const int width = m_edit->sectionAt(section) == QDateTimeEdit::YearSection ? 4 : 2;
        // Take "15032010" with a day-month-year format: 1 and 5 fill section 0 and move on, 0 and
        // 3 fill section 1, and 2,0,1,0 fill the year. The year is the last section, so the cursor
        // stays there.
        if (++m_typed >= width && section + 1 < m_edit->sectionCount())
            selectSection(section + 1);
        return true;
    }

    void selectSection(int index)
    {
        m_edit->setCurrentSectionIndex(index);
        m_edit->setSelectedSection(m_edit->sectionAt(index));
        m_section = index;
        m_typed = 0;
    }

    int m_section = -1;
    int m_typed = 0;
    bool m_forwarding = false;
    QDateEdit *m_edit;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace

void prepare(QDateEdit *edit)
{
    // The property makes a repeat call do nothing, so one field never gets two filters.
    static const char prepared[] = "edvoraDateKeys";
    if (edit->property(prepared).toBool())
        return;
    edit->setProperty(prepared, true);
    if (edit->minimumDate() < earliest)
        edit->setMinimumDate(earliest);
    if (edit->specialValueText().isEmpty())
        edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDisplayFormat(LocaleFormats::shortDateFormat());
    auto *keys = new DateKeys(edit);
    edit->installEventFilter(keys);
    keys->watchCalendar();
}

bool isBlank(const QDateEdit *edit)
{
    // Any date equal to the minimum reads as blank, even one picked on purpose.
    return edit->date() == edit->minimumDate();
}

void moveFocus(QWidget *from, bool forward)
{
    QWidget *candidate = from;
    // The focus chain is a ring; one turn finds the next field or nothing.
    for (int steps = 0; steps < 1000; ++steps) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            return;
        // The inner widgets of `from` itself, such as a date edit's own line edit, are skipped,
        // and so are widgets of other windows.
        if (from->isAncestorOf(candidate) || candidate->window() != from->window())
            continue;
        if (takesTab(candidate)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace edvora::DateFields
