#include "solve/root_search.h"

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace solve {

namespace {

struct Stopped
{
};

// 10^-40 … 10^40 holds every constant and measure of the catalogue's equations (Planck's
// constant, a light year in metres) with twelve points a decade; far points catch the rest.
constexpr int MinDecade = -40, MaxDecade = 40, PointsPerDecade = 12;
constexpr double FarPoints[] = {1e60, 1e100, 1e200, 1e300};
// A given range also gets evenly spaced points (SearchLimits::rangePoints): [2, 3] holds few
// points of a logarithmic grid.
// Around the centre, once more roots are known than are listed, evenly spaced points this many
// to each listed root, so that none between them is missed; passes until the list settles.
constexpr std::size_t EvenPointsPerRoot = 48;
constexpr int EvenPasses = 8;
constexpr std::size_t MaxEvenPoints = 8192;
// Roots that crowd in towards zero: this many sign changes among the grid's points below
// CrowdedBelow, one of them below DeepestDecade (the grid's last two decades).
constexpr double CrowdedBelow = 1e-20, DeepestDecade = 1e-38;
constexpr int CrowdedChanges = 4;
// A refined crossing is a root when the residual there is this small beside the residuals at
// the grid points around it; at a pole it is larger instead.
constexpr double CrossingTolerance = 1e-6;
// A dip is a root that touches zero when its bottom is this small beside its sides.
constexpr double TouchTolerance = 1e-10;
// A dip that stays away from zero is worth watching when its bottom lies this far below its
// sides, beyond the rounding of a flat residual.
constexpr double DipDepth = 1e-9;
// Dips that do not cross zero cost a minimisation each: the nearest this many are searched.
constexpr std::size_t MaxDips = 64;
constexpr std::uintmax_t MaxIterations = 200;
constexpr int EdgeSteps = 200; // halvings to reach an edge to the last bit, across decades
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

// The point between two: halfway, or halfway in the logarithm across decades of one sign, so
// that a bisection from 1 to 10^300 takes tens of steps, not a thousand.
double between(double a, double b)
{
    if ((a == 0) != (b == 0)) {
        // Towards zero: halfway in the logarithm down to the smallest number.
        const double other = a == 0 ? b : a;
        if (std::abs(other) > 4 * std::numeric_limits<double>::denorm_min())
            return std::copysign(std::sqrt(std::abs(other)) *
                                     std::sqrt(std::numeric_limits<double>::denorm_min()),
                                 other);
    }
    if (a != 0 && b != 0 && std::signbit(a) == std::signbit(b)) {
        const double ratio = a / b;
        if (ratio > 4 || ratio < 0.25)
            return std::copysign(std::sqrt(std::abs(a)) * std::sqrt(std::abs(b)), a);
    }
    return a + (b - a) / 2;
}

// One point of a stretch of zeros that contains [p, q]: zero itself when it lies inside.
double stretchPoint(double p, double q)
{
    if (std::min(p, q) <= 0 && std::max(p, q) >= 0)
        return 0;
    return p + (q - p) / 2;
}

// Brent's minimisation of f on [a, b], worked in the fraction of the way from a to b so that its
// tolerance is a share of the bracket whatever its scale (a bracket around 10^-40 too).
template <typename T, typename F> std::pair<double, T> minimise(F f, double a, double b, int bits)
{
    std::uintmax_t iterations = MaxIterations;
    const auto at = [a, b](T u) { return static_cast<double>(a + u * (static_cast<T>(b) - a)); };
    const auto [u, fu] = boost::math::tools::brent_find_minima([&](T v) { return f(at(v)); }, T(0),
                                                               T(1), bits, iterations);
    return {at(u), fu};
}

// TOMS 748 to the last bits, on the residual scaled by a power of two to about 1 at the
// bracket's ends: its interpolation steps overflow on values near 10^300.
template <typename F>
std::pair<double, double> bracketRoot(F f, double a, double b, double fa, double fb)
{
    const double size = std::max(std::abs(fa), std::abs(fb));
    const int shift = size > 0 && std::isfinite(size) ? -std::ilogb(size) : 0;
    const auto scaled = [&](double x) { return std::ldexp(f(x), shift); };
    std::uintmax_t iterations = MaxIterations;
    const auto tolerance =
        boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits - 2);
    return boost::math::tools::toms748_solve(scaled, a, b, std::ldexp(fa, shift),
                                             std::ldexp(fb, shift), tolerance, iterations);
}

double sizeOrInfinity(double f)
{
    return std::isfinite(f) ? f : std::numeric_limits<double>::infinity();
}

} // namespace

