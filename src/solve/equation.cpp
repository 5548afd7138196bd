#include "solve/equation.h"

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

} // namespace solve
