// The plot's cost beside its baseline, measured in the same run: for every equation of the
// Library, 400 points of its first variable across its second (×0.1 to ×10 of the check value, or
// either side of zero) computed by the sweep and drawn, against 400 separate solves of the same
// points. Prints the median and the worst over the Library, the median ratio, and where the two
// disagree on the roots (a periodic equation's across the stretch of the unknown the plot shows).
#include "shell/plot_view.h"
#include "solve/library.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "solve/sweep.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

using namespace solve;

namespace {

constexpr int Points = 400;
constexpr int Repeats = 3; // the fastest of three runs of each, against the machine's noise

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The two cores are shared with other builds: the time this thread spent on a processor says
// more than the clock on the wall.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void draw(const SweepResult &result)
{
    shell::PlotView view;
    view.resize(640, 400);
    shell::PlotData data;
    data.xs = result.xs;
    data.columns = result.branches;
    data.joined = result.joined;
    view.setData(std::move(data));
    view.setTickers(
        [](double a, double b, bool log) {
            const AxisTicks t = axisTicks(a, b, log, QString());
            return shell::PlotTicks{t.at, t.labels, t.unitText};
        },
        [](double a, double b, bool log) {
            const AxisTicks t = axisTicks(a, b, log, QString());
            return shell::PlotTicks{t.at, t.labels, t.unitText};
        });
    QImage image(view.size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    view.paintPlot(painter, image.size());
}

struct Timing
{
    double sweep = 0, separate = 0;
    int differing = 0; // points where the sweep and the separate solve list other roots
    int periodic = 0;  // points compared across the stretch the plot shows
};

// Whether the sweep's values at a point are the roots a solve from nothing lists there. A
// periodic equation's list holds only the roots nearest zero: it is solved again across the
// stretch of the unknown the plot shows (its lowest to its highest value), where the list is
// whole.
bool agrees(const Solver &solver, const SweepRequest &request, const Solution &solution,
            const SweepResult &r, int point, int &periodic)
{
    if (solution.searchStopped)
        return true;
    std::vector<double> listed;
    if (solution.moreValues) {
        double low = HUGE_VAL, high = -HUGE_VAL;
        for (const auto &column : r.branches)
            for (double v : column)
                if (!std::isnan(v)) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
        QHash<QString, Quantity> known = request.known;
        known.insert(request.across,
                     Quantity{r.xs[static_cast<std::size_t>(point)], request.from.unit});
        // A root on the stretch's end is inside it; points closer than the roots, and than a
        // root lies to a pole beside it (tan near 90°).
        SearchHint shown;
        shown.low = low - 1e-6 * (high - low);
        shown.high = high + 1e-6 * (high - low);
        SearchLimits dense;
        dense.rangePoints = 20'000;
        try {
            const Solution within = solver.solveFor(request.unknown, known, shown, dense);
            if (within.moreValues || within.searchStopped)
                return true;
            for (const Quantity &q : within.values)
                listed.push_back(q.si);
        } catch (const SolveError &) {
        }
        ++periodic;
    } else {
        for (const Quantity &q : solution.values)
            listed.push_back(q.si);
    }
    std::vector<double> swept;
    for (int c = 0; c < r.columnCount(); ++c)
        if (r.hasValue(c, point))
            swept.push_back(r.value(c, point));
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-6 * std::max(std::abs(a), std::abs(b)) + 1e-300;
    };
    return swept.size() == listed.size() &&
           std::all_of(swept.cbegin(), swept.cend(), [&](double v) {
               return std::any_of(listed.cbegin(), listed.cend(),
                                  [&](double l) { return near(l, v); });
           });
}

// 400 solves of the same points, each from nothing; the points where they differ from the sweep.
double separateSolves(const Solver &solver, const SweepRequest &request, const SweepResult &r,
                      int &differing, int &periodic)
{
    const double start = cpuMs();
    std::vector<std::optional<Solution>> solutions;
    for (double x : r.xs) {
        QHash<QString, Quantity> known = request.known;
        known.insert(request.across, Quantity{x, request.from.unit});
        try {
            solutions.emplace_back(solver.solveFor(request.unknown, known));
        } catch (const SolveError &) {
            solutions.emplace_back();
        }
    }
    const double spent = cpuMs() - start;
    differing = periodic = 0;
    for (int i = 0; i < r.pointCount(); ++i) {
        const auto &s = solutions[static_cast<std::size_t>(i)];
        const bool none = std::none_of(r.branches.cbegin(), r.branches.cend(), [&](const auto &b) {
            return !std::isnan(b[std::size_t(i)]);
        });
        differing += (s ? agrees(solver, request, *s, r, i, periodic) : none) ? 0 : 1;
    }
    return spent;
}

std::optional<Timing> measure(const LibraryEntry &entry, bool sweepOnly)
{
    const Solver solver(entry.equation, entry.variables);
    const QList<VariableRow> &rows = solver.rows();
    if (rows.size() < 2 || !solver.equation().hasEquals())
        return std::nullopt;
    SweepRequest request;
    request.unknown = rows[0].name;
    request.across = rows[1].name;
    request.count = Points;
    for (const VariableRow &row : rows) {
        const auto check = std::find_if(entry.check.cbegin(), entry.check.cend(),
                                        [&](const auto &c) { return c.first == row.name; });
        const double shown = check == entry.check.cend() ? 1 : check->second;
        const Unit unit = rowUnit(row).value_or(Unit{});
        const Quantity q{unit.toSi(shown), unit};
        if (row.name == request.across) {
            const bool amount = shown > 0;
            request.from = {unit.toSi(amount ? shown / 10 : -2 * std::abs(shown) - 1), unit};
            request.to = {unit.toSi(amount ? shown * 10 : 2 * std::abs(shown) + 1), unit};
        } else if (row.name != request.unknown) {
            request.known.insert(row.name, q);
        }
    }
    Timing best{HUGE_VAL, HUGE_VAL};
    for (int i = 0; i < Repeats; ++i) {
        const double start = cpuMs();
        const SweepResult result = sweep(solver, request);
        draw(result);
        best.sweep = std::min(best.sweep, cpuMs() - start);
        if (!sweepOnly)
            best.separate = std::min(best.separate, separateSolves(solver, request, result,
                                                                   best.differing, best.periodic));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "--each": a line for every equation as well; "--only TEXT": the equations holding TEXT;
    // "--sweep-only": the sweeps alone, without the separate solves (for a profiler).
    const QStringList arguments = QApplication::arguments();
    const bool each = arguments.contains(QStringLiteral("--each"));
    const bool sweepOnly = arguments.contains(QStringLiteral("--sweep-only"));
    const qsizetype only = arguments.indexOf(QStringLiteral("--only"));
    const QString part = only > 0 && only + 1 < arguments.size() ? arguments[only + 1] : QString();
    std::vector<double> sweeps, separates, ratios;
    QString worst;
    double worstTime = 0;
    int differing = 0, differingEquations = 0, periodic = 0, periodicEquations = 0;
    for (const LibraryEntry &entry : Library::shared().entries()) {
        if (!entry.equation.contains(part))
            continue;
        try {
            const auto t = measure(entry, sweepOnly);
            if (!t)
                continue;
            if (each)
                std::printf("%8.2f ms %8.2f ms %4d %4d  %s\n", t->sweep, t->separate, t->differing,
                            t->periodic, entry.equation.toUtf8().constData());
            differing += t->differing;
            differingEquations += t->differing > 0 ? 1 : 0;
            periodic += t->periodic;
            periodicEquations += t->periodic > 0 ? 1 : 0;
            sweeps.push_back(t->sweep);
            separates.push_back(t->separate);
            ratios.push_back(t->separate / t->sweep);
            if (t->sweep > worstTime) {
                worstTime = t->sweep;
                worst = entry.equation;
            }
        } catch (const SolveError &) {
        }
    }
    std::printf("%zu Library equations, %d points each (CPU time, fastest of %d runs)\n",
                sweeps.size(), Points, Repeats);
    std::printf("sweep and draw:      median %.2f ms, worst %.2f ms (%s)\n", median(sweeps),
                worstTime, worst.toUtf8().constData());
    std::printf("400 separate solves: median %.2f ms, worst %.2f ms\n", median(separates),
                *std::max_element(separates.begin(), separates.end()));
    std::printf("separate / sweep:    median %.1f, least %.1f\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()));
    std::printf("points where the sweep's roots are not those solved from nothing: %d, in %d "
                "equations (of them %d points of %d periodic equations compared across the "
                "stretch of the unknown the plot shows)\n",
                differing, differingEquations, periodic, periodicEquations);
    return 0;
}