bool RootSearch::Samples::finite(std::size_t i) const { return std::isfinite(f[i]) && f[i] != 0; }

RootSearch::RootSearch(std::function<double(double)> residual, SearchLimits limits,
                       std::function<bool(double)> confirm, std::function<Bounded(double)> precise)
    : m_residual(std::move(residual)), m_confirm(std::move(confirm)), m_precise(std::move(precise)),
      m_limits(limits)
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

Bounded RootSearch::precise(double x)
{
    if (!m_precise)
        return {sample(x), 0};
    ++m_evaluations;
    return m_precise(x);
}

std::vector<double> RootSearch::grid(const SearchHint &hint) const
{
    const double low = hint.low.value_or(-std::numeric_limits<double>::infinity());
    const double high = hint.high.value_or(std::numeric_limits<double>::infinity());
    const std::vector<double> &wide = wideGrid(); // ascending
    std::vector<double> points(std::lower_bound(wide.begin(), wide.end(), low),
                               std::upper_bound(wide.begin(), wide.end(), high));
    if (std::isfinite(low))
        points.push_back(low);
    if (std::isfinite(high))
        points.push_back(high);
    if (std::isfinite(low) && std::isfinite(high))
        for (int i = 1; i < m_limits.rangePoints; ++i)
            points.push_back(low + (high - low) * i / m_limits.rangePoints);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Points evenly spaced around the centre, at least EvenPointsPerRoot to each listed root and
// four to the smallest gap between two roots found, so that a period is never skipped.
std::vector<double> RootSearch::evenGrid(double radius, const SearchHint &hint) const
{
    const double low = std::max(m_centre - radius, hint.low.value_or(-radius - std::abs(m_centre)));
    const double high =
        std::min(m_centre + radius, hint.high.value_or(radius + std::abs(m_centre)));
    std::vector<double> sorted = m_roots;
    std::sort(sorted.begin(), sorted.end());
    double gap = high - low;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        gap = std::min(gap, sorted[i] - sorted[i - 1]);
    const double wanted = std::ceil(4 * (high - low) / std::max(gap, 1e-300));
    const std::size_t n = std::clamp(static_cast<std::size_t>(std::min(wanted, 1e9)),
                                     EvenPointsPerRoot * MaxRoots, MaxEvenPoints);
    std::vector<double> points;
    for (std::size_t i = 0; i <= n; ++i)
        points.push_back(low + (high - low) * static_cast<double>(i) / static_cast<double>(n));
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// The samples are taken nearest the centre first: a search stopped by its limits has then
// looked at everything within a known distance.
RootSearch::Samples RootSearch::sampleAll(const std::vector<double> &xs)
{
    Samples s{xs, std::vector<double>(xs.size(), std::nan(""))};
    std::vector<std::size_t> order(xs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::abs(xs[a] - m_centre) < std::abs(xs[b] - m_centre);
    });
    for (std::size_t i : order) {
        s.f[i] = sample(xs[i]);
        m_anyFinite = m_anyFinite || std::isfinite(s.f[i]);
    }
    return s;
}

// Between samples i and i + 1 of one sign the residual runs against its course on both sides
// (tan x − 1000 rising to 9 × 10^15 before its pole and from −9 × 10^15 after it): it jumps
// there, and a root may lie between a sample and the jump, on either side.
bool RootSearch::jumpsBetween(const Samples &s, std::size_t i)
{
    if (i < 1 || i + 2 >= s.x.size())
        return false;
    for (std::size_t k = i - 1; k <= i + 2; ++k)
        if (!s.finite(k))
            return false;
    if (std::signbit(s.f[i]) != std::signbit(s.f[i + 1]))
        return false; // a crossing
    const double before = s.f[i] - s.f[i - 1], across = s.f[i + 1] - s.f[i],
                 after = s.f[i + 2] - s.f[i + 1];
    return before != 0 && across != 0 && after != 0 &&
           std::signbit(before) == std::signbit(after) &&
           std::signbit(across) != std::signbit(before);
}

std::vector<RootSearch::Site> RootSearch::sites(const Samples &s) const
{
    std::vector<Site> found;
    const auto add = [&](Site::Kind kind, std::size_t first, std::size_t last) {
        const double a = s.x[first], b = s.x[last];
        double away = std::min(distance(a), distance(b));
        if (m_fromFar)
            away = distance(std::max(std::abs(a), std::abs(b)));
        else if (m_centre >= a && m_centre <= b)
            away = 0;
        found.push_back(Site{kind, first, last, away});
    };
    const std::size_t n = s.x.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (s.f[i] == 0) {
            std::size_t last = i;
            while (last + 1 < n && s.f[last + 1] == 0)
                ++last;
            add(Site::Kind::Zeros, i, last);
            i = last;
            continue;
        }
        if (i + 1 < n && s.finite(i) && s.finite(i + 1) &&
            std::signbit(s.f[i]) != std::signbit(s.f[i + 1]))
            add(Site::Kind::Crossing, i, i + 1);
        else if (i + 1 < n && std::isfinite(s.f[i]) != std::isfinite(s.f[i + 1]) && s.f[i + 1] != 0)
            add(Site::Kind::Edge, i, i + 1);
        if (i >= 1 && i + 1 < n && s.finite(i - 1) && s.finite(i) && s.finite(i + 1) &&
            std::signbit(s.f[i - 1]) == std::signbit(s.f[i]) &&
            std::signbit(s.f[i]) == std::signbit(s.f[i + 1]) &&
            std::abs(s.f[i]) < std::abs(s.f[i - 1]) && std::abs(s.f[i]) <= std::abs(s.f[i + 1]))
            add(Site::Kind::Dip, i - 1, i + 1);
        if (jumpsBetween(s, i))
            add(Site::Kind::Jump, i, i + 1);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Site &a, const Site &b) { return a.distance < b.distance; });
    return found;
}

