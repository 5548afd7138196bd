/*
 * Finds the separate solutions of a system of equations within a box for each unknown, by starting
 * from many points. Each start is taken from a Halton sequence over the boxes, and the first start
 * uses the given guesses. Each start is refined by damped least-squares steps on residuals scaled
 * by the size of their sides, then kept only when an extended-precision check agrees. A solution
 * that is found again is skipped. One that slides when nudged ends the search as a curve,
 * recording the unknowns that moved. One that repeats a full turn away on an unbounded angle marks
 * the result periodic. The start count and the clock bound the work.
 */
#include "solve/system_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace solve {

namespace {

constexpr double FullTurn = 2 * std::numbers::pi;
// The largest number of damped steps taken from one start.
constexpr int MaxIterations = 80;
// A point is a solution when every residual is this small beside the size of its sides.
constexpr double Converged = 1e-14;
// After iterating, a start counts as converged when its worst relative residual is at most 1e-10.
// This is looser than Converged, which only ends the iteration early.
constexpr double Accepted = 1e-10;
constexpr long double PreciseAccepted = 1e-9L;
// As for one equation: the residual at a solution beside the residual this far off.
constexpr double CheckOffset = 1e-4;
// The precise residual at a solution must be below a millionth of the largest one found at the
// offsets around it.
constexpr long double CheckRatio = 1e-6L;
// Two solutions are the same when every unknown agrees within 1e-7 relative or 1e-12 absolute.
constexpr double SameSolution = 1e-7;
// Nudge is the relative step slidingAt gives an unknown. Slid is the relative move beyond which an
// unknown counts as having slid.
constexpr double Nudge = 1e-3;
constexpr double Slid = 1e-5;
// Unknown p takes primes 2p and 2p + 1 as its two Halton bases. Past twelve unknowns the bases
// wrap around and repeat.
constexpr std::array<int, 24> Primes{2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,
                                     41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89};

// Writes the digits of `index` in `base` mirrored behind the point, giving a value in [0, 1).
// Example: 6 in base 2 is 110, which becomes 0.011 in binary, so 0.375. An index of 0 gives 0.
double halton(int index, int base)
{
    double f = 1, r = 0;
    for (int i = index; i > 0; i /= base) {
        f /= base;
        r += f * (i % base);
    }
    return r;
}

// Geometric interpolation between two positive ends: u = 0 gives `low`, and u = 0.5 gives their
// geometric mean.
double logBetween(double low, double high, double u)
{
    return std::exp(std::log(low) + u * (std::log(high) - std::log(low)));
}

// A start for one unknown from two numbers in [0, 1): u spreads it, v picks a sign where the box
// leaves it open. Decades are spread evenly where the box spans many.
double startIn(const UnknownBox &box, double u, double v)
{
    // An angle with no ends gets a start anywhere in a full turn around its guess. For a
    // non-negative box, `low` is raised to at least high·1e-9 so a bound of zero can take a
    // logarithm, and the spread is logarithmic across two decades or more. Example: 0 to 1000 with
    // u = 0.5 gives about 0.032. Negative boxes are mirrored, and boxes that straddle zero are
    // spread linearly.
    const bool lowSet = std::isfinite(box.low), highSet = std::isfinite(box.high);
    if (box.angle && !lowSet && !highSet) {
        const double centre = std::isfinite(box.guess) ? box.guess : 0.0;
        return centre - std::numbers::pi + u * FullTurn;
    }
    if (lowSet && highSet) {
        if (box.low >= 0 && box.high > 0) {
            const double low = std::max(box.low, box.high * 1e-9);
            return box.high >= 100 * low ? logBetween(low, box.high, u)
                                         : box.low + u * (box.high - box.low);
        }
        if (box.high <= 0 && box.low < 0) {
            const double high = std::min(box.high, box.low * 1e-9);
            return box.low <= 100 * high ? -logBetween(-high, -box.low, u)
                                         : box.low + u * (box.high - box.low);
        }
        return box.low + u * (box.high - box.low);
    }
    // Open on one side or both: twelve decades either way of one, or of the end given.
    const double magnitude = logBetween(1e-6, 1e8, u);
    if (lowSet)
        return box.low + std::max(std::abs(box.low), 1.0) * magnitude;
    if (highSet)
        return box.high - std::max(std::abs(box.high), 1.0) * magnitude;
    return v < 0.5 ? magnitude : -magnitude;
}

// An infinite end leaves `x` unchanged on that side, so an angle with no range passes through as
// it is.
double clamped(const UnknownBox &box, double x) { return std::clamp(x, box.low, box.high); }

// Solves a small dense system in place by Gaussian elimination with partial pivoting.
bool solveLinear(std::vector<double> a, std::vector<double> &b, std::size_t n)
{
    // `a` is a row-major n×n copy, eliminated in place; `b` comes back as the solution. A zero or
    // NaN pivot fails the test and returns false. So does any non-finite entry after back
    // substitution.
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(a[r * n + c]) > std::abs(a[pivot * n + c]))
                pivot = r;
        if (!(std::abs(a[pivot * n + c]) > 0))
            return false;
        if (pivot != c) {
            for (std::size_t k = 0; k < n; ++k)
                std::swap(a[c * n + k], a[pivot * n + k]);
            std::swap(b[c], b[pivot]);
        }
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r * n + c] / a[c * n + c];
            for (std::size_t k = c; k < n; ++k)
                a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    }
    for (std::size_t c = n; c-- > 0;) {
        double s = b[c];
        for (std::size_t k = c + 1; k < n; ++k)
            s -= a[c * n + k] * b[k];
        b[c] = s / a[c * n + c];
    }
    return std::all_of(b.begin(), b.end(), [](double d) { return std::isfinite(d); });
}

