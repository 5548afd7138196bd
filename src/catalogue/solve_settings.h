#pragma once

#include <QString>

// What the Solve window keeps between runs: the significant digits of its results, in the
// program's settings file ($XDG_CONFIG_HOME/Vontrel/Vontrel.conf, never the data file). Its place
// on the screen for the rest of the run is kept with the placement (opener_place.h).
namespace catalogue {

QString settingsFilePath();

// 3 to 15; 6 when nothing (or nothing sensible) is kept.
int significantDigits();
void keepSignificantDigits(int digits);

} // namespace catalogue
