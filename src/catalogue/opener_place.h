#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

// Where a window opened from another stands: Solve and Solve together open beside the window
// they were opened from, never over the part of it that chooses what is solved, and come back
// where the user last left them in this run.
namespace catalogue {

// The part of a window that a window opened from it never covers: the main window's side-bar,
// the Library's search and list. Empty for other windows.
QRect keepClear(const QWidget *opener);

// Where a window of `size` opens beside `opener` on the screen's free area `area`: to its right
// where there is room, else to its left, else below it; where none has room, as close as the
// area allows without covering `clear`.
QPoint placeBesideOpener(const QSize &size, const QRect &opener, const QRect &clear,
                         const QRect &area);

// Puts `window` beside `opener` (where it last stood in this run when that covers nothing the
// opener chooses with) when it was just opened (`fresh`), and makes it a tool window of its
// opener: kept above it while both are open.
void standBesideOpener(QWidget *window, const QWidget *opener, bool fresh);

// Where the window of that name stood when it last closed in this run.
std::optional<QPoint> lastPlace(const QString &windowName);
void keepPlace(const QString &windowName, const QPoint &place);

} // namespace catalogue