// Runs of samples with one value, lower than the samples on either side: the bottom of x² + c
// rounds to c over a whole stretch around zero, which is no dip between three samples, yet two
// roots appear there when c turns negative.
void RootSearch::noteFlatBottoms(const Samples &s)
{
    const std::size_t n = s.x.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (!s.finite(i - 1) || !s.finite(i) || !s.finite(i + 1))
            continue;
        const double bottom = std::abs(s.f[i]), left = std::abs(s.f[i - 1]),
                     right = std::abs(s.f[i + 1]);
        if (bottom > left || bottom > right || (bottom < left && bottom < right))
            continue; // not the bottom, or a dip between three samples
        const auto level = [&](std::size_t k) {
            return s.finite(k) && std::signbit(s.f[k]) == std::signbit(s.f[i]);
        };
        const auto flat = [&](std::size_t k) {
            return level(k) && std::abs(s.f[k]) <= (1 + DipDepth) * bottom;
        };
        std::size_t first = i, last = i;
        while (first > 0 && flat(first - 1))
            --first;
        while (last + 1 < n && flat(last + 1))
            ++last;
        if (first > 0 && last + 1 < n && level(first - 1) && level(last + 1) &&
            std::abs(s.f[first - 1]) > bottom && std::abs(s.f[last + 1]) > bottom)
            m_nearMisses.emplace_back(s.x[first - 1], s.x[last + 1]);
        i = last;
    }
}

// The roots found on one side of the centre (at or above it, or below), nearest first.
std::vector<double> RootSearch::side(bool above) const
{
    std::vector<double> roots;
    for (double x : m_roots)
        if ((x >= m_centre) == above)
            roots.push_back(x);
    std::sort(roots.begin(), roots.end(), [this](double a, double b) {
        const double da = distance(a), db = distance(b);
        return da != db ? da < db : a > b;
    });
    return roots;
}

// The distance within which MaxRoots roots are known on one side, once more than that many
// are: nothing farther out on that side can be listed.
std::optional<double> RootSearch::listedRadius(bool above) const
{
    const std::vector<double> roots = side(above);
    if (roots.size() <= MaxRoots)
        return std::nullopt;
    return distance(roots[MaxRoots - 1]);
}

