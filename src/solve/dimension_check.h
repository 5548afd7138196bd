#pragma once

#include "solve/dimension.h"
#include "solve/equation.h"
#include "solve/solve_error.h"

#include <QString>

#include <optional>
#include <span>

namespace solve {

// Units that cannot fit the equation; a SolveError of its own kind because the solver tells a
// fault of the definitions (then solving with the numbers as typed) from one of the values.
class UnitMismatch : public SolveError
{
public:
    using SolveError::SolveError;
};

// The check cannot be made before the values are typed: a quantity with a unit raised to a
// power that is a variable (L^x).
struct UnitsUndecided
{
};

// What is known of one variable for the check: its dimension, the unit it was given in (for
// messages) and its value (for powers: m^n is fine when n is a known number).
struct CheckedVariable
{
    Dimension dimension;
    QString unitText;
    double value = 0;
    bool valueKnown = true; // false when only the definitions are checked, before any value
};

// Carries dimensions through the equation, so that units that cannot fit are reported before
// any number is computed: "mass in kg cannot be added to a speed in m/s", "sin needs a plain
// number, not a length in m". `variables` follows equation.variables(); the one at `unknown`
// is what is being solved, and its dimension is what the equation makes it: that is the
// result, or nothing when the equation leaves it open (x·0 = 0). For an expression, pass
// unknown = -1: the result is the dimension of its value. Throws UnitMismatch, or UnitsUndecided
// when a value the check needs is not known.
std::optional<Dimension> checkDimensions(const Equation &equation,
                                         std::span<const CheckedVariable> variables, int unknown);

// The kind of the two sides (of left − right), every variable's kind given: nothing when neither
// side settles it (both written as zero). Throws UnitMismatch as checkDimensions() does.
std::optional<Dimension> sideDimension(const Equation &equation,
                                       std::span<const CheckedVariable> variables);

} // namespace solve
