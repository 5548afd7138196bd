#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

// What the Solve window keeps: the significant digits of its results between runs, in the
// program's settings file ($XDG_CONFIG_HOME/Vontrel/Vontrel.conf, never the data file), and its
// place on the screen for the rest of the run.
namespace catalogue {

QString settingsFilePath();

// 3 to 15; 6 when nothing (or nothing sensible) is kept.
int significantDigits();
void keepSignificantDigits(int digits);

// The part of a window that Solve never covers: the main window's side-bar, the Library's search
// and list. Empty for other windows.
QRect keepClear(const QWidget *opener);

// Where Solve opens beside `opener` on the screen's free area `area`: to its right where there is
// room, else to its left, else below it; where none has room, as close as the area allows without
// covering `clear`.
QPoint placeBesideOpener(const QSize &size, const QRect &opener, const QRect &clear,
                         const QRect &area);

// Solve's place when it last closed in this run.
std::optional<QPoint> lastSolvePlace();
void keepSolvePlace(const QPoint &place);

} // namespace catalogue