void RootSearch::searchSites(const Samples &s, std::size_t maxDips)
{
    std::size_t dips = 0, known = m_roots.size() + 1;
    std::optional<double> radius[2];
    for (const Site &site : sites(s)) {
        if (m_roots.size() != known) {
            known = m_roots.size();
            radius[0] = listedRadius(false);
            radius[1] = listedRadius(true);
        }
        const auto &listed = radius[s.x[site.first] >= m_centre ? 1 : 0];
        if (site.distance > 0 && listed && site.distance > *listed) {
            m_more = true;
            continue;
        }
        m_reached = std::max(m_reached, site.distance);
        // A dip around a root already found was searched (by an earlier pass).
        if (site.kind == Site::Kind::Dip &&
            std::any_of(m_roots.cbegin(), m_roots.cend(),
                        [&](double x) { return x >= s.x[site.first] && x <= s.x[site.last]; }))
            continue;
        if ((site.kind == Site::Kind::Dip || site.kind == Site::Kind::Jump) && ++dips > maxDips) {
            m_unsearched = true;
            continue;
        }
        searchSite(s, site);
    }
}

void RootSearch::searchSite(const Samples &s, const Site &site)
{
    const std::size_t i = site.first, j = site.last;
    switch (site.kind) {
    case Site::Kind::Crossing:
        if (const auto x = refineCrossing(s.x[i], s.x[j], s.f[i], s.f[j])) {
            addRoot(*x);
            searchBeside(*x, s.x[i], s.f[i]);
            searchBeside(*x, s.x[j], s.f[j]);
        }
        return;
    case Site::Kind::Zeros:
        searchZeros(s, i, j);
        return;
    case Site::Kind::Edge:
        searchEdge(s, i);
        return;
    case Site::Kind::Dip:
        searchDip(s.x[i], s.x[j], s.f[i], s.f[j]);
        return;
    case Site::Kind::Jump:
        searchJump(s.x[i], s.x[j], s.f[i], s.f[j], s.f[i] > s.f[i - 1]);
        return;
    }
}

// Samples where the residual is exactly zero. Between two samples with a value, the zeros are
// one root: where the sides differ in sign, a crossing (x³ = 0, whose cube underflows near
// zero); where they agree, a dip that may still cross between them ((x − 1)(x − 1.00001) = 0
// with a sample on 1). A stretch of zeros that runs to the end of the search or into the
// residual's loss of a value is rounding (the tail of 1 − exp(−t), x = x + 1, x^x near zero),
// unless it is a single point (sqrt(x) = 0 at the edge of its domain).
void RootSearch::searchZeros(const Samples &s, std::size_t first, std::size_t last)
{
    const bool hasLeft = first > 0 && s.finite(first - 1);
    const bool hasRight = last + 1 < s.x.size() && s.finite(last + 1);
    if (hasLeft && hasRight) {
        const double fl = s.f[first - 1], fr = s.f[last + 1];
        if (std::signbit(fl) != std::signbit(fr)) {
            const double p = zeroEdge(s.x[first], s.x[first - 1]);
            const double q = zeroEdge(s.x[last], s.x[last + 1]);
            addRoot(stretchPoint(p, q));
            searchBeside(p, s.x[first - 1], fl);
            searchBeside(q, s.x[last + 1], fr);
            return;
        }
        searchDip(s.x[first - 1], s.x[last + 1], fl, fr);
        return;
    }
    const double p = first > 0 ? zeroEdge(s.x[first], s.x[first - 1]) : s.x[first];
    const double q = last + 1 < s.x.size() ? zeroEdge(s.x[last], s.x[last + 1]) : s.x[last];
    if (first == last && p == s.x[first] && q == s.x[last])
        addRoot(s.x[first]);
    else
        m_roundingStretch = true;
}