// Holds one system across every start. The boxes and functions are references that must outlive
// it. `m_sides` is a buffer the function refills on each call. `m_evaluations` counts every
// residual call, including failed ones.
class Search
{
public:
    Search(int equations, const std::vector<UnknownBox> &boxes, const SystemFunction &function,
           const PreciseResidual &precise)
        : m_m(static_cast<std::size_t>(equations)), m_n(boxes.size()), m_boxes(boxes),
          m_function(function), m_precise(precise)
    {
    }

    bool iterate(std::vector<double> &x);
    bool check(std::vector<double> &x);
    bool periodicAt(const std::vector<double> &x);
    std::vector<int> slidingAt(const std::vector<double> &x);
    long evaluations() const { return m_evaluations; }

private:
    // Residuals and the sides' sizes; false where a side has no real value.
    bool residuals(std::span<const double> x, std::vector<double> &r, std::vector<double> &size);
    double merit(const std::vector<double> &r, const std::vector<double> &weight) const;
    double worst(const std::vector<double> &r, const std::vector<double> &size) const;
    bool jacobian(std::vector<double> &x, const std::vector<double> &r,
                  const std::vector<double> &weight, std::vector<double> &j);
    bool step(std::vector<double> &x, std::vector<double> &r, std::vector<double> &size,
              double &lambda);
    bool fitsBox(std::vector<double> &x) const;

    std::size_t m_m, m_n;
    const std::vector<UnknownBox> &m_boxes;
    const SystemFunction &m_function;
    const PreciseResidual &m_precise;
    SideValues m_sides;
    long m_evaluations = 0;
};

bool Search::residuals(std::span<const double> x, std::vector<double> &r, std::vector<double> &size)
{
    ++m_evaluations;
    // The residual is left minus right, and the size is |left| + |right|. A failed call or any
    // non-finite entry fails the whole point.
    if (!m_function(x, m_sides))
        return false;
    r.resize(m_m);
    size.resize(m_m);
    for (std::size_t i = 0; i < m_m; ++i) {
        r[i] = m_sides.left[i] - m_sides.right[i];
        size[i] = std::abs(m_sides.left[i]) + std::abs(m_sides.right[i]);
        if (!std::isfinite(r[i]) || !std::isfinite(size[i]))
            return false;
    }
    return true;
}

