#pragma once

#include "solve/units.h"

#include <QString>

#include <optional>

namespace solve {

// A value in coherent SI units together with the unit it was given in (or is to be shown in).
struct Quantity
{
    double si = 0;
    Unit unit;

    double shownValue() const { return unit.fromSi(si); }
    // "3 m/s", "−3 m/s", "0.5" for display; ten significant digits. A root taken into a value
    // box can keep all seventeen, so that it reads back as the same number.
    QString text(int significantDigits = 10) const;
};

// A value box's text taken apart: the number and the unit written after it ("" when none).
// Throws SolveError: "'1,5' is not a number" (where the locale's decimal separator is a point),
// "'1e' is not a number", "the number in '1e999 J' is too large or too small".
struct ValueText
{
    double number = 0;
    QString unitText;
};
ValueText readValueText(const QString &text);

// A value box's text: a number with an optional unit ("2 kg", "3 m/s", "5 inches", "20 degC",
// "1.5e3 J", "−3"). A bare number is in `bareUnit` (the unit the variable's definition names),
// else a plain number. Throws SolveError: "'1,5' is not a number", "the unit 'foo' is not
// known".
Quantity readQuantity(const QString &text, const Units &units,
                      const std::optional<Unit> &bareUnit = std::nullopt);

} // namespace solve
