// The two sides' difference around the roots: the second view of a plot with one unknown.
#include "solve/difference.h"

#include "solve/dimension_check.h"
#include "solve/row_value.h"
#include "solve/solve_error.h"

#include <algorithm>
#include <cmath>

namespace solve {

namespace {

constexpr double RootMargin = 0.25;        // of the roots' span, either side of them
constexpr double LoneMargin = 0.5;         // of a lone root's size (or the guess's), either side
constexpr double SamePoint = 1e-12;        // relative: a grid point this near a root is the root
constexpr double CrossingTolerance = 1e-6; // a crossing's difference beside its ends' at a root
constexpr int MaxHalvings = 64;

const VariableRow &rowNamed(const Solver &solver, const QString &name)
{
    for (const VariableRow &row : solver.rows())
        if (row.name == name)
            return row;
    throw SolveError(QStringLiteral("the equation has no variable %1").arg(name));
}

// Evenly spaced points over the range with the roots among them, ascending.
void placePoints(DifferenceResult &result, const DifferenceRequest &request)
{
    const auto [low, high] = differenceRange(request.roots, request.guess);
    const int count = std::max(2, request.count);
    for (int i = 0; i < count; ++i)
        result.xs.push_back(low + (high - low) * i / (count - 1));
    result.roots = request.roots;
    std::sort(result.roots.begin(), result.roots.end());
    for (double root : result.roots) {
        const auto at = std::lower_bound(result.xs.begin(), result.xs.end(), root);
        const double near = SamePoint * std::max(std::abs(root), high - low);
        if (at != result.xs.end() && std::abs(*at - root) <= near)
            *at = root;
        else if (at != result.xs.begin() && std::abs(*(at - 1) - root) <= near)
            *(at - 1) = root;
        else
            result.xs.insert(at, root);
    }
    for (double root : result.roots)
        result.rootPoints.push_back(static_cast<int>(
            std::lower_bound(result.xs.begin(), result.xs.end(), root) - result.xs.begin()));
}

// The unknown's kind as the equation makes it, and the sides' kind, as shown units. Where the
// units are not checked or the check cannot tell, the row's unit and a plain number.
void settleUnits(DifferenceResult &result, const Solver &solver, const DifferenceRequest &request,
                 int unknown)
{
    const VariableRow &row = rowNamed(solver, request.unknown);
    result.unknownUnit = rowUnit(row).value_or(Unit{});
    if (!solver.unitsChecked())
        return;
    std::vector<CheckedVariable> checked;
    for (const QString &name : solver.equation().variables()) {
        const Quantity q = request.known.value(name);
        checked.push_back(CheckedVariable{q.unit.dimension, q.unit.text, q.si});
    }
    try {
        const std::optional<Dimension> kind = checkDimensions(solver.equation(), checked, unknown);
        if (!kind)
            return;
        if (!(result.unknownUnit.dimension == *kind))
            result.unknownUnit = Units::shared().siUnit(*kind);
        checked[static_cast<std::size_t>(unknown)].dimension = *kind;
        if (const std::optional<Dimension> sides = sideDimension(solver.equation(), checked))
            result.differenceUnit = Units::shared().siUnit(*sides);
    } catch (const SolveError &) {
    } catch (const UnitsUndecided &) {
    }
}

// Joined where both ends have a value, except across a pole. A change of sign with no root
// listed at either end is told as the root search tells it: halved down to the last bit, the
// difference at a crossing is small beside the ends' (a root the list left out), at a pole large.
template <typename Difference>
bool runsOn(double a, double b, double fa, double fb, bool rootAtAnEnd, Difference f)
{
    if (!std::isfinite(fa) || !std::isfinite(fb))
        return false;
    if (rootAtAnEnd || std::signbit(fa) == std::signbit(fb) || fa == 0 || fb == 0)
        return true;
    const double ends = std::max(std::abs(fa), std::abs(fb));
    double middle = a + (b - a) / 2, fm = f(middle);
    for (int i = 0; i < MaxHalvings && middle != a && middle != b && std::isfinite(fm); ++i) {
        if (fm == 0)
            return true;
        (std::signbit(fm) == std::signbit(fa) ? a : b) = middle;
        middle = a + (b - a) / 2;
        fm = f(middle);
    }
    return std::isfinite(fm) && std::abs(fm) <= CrossingTolerance * ends;
}

} // namespace

std::pair<double, double> differenceRange(const std::vector<double> &roots,
                                          std::optional<double> guess)
{
    if (roots.empty()) {
        const double centre = guess.value_or(1.0);
        const double half = centre == 0 ? 1 : std::abs(centre) * LoneMargin * 2;
        return {centre - half, centre + half};
    }
    const auto [low, high] = std::minmax_element(roots.begin(), roots.end());
    const double largest = std::max(std::abs(*low), std::abs(*high));
    const double margin =
        std::max((*high - *low) * RootMargin, largest == 0 ? 1 : largest * LoneMargin);
    return {*low - margin, *high + margin};
}

DifferenceResult sampleDifference(const Solver &solver, const DifferenceRequest &request)
{
    const Equation &equation = solver.equation();
    if (!equation.hasEquals())
        throw SolveError(QStringLiteral("an expression has no two sides to compare"));
    const int unknown = static_cast<int>(equation.variables().indexOf(request.unknown));
    if (unknown < 0)
        throw SolveError(QStringLiteral("the equation has no variable %1").arg(request.unknown));
    std::vector<double> values(static_cast<std::size_t>(equation.variables().size()), 0.0);
    for (int i = 0; i < equation.variables().size(); ++i) {
        const QString &name = equation.variables()[i];
        if (i == unknown)
            continue;
        if (!request.known.contains(name))
            throw SolveError(QStringLiteral("more than one value is missing (%1, %2): give all "
                                            "but one")
                                 .arg(request.unknown, name));
        values[static_cast<std::size_t>(i)] = request.known.value(name).si;
    }
    DifferenceResult result;
    result.unknown = request.unknown;
    placePoints(result, request);
    settleUnits(result, solver, request, unknown);
    const auto at = [&](double x, unsigned branch) {
        values[static_cast<std::size_t>(unknown)] = x;
        return equation.evaluate(values, branch);
    };
    std::vector<char> isRoot(result.xs.size(), 0);
    for (int point : result.rootPoints)
        isRoot[static_cast<std::size_t>(point)] = 1;
    for (unsigned branch = 0; branch < equation.branchCount(); ++branch) {
        std::vector<double> column;
        std::vector<bool> joined;
        for (std::size_t i = 0; i < result.xs.size(); ++i) {
            column.push_back(at(result.xs[i], branch));
            joined.push_back(i > 0 && runsOn(result.xs[i - 1], result.xs[i], column[i - 1],
                                             column[i], isRoot[i] || isRoot[i - 1],
                                             [&](double x) { return at(x, branch); }));
        }
        result.columns.push_back(std::move(column));
        result.joined.push_back(std::move(joined));
    }
    return result;
}

DifferenceResult sampleDifference(const Solver &solver, const SolveRequest &values, int count)
{
    DifferenceRequest request;
    request.count = count;
    request.unknown = values.target;
    for (const VariableRow &row : solver.rows())
        if (request.unknown.isEmpty() && values.values.value(row.name).trimmed().isEmpty())
            request.unknown = row.name;
    if (request.unknown.isEmpty())
        throw SolveError(QStringLiteral("every value is given: leave empty the one to find"));
    const bool checked = solver.unitsChecked();
    for (const VariableRow &row : solver.rows())
        if (row.name != request.unknown)
            request.known.insert(row.name, readRowValue(row, values.values.value(row.name),
                                                        Units::shared(), checked));
    const VariableRow &row = rowNamed(solver, request.unknown);
    const auto read = [&](const QString &text) -> std::optional<double> {
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return readRowValue(row, text, Units::shared(), checked).si;
    };
    const std::optional<double> low = read(values.low), high = read(values.high);
    request.guess = read(values.guess);
    if (!request.guess && low && high)
        request.guess = (*low + *high) / 2;
    if (!request.guess)
        request.guess = read(values.values.value(request.unknown));
    try {
        SolveRequest solving = values;
        solving.target = request.unknown;
        for (const Quantity &q : solver.solve(solving).values)
            request.roots.push_back(q.si);
    } catch (const SolveError &) {
        // No root: the difference around the guess shows why.
    }
    return sampleDifference(solver, request);
}

} // namespace solve
