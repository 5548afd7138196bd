#include "solve/sweep.h"

#include "solve/row_value.h"
#include "solve/solve_error.h"

#include <boost/math/tools/minima.hpp>

#include <algorithm>
#include <cmath>

namespace solve {

namespace {

// A followed branch looks for its next root this many times as far from the predicted value as
// the curve moved in the last step, then once more this many times wider still.
constexpr double FollowReach = 2;
constexpr double WiderReach = 16;
// At least this far beside the value, where the curve hardly moved.
constexpr double RelativeReach = 1e-3;
// A root of a full search is one a branch followed when they agree this closely.
constexpr double SameRoot = 1e-7;
// A root moved by a period is checked this close on either side (relative).
constexpr double TranslateCheck = 1e-11;
// A followed root is looked for in a narrow range around where the curve is heading: a few
// samples across it find it, and the full searches at the windows' ends find what they miss (a
// branch that begins or ends, two roots closer together than the samples).
constexpr SearchLimits FollowLimits{20'000, std::chrono::milliseconds(20), 8, false};
constexpr SearchLimits FullLimits{200'000, std::chrono::milliseconds(100)};
constexpr int PeriodicPointsPerBranch = 48;

bool same(double a, double b)
{
    return std::abs(a - b) <= SameRoot * std::max(std::abs(a), std::abs(b)) ||
           std::abs(a - b) < 1e-300;
}

std::vector<double> spacedPoints(double from, double to, int count, bool logarithmic)
{
    std::vector<double> xs(static_cast<std::size_t>(count));
    const double last = count - 1;
    for (int i = 0; i < count; ++i) {
        const double t = i / last;
        xs[static_cast<std::size_t>(i)] =
            logarithmic ? from * std::pow(to / from, t) : from + (to - from) * t;
    }
    xs.back() = to;
    return xs;
}

} // namespace

double SweepResult::value(int column, int point) const
{
    return branches[static_cast<std::size_t>(column)][static_cast<std::size_t>(point)];
}

bool SweepResult::hasValue(int column, int point) const
{
    return !std::isnan(value(column, point));
}

Sweeper::Sweeper(const Solver &solver, SweepRequest request)
    : m_solver(solver), m_request(std::move(request))
{
    const SweepRequest &r = m_request;
    const QStringList &names = solver.equation().variables();
    if (!names.contains(r.across))
        throw SolveError(QStringLiteral("the equation has no variable %1").arg(r.across));
    if (r.across == r.unknown)
        throw SolveError(
            QStringLiteral("%1 is the one solved for: sweep another variable").arg(r.across));
    if (r.count < MinCount || r.count > MaxCount)
        throw SolveError(QStringLiteral("a sweep takes %1 to %2 points, not %3")
                             .arg(MinCount)
                             .arg(MaxCount)
                             .arg(r.count));
    if (!std::isfinite(r.from.si) || !std::isfinite(r.to.si))
        throw SolveError(QStringLiteral("the ends of the sweep must be numbers"));
    if (r.logarithmic && !(r.from.si * r.to.si > 0))
        throw SolveError(QStringLiteral("a logarithmic sweep of %1 needs both ends of one sign, "
                                        "neither of them zero")
                             .arg(r.across));
    m_result.across = r.across;
    m_result.unknown = r.unknown;
    m_result.acrossUnit = r.from.unit;
    m_result.xs = spacedPoints(r.from.si, r.to.si, r.count, r.logarithmic);
    m_full.resize(m_result.xs.size());
    m_fullMore.resize(m_result.xs.size());
    m_fullNear.resize(m_result.xs.size());
}

QHash<QString, Quantity> Sweeper::knownAt(int point) const
{
    return knownAt(m_result.xs[static_cast<std::size_t>(point)]);
}

QHash<QString, Quantity> Sweeper::knownAt(double x) const
{
    QHash<QString, Quantity> known = m_request.known;
    known.insert(m_request.across, Quantity{x, m_request.from.unit});
    return known;
}

// Where and how a full search looks. Once the equation showed itself periodic, it is bounded to the
// stretch its branches span at `anchor` (the last point worked out), a quarter of their least
// distance apart beyond each end: the roots beyond are no branch of the plot, and a periodic
// equation sampled from 10^-40 to 10^300 costs as much as hundreds of points followed.
std::pair<SearchHint, SearchLimits> Sweeper::fullSearch(int anchor) const
{
    SearchHint hint = m_request.range;
    if (!m_periodic || anchor < 0)
        return {hint, FullLimits};
    std::vector<double> running;
    for (const auto &values : m_result.branches)
        if (!std::isnan(values[static_cast<std::size_t>(anchor)]))
            running.push_back(values[static_cast<std::size_t>(anchor)]);
    if (running.size() < 2)
        return {hint, FullLimits};
    std::sort(running.begin(), running.end());
    double gap = HUGE_VAL;
    for (std::size_t k = 1; k < running.size(); ++k)
        gap = std::min(gap, running[k] - running[k - 1]);
    const double low = running.front() - gap / 4, high = running.back() + gap / 4;
    hint.low = std::max(low, hint.low.value_or(-HUGE_VAL));
    hint.high = std::min(high, hint.high.value_or(HUGE_VAL));
    // As many points to each branch as a search around its centre takes to each root listed: a
    // root and the pole beside it (tan near 90°) fall between fewer.
    SearchLimits limits = FullLimits;
    limits.rangePoints =
        std::max(limits.rangePoints, static_cast<int>(running.size()) * PeriodicPointsPerBranch);
    return {hint, limits};
}

// Every root at a point; none where there is no solution (the first reason is kept, for a sweep
// without any solution).
std::vector<double> Sweeper::searchAll(int point, int anchor)
{
    if (!m_solver.equation().hasEquals())
        return evaluateAt(point);
    std::vector<double> roots;
    auto &nearMisses = m_fullNear[static_cast<std::size_t>(point)];
    nearMisses.clear();
    try {
        const auto [hint, limits] = fullSearch(anchor);
        const Solution s =
            m_solver.solveFor(m_request.unknown, knownAt(point), hint, limits, &nearMisses);
        m_periodic = m_periodic || s.moreValues;
        for (const Quantity &q : s.values)
            roots.push_back(q.si);
        m_fullMore[static_cast<std::size_t>(point)] = s.moreValues ? 1 : 0;
        if (m_result.unknownUnit.text.isEmpty() && !s.values.isEmpty())
            m_result.unknownUnit = s.values.front().unit;
        m_result.stopped = m_result.stopped || s.searchStopped;
    } catch (const SolveError &e) {
        if (m_result.error.isEmpty())
            m_result.error = e.message();
    }
    std::sort(roots.begin(), roots.end());
    return roots;
}

std::vector<double> Sweeper::evaluateAt(int point)
{
    std::vector<double> values;
    try {
        const Solution s = m_solver.evaluate(knownAt(point));
        for (const Quantity &q : s.values)
            values.push_back(q.si);
        if (!s.values.isEmpty())
            m_result.unknownUnit = s.values.front().unit;
    } catch (const SolveError &e) {
        if (m_result.error.isEmpty())
            m_result.error = e.message();
    }
    return values;
}

// The root of a column's branch at `point`, looked for where the branch was heading; NaN when
// the branch does not reach it.
double Sweeper::follow(int column, int point)
{
    const auto &values = m_result.branches[static_cast<std::size_t>(column)];
    const auto &joined = m_result.joined[static_cast<std::size_t>(column)];
    const auto p = static_cast<std::size_t>(point);
    const double last = values[p - 1];
    const bool slope = p >= 2 && joined[p - 1] && !std::isnan(values[p - 2]);
    const double step = slope ? last - values[p - 2] : 0;
    const double predicted = last + step;
    const double reach = std::max(FollowReach * std::abs(step), RelativeReach * std::abs(last));
    if (!m_solver.equation().hasEquals()) {
        const std::vector<double> all = evaluateAt(point);
        return column < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(column)]
                                                     : SweepResult::None;
    }
    if (!slope || reach == 0) {
        // A branch's second point: the root nearest its first, no farther than halfway to the
        // roots beside it there (its first point was searched in full), else wherever it is.
        if (const auto near = besideFirst(point, last))
            return *near;
        SearchHint hint = m_request.range;
        hint.guess = last;
        try {
            const Solution s =
                m_solver.solveFor(m_request.unknown, knownAt(point), hint, FullLimits);
            if (!s.values.isEmpty())
                return s.values.front().si;
        } catch (const SolveError &) {
        }
        return SweepResult::None;
    }
    if (const auto near = rootBetween(point, predicted - reach, predicted + reach, predicted))
        return *near;
    // Farther off, the curve may have turned sharply or jumped across a pole: it ran on only
    // when halfway between the two points it passes between their values.
    const double wider = reach * WiderReach;
    const auto far = rootBetween(point, predicted - wider, predicted + wider, predicted);
    if (far) {
        const double halfway = (m_result.xs[p - 1] + m_result.xs[p]) / 2;
        if (rootBetween(halfway, std::min(last, *far), std::max(last, *far), (last + *far) / 2))
            return *far;
    }
    return SweepResult::None;
}

// Where the full search at the point before listed roots on either side of `last`, the root
// nearest it at `point` between the halfway marks: a periodic equation's full search costs as
// much as hundreds of such.
std::optional<double> Sweeper::besideFirst(int point, double last)
{
    std::optional<double> below, above;
    for (double root : m_full[static_cast<std::size_t>(point - 1)]) {
        if (same(root, last))
            continue;
        if (root < last && (!below || root > *below))
            below = root;
        if (root > last && (!above || root < *above))
            above = root;
    }
    if (!below && !above)
        return std::nullopt;
    const double low = below ? (*below + last) / 2 : last - (*above - last) / 2;
    const double high = above ? (*above + last) / 2 : last + (last - *below) / 2;
    return rootBetween(point, low, high, last);
}

std::optional<double> Sweeper::rootBetween(int point, double low, double high, double guess)
{
    return rootBetween(m_result.xs[static_cast<std::size_t>(point)], low, high, guess);
}

// The root nearest `guess` from `low` to `high` (within the unknown's range) where the swept
// variable is `x`.
std::optional<double> Sweeper::rootBetween(double x, double low, double high, double guess)
{
    SearchHint hint;
    hint.low = std::max(low, m_request.range.low.value_or(-HUGE_VAL));
    hint.high = std::min(high, m_request.range.high.value_or(HUGE_VAL));
    hint.guess = guess;
    if (!(*hint.low < *hint.high))
        return std::nullopt;
    try {
        const Solution s = m_solver.solveFor(m_request.unknown, knownAt(x), hint, FollowLimits);
        if (!s.values.isEmpty())
            return s.values.front().si;
    } catch (const SolveError &) {
    }
    return std::nullopt;
}

int Sweeper::freeColumn(int point)
{
    const auto p = static_cast<std::size_t>(point);
    for (int c = 0; c < m_result.columnCount(); ++c) {
        const auto &values = m_result.branches[static_cast<std::size_t>(c)];
        // A new branch never takes a column whose curve ran up to the point before: it would be
        // drawn joined to it by anyone reading the columns alone.
        if (std::isnan(values[p]) && (p == 0 || std::isnan(values[p - 1])))
            return c;
    }
    if (m_result.columnCount() >= MaxColumns)
        return -1;
    m_result.branches.emplace_back(m_result.xs.size(), SweepResult::None);
    m_result.joined.emplace_back(m_result.xs.size(), false);
    return m_result.columnCount() - 1;
}

// The roots of the full search at a point that no branch reached there. Where the search listed
// only some of the roots (a periodic equation has no end of them, and its wide grid steps over
// some), a root no branch reached is left out while any branch runs: which roots such a list
// holds moves with the values, not with the curves.
std::vector<double> Sweeper::unreached(int point) const
{
    const auto p = static_cast<std::size_t>(point);
    const bool running = std::any_of(m_result.branches.cbegin(), m_result.branches.cend(),
                                     [&](const auto &values) { return !std::isnan(values[p]); });
    std::vector<double> roots;
    for (double root : m_full[p]) {
        const bool reached = std::any_of(m_result.branches.cbegin(), m_result.branches.cend(),
                                         [&](const auto &values) { return same(values[p], root); });
        const bool beyond = m_fullMore[p] && running;
        if (!reached && !beyond)
            roots.push_back(root);
    }
    return roots;
}

// Each root no branch reached begins a branch of its own.
void Sweeper::place(int point)
{
    const auto p = static_cast<std::size_t>(point);
    for (double root : unreached(point)) {
        const int c = freeColumn(point);
        if (c < 0)
            return;
        m_result.branches[static_cast<std::size_t>(c)][p] = root;
        m_result.joined[static_cast<std::size_t>(c)][p] = false;
    }
}

void Sweeper::clearWindow(int first, int last)
{
    for (std::size_t c = 0; c < m_result.branches.size(); ++c)
        for (int i = first; i <= last; ++i) {
            m_result.branches[c][static_cast<std::size_t>(i)] = SweepResult::None;
            m_result.joined[c][static_cast<std::size_t>(i)] = false;
        }
}

// The near misses of the full searches at both ends of a window, each widened by half its width
// on either side (a dip moves with the values), the nearest the centre first.
std::vector<std::pair<double, double>> Sweeper::watched(int first, int last) const
{
    std::vector<std::pair<double, double>> stretches;
    for (int end : {first - 1, last})
        for (const auto &[a, b] : m_fullNear[static_cast<std::size_t>(end)]) {
            const double half = (b - a) / 2;
            stretches.emplace_back(a - half, b + half);
        }
    const double centre = std::clamp(0.0, m_request.range.low.value_or(-HUGE_VAL),
                                     m_request.range.high.value_or(HUGE_VAL));
    const auto away = [centre](const std::pair<double, double> &s) {
        return centre < s.first ? s.first - centre : (centre > s.second ? centre - s.second : 0);
    };
    std::stable_sort(stretches.begin(), stretches.end(),
                     [&](const auto &x, const auto &y) { return away(x) < away(y); });
    stretches.erase(std::unique(stretches.begin(), stretches.end()), stretches.end());
    stretches.resize(std::min(stretches.size(), MaxWatched));
    return stretches;
}

// The variables' values at a point, in the equation's order; the unknown's place holds 0.
std::vector<double> Sweeper::valuesAt(int point) const
{
    const QStringList &names = m_solver.equation().variables();
    const QHash<QString, Quantity> known = knownAt(point);
    std::vector<double> values(static_cast<std::size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        values[static_cast<std::size_t>(i)] = known.value(names[i]).si;
    return values;
}

// The lowest the residual, turned by `sign`, comes across a watched stretch at a point: a few
// samples, then Brent's minimisation around the lowest. Below zero, roots lie there.
double Sweeper::watchedBottom(std::vector<double> &values, const Watch &watch) const
{
    constexpr int Samples = 8;
    const Equation &equation = m_solver.equation();
    const auto unknown = static_cast<std::size_t>(equation.variables().indexOf(m_request.unknown));
    const auto turned = [&](double u) {
        values[unknown] = u;
        const double f = watch.sign * equation.evaluate(values, watch.branch);
        return std::isfinite(f) ? f : HUGE_VAL;
    };
    const double step = (watch.high - watch.low) / Samples;
    double lowest = HUGE_VAL, at = watch.low;
    for (int k = 0; k <= Samples; ++k) {
        const double u = watch.low + step * k;
        if (const double f = turned(u); f < lowest) {
            lowest = f;
            at = u;
        }
    }
    std::uintmax_t iterations = 40;
    const double bottom =
        boost::math::tools::brent_find_minima(turned, std::max(watch.low, at - step),
                                              std::min(watch.high, at + step), 24, iterations)
            .second;
    return std::min(lowest, bottom);
}

// The near misses of both ends, for each reading of a "±", that hold no root at the window's
// start: the sign the residual keeps there.
std::vector<Sweeper::Watch> Sweeper::watches(int first, int last) const
{
    std::vector<Watch> found;
    std::vector<double> values = valuesAt(first - 1);
    for (const auto &[low, high] : watched(first, last))
        for (unsigned branch = 0; branch < m_solver.equation().branchCount(); ++branch) {
            for (double sign : {1.0, -1.0}) {
                const Watch watch{low, high, branch, sign};
                if (watchedBottom(values, watch) > 0)
                    found.push_back(watch);
            }
        }
    return found;
}

// Whether the residual crossed zero at `point` in a stretch where it kept one sign before.
bool Sweeper::appeared(int point, const std::vector<Watch> &watches) const
{
    std::vector<double> values = valuesAt(point);
    return std::any_of(watches.cbegin(), watches.cend(),
                       [&](const Watch &w) { return watchedBottom(values, w) <= 0; });
}

// A column's root at `point` as the root a seed column reached there, moved by the distance
// between the two at the point before; kept where the residual changes sign within rounding of
// it and is no larger there than beside it (not a pole).
std::optional<double> Sweeper::translated(int column, int point, const std::vector<int> &seeds,
                                          std::vector<double> &known) const
{
    const Equation &equation = m_solver.equation();
    if (equation.branchCount() != 1)
        return std::nullopt;
    const auto unknown = static_cast<std::size_t>(equation.variables().indexOf(m_request.unknown));
    const auto p = static_cast<std::size_t>(point);
    const auto residual = [&](double u) {
        known[unknown] = u;
        return equation.evaluate(known);
    };
    const double last = m_result.value(column, point - 1);
    for (int seed : seeds) {
        const auto &from = m_result.branches[static_cast<std::size_t>(seed)];
        const double candidate = from[p] + (last - from[p - 1]);
        const double h = TranslateCheck * std::max(std::abs(candidate), std::abs(last - from[p]));
        const double below = residual(candidate - h), above = residual(candidate + h),
                     at = residual(candidate);
        if (std::isfinite(below) && std::isfinite(above) && std::isfinite(at) &&
            std::signbit(below) != std::signbit(above) &&
            std::abs(at) <= std::max(std::abs(below), std::abs(above)))
            return candidate;
    }
    return std::nullopt;
}

// Follows every branch from `first` − 1 to `last`; true when the full search at `last` finds no
// root the branches did not reach, no branch ended on the way, and no root appeared where a
// full search at either end came near one.
bool Sweeper::followWindow(int first, int last)
{
    const std::vector<Watch> watching = watches(first, last);
    // A periodic equation's branches are translates of one another: a root a period away from
    // one followed is checked, not searched for.
    for (int i = first; i <= last; ++i) {
        std::vector<double> known = valuesAt(i);
        std::vector<int> seeds;
        for (int c = 0; c < m_result.columnCount(); ++c) {
            const auto p = static_cast<std::size_t>(i);
            auto &values = m_result.branches[static_cast<std::size_t>(c)];
            if (std::isnan(values[p - 1]))
                continue;
            const auto moved = m_periodic ? translated(c, i, seeds, known) : std::nullopt;
            values[p] = moved ? *moved : follow(c, i);
            if (std::isnan(values[p]))
                return false;
            if (!moved)
                seeds.push_back(c);
            for (int other = 0; other < c; ++other)
                if (same(m_result.value(other, i), values[p]))
                    return false; // two branches met: what lies beyond needs a full look
            m_result.joined[static_cast<std::size_t>(c)][p] = true;
        }
        if (i < last && appeared(i, watching))
            return false;
    }
    return unreached(last).empty();
}

// Every point of the window searched in full, each branch followed to where it ends.
void Sweeper::searchWindow(int first, int last)
{
    for (int i = first; i <= last; ++i) {
        const auto p = static_cast<std::size_t>(i);
        if (i != last)
            m_full[p] = searchAll(i, i - 1);
        for (int c = 0; c < m_result.columnCount(); ++c) {
            auto &values = m_result.branches[static_cast<std::size_t>(c)];
            if (std::isnan(values[p - 1]))
                continue;
            const double v = follow(c, i);
            const bool taken = std::any_of(
                m_result.branches.cbegin(), m_result.branches.cend(),
                [&](const auto &other) { return &other != &values && same(other[p], v); });
            if (!std::isnan(v) && !taken) {
                values[p] = v;
                m_result.joined[static_cast<std::size_t>(c)][p] = true;
            }
        }
        place(i);
    }
}

bool Sweeper::advance(Clock::time_point until)
{
    const int count = m_result.pointCount();
    while (!m_done) {
        if (m_next == 0) {
            m_full[0] = searchAll(0);
            place(0);
            m_next = 1;
        } else {
            const int last = std::min(m_next + m_stride - 1, count - 1);
            m_full[static_cast<std::size_t>(last)] = searchAll(last, m_next - 1);
            if (followWindow(m_next, last)) {
                place(last);
                m_stride = std::min(m_stride * 2, MaxStride);
                m_next = last + 1;
            } else {
                clearWindow(m_next, last);
                if (m_stride > Stride) {
                    m_stride = Stride; // followed again in windows of the first width
                } else {
                    searchWindow(m_next, last);
                    m_next = last + 1;
                }
            }
        }
        if (m_next >= count)
            finish();
        if (Clock::now() >= until)
            break;
    }
    return m_done;
}

void Sweeper::finish()
{
    m_done = true;
    m_full.clear();
    m_fullMore.clear();
    m_fullNear.clear();
    const bool anyValue =
        std::any_of(m_result.branches.cbegin(), m_result.branches.cend(), [](const auto &values) {
            return std::any_of(values.cbegin(), values.cend(),
                               [](double v) { return !std::isnan(v); });
        });
    if (anyValue)
        m_result.error.clear();
    else if (m_result.error.isEmpty())
        m_result.error = QStringLiteral("there is no real solution anywhere in the range");
    if (m_result.unknownUnit.text.isEmpty() && m_solver.equation().hasEquals()) {
        for (const VariableRow &row : m_solver.rows())
            if (row.name == m_result.unknown && rowUnit(row))
                m_result.unknownUnit = *rowUnit(row);
    }
}

SweepResult sweep(const Solver &solver, const SweepRequest &request)
{
    Sweeper sweeper(solver, request);
    sweeper.advance(std::chrono::steady_clock::time_point::max());
    return sweeper.result();
}

} // namespace solve