double Search::merit(const std::vector<double> &r, const std::vector<double> &weight) const
{
    double sum = 0;
    // Each residual is weighted by 1/size, so every equation is measured against its own sides
    // rather than its units.
    for (std::size_t i = 0; i < m_m; ++i)
        sum += (r[i] * weight[i]) * (r[i] * weight[i]);
    return sum;
}

double Search::worst(const std::vector<double> &r, const std::vector<double> &size) const
{
    double w = 0;
    // Exact zeros are skipped, so a zero residual with zero size gives no 0/0. Example: left 100,
    // right 99.9 gives 0.1 / 199.9 = 5e-4.
    for (std::size_t i = 0; i < m_m; ++i)
        if (r[i] != 0)
            w = std::max(w, std::abs(r[i]) / size[i]);
    return w;
}

// The residuals' derivatives by forward differences, each row weighted by its sides' size.
bool Search::jacobian(std::vector<double> &x, const std::vector<double> &r,
                      const std::vector<double> &weight, std::vector<double> &j)
{
    std::vector<double> rh, sizeh;
    j.assign(m_m * m_n, 0.0);
    for (std::size_t c = 0; c < m_n; ++c) {
        const double keep = x[c];
        // The step is relative, with a floor for an unknown at zero. It is reversed when it would
        // pass the upper end. It is then recomputed from the stored sum, so the difference
        // quotient uses the step actually taken. Each unknown is restored before the next column.
        double h = 1.5e-8 * std::max(std::abs(keep), 1e-200);
        if (keep + h > m_boxes[c].high)
            h = -h;
        x[c] = keep + h;
        h = x[c] - keep;
        const bool ok = residuals(x, rh, sizeh);
        x[c] = keep;
        if (!ok || h == 0)
            return false;
        for (std::size_t i = 0; i < m_m; ++i)
            j[i * m_n + c] = weight[i] * (rh[i] - r[i]) / h;
    }
    return true;
}

// One damped step (Levenberg–Marquardt with Marquardt's scaling); false when none helps.
bool Search::step(std::vector<double> &x, std::vector<double> &r, std::vector<double> &size,
                  double &lambda)
{
    // The weights stay fixed for the whole step, so the merit before and after a trial are
    // comparable. Below, `a` is JᵀJ and `g` is −Jᵀ(weight·r).
    std::vector<double> weight(m_m);
    for (std::size_t i = 0; i < m_m; ++i)
        weight[i] = size[i] > 0 ? 1 / size[i] : 1;
    std::vector<double> j;
    if (!jacobian(x, r, weight, j))
        return false;
    std::vector<double> a(m_n * m_n, 0.0), g(m_n, 0.0);
    for (std::size_t p = 0; p < m_n; ++p) {
        for (std::size_t q = 0; q < m_n; ++q)
            for (std::size_t i = 0; i < m_m; ++i)
                a[p * m_n + q] += j[i * m_n + p] * j[i * m_n + q];
        for (std::size_t i = 0; i < m_m; ++i)
            g[p] -= j[i * m_n + p] * weight[i] * r[i];
    }
    const double before = merit(r, weight);
    std::vector<double> trial(m_n), rt, sizet;
    // Each failed trial multiplies λ by 8, with at most twelve trials. A success divides λ by 5,
    // down to a floor of 1e-12, so the next step starts less damped.
    for (int attempt = 0; attempt < 12; ++attempt, lambda *= 8) {
        std::vector<double> damped = a, delta = g;
        for (std::size_t p = 0; p < m_n; ++p)
            damped[p * m_n + p] += lambda * std::max(a[p * m_n + p], 1e-300);
        if (!solveLinear(std::move(damped), delta, m_n))
            continue;
        for (std::size_t p = 0; p < m_n; ++p)
            trial[p] =
                m_boxes[p].angle || !std::isinf(m_boxes[p].low) || !std::isinf(m_boxes[p].high)
                    ? clamped(m_boxes[p], x[p] + delta[p])
                    : x[p] + delta[p];
        // A trial that clamping or rounding leaves at `x` cannot make progress, so the step gives
        // up.
        if (trial == x)
            return false;
        if (residuals(trial, rt, sizet) && merit(rt, weight) < before) {
            x = trial;
            r = rt;
            size = sizet;
            lambda = std::max(lambda / 5, 1e-12);
            return true;
        }
    }
    return false;
}

