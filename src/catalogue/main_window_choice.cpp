// The side bar's keys, and the main window's titles chosen together: a click with Ctrl takes one
// title in or out, with Shift the titles from the anchor to it, and the side-bar's keys do the
// same; Solve then solves them together.
#include "catalogue/main_window.h"

#include "catalogue/set_window.h"
#include "shell/controls.h"
#include "shell/handlers.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace catalogue {

using namespace shell;
using storage::EquationRecord;

// A cursor of 0 means the keyboard frame sits on the selected slot.
int Form1::cursorSlot() const { return m_cursor != 0 ? m_cursor : selectedSlot(); }

QList<int> Form1::chosenSlots() const
{
    if (!m_chosen.isEmpty())
        return m_chosen;
    const int selected = selectedSlot();
    // With nothing chosen together, a Text2 of "0" or any number outside 1..SlotCount gives an
    // empty list.
    return selected >= 1 && selected <= SlotCount ? QList<int>{selected} : QList<int>();
}

void Form1::chooseTitle(int n, Qt::KeyboardModifiers modifiers)
{
    // Ctrl is tested first, so a click with both Ctrl and Shift toggles.
    if (modifiers & Qt::ControlModifier)
        toggleChosen(n);
    else if (modifiers & Qt::ShiftModifier)
        chooseRange(n);
    else
        clickTitle(n);
}

void Form1::toggleChosen(int n)
{
    const int selected = selectedSlot();
    const bool selectedActs =
        selected >= 1 && selected <= SlotCount && titleLabel(selected)->acts();
    // Only titled entries are chosen together; with nothing else chosen, it is a click.
    if (!titleLabel(n)->acts() || (m_chosen.isEmpty() && (!selectedActs || selected == n))) {
        clickTitle(n);
        return;
    }
    // The first Ctrl click seeds the choice with the selected title: with 3 selected, a Ctrl click
    // on 5 gives {3, 5} and shows 5.
    if (m_chosen.isEmpty())
        m_chosen = {selected};
    m_anchor = n;
    if (!m_chosen.contains(n)) {
        m_chosen.append(n);
        std::sort(m_chosen.begin(), m_chosen.end());
        m_cursor = 0;
        showSlot(n);
        return;
    }
    m_chosen.removeOne(n);
    if (m_chosen.size() == 1) { // one left: it is the selected title, as after a click
        clickTitle(m_chosen.first());
        return;
    }
    // The shown entry is always one of those chosen: the nearest after it, else before it.
    m_cursor = n;
    if (selected == n) {
        const auto after =
            std::find_if(m_chosen.cbegin(), m_chosen.cend(), [n](int c) { return c > n; });
        showSlot(after != m_chosen.cend() ? *after : m_chosen.last());
    }
    markCurrentTitle();
}

void Form1::chooseRange(int n)
{
    // Without a valid anchor, the range starts at the selected slot.
    const int anchor = m_anchor >= 1 && m_anchor <= SlotCount ? m_anchor : selectedSlot();
    if (!titleLabel(n)->acts() || anchor < 1 || anchor > SlotCount || !titleLabel(anchor)->acts()) {
        clickTitle(n);
        return;
    }
    QList<int> range;
    // Only titled slots enter the range: from anchor 2 to 6 with slot 4 untitled, the choice is
    // {2, 3, 5, 6}.
    for (int t = std::min(anchor, n); t <= std::max(anchor, n); ++t)
        if (titleLabel(t)->acts())
            range << t;
    if (range.size() < 2) {
        clickTitle(n);
        return;
    }
    m_chosen = range;
    m_anchor = anchor;
    m_cursor = 0;
    showSlot(n);
}

