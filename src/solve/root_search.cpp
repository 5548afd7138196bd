#include "solve/root_search.h"

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace solve {

namespace {

struct Stopped
{
};

// 10^-40 … 10^40 holds every constant and measure of the catalogue's equations (Planck's
// constant, a light year in metres) with twelve points a decade; far points catch the rest.
constexpr int MinDecade = -40, MaxDecade = 40, PointsPerDecade = 12;
constexpr double FarPoints[] = {1e60, 1e100, 1e200, 1e300};
// A given range also gets evenly spaced points: [2, 3] holds few points of a logarithmic grid.
constexpr int RangePoints = 200;
// A refined crossing is a root when the residual there is this small beside the residuals at
// the grid points around it; at a pole it is larger instead.
constexpr double CrossingTolerance = 1e-6;
// A dip is a root that touches zero when its bottom is this small beside its sides.
constexpr double TouchTolerance = 1e-10;
constexpr std::size_t MaxTouches = 24;
constexpr std::size_t MaxCrossings = 48;
constexpr std::size_t MaxEdges = 24;
constexpr std::uintmax_t MaxIterations = 200;
constexpr int EdgeSteps = 80; // halvings to reach a domain's edge to the last bit
constexpr long TimeCheckEvery = 256;

const std::vector<double> &wideGrid()
{
    static const std::vector<double> points = [] {
        std::vector<double> p{0};
        for (int k = MinDecade * PointsPerDecade; k <= MaxDecade * PointsPerDecade; ++k) {
            const double x = std::pow(10.0, static_cast<double>(k) / PointsPerDecade);
            p.push_back(x);
            p.push_back(-x);
        }
        for (double x : FarPoints) {
            p.push_back(x);
            p.push_back(-x);
        }
        std::sort(p.begin(), p.end());
        return p;
    }();
    return points;
}

bool sameRoot(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)) || std::abs(a - b) < 1e-300;
}

} // namespace

RootSearch::RootSearch(std::function<double(double)> residual, SearchLimits limits,
                       std::function<bool(double)> confirm)
    : m_residual(std::move(residual)), m_confirm(std::move(confirm)), m_limits(limits)
{
}

double RootSearch::sample(double x)
{
    ++m_evaluations;
    if (m_evaluations > m_limits.maxEvaluations ||
        (m_evaluations % TimeCheckEvery == 0 && std::chrono::steady_clock::now() > m_deadline))
        throw Stopped{};
    return m_residual(x);
}

std::vector<double> RootSearch::grid(const SearchHint &hint) const
{
    const double low = hint.low.value_or(-std::numeric_limits<double>::infinity());
    const double high = hint.high.value_or(std::numeric_limits<double>::infinity());
    std::vector<double> points;
    for (double x : wideGrid())
        if (x >= low && x <= high)
            points.push_back(x);
    if (std::isfinite(low))
        points.push_back(low);
    if (std::isfinite(high))
        points.push_back(high);
    if (std::isfinite(low) && std::isfinite(high))
        for (int i = 1; i < RangePoints; ++i)
            points.push_back(low + (high - low) * i / RangePoints);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

std::optional<double> RootSearch::refineCrossing(double a, double b, double fa, double fb)
{
    std::uintmax_t iterations = MaxIterations;
    const auto f = [this](double x) { return sample(x); };
    const auto tolerance =
        boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits - 2);
    try {
        const auto [lo, hi] =
            boost::math::tools::toms748_solve(f, a, b, fa, fb, tolerance, iterations);
        const double x = lo + (hi - lo) / 2;
        const double fx = sample(x);
        if (std::isfinite(x) && std::isfinite(fx) &&
            std::abs(fx) <= CrossingTolerance * std::max(std::abs(fa), std::abs(fb)))
            return x;
    } catch (const Stopped &) {
        throw;
    } catch (const std::exception &) {
        // A residual that is not real somewhere inside the bracket: no root found there.
    }
    return std::nullopt;
}

std::pair<double, double> RootSearch::domainEdge(double inside, double outside)
{
    double fin = sample(inside);
    for (int i = 0; i < EdgeSteps && inside != outside; ++i) {
        const double middle = inside + (outside - inside) / 2;
        if (middle == inside || middle == outside)
            break;
        const double f = sample(middle);
        if (std::isfinite(f)) {
            inside = middle;
            fin = f;
        } else {
            outside = middle;
        }
    }
    return {inside, fin};
}

std::optional<double> RootSearch::refineTouch(double a, double b, double fa, double fb)
{
    std::uintmax_t iterations = MaxIterations;
    const auto size = [this](double x) {
        const double f = sample(x);
        return std::isfinite(f) ? std::abs(f) : std::numeric_limits<double>::infinity();
    };
    const auto [x, fx] = boost::math::tools::brent_find_minima(
        size, a, b, std::numeric_limits<double>::digits / 2, iterations);
    if (std::isfinite(x) && fx <= TouchTolerance * std::max(std::abs(fa), std::abs(fb)))
        return x;
    return std::nullopt;
}

