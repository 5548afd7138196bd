// The plot's cost beside its baseline, measured in the same run: for every equation of the
// Library, 400 points of its first variable across its second (×0.1 to ×10 of the check value, or
// either side of zero) computed by the sweep and drawn, against 400 separate solves of the same
// points. Prints the median and the worst over the Library, and the median ratio.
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
};

// 400 solves of the same points, each from nothing.
double separateSolves(const Solver &solver, const SweepRequest &request, const SweepResult &r)
{
    const double start = cpuMs();
    for (double x : r.xs) {
        QHash<QString, Quantity> known = request.known;
        known.insert(request.across, Quantity{x, request.from.unit});
        try {
            solver.solveFor(request.unknown, known);
        } catch (const SolveError &) {
        }
    }
    return cpuMs() - start;
}

std::optional<Timing> measure(const LibraryEntry &entry)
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
        best.separate = std::min(best.separate, separateSolves(solver, request, result));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "--each": a line for every equation as well; "--only TEXT": the equations holding TEXT.
    const QStringList arguments = QApplication::arguments();
    const bool each = arguments.contains(QStringLiteral("--each"));
    const qsizetype only = arguments.indexOf(QStringLiteral("--only"));
    const QString part = only > 0 && only + 1 < arguments.size() ? arguments[only + 1] : QString();
    std::vector<double> sweeps, separates, ratios;
    QString worst;
    double worstTime = 0;
    for (const LibraryEntry &entry : Library::shared().entries()) {
        if (!entry.equation.contains(part))
            continue;
        try {
            const auto t = measure(entry);
            if (!t)
                continue;
            if (each)
                std::printf("%8.2f ms %8.2f ms  %s\n", t->sweep, t->separate,
                            entry.equation.toUtf8().constData());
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
    return 0;
}