// The edge of the residual's domain (b² ≥ 4ac): a root can lie between the last real value and
// the edge, or on it.
void RootSearch::searchEdge(const Samples &s, std::size_t i)
{
    const std::size_t inside = s.finite(i) ? i : i + 1;
    const std::size_t outside = s.finite(i) ? i + 1 : i;
    const auto [edge, fedge] = domainEdge(s.x[inside], s.x[outside]);
    const bool edgeFirst = edge < s.x[inside];
    if (fedge == 0) {
        addRoot(edge);
        return;
    }
    if (std::isfinite(fedge) && std::signbit(fedge) != std::signbit(s.f[inside])) {
        if (const auto x =
                refineCrossing(edgeFirst ? edge : s.x[inside], edgeFirst ? s.x[inside] : edge,
                               edgeFirst ? fedge : s.f[inside], edgeFirst ? s.f[inside] : fedge))
            addRoot(*x);
        return;
    }
    // Where the residual overflows instead (x² past 10^154), no root lies beyond.
    if (std::isnan(s.f[outside]))
        m_nearMisses.emplace_back(std::min(edge, s.x[inside]), std::max(edge, s.x[inside]));
}

// A dip of |residual| between two samples of one sign: its bottom, found by minimising the
// residual turned towards zero, either crosses zero (then a root lies on each side of it) or
// touches it (a root that does not cross) or stays away.
void RootSearch::searchDip(double a, double b, double fa, double fb)
{
    const double sign = fa < 0 ? -1.0 : 1.0;
    const auto turned = [&](double x) { return sizeOrInfinity(sign * sample(x)); };
    const auto [x, gx] = minimise<double>(turned, a, b, std::numeric_limits<double>::digits / 2);
    const Bounded bottom = precise(x);
    if (std::isfinite(gx) && sign * bottom.value < -bottom.error) {
        // The bottom is truly on the other side of zero, beyond rounding.
        if (const auto left = preciseCrossing(a, x))
            addRoot(*left);
        if (const auto right = preciseCrossing(x, b))
            addRoot(*right);
        return;
    }
    if (gx <= TouchTolerance * std::max(std::abs(fa), std::abs(fb)))
        if (const auto root = touchBottom(a, b, x, gx)) {
            addRoot(*root);
            return;
        }
    // A dip no deeper than rounding (a flat residual's last digits) is no place for roots.
    const double side = std::min(std::abs(fa), std::abs(fb));
    if (std::isfinite(gx) && side - gx > DipDepth * side)
        m_nearMisses.emplace_back(a, b);
}

// A jump between two samples of one sign, found by halving: on the side of `a` the residual
// keeps its course from a (rising, or falling), on the side of `b` it is back beyond fa. Where
// the residual changes sign between a sample and its side of the jump, a root lies between
// (tan x = 1000 just before the pole at 3π/2); a pole itself is never taken for one.
void RootSearch::searchJump(double a, double b, double fa, double fb, bool rising)
{
    double lo = a, hi = b, flo = fa, fhi = fb;
    for (int k = 0; k < EdgeSteps; ++k) {
        const double middle = lo + (hi - lo) / 2;
        if (middle <= lo || middle >= hi)
            break;
        const double f = sample(middle);
        if (!std::isfinite(f))
            return; // a gap in the domain: its edges are searched as edges
        if (rising ? f >= fa : f <= fa) {
            lo = middle;
            flo = f;
        } else {
            hi = middle;
            fhi = f;
        }
    }
    if (std::signbit(flo) != std::signbit(fa))
        if (const auto x = refineCrossing(a, lo, fa, flo))
            addRoot(*x);
    if (std::signbit(fhi) != std::signbit(fb))
        if (const auto x = refineCrossing(hi, b, fhi, fb))
            addRoot(*x);
}

// Beside a root, towards a sample `end` where the residual is `fEnd`: two more roots closer
// than the grid's step make the residual turn back across zero in between, as the dip of a pair
// does.
void RootSearch::searchBeside(double root, double end, double fEnd)
{
    if (!m_limits.besideRoots || root == end || !std::isfinite(fEnd) || fEnd == 0)
        return;
    const double sign = fEnd < 0 ? -1.0 : 1.0;
    const auto turned = [&](double x) { return sizeOrInfinity(sign * sample(x)); };
    const auto [x, gx] = minimise<double>(turned, std::min(root, end), std::max(root, end),
                                          std::numeric_limits<double>::digits / 2);
    const Bounded bottom = precise(x);
    if (!std::isfinite(gx) || !(sign * bottom.value < -bottom.error))
        return;
    if (const auto far = preciseCrossing(std::min(x, end), std::max(x, end)))
        addRoot(*far);
    if (const auto near = crossingBesideRoot(x, root))
        addRoot(*near);
}

