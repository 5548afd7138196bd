// The main window's titles chosen together: a click with Ctrl takes one title in or out, with
// Shift the titles from the anchor to it, and the side-bar's keys do the same; Solve then solves
// them together.
#include "catalogue/main_window.h"

#include "catalogue/set_window.h"
#include "shell/controls.h"
#include "shell/handlers.h"

#include <QLineEdit>

#include <algorithm>

namespace catalogue {

using namespace shell;
using storage::EquationRecord;

int Form1::cursorSlot() const { return m_cursor != 0 ? m_cursor : selectedSlot(); }

QList<int> Form1::chosenSlots() const
{
    if (!m_chosen.isEmpty())
        return m_chosen;
    const int selected = selectedSlot();
    return selected >= 1 && selected <= SlotCount ? QList<int>{selected} : QList<int>();
}

void Form1::chooseTitle(int n, Qt::KeyboardModifiers modifiers)
{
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
    const int anchor = m_anchor >= 1 && m_anchor <= SlotCount ? m_anchor : selectedSlot();
    if (!titleLabel(n)->acts() || anchor < 1 || anchor > SlotCount || !titleLabel(anchor)->acts()) {
        clickTitle(n);
        return;
    }
    QList<int> range;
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

} // namespace catalogue
