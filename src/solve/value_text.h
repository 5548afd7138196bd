#pragma once

#include "solve/units.h"

#include <QString>

#include <optional>

namespace solve {

// What a value box may hold besides a number and a unit: physical constants by symbol or name,
// alone or in a product ("g_n", "2 c", "gravitational constant", "h c"), and simple arithmetic
// with units ("1/2 kohm", "3 × 10^8 m/s", "2^10 bytes", "1.5·10⁻³ m"). The text is worked out
// into a number and a unit the value reader takes: "2 c" becomes "599584916 m/s", "1/2 kohm"
// "0.5 kohm".
//
// Text the value reader takes as it stands, in a unit of the row's kind (or any unit when the
// row has none), is returned unchanged: "2 h" in a time row is two hours, while in a row of
// J·s it is twice the Planck constant. Text that cannot be worked out is returned unchanged
// too, so that the reader's own message says what is wrong with it.
QString workedValueText(const QString &text, const Units &units,
                        const std::optional<Unit> &rowUnit = std::nullopt);

} // namespace solve
