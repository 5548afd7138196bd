#pragma once

#include "solve/quantity.h"
#include "solve/root_search.h"
#include "solve/solver.h"

#include <QHash>
#include <QList>
#include <QString>

namespace solve {

// A known value with its standard uncertainty, both in the terms the solve works in: coherent
// SI, or the row's unit when the units are not checked (Solution::unitsChecked). An exact value
// has none.
struct UncertainInput
{
    Quantity value;
    double uncertainty = 0;
};

// What one input adds to a result's uncertainty: its sensitivity coefficient (∂y/∂x), the
// uncertainty it brings (|∂y/∂x|·u(x), in the result's terms) and its share of the variance.
struct Contribution
{
    QString variable;
    double sensitivity = 0;
    double uncertainty = 0;
    double share = 0; // 0 to 1; the shares of a result add up to 1
};

// One solution with its uncertainty. First order: u(y) = √(Σ(∂F/∂xi·u(xi))²)/|∂F/∂y|, the
// derivatives exact. Where that cannot be trusted, `firstOrder` is false, `reason` says why and
// the interval from solving at the inputs' extremes is the answer.
struct UncertainValue
{
    Quantity value;
    double uncertainty = 0;            // standard uncertainty, in the terms of value.si
    QList<Contribution> contributions; // largest first; inputs without an uncertainty left out
    bool firstOrder = true;
    // From solving at the extremes (every input at its value ± its uncertainty); filled when
    // `firstOrder` is false.
    double low = 0, high = 0;
    QString reason; // "∂F/∂y is zero there (a double root)", "the curvature matters …"
};

// A solution with an uncertainty for each of its values, in the same order.
struct UncertainSolution
{
    Solution solution;
    QList<UncertainValue> values;
    // Whether any input brought an uncertainty: without one every value is exact.
    bool anyUncertain = false;
};

// Carries the inputs' uncertainties through a solve. `solution` is what `solver` gave for those
// inputs (a solve for one unknown, or an expression's value); every known value of the equation
// is in `inputs`. Independent inputs are assumed. Throws SolveError when a known value is
// missing. `limits` bound each solve at the extremes, where one is needed.
UncertainSolution propagate(const Solver &solver, const Solution &solution,
                            const QHash<QString, UncertainInput> &inputs,
                            const SearchLimits &limits = {});

// The relative size of the curvature beside the first-order uncertainty above which the
// first-order result is not trusted: the half-difference between the result at x + u and at
// x − u and the straight line through them, summed over the inputs in quadrature, as a
// fraction of u(y).
inline constexpr double CurvatureLimit = 0.1;

} // namespace solve
