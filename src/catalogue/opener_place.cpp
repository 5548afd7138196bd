/*
 * Places a window opened from another window beside it on screen and remembers where such windows
 * stood during the run. keepClear collects the on-screen rectangle of the opener's visible named
 * parts. placeBesideOpener tries the right, left and bottom sides of the opener in turn, and
 * otherwise positions the window around that rectangle. standBesideOpener moves a freshly opened
 * window to its remembered place, or to a computed one, and makes it transient for the opener.
 * Remembered places are keyed by object name, so windows sharing a name share one place.
 */
#include "catalogue/opener_place.h"

#include "shell/chrome.h"

#include <QHash>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace catalogue {

namespace {

// A function-local static, built on first use and kept for the whole run; no entry is ever
// removed, and a later keepPlace overwrites an earlier one.
QHash<QString, QPoint> &kept()
{
    static QHash<QString, QPoint> places;
    return places;
}

} // namespace

// A null opener, or one whose named parts are all hidden or absent, gives an empty rectangle;
// otherwise it is the union of the visible parts' global rectangles.
QRect keepClear(const QWidget *opener)
{
    QRect clear;
    if (!opener)
        return clear;
    for (const char *name : {"Picture1", "libSearch", "libList"})
        if (const auto *part = opener->findChild<QWidget *>(QString::fromLatin1(name));
            part && part->isVisible())
            clear |= QRect(part->mapToGlobal(QPoint(0, 0)), part->size());
    return clear;
}

QPoint placeBesideOpener(const QSize &size, const QRect &opener, const QRect &clear,
                         const QRect &area)
{
    const int gap = shell::px(120);
    // The std::max keeps the upper bound from dropping below the lower one when the window is
    // wider than the area, so it then sits at the area's left edge. Example: area 0–1919, width
    // 600 gives 0..1320, and 1500 becomes 1320.
    const auto clampX = [&](int x) {
        return std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    };
    const auto clampY = [&](int y) {
        return std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    };
    const int y = clampY(opener.top());
    // QRect's right() is inclusive, hence the +1. Example: opener right 999 and gap 120 give x
    // 1120, which fits a width of 600 when 1720 ≤ 1920.
    if (opener.right() + 1 + gap + size.width() <= area.right() + 1)
        return {opener.right() + 1 + gap, y};
    if (opener.left() - gap - size.width() >= area.left())
        return {opener.left() - gap - size.width(), y};
    if (opener.bottom() + 1 + gap + size.height() <= area.bottom() + 1)
        return {clampX(opener.left()), opener.bottom() + 1 + gap};
    // No side has room: over the opener, clear of the part that chooses what is solved.
    const QPoint right(clampX(clear.right() + 1 + gap), y);
    if (clear.isEmpty() || !QRect(right, size).intersects(clear))
        return right;
    const QPoint left(clampX(clear.left() - gap - size.width()), y);
    if (!QRect(left, size).intersects(clear))
        return left;
    const QPoint below(clampX(opener.left()), clampY(clear.bottom() + 1 + gap));
    // When even the spot below overlaps, the spot to the right of the clear part is used anyway.
    return QRect(below, size).intersects(clear) ? right : below;
}

void standBesideOpener(QWidget *window, const QWidget *opener, bool fresh)
{
    const QRect clear = keepClear(opener);
    const QScreen *screen = opener->screen();
    // Only a fresh window is moved. One that is already shown keeps its place but still gets its
    // transient parent.
    if (fresh && screen) {
        const QSize size = window->frameGeometry().size();
        const std::optional<QPoint> before = lastPlace(window->objectName());
        // Where it was last in this run, unless that covers what the opener chooses with.
        if (before && screen->availableGeometry().contains(QRect(*before, size)) &&
            !QRect(*before, size).intersects(clear))
            window->move(*before);
        else
            window->move(placeBesideOpener(size, opener->frameGeometry(), clear,
                                           screen->availableGeometry()));
    }
    // The handle can be null before the native window exists; the window then gets no transient
    // parent.
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(opener->windowHandle());
}

std::optional<QPoint> lastPlace(const QString &windowName)
{
    const auto it = kept().constFind(windowName);
    return it == kept().cend() ? std::nullopt : std::optional<QPoint>(*it);
}

void keepPlace(const QString &windowName, const QPoint &place) { kept().insert(windowName, place); }

} // namespace catalogue