// The crossing between `from` and a root already found at `root`: the residual just beside the
// root, on from's side, has the sign opposite to from's when a crossing lies between.
std::optional<double> RootSearch::crossingBesideRoot(double from, double root)
{
    const bool fromSign = std::signbit(precise(from).value);
    for (int k = 44; k >= 2; k -= 4) {
        const double p = root + std::ldexp(from - root, -k);
        if (p == root)
            continue;
        const long double fp = precise(p).value;
        if (!std::isfinite(fp))
            return std::nullopt;
        if (fp != 0 && std::signbit(fp) != fromSign)
            return preciseCrossing(std::min(from, p), std::max(from, p));
    }
    return std::nullopt;
}

// Where a dip's bottom touches zero. A bottom of exact zeros that holds zero is the root zero
// (x² = 0, cos x = 1). Else the bottom is found again in extended precision; where the residual
// there is zero within its rounding error, that stretch is rounding around the root and its
// middle is the root, to about the last digit for a dip that is even about its root (cos x = 1
// near 2π, x² − 6x + 9 = 0).
std::optional<double> RootSearch::touchBottom(double a, double b, double x, double fx)
{
    if (fx == 0 && stretchPoint(zeroEdge(x, a), zeroEdge(x, b)) == 0)
        return 0.0;
    const auto size = [this](double t) {
        const Bounded v = precise(t);
        return std::isfinite(v.value) ? std::abs(v.value) : std::numeric_limits<long double>::max();
    };
    const auto [t, ft] =
        minimise<long double>(size, a, b, std::numeric_limits<long double>::digits / 2);
    const Bounded bottom = precise(t);
    if (std::abs(bottom.value) <= bottom.error)
        return stretchPoint(roundingEdge(t, a), roundingEdge(t, b));
    if (a <= 0 && b >= 0) {
        // Minimisation finds a bottom to a share of the bracket: near zero, zero itself is it
        // when the residual vanishes there (sin x² = 0).
        const Bounded zero = precise(0);
        if (std::abs(zero.value) <= zero.error)
            return 0.0;
    }
    return ft <= std::abs(precise(x).value) ? t : x;
}

std::optional<double> RootSearch::refineCrossing(double a, double b, double fa, double fb)
{
    narrow(a, b, fa, fb);
    try {
        const auto [lo, hi] = bracketRoot([this](double x) { return sample(x); }, a, b, fa, fb);
        const double x = lo + (hi - lo) / 2;
        const double fx = sample(x);
        if (!std::isfinite(x) || !std::isfinite(fx) ||
            std::abs(fx) > CrossingTolerance * std::max(std::abs(fa), std::abs(fb)))
            return std::nullopt; // a pole
        // In extended precision the residual must change sign across the bracket, or be zero
        // within its rounding; where rounding moved the crossing, it is found again there.
        const Bounded at = precise(x), below = precise(lo), above = precise(hi);
        if (std::abs(at.value) <= at.error || below.value == 0 || above.value == 0 ||
            std::signbit(below.value) != std::signbit(above.value))
            return x;
        if (const auto again = preciseCrossing(a, b))
            return again;
        // A sample that fell within rounding of the root: in extended precision the crossing
        // lies just beyond that end, where the samples in double show no change of sign. It is
        // the root when the residual there is as small beside the ends as at a crossing.
        if (std::isfinite(at.value) &&
            std::abs(at.value) <= CrossingTolerance * std::max(std::abs(fa), std::abs(fb)))
            return x;
        return std::nullopt;
    } catch (const Stopped &) {
        throw;
    } catch (const std::exception &) {
        // A residual that is not real somewhere inside the bracket: no root found there.
    }
    return std::nullopt;
}

// A bracket across decades (10^100 to 10^154) is first halved in the logarithm down to a factor
// of four: TOMS 748's steps work on the residual's values, which there can be near overflow.
void RootSearch::narrow(double &a, double &b, double &fa, double &fb)
{
    for (int i = 0; i < EdgeSteps; ++i) {
        const double middle = between(a, b);
        if (middle == a + (b - a) / 2 || middle == a || middle == b)
            return;
        const double f = sample(middle);
        if (!std::isfinite(f))
            return;
        if (f == 0) {
            a = b = middle;
            fa = fb = 0;
            return;
        }
        if (std::signbit(f) == std::signbit(fa)) {
            a = middle;
            fa = f;
        } else {
            b = middle;
            fb = f;
        }
    }
}