bool Search::iterate(std::vector<double> &x)
{
    std::vector<double> r, size;
    if (!residuals(x, r, size))
        return false;
    // λ restarts at 1e-3 for each start. Success is judged by Accepted, so a run that stalls just
    // short of Converged still counts.
    double lambda = 1e-3;
    for (int i = 0; i < MaxIterations && worst(r, size) > Converged; ++i)
        if (!step(x, r, size, lambda))
            break;
    return worst(r, size) <= Accepted;
}

// An angle left without a range is brought within half a turn of its guess.
bool Search::fitsBox(std::vector<double> &x) const
{
    // `x` is changed in place, so the caller keeps the wrapped angle. Example: guess 0 and x = 7
    // gives 7 − 2π ≈ 0.717. Any other unknown must lie within its ends.
    for (std::size_t p = 0; p < m_n; ++p) {
        const UnknownBox &b = m_boxes[p];
        if (b.angle && std::isinf(b.low) && std::isinf(b.high)) {
            const double centre = std::isfinite(b.guess) ? b.guess : 0.0;
            x[p] -= FullTurn * std::round((x[p] - centre) / FullTurn);
        } else if (x[p] < b.low || x[p] > b.high) {
            return false;
        }
    }
    return true;
}

// Kept when every residual, in extended precision, vanishes beside its sides and beside the
// residual a little way off (where rounding makes both sides equal over a stretch, it does not).
bool Search::check(std::vector<double> &x)
{
    std::vector<double> r, size;
    if (!fitsBox(x) || !residuals(x, r, size) || worst(r, size) > Accepted)
        return false;
    for (std::size_t i = 0; i < m_m; ++i) {
        const int e = static_cast<int>(i);
        // An exact zero passes at once. Otherwise each unknown is moved by ±1e-4 relative, one at
        // a time, and the precise residual must stay below a millionth of the largest value met
        // there. Example: 1e-20 against 1e-12 passes.
        const long double at = std::abs(m_precise(x, e));
        if (at == 0)
            continue;
        if (at > PreciseAccepted * static_cast<long double>(size[i]))
            return false;
        long double around = 0;
        std::vector<double> y = x;
        for (std::size_t p = 0; p < m_n; ++p) {
            for (double sign : {-1.0, 1.0}) {
                y[p] = x[p] + sign * CheckOffset * std::abs(x[p]);
                around = std::max(around, std::abs(m_precise(y, e)));
            }
            y[p] = x[p];
        }
        if (at > CheckRatio * around)
            return false;
    }
    return true;
}

bool Search::periodicAt(const std::vector<double> &x)
{
    std::vector<double> y = x, r, size;
    for (std::size_t p = 0; p < m_n; ++p) {
        // Only angles with no range are tried, one at a time, each a full turn away. A residual
        // that stays within 1e-9 there marks the system periodic.
        if (!m_boxes[p].angle || !std::isinf(m_boxes[p].low) || !std::isinf(m_boxes[p].high))
            continue;
        y[p] = x[p] + FullTurn;
        if (residuals(y, r, size) && worst(r, size) <= 1e-9)
            return true;
        y[p] = x[p];
    }
    return false;
}

