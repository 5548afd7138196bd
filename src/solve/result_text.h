#pragma once

#include "solve/units.h"

#include <QList>
#include <QString>

namespace solve {

// How many significant digits results show: 3 to 15, 6 unless the user chose otherwise.
inline constexpr int FewestDigits = 3;
inline constexpr int MostDigits = 15;
inline constexpr int UsualDigits = 6;

// A number for people to read: `digits` significant digits without trailing zeros, the Unicode
// minus sign, and between 0.001 and a million as a plain decimal ("2.55319", "−3", "123000");
// else in scientific notation ("6.6743 × 10⁻¹¹"). The value reader reads both back.
QString readableNumber(double value, int digits);

// A value in coherent SI shown in a unit, with a prefix where one reads better: 0.00255 A is
// "2.55 mA", 12600 ohm "12.6 kΩ", 98100 Pa "98.1 kPa". Units without prefixes in common use
// (m/s, degC, ft) show the number as it is, in scientific notation only outside 0.001 to a
// million. `shown` receives the unit the number is in.
QString readableQuantity(double si, const Unit &unit, int digits, const Units &units,
                         Unit *shown = nullptr);

// The units a result can be shown in: each once (m^3/mol and m³/mol are one), all of `unit`'s
// kind, the prefixed forms of `unit` in common use among them. A plain number offers angles
// only when `angle` (then the angle units alone), and never a percentage unless `unit` is one.
QList<Unit> unitsToOffer(const Unit &unit, const QList<Unit> &others, bool angle,
                         const Units &units);

// Whether a unit measures angles (rad, degree, arcmin …).
bool isAngleUnit(const Unit &unit);

} // namespace solve