// A crossing found with the residual in extended precision, where the double one cannot tell
// its sign from rounding; nothing when it does not change sign between a and b.
std::optional<double> RootSearch::preciseCrossing(double a, double b)
{
    const auto f = [this](double x) { return static_cast<double>(precise(x).value); };
    double fa = f(a), fb = f(b);
    // An end that is a root itself (found before): the crossing sought lies inside.
    if (fa == 0)
        fa = f(a = std::nextafter(a, b));
    if (fb == 0)
        fb = f(b = std::nextafter(b, a));
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    if (!std::isfinite(fa) || !std::isfinite(fb) || std::signbit(fa) == std::signbit(fb))
        return std::nullopt;
    try {
        const auto [lo, hi] = bracketRoot(f, a, b, fa, fb);
        const double x = lo + (hi - lo) / 2;
        const Bounded fx = precise(x);
        // Not a pole: the residual is small there beside the ends, or zero within its error.
        if (std::isfinite(fx.value) &&
            (std::abs(fx.value) <= fx.error ||
             std::abs(fx.value) <= CrossingTolerance * std::max(std::abs(fa), std::abs(fb))))
            return x;
    } catch (const Stopped &) {
        throw;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

std::pair<double, double> RootSearch::domainEdge(double inside, double outside)
{
    double fin = sample(inside);
    for (int i = 0; i < EdgeSteps && inside != outside; ++i) {
        const double middle = between(inside, outside);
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

double RootSearch::roundingEdge(double zero, double other)
{
    for (int i = 0; i < EdgeSteps; ++i) {
        const double middle = between(zero, other);
        if (middle == zero || middle == other)
            break;
        const Bounded v = precise(middle);
        if (std::abs(v.value) <= v.error)
            zero = middle;
        else
            other = middle;
    }
    return zero;
}

double RootSearch::zeroEdge(double zero, double other)
{
    for (int i = 0; i < EdgeSteps; ++i) {
        const double middle = between(zero, other);
        if (middle == zero || middle == other)
            break;
        if (sample(middle) == 0)
            zero = middle;
        else
            other = middle;
    }
    return zero;
}

void RootSearch::addRoot(double x)
{
    if (!std::isfinite(x))
        return;
    x = x == 0 ? 0.0 : x; // never "-0"
    if (std::any_of(m_roots.cbegin(), m_roots.cend(), [x](double r) { return sameRoot(r, x); }))
        return;
    if (m_confirm && !m_confirm(x))
        return;
    m_roots.push_back(x);
}

// How far a root lies from where the list starts: from the guess (or zero), or, where roots crowd
// in towards zero without end, from the far end (1/|x|).
double RootSearch::distance(double x) const
{
    if (m_fromFar)
        return x == 0 ? std::numeric_limits<double>::infinity() : 1 / std::abs(x);
    return std::abs(x - m_centre);
}

// Whether the residual changes sign again and again down to the grid's smallest numbers, as
// sin(c/h) does: its roots crowd in towards zero and none is nearest to it.
bool RootSearch::accumulatesAtZero(const Samples &s)
{
    int changes = 0;
    bool deepest = false;
    for (std::size_t i = 0; i + 1 < s.x.size(); ++i) {
        if (std::max(std::abs(s.x[i]), std::abs(s.x[i + 1])) > CrowdedBelow || !s.finite(i) ||
            !s.finite(i + 1) || std::signbit(s.f[i]) == std::signbit(s.f[i + 1]))
            continue;
        ++changes;
        deepest = deepest || std::min(std::abs(s.x[i]), std::abs(s.x[i + 1])) < DeepestDecade;
    }
    return deepest && changes >= CrowdedChanges;
}

// Points evenly spaced in 1/x from the farthest root found to the listed radius, of both signs:
// roots that crowd in towards zero like those of sin(c/x) are evenly spaced there.
std::vector<double> RootSearch::reciprocalGrid(double radius, double farthest,
                                               const SearchHint &hint) const
{
    const double near = 1 / (farthest * 1.25), far = radius * 1.25;
    const std::size_t n = EvenPointsPerRoot * MaxRoots / 2;
    const double low = hint.low.value_or(-std::numeric_limits<double>::infinity());
    const double high = hint.high.value_or(std::numeric_limits<double>::infinity());
    std::vector<double> points;
    for (std::size_t i = 0; i <= n; ++i) {
        const double x =
            1 / (near + (far - near) * static_cast<double>(i) / static_cast<double>(n));
        for (double p : {x, -x})
            if (p >= low && p <= high)
                points.push_back(p);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Once more roots are known than are listed, the stretch around the centre that holds the
// listed ones is searched again with evenly spaced points, closer than the roots lie: a periodic
// residual sampled on the wide grid far from zero skips roots between its points.
void RootSearch::searchAround(const SearchHint &hint)
{
    const auto listed = [this] {
        std::vector<double> roots;
        for (bool above : {false, true}) {
            std::vector<double> one = side(above);
            one.resize(std::min(one.size(), MaxRoots + 1));
            roots.insert(roots.end(), one.begin(), one.end());
        }
        return roots;
    };
    for (int pass = 0; pass < EvenPasses; ++pass) {
        const std::vector<double> below = side(false), above = side(true);
        // Dips left unsearched far out may be roots between those found (cos x = 1).
        if (below.size() <= MaxRoots && above.size() <= MaxRoots && !m_unsearched)
            return;
        double radius = 0, farthest = 0;
        for (const std::vector<double> *one : {&below, &above}) {
            if (!one->empty())
                radius = std::max(radius, distance((*one)[std::min(one->size() - 1, MaxRoots)]));
            for (double x : *one)
                farthest = std::max(farthest, std::abs(x));
        }
        if (radius == 0)
            return;
        const std::vector<double> before = listed();
        m_unsearched = false;
        searchSites(
            sampleAll(m_fromFar ? reciprocalGrid(radius, farthest, hint) : evenGrid(radius, hint)),
            MaxDips);
        const std::vector<double> after = listed();
        if (std::equal(before.begin(), before.end(), after.begin(), after.end(),
                       [](double a, double b) { return sameRoot(a, b); }))
            return;
    }
}

void RootSearch::finish(SearchResult &result) const
{
    for (bool above : {true, false}) {
        std::vector<double> one = side(above);
        if (one.size() > MaxRoots) {
            one.resize(MaxRoots);
            result.moreRoots = true;
        }
        result.roots.insert(result.roots.end(), one.begin(), one.end());
    }
    std::stable_sort(result.roots.begin(), result.roots.end(), [this](double a, double b) {
        const double da = distance(a), db = distance(b);
        return da != db ? da < db : a > b;
    });
    result.moreRoots = result.moreRoots || m_more;
    result.roundingStretch = m_roundingStretch;
    result.evaluations = m_evaluations;
    result.nearMisses = m_nearMisses;
}

SearchResult RootSearch::find(const SearchHint &hint)
{
    const auto start = std::chrono::steady_clock::now();
    m_deadline = start + m_limits.maxTime;
    m_evaluations = 0;
    m_roots.clear();
    m_nearMisses.clear();
    m_more = m_roundingStretch = m_anyFinite = m_fromFar = m_unsearched = false;
    m_reached = 0;
    // The roots are listed from the guess, else from zero, else from the range's nearer end.
    m_centre = hint.guess.value_or(0.0);
    if (hint.low && m_centre < *hint.low)
        m_centre = *hint.low;
    if (hint.high && m_centre > *hint.high)
        m_centre = *hint.high;
    SearchResult result;
    try {
        const Samples samples = sampleAll(grid(hint));
        result.everywhere =
            m_anyFinite && std::all_of(samples.f.cbegin(), samples.f.cend(),
                                       [](double f) { return f == 0 || !std::isfinite(f); });
        if (result.everywhere) {
            result.anyFinite = true;
            result.evaluations = m_evaluations;
            return result;
        }
        m_fromFar = m_centre == 0 && !hint.guess && accumulatesAtZero(samples);
        noteFlatBottoms(samples);
        searchSites(samples, MaxDips);
        searchAround(hint);
    } catch (const Stopped &) {
        result.stopped = true;
        result.searchedWithin = m_reached;
    }
    result.anyFinite = m_anyFinite;
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    finish(result);
    return result;
}

} // namespace solve