// Nudged by a thousandth, an isolated solution draws the iteration back; on a curve of
// solutions it ends a thousandth away.
std::vector<int> Search::slidingAt(const std::vector<double> &x)
{
    // Each unknown is nudged in turn, relative but by at least 1e-6, and then iterated. The first
    // nudge that moves any unknown by more than 1e-5 relative (1e-8 at least) returns those
    // indices. A nudge that clamping undoes, or after which iteration fails, is skipped.
    for (std::size_t p = 0; p < m_n; ++p) {
        std::vector<double> y = x;
        y[p] = clamped(m_boxes[p], x[p] + Nudge * std::max(std::abs(x[p]), 1e-3));
        if (y[p] == x[p] || !iterate(y))
            continue;
        std::vector<int> moved;
        for (std::size_t q = 0; q < m_n; ++q)
            if (std::abs(y[q] - x[q]) > Slid * std::max(std::abs(x[q]), 1e-3))
                moved.push_back(static_cast<int>(q));
        if (!moved.empty())
            return moved;
    }
    return {};
}

bool sameSolution(const std::vector<double> &a, const std::vector<double> &b)
{
    // Unknowns differ only when both the relative and the absolute tolerance are exceeded. So
    // 1e-13 and 0 count as the same.
    for (std::size_t p = 0; p < a.size(); ++p)
        if (std::abs(a[p] - b[p]) > SameSolution * std::max(std::abs(a[p]), std::abs(b[p])) &&
            std::abs(a[p] - b[p]) > 1e-12)
            return false;
    return true;
}

std::vector<double> startAt(const std::vector<UnknownBox> &boxes, int index)
{
    std::vector<double> x(boxes.size());
    for (std::size_t p = 0; p < boxes.size(); ++p) {
        // Example: unknown 0 at start 1 uses halton(1, 2) = 0.5 and halton(1, 3) = 1/3. Starts
        // begin at 1 because index 0 would give all zeros.
        const double u = halton(index, Primes[(2 * p) % Primes.size()]);
        const double v = halton(index, Primes[(2 * p + 1) % Primes.size()]);
        x[p] = startIn(boxes[p], u, v);
        // The first start is the guesses, where given.
        if (index == 1 && std::isfinite(boxes[p].guess))
            x[p] = clamped(boxes[p], boxes[p].guess);
    }
    return x;
}

} // namespace

SystemResult searchSystem(int equations, const std::vector<UnknownBox> &boxes,
                          const SystemFunction &function, const PreciseResidual &precise,
                          const SystemLimits &limits)
{
    SystemResult result;
    // With no unknown or no equation, the result is empty and not stopped.
    if (boxes.empty() || equations <= 0)
        return result;
    Search search(equations, boxes, function, precise);
    const auto deadline = std::chrono::steady_clock::now() + limits.maxTime;
    for (int start = 1; start <= limits.maxStarts; ++start) {
        // The clock is read only between starts, so one start can run past the deadline.
        if (std::chrono::steady_clock::now() > deadline) {
            result.stopped = true;
            break;
        }
        std::vector<double> x = startAt(boxes, start);
        if (!search.iterate(x) || !search.check(x))
            continue;
        for (double &value : x)
            if (value == 0)
                value = 0; // no negative zero
        // Periodicity, once seen, stays set. It is tested even for solutions found again.
        result.periodic = result.periodic || search.periodicAt(x);
        if (std::any_of(result.solutions.begin(), result.solutions.end(),
                        [&](const std::vector<double> &s) { return sameSolution(s, x); }))
            continue;
        // A sliding solution ends the whole search and is not added. Solutions found before it are
        // kept.
        result.loose = search.slidingAt(x);
        if (!result.loose.empty())
            break;
        result.solutions.push_back(std::move(x));
    }
    // This counts every residual call, including those for Jacobians, nudges and periodicity
    // tests. Calls to the precise residual are not counted.
    result.evaluations = search.evaluations();
    return result;
}

} // namespace solve
