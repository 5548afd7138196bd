/*
 * Evaluates left − right, or the lone expression, by running both programs with the same variable
 * values and the same ± reading. It does this in double, in long double, or in long double with a
 * bound on the rounding error.
 */
#include "solve/equation.h"

#include <cmath>
#include <limits>

namespace solve {

double Equation::evaluate(std::span<const double> values, unsigned branch) const
{
    const double left = m_left.run(values, branch);
    return hasEquals() ? left - m_right.run(values, branch) : left;
}

long double Equation::evaluatePrecise(std::span<const double> values, unsigned branch) const
{
    const long double left = m_left.runPrecise(values, branch);
    return hasEquals() ? left - m_right.runPrecise(values, branch) : left;
}

Bounded Equation::evaluateBounded(std::span<const double> values, unsigned branch) const
{
    const Bounded left = m_left.runBounded(values, branch);
    if (!hasEquals())
        return left;
    const Bounded right = m_right.runBounded(values, branch);
    const long double value = left.value - right.value;
    // Half the machine epsilon bounds the relative rounding of this final subtraction, which is
    // added to the bounds from both sides.
    constexpr long double Unit = std::numeric_limits<long double>::epsilon() / 2;
    return {value, left.error + right.error + Unit * std::abs(value)};
}

} // namespace solve