SearchResult RootSearch::find(const SearchHint &hint)
{
    m_deadline = std::chrono::steady_clock::now() + m_limits.maxTime;
    m_evaluations = 0;
    SearchResult result;
    std::vector<double> roots;
    try {
        const std::vector<double> xs = grid(hint);
        std::vector<double> fs(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            fs[i] = sample(xs[i]);
            result.anyFinite = result.anyFinite || std::isfinite(fs[i]);
            if (fs[i] == 0)
                roots.push_back(xs[i]);
        }
        const auto finite = [&](std::size_t i) { return std::isfinite(fs[i]) && fs[i] != 0; };

        result.everywhere = result.anyFinite && std::all_of(fs.cbegin(), fs.cend(), [](double f) {
                                return f == 0 || !std::isfinite(f);
                            });
        if (result.everywhere)
            return result;
        // Sign changes and edges of the residual's domain, the nearest zero first: a periodic
        // residual has hundreds, and only the nearest MaxRoots are shown.
        std::vector<std::size_t> crossings, edges;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            if (finite(i) && finite(i + 1) && std::signbit(fs[i]) != std::signbit(fs[i + 1]))
                crossings.push_back(i);
            else if (finite(i) != finite(i + 1) && !(fs[i] == 0 || fs[i + 1] == 0))
                edges.push_back(i);
        }
        const auto nearestZeroFirst = [&](std::vector<std::size_t> &intervals, std::size_t keep) {
            std::stable_sort(intervals.begin(), intervals.end(), [&](std::size_t a, std::size_t b) {
                return std::min(std::abs(xs[a]), std::abs(xs[a + 1])) <
                       std::min(std::abs(xs[b]), std::abs(xs[b + 1]));
            });
            if (intervals.size() > keep) {
                intervals.erase(intervals.begin() + static_cast<std::ptrdiff_t>(keep),
                                intervals.end());
                result.moreRoots = true;
            }
        };
        nearestZeroFirst(crossings, MaxCrossings);
        nearestZeroFirst(edges, MaxEdges);

        for (std::size_t i : crossings)
            if (const auto x = refineCrossing(xs[i], xs[i + 1], fs[i], fs[i + 1]))
                roots.push_back(*x);
        for (std::size_t i : edges) {
            // The edge of the residual's domain (b² ≥ 4ac): a root can lie between the last
            // real value and the edge.
            const std::size_t inside = finite(i) ? i : i + 1;
            const auto [edge, fedge] = domainEdge(xs[inside], xs[finite(i) ? i + 1 : i]);
            if (fedge == 0)
                roots.push_back(edge);
            else if (std::isfinite(fedge) && std::signbit(fedge) != std::signbit(fs[inside]))
                if (const auto x =
                        refineCrossing(std::min(edge, xs[inside]), std::max(edge, xs[inside]),
                                       edge < xs[inside] ? fedge : fs[inside],
                                       edge < xs[inside] ? fs[inside] : fedge))
                    roots.push_back(*x);
        }

        // Dips of |residual| that do not cross zero, the deepest first.
        std::vector<std::pair<double, std::size_t>> dips;
        for (std::size_t i = 1; i + 1 < xs.size(); ++i)
            if (finite(i - 1) && finite(i) && finite(i + 1) &&
                std::signbit(fs[i - 1]) == std::signbit(fs[i]) &&
                std::signbit(fs[i]) == std::signbit(fs[i + 1]) &&
                std::abs(fs[i]) < std::abs(fs[i - 1]) && std::abs(fs[i]) <= std::abs(fs[i + 1]))
                dips.emplace_back(
                    std::abs(fs[i]) / std::max(std::abs(fs[i - 1]), std::abs(fs[i + 1])), i);
        std::sort(dips.begin(), dips.end());
        if (dips.size() > MaxTouches)
            dips.erase(dips.begin() + MaxTouches, dips.end());
        for (const auto &[depth, i] : dips)
            if (const auto x = refineTouch(xs[i - 1], xs[i + 1], fs[i - 1], fs[i + 1]))
                roots.push_back(*x);
    } catch (const Stopped &) {
        result.stopped = true;
    }
    result.evaluations = m_evaluations;

    if (m_confirm)
        std::erase_if(roots, [this](double x) { return !m_confirm(x); });
    std::sort(roots.begin(), roots.end());
    for (double x : roots)
        if (result.roots.empty() || !sameRoot(result.roots.back(), x))
            result.roots.push_back(x == 0 ? 0.0 : x); // never "-0"
    if (hint.guess) {
        const double guess = *hint.guess;
        std::stable_sort(result.roots.begin(), result.roots.end(), [guess](double a, double b) {
            return std::abs(a - guess) < std::abs(b - guess);
        });
        if (!result.roots.empty())
            result.roots.erase(result.roots.begin() + 1, result.roots.end());
    }
    if (result.roots.size() > MaxRoots) {
        // The ones nearest zero are the likeliest meant; periodic equations have no end of them.
        std::stable_sort(result.roots.begin(), result.roots.end(),
                         [](double a, double b) { return std::abs(a) < std::abs(b); });
        result.roots.erase(result.roots.begin() + MaxRoots, result.roots.end());
        std::sort(result.roots.begin(), result.roots.end());
        result.moreRoots = true;
    }
    return result;
}

} // namespace solve
