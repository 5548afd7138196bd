#pragma once

#include "solve/quantity.h"
#include "solve/root_search.h"
#include "solve/solver.h"
#include "solve/units.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <limits>
#include <optional>
#include <vector>

namespace solve {

// What to sweep: the unknown solved at `count` values of `across` from `from` to `to`, evenly
// spaced or, when logarithmic, in a geometric progression; every other variable at its value
// (as Solver::solveFor takes them). `range` (low and high, SI) narrows where the unknown is
// looked for. An expression without "=" has no unknown: its value is swept.
struct SweepRequest
{
    QString across, unknown;
    QHash<QString, Quantity> known;
    Quantity from, to;
    int count = 0;
    bool logarithmic = false;
    SearchHint range;
};

// The unknown at every point, one column per branch of the curve; NaN where a branch has no
// value. A branch's value joins the one before it in its column when the curve runs on between
// them; a column can hold a new branch after a gap (beyond a pole, past a fold).
struct SweepResult
{
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();

    QString across, unknown;
    Unit acrossUnit, unknownUnit;              // the units the values are shown in
    std::vector<double> xs;                    // SI
    std::vector<std::vector<double>> branches; // [column][point], SI
    std::vector<std::vector<bool>> joined;     // [column][point]
    QString error;                             // why no point has a value, when none has
    bool stopped = false; // a search stopped at its limit somewhere: a branch may be missing

    int pointCount() const { return static_cast<int>(xs.size()); }
    int columnCount() const { return static_cast<int>(branches.size()); }
    double value(int column, int point) const;
    bool hasValue(int column, int point) const;
};

// Computes a sweep a piece at a time, so that a window can keep its events flowing and drop the
// work when the inputs change. The first point and the ends of windows of Stride points are
// searched in full; between them each branch is followed from the previous point's root (a
// narrow range around where the curve is heading), which is far cheaper. While the full searches
// agree with what was followed, each window is twice as wide as the one before, up to MaxStride
// (a periodic equation's full search costs as much as hundreds of steps followed). Where they
// disagree (a branch begins or ends), the wide window is followed again in windows of Stride,
// and such a window's every point is searched in full. Where a full search at a window's end saw
// |residual| come near zero without a root (a dip, the domain's edge), that stretch is watched at
// every point between (the lowest the residual comes there): two roots that appear there and
// vanish again inside the window make it a window searched in full. Once a full search lists
// only the nearest of more roots (a periodic equation), the later ones look only across the
// stretch the branches span, and a branch a period away from one followed is that root moved by
// the period, checked where it lands.
class Sweeper
{
public:
    static constexpr int MinCount = 2;
    static constexpr int MaxCount = 100'000;
    static constexpr int Stride = 16;
    static constexpr int MaxStride = 8 * Stride;
    static constexpr int MaxColumns = 16;
    static constexpr std::size_t MaxWatched = 8; // near misses watched, the nearest the centre

    // Throws SolveError for a request that cannot be swept, with a message for the user.
    Sweeper(const Solver &solver, SweepRequest request);

    // Works until every point is done or the clock passes `until`; true when done.
    bool advance(std::chrono::steady_clock::time_point until);
    bool done() const { return m_done; }
    int pointsDone() const { return m_next; }
    const SweepResult &result() const { return m_result; }

private:
    using Clock = std::chrono::steady_clock;

    QHash<QString, Quantity> knownAt(int point) const;
    QHash<QString, Quantity> knownAt(double x) const;
    std::optional<double> rootBetween(int point, double low, double high, double guess);
    std::optional<double> rootBetween(double x, double low, double high, double guess);
    std::pair<SearchHint, SearchLimits> fullSearch(int anchor) const;
    std::vector<double> searchAll(int point, int anchor = -1);
    std::vector<double> evaluateAt(int point);
    double follow(int column, int point);
    std::optional<double> besideFirst(int point, double last);
    std::vector<double> unreached(int point) const;
    void place(int point);
    int freeColumn(int point);
    bool followWindow(int first, int last);
    std::optional<double> translated(int column, int point, const std::vector<int> &seeds,
                                     std::vector<double> &known) const;
    std::vector<std::pair<double, double>> watched(int first, int last) const;
    // A stretch watched for a reading of the equation, where the residual times `sign` stayed
    // above zero.
    struct Watch
    {
        double low, high;
        unsigned branch;
        double sign;
    };
    std::vector<double> valuesAt(int point) const;
    double watchedBottom(std::vector<double> &values, const Watch &watch) const;
    std::vector<Watch> watches(int first, int last) const;
    bool appeared(int point, const std::vector<Watch> &watches) const;
    void searchWindow(int first, int last);
    void clearWindow(int first, int last);
    void finish();

    const Solver &m_solver;
    SweepRequest m_request;
    SweepResult m_result;
    std::vector<std::vector<double>> m_full; // full searches of the window's ends, by point
    std::vector<char> m_fullMore;            // whether such a search listed only some roots
    std::vector<std::vector<std::pair<double, double>>> m_fullNear; // and its near misses
    int m_next = 0;
    int m_stride = Stride;
    bool m_periodic = false; // a full search listed only the nearest of more roots
    bool m_done = false;
};

// The whole sweep at once.
SweepResult sweep(const Solver &solver, const SweepRequest &request);

// A sweep from what is typed: the value boxes (and the unknown's range) of `values`, the swept
// variable and its ends as texts ("10 kPa"). The unknown is `values.target`, else the one row
// left empty besides the swept one. Throws SolveError.
SweepRequest readSweepRequest(const Solver &solver, const SolveRequest &values,
                              const QString &across, const QString &from, const QString &to,
                              int count, bool logarithmic);

// The points as CSV (RFC 4180, CR LF line ends): a header "NAME (UNIT),UNKNOWN (UNIT),…" with
// one column per branch, then one row per point in the units shown, 17 significant digits, a
// cell empty where a branch has no value.
QString sweepCsv(const SweepResult &result);

// What `vontrel solve … --sweep NAME FROM TO COUNT [--log]` prints. Throws SolveError, also
// when no point has a solution.
QString sweepCsv(const Solver &solver, const SolveRequest &values, const QString &across,
                 const QString &from, const QString &to, int count, bool logarithmic);

// An axis for values `low` to `high` shown in `unitText`: ticks at 1, 2 or 5 times a power of
// ten (on a logarithmic axis, the powers of ten, with 2 and 5 between them when few), labelled
// in a prefixed unit where one fits ("kPa", "ms"), else with a power of ten beside the unit.
struct AxisTicks
{
    std::vector<double> at; // in the shown unit
    QStringList labels;
    QString unitText; // "kPa", "10³ m/s", "" for a plain number
};
AxisTicks axisTicks(double low, double high, bool logarithmic, const QString &unitText,
                    int most = 8);

// Whether values from `low` to `high` read best on a logarithmic axis: one sign, more than
// three decades apart.
bool wantsLogAxis(double low, double high);

} // namespace solve