void Form1::solveChosen()
{
    silently([&] {
        // The shown entry as it is shown, typing included; the others as the data file holds
        // them now.
        QList<solve::EntryText> entries;
        const int selected = selectedSlot();
        // The equations go to the set window in slot order; each one that is not shown is read
        // from the file at that moment.
        for (const int n : m_chosen) {
            if (n == selected) {
                entries.append({shownName(), shownEquation(), shownVariables()});
                continue;
            }
            const EquationRecord stored = readEntry(n);
            entries.append({stored.shownName(), stored.shownEquation(), stored.shownVariables()});
        }
        SetWindow::openWith(this, entries);
    });
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sideBar) {
        // Focus changes redraw the titles, because the keyboard frame shows only while the side
        // bar has focus.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            markCurrentTitle();
        if (event->type() == QEvent::KeyPress && sideBarKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return Window::eventFilter(watched, event);
}

bool Form1::sideBarKey(const QKeyEvent *event)
{
    const int key = event->key();
    // The keypad flag is dropped, so the keypad's arrows act like the main ones.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    const bool upOrDown = key == Qt::Key_Up || key == Qt::Key_Down;
    if (upOrDown && held == Qt::ShiftModifier) {
        if (const int next = stepFrom(cursorSlot(), key))
            chooseRange(next);
        return true;
    }
    if (upOrDown && held == Qt::ControlModifier) {
        // The frame moves; what is chosen stays.
        if (const int next = stepFrom(cursorSlot(), key)) {
            // A frame moved onto the selected title is stored as 0, the value cursorSlot reads as
            // the selection.
            m_cursor = next == selectedSlot() ? 0 : next;
            markCurrentTitle();
        }
        return true;
    }
    if (key == Qt::Key_Space && held == Qt::ControlModifier) {
        if (const int n = cursorSlot(); n >= 1 && n <= SlotCount)
            toggleChosen(n);
        return true;
    }
    // Arrows with any other mix of modifiers, Ctrl+Shift for instance, also land here and move the
    // selection.
    if (upOrDown || key == Qt::Key_Home || key == Qt::Key_End) {
        stepSelection(key);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // Return, Enter or Space activates the title under the frame, or, with no slot selected,
        // selects the first titled slot.
        if (const int n = cursorSlot(); n >= 1 && n <= SlotCount)
            titleLabel(n)->activate();
        else
            stepSelection(Qt::Key_Home);
        return true;
    }
    return false;
}

int Form1::stepFrom(int current, int key) const
{
    QList<int> titled;
    for (int n = 1; n <= SlotCount; ++n)
        if (titleLabel(n)->acts())
            titled << n;
    if (titled.isEmpty())
        return 0;
    int next = current;
    // From no slot, Down goes to the first titled slot and Up to the last one.
    if (key == Qt::Key_Home || (current == 0 && key == Qt::Key_Down))
        next = titled.first();
    else if (key == Qt::Key_End || (current == 0 && key == Qt::Key_Up))
        next = titled.last();
    else if (key == Qt::Key_Down)
        next = *std::find_if(titled.cbegin(), titled.cend(),
                             [&](int n) { return n > current || n == titled.last(); });
    else if (key == Qt::Key_Up)
        next = *std::find_if(titled.crbegin(), titled.crend(),
                             [&](int n) { return n < current || n == titled.first(); });
    return next;
}

void Form1::stepSelection(int key)
{
    if (const int next = stepFrom(cursorSlot(), key))
        clickTitle(next); // exactly as a click on its title
}

void Form1::markCurrentTitle()
{
    const int selected = selectedSlot();
    const int cursor = cursorSlot();
    const bool focused = m_sideBar->hasFocus();
    const bool together = !m_chosen.isEmpty();
    for (int n = 1; n <= SlotCount; ++n) {
        TitleLabel *title = titleLabel(n);
        // A title counts as selected when it is in the choice or, with nothing chosen together,
        // when it is the slot in Text2; the chosen look applies only to titles chosen together.
        title->setSelected(together ? m_chosen.contains(n) : n == selected);
        title->setChosen(together && m_chosen.contains(n));
        title->setMarked(focused && n == cursor);
    }
    showHint();
}

} // namespace catalogue
